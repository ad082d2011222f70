// Start-up: the main window first (its FormCreate runs now), then the application title, then the
// machine control and key definition windows, hidden; then the event loop. Bytes that arrive on
// the port meanwhile wait for the loop. The modes without a window (--decode, --capture) hand
// over to quenlar-cli before any application object exists, so they need no display and map no
// GUI library.
#include "app/Application.h"
#include "app/Zr8a.h"
#include "app/commandline.h"
#include "app/control/Mcnctl.h"
#include "app/control/keydefine.h"
#include "app/startup.h"

#include <QTextStream>
#include <QtGlobal>

#include <unistd.h>
#include <climits>
#include <string>

namespace {

// quenlar-cli beside this program (a build folder, an installed bin/), else on the PATH; this
// process becomes it with the same parameters. Returns only when neither can be started.
int withoutWindow(char** argv) {
    constexpr const char* Cli = "quenlar-cli";
    std::string self(PATH_MAX, '\0');
    const ssize_t n = ::readlink("/proc/self/exe", self.data(), self.size() - 1);
    if (n > 0) {
        self.resize(static_cast<std::size_t>(n));
        const std::string beside = self.substr(0, self.rfind('/') + 1) + Cli;
        argv[0] = const_cast<char*>(beside.c_str());
        ::execv(beside.c_str(), argv);
    }
    argv[0] = const_cast<char*>(Cli);
    ::execvp(Cli, argv);
    QTextStream(stderr) << "quenlar: " << Cli
                        << " cannot be started: it decodes and records without a window (install "
                           "the quenlar-cli package)\n";
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    const commandline::Options options = commandline::parse(argc, argv);
    if (const std::optional<int> status = commandline::answered(options)) return *status;
    if (options.mode != commandline::Mode::Window) return withoutWindow(argv);
    // Under X11, Qt hands each repaint to the server in shared memory and, before the next one,
    // waits until the server has let go of it; a busy server then holds the user-interface thread
    // for longer than 30 bytes take on the line. Repaints of a few cells copy cheaply over the
    // socket instead. A user's own setting of the variable wins.
    if (!qEnvironmentVariableIsSet("QT_XCB_NO_MITSHM")) qputenv("QT_XCB_NO_MITSHM", "1");
    Application app(argc, argv);
    // Lets the desktop match the window to its menu entry and icon.
    QGuiApplication::setDesktopFileName(QStringLiteral("org.quenlar.analyser"));
    QStringList parameters = QCoreApplication::arguments();
    if (!parameters.isEmpty()) parameters.removeFirst();  // the program's own name
    parameters = commandline::withoutRing(parameters);

    Tzr8f zr8f(parameters, QCoreApplication::applicationFilePath());
    zr8f.CaptureRing = options.ring;
    app.Title = QLatin1String(startup::ApplicationTitle);
    TControl Control(zr8f);
    Tdefinekey definekey(zr8f, Control);
    zr8f.Control = &Control;
    zr8f.definekey = &definekey;
    Control.definekey = &definekey;

    zr8f.show();
    return QApplication::exec();
}
