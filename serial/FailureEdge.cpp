/*
 * Passes the exception being handled to the application object, or rethrows it without one.
 */
#include "serial/FailureEdge.h"

#include <QCoreApplication>

namespace edge {

void reportCurrentFailure() {
    auto* reporter = dynamic_cast<FailureReporter*>(QCoreApplication::instance());
    if (reporter == nullptr) throw;
    reporter->reportCurrentFailure();
}

}  // namespace edge
