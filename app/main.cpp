// Start-up: the main window first (its FormCreate runs now), then the application title, then the
// machine control and key definition windows, hidden; then the event loop. Bytes that arrive on
// the port meanwhile wait for the loop. The modes without a window (--decode, --capture) choose
// the offscreen platform before the application object exists, so they need no display.
#include "app/Application.h"
#include "app/Zr8a.h"
#include "app/commandline.h"
#include "app/headless.h"
#include "app/startup.h"
#include "control/Mcnctl.h"
#include "control/keydefine.h"

#include <QTextStream>
#include <QtGlobal>

namespace {

QStringList parametersOf(int argc, char** argv) {
    QStringList parameters;
    for (int i = 1; i < argc; ++i) parameters << QString::fromLocal8Bit(argv[i]);
    return parameters;
}

int withoutWindow(int argc, char** argv, const commandline::Options& options) {
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    Application app(argc, argv);
    app.Title = QLatin1String(startup::ApplicationTitle);
    // No box to show a failure in: it goes to standard error.
    app.errorSink = [](const QString& text) {
        QTextStream(stderr) << "quenlar: " << text << Qt::endl;
    };
    return options.mode == commandline::Mode::Decode ? headless::decode(options)
                                                     : headless::record(options);
}

}  // namespace

int main(int argc, char** argv) {
    const commandline::Options options = commandline::parse(parametersOf(argc, argv));
    switch (options.mode) {
        case commandline::Mode::Help:
            QTextStream(stdout) << commandline::helpText();
            return 0;
        case commandline::Mode::Wrong:
            QTextStream(stderr) << "quenlar: " << options.message << "\nTry 'quenlar --help'.\n";
            return 2;
        case commandline::Mode::Decode:
        case commandline::Mode::Capture:
            return withoutWindow(argc, argv, options);
        case commandline::Mode::Window:
            break;
    }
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
