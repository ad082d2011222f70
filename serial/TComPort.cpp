// The published settings and the operations of the serial component.
#include "serial/TComPort.h"

#include "serial/ComErrors.h"
#include "serial/FailureEdge.h"
#include "serial/TComPortImpl.h"

// Impl keeps a pointer back to this object, which it uses for the handlers and for closing.
TComPort::TComPort(QObject* parent) : QObject(parent), d(std::make_unique<Impl>(this)) {}

// While the timer runs, tryReplug is called every 500 ms.
TComPort::Impl::Impl(TComPort* owner) : q(owner) {
    replugWatch.setInterval(500);
    edge::connect(&replugWatch, &QTimer::timeout, owner, [this] { tryReplug(); });
}

TComPort::~TComPort() {
    // The owner is going away: no handler may run from here on.
    OnTriggerAvail = nullptr;
    OnTriggerModemStatus = nullptr;
    try {
        d->closePort();
    } catch (...) {
        // A handler that fails while the component goes away has nobody left to tell.
    }
}

void TComPort::setDeviceFactory(DeviceFactory f) {
    d->factory = std::move(f);
}
void TComPort::setEventSpacing(std::chrono::milliseconds spacing) {
    // Taken under the hand-over lock because the pacer and the dispatching thread read this value
    // under that lock.
    const std::lock_guard lock(d->handoffMutex);
    d->eventSpacing = spacing;
}

void TComPort::setPortChooser(PortChooser c) {
    d->chooser = std::move(c);
}

std::uint16_t TComPort::ComNumber() const {
    return d->comNumber;
}
void TComPort::setComNumber(std::uint16_t n) {
    if (!d->open) {
        d->comNumber = n;
        return;
    }
    // The new number is stored before openPort, so it is kept even when that open throws.
    d->closePort();
    d->comNumber = n;
    d->openPort();
}

std::int32_t TComPort::Baud() const {
    return d->line.baud;
}
void TComPort::setBaud(std::int32_t baud) {
    // The value is stored even when applying it to the device throws. It is applied under the
    // status lock, which guards the settings on the device.
    d->line.baud = baud;
    if (d->open && d->deviceUsable()) {
        const std::lock_guard lock(d->statusMutex);
        d->dev->setLine(d->line);
    }
}

TParity TComPort::Parity() const {
    return d->line.parity;
}
void TComPort::setParity(TParity p) {
    d->line.parity = p;
    if (d->open && d->deviceUsable()) {
        const std::lock_guard lock(d->statusMutex);
        d->dev->setLine(d->line);
    }
}

bool TComPort::DTR() const {
    return d->dtr;
}
void TComPort::setDTR(bool on) {
    d->dtr = on;
    // Applied to the device at once while it is open; otherwise only stored.
    if (d->open && d->deviceUsable()) d->dev->setDtr(on);
}

bool TComPort::RTS() const {
    return d->rts;
}
void TComPort::setRTS(bool on) {
    d->rts = on;
}
bool TComPort::AutoOpen() const {
    return d->autoOpen;
}
void TComPort::setAutoOpen(bool on) {
    d->autoOpen = on;
}
bool TComPort::PromptForPort() const {
    return d->prompt;
}
void TComPort::setPromptForPort(bool on) {
    d->prompt = on;
}
std::uint16_t TComPort::InSize() const {
    return Impl::inSize;
}
std::uint16_t TComPort::OutSize() const {
    return Impl::outSize;
}
std::int16_t TComPort::DataBits() const {
    return d->line.dataBits;
}
std::int16_t TComPort::StopBits() const {
    return d->line.stopBits;
}

bool TComPort::Open() const {
    return d->open;
}
void TComPort::setOpen(bool open) {
    if (open) {
        d->openPort();
    } else {
        d->closePort();
    }
}

std::uint8_t TComPort::ReadByte() {
    // The same read as ReadStamped, with the stamp dropped.
    return ReadStamped().value;
}

// While a data handler runs, bytes stay in the buffer: handler.consumed counts how far the handler
// has read, and endDataHandler consumes them all when it returns. For example, with consumed 2 and
// 5 unread, this returns the byte at offset 2, makes consumed 3, and leaves 5 in the buffer.
// Outside a handler, one byte is consumed at once.
TComPort::ReceivedByte TComPort::ReadStamped() {
    if (!d->open) throw comerr::error(comerr::NotOpen);
    bool wasFull = false;
    ReceivedByte byte;
    {
        const std::lock_guard lock(d->rxMutex);
        auto& h = d->handler;
        const std::size_t offset = h.active ? h.consumed : 0;
        if (h.discardAll || offset >= d->rx.unread()) throw comerr::error(comerr::BufferEmpty);
        const ReceiveBuffer::Stamped stamped = d->rx.peekStamped(offset);
        byte = {stamped.value, stamped.at, stamped.pieceSize};
        if (h.active) {
            ++h.consumed;
        } else {
            wasFull = d->rx.full();
            d->rx.consume(1);
        }
    }
    // Whether the buffer was full before the read is passed on, and roomMade is called only after
    // the receive lock is released, since no thread holds two locks.
    d->roomMade(wasFull);
    return byte;
}

