#pragma once
// The application object of the program without a window: a core application (no display, no
// GUI library) that catches a failure at the edge of the event handler that raised it, as the
// window's does, and prints it on standard error instead of showing a box.
#include "serial/FailureEdge.h"

#include <QCoreApplication>

class CliApplication : public QCoreApplication, public edge::FailureReporter {
    Q_OBJECT
  public:
    CliApplication(int& argc, char** argv);

    bool notify(QObject* receiver, QEvent* event) override;
    void reportCurrentFailure() override;
};

namespace cli {
// "quenlar: TEXT" on standard error.
void complain(const QString& text);
}  // namespace cli
