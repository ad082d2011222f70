#pragma once
// The one place a failure is caught: the edge of the slot, timer or event handler that raised
// it. Qt does not let an exception unwind through its own code (a signal's emission, the event
// dispatch), so every handler of the system's own code runs its body through atEdge(), and every
// connection of the system's own code is made with edge::connect(). A failure is reported to the
// application object (the error box), the rest of that handler is skipped, what it already
// changed stays changed, and the event loop goes on.
#include <QObject>

#include <type_traits>
#include <utility>

namespace edge {

// What the application object implements: shows the failure being handled (call from a catch
// block). Without one (a test's bare core application) the failure goes on to the caller.
class FailureReporter {
  public:
    virtual void reportCurrentFailure() = 0;

  protected:
    ~FailureReporter() = default;
};

// Reports the failure being handled to the application object, or rethrows it when there is
// none. Call only from a catch block.
void reportCurrentFailure();

// Runs `step`; a failure is reported and false returned.
template <class Step>
bool atEdge(Step&& step) {
    try {
        std::forward<Step>(step)();
        return true;
    } catch (...) {
        reportCurrentFailure();
        return false;
    }
}

// `slot` wrapped so that it runs at the edge: called with the signal's arguments when it takes
// them, else with none (a click's `checked`, a combo box's index are often not wanted).
template <class Slot>
auto guarded(Slot slot) {
    return [slot = std::move(slot)](auto&&... args) {
        atEdge([&] {
            if constexpr (std::is_invocable_v<const Slot&, decltype(args)...>) {
                slot(std::forward<decltype(args)>(args)...);
            } else {
                slot();
            }
        });
    };
}

// QObject::connect with the slot at the edge.
template <class Sender, class Signal, class Slot>
QMetaObject::Connection connect(const Sender* sender, Signal signal, const QObject* context,
                                Slot slot) {
    return QObject::connect(sender, signal, context, guarded(std::move(slot)));
}

}  // namespace edge