void TComPort::DiscardInput() {
    if (!d->open) throw comerr::error(comerr::NotOpen);
    if (d->deviceUsable()) d->dev->discardInput();
    bool wasFull = false;
    {
        const std::lock_guard lock(d->rxMutex);
        // Inside a handler the buffer is only marked for discarding, which keeps the handler's
        // offsets valid; endDataHandler clears it when the handler returns.
        if (d->handler.active) {
            d->handler.discardAll = true;
        } else {
            wasFull = d->rx.full();
            d->rx.clear();
        }
    }
    d->roomMade(wasFull);
}

void TComPort::WriteBytes(const QByteArray& bytes) {
    // Empty input returns before the open check, and input for an unusable device is dropped
    // without an error.
    if (bytes.isEmpty()) return;
    if (!d->open) throw comerr::error(comerr::NotOpen);
    if (!d->deviceUsable()) return;
    const auto* data = reinterpret_cast<const std::uint8_t*>(bytes.constData());
    {
        const std::lock_guard lock(d->txMutex);
        // The append either takes every byte or refuses, and a refusal throws OutputTooSmall.
        if (!d->tx.append(std::span(data, static_cast<std::size_t>(bytes.size())))) {
            throw comerr::error(comerr::OutputTooSmall);
        }
    }
    d->txCv.notify_all();
    // A port that sends has its arrivals announced at once; bytes held back for the pacer go
    // now.
    bool held = false;
    {
        const std::lock_guard lock(d->handoffMutex);
        // Marks the port as sending, so the pacer lets the next data event go at once.
        d->pacer.sent(EventPacer::Clock::now());
        held = d->bytesWaiting;
    }
    if (held) d->toDispatcher.notify_one();
}

bool TComPort::DsrOn() {
    if (!d->open) return false;
    const std::lock_guard lock(d->statusMutex);
    d->refreshLinesLocked();
    // Reading the line also clears the changed flag, so a later DsrChanged reports only newer
    // changes.
    d->modemStatus &= static_cast<std::uint8_t>(~modemstatus::DsrChangedFlag);
    return (d->modemStatus & modemline::DSR) != 0;
}

bool TComPort::DsrChanged() {
    if (!d->open) return false;
    const std::lock_guard lock(d->statusMutex);
    d->refreshLinesLocked();
    const bool changed = (d->modemStatus & modemstatus::DsrChangedFlag) != 0;
    d->modemStatus &= static_cast<std::uint8_t>(~modemstatus::DsrChangedFlag);
    return changed;
}

std::uint16_t TComPort::AddModemWatch() {
    if (!d->open) throw comerr::error(comerr::NotOpen);
    const std::lock_guard lock(d->statusMutex);
    return d->watches.add();
}

void TComPort::ArmModemWatch(std::uint16_t handle, std::uint16_t mask, bool arm) {
    if (!d->open) throw comerr::error(comerr::NotOpen);
    const std::lock_guard lock(d->statusMutex);
    // Only the upper four bits of the status byte are passed as the current lines; the mask is cut
    // to 8 bits.
    const auto lines = static_cast<std::uint8_t>(d->modemStatus & 0xF0);
    if (!d->watches.arm(handle, static_cast<std::uint8_t>(mask), arm, lines)) {
        throw comerr::error(comerr::BadTriggerHandle);
    }
}

std::uint8_t TComPort::ModemStatusByte() const {
    const std::lock_guard lock(d->statusMutex);
    return d->modemStatus;
}

bool TComPort::ModemWatchArmed(std::uint16_t handle) const {
    const std::lock_guard lock(d->statusMutex);
    return d->watches.armed(handle);
}

std::optional<Arrival> TComPort::OldestUnread() const {
    const std::lock_guard lock(d->rxMutex);
    const std::size_t offset = d->handler.active ? d->handler.consumed : 0;
    // Uses the same offset as ReadStamped, so inside a handler this is the next byte the handler
    // would read.
    if (!d->open || d->handler.discardAll || offset >= d->rx.unread()) return std::nullopt;
    return d->rx.peekStamped(offset).at;
}

std::optional<Arrival> TComPort::LastRead() const {
    const std::lock_guard lock(d->rxMutex);
    return d->lastRead;
}

bool TComPort::BytesInDevice() const {
    // No lock is taken: waitingInDevice may be called from any thread.
    return d->open && d->dev && d->dev->waitingInDevice() > 0;
}

std::uint64_t TComPort::BytesLost() const {
    const std::lock_guard lock(d->statusMutex);
    return d->bytesLost;
}

TComPort::Stats TComPort::stats() const {
    Stats s;
    {
        const std::lock_guard lock(d->rxMutex);
        s.received = d->received;
        s.handled = d->handled;
    }
    {
        const std::lock_guard lock(d->handoffMutex);
        s.eventInFlight = d->inFlight != 0;
    }
    s.dataEvents = d->dataEvents;
    s.modemEvents = d->modemEvents;
    s.readerWakeups = d->readerWakeups;
    s.dispatchPasses = d->passes;
    s.deviceLost = d->deviceLost;
    return s;
}
