// The good frame the receive ring cut: dispatched into the main window (it is RxFrame/RxLen
// meanwhile), decoded once into typed values, then handed with them to every consumer that keeps
// something of it.
#include "app/Zr8a.h"
#include "decode/synctally.h"

void Tzr8f::dispatchframe(const ReceivedFrame& f) {
    Rx.hold(f);
    parseinput();
    const decode::DecodedFrame decoded{Parsed.name, decode::syncTally(f.bytes, f.length)};
    for (const auto& tap : FrameTaps) tap(f, decoded);
}
