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

namespace detail {
// A slot called with the signal's arguments when it takes them, else with none (a click's
// `checked`, a combo box's index are often not wanted). Two overloads rather than one `if
// constexpr`, which some compilers instantiate in full inside a lambda.
template <class Slot, class... Args>
requires std::is_invocable_v<const Slot&, Args...>
void call(const Slot& slot, Args&&... args) {
    slot(std::forward<Args>(args)...);
}
template <class Slot, class... Args>
requires(!std::is_invocable_v<const Slot&, Args...>) void call(const Slot& slot,
                                                               Args&&... /*unwanted*/) {
    slot();
}
}  // namespace detail

// `slot` wrapped so that it runs at the edge.
template <class Slot>
auto guarded(Slot slot) {
    // The return type is spelled out, so that Qt can ask which arguments the slot takes without
    // the body being compiled for each guess.
    return [slot = std::move(slot)]<class... Args>(Args&&... args) -> void {
        atEdge([&] { detail::call(slot, std::forward<Args>(args)...); });
    };
}

// QObject::connect with the slot at the edge.
template <class Sender, class Signal, class Slot>
QMetaObject::Connection connect(const Sender* sender, Signal signal, const QObject* context,
                                Slot slot) {
    return QObject::connect(sender, signal, context, guarded(std::move(slot)));
}

}  // namespace edge
