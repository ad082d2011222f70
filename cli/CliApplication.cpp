/*
 * Wraps each event delivery in edge::atEdge so a handler's failure is caught there, and prints
 * caught failures as one "quenlar: " line on standard error.
 */
#include "cli/CliApplication.h"

#include "serial/AppError.h"

#include <QTextStream>

#include <exception>

CliApplication::CliApplication(int& argc, char** argv) : QCoreApplication(argc, argv) {}

bool CliApplication::notify(QObject* receiver, QEvent* event) {
    // Stays true when atEdge catches a failure before notify returns.
    bool handled = true;
    edge::atEdge([&] { handled = QCoreApplication::notify(receiver, event); });
    return handled;
}

void CliApplication::reportCurrentFailure() {
    try {
        // Rethrows the current exception so its type picks the text.
        throw;
    } catch (const AppError& e) {
        cli::complain(failureText(e.text()));
    } catch (const std::exception& e) {
        cli::complain(failureText(QString::fromLocal8Bit(e.what())));
    }
}

namespace cli {
void complain(const QString& text) {
    QTextStream(stderr) << "quenlar: " << text << Qt::endl;
}
}  // namespace cli
