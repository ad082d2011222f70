/*
 * Puts bytes into an open port's receive buffer under its lock, then raises the port's data event
 * on the calling thread, driving the handler without the component's reading thread;
 * raiseDataEvent stamps the bytes with the current arrival time.
 */
#include "tests/support/ComPortProbe.h"

#include "serial/TComPortImpl.h"

#include <span>

void ComPortProbe::raiseDataEvent(TComPort& port, const QByteArray& bytes) {
    raiseDataEventAt(port, bytes, arrival::now());
}

void ComPortProbe::raiseDataEventAt(TComPort& port, const QByteArray& bytes,
                                    const Arrival& readAt) {
    TComPort::Impl& d = *port.d;
    std::uint16_t count = 0;
    std::uint64_t announcedNow = 0;
    {
        const std::lock_guard lock(d.rxMutex);
        const auto* data = reinterpret_cast<const std::uint8_t*>(bytes.constData());
        d.received += d.rx.append(std::span(data, static_cast<std::size_t>(bytes.size())), readAt);
        // Announced at once, so TDispThread sees nothing new to announce itself.
        d.announced = d.received;
        announcedNow = d.announced;
        count = static_cast<std::uint16_t>(d.rx.unread());
    }
    // Raised only after the lock is released, with the unread count and announced total taken
    // under it.
    d.dataEvent(count, announcedNow)();
}
