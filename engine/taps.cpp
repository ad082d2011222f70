// What the engine keeps of every good frame beyond the tables: the timing model (the 9-pin time
// rules judged on every frame whether or not a window shows them) and the sync history (every
// machine's sync error and offset, for the chart).
#include "chart/SyncHistory.h"
#include "decode/sonynames.h"
#include "engine/LineEngine.h"
#include "engine/Recorder.h"
#include "link/codes.h"
#include "timing/model.h"

#include <algorithm>

namespace engine {

namespace {

// The command's name as the tables show it; a locate without its target time, so that all
// locates share one row of the timing table.
QString timingName(const ReceivedFrame& f, const QString& shown) {
    if (f.length >= 2 && frame::group(f.bytes[0]) == proto::group::Transport &&
        f.bytes[1] == proto::transport::Locate)
        return decode::sonyCommandName(proto::group::Transport, proto::transport::Locate)
            .value_or(shown);
    return shown;
}

}  // namespace

LineEngine::LineEngine(TComPort::DeviceFactory devices, Keeps keeps, QObject* parent)
    : QObject(parent), keeps_(keeps), devices_(std::move(devices)) {
    serial = new TComPort(this);
    serial->setObjectName(QStringLiteral("serial"));
    if (devices_) serial->setDeviceFactory(devices_);
    serial->setComNumber(1);
    serial->setBaud(38400);
    serial->setParity(TParity::pOdd);
    serial->setDTR(false);
    serial->setAutoOpen(false);
    serial->OnTriggerAvail = [this](TComPort* cp, std::uint16_t count) {
        serialTriggerAvail(cp, count);
    };
    serial->OnTriggerModemStatus = [this](TComPort* cp) { serialTriggerModemStatus(cp); };
    if (keeps_.timing)
        Timing = std::make_unique<timing::Model>(keeps_.commandLog ? timing::Model::LogLimit : 1);
    if (keeps_.syncHistory) SyncHistory = std::make_unique<chart::SyncHistory>();
    SyncStart = arrival::now();
}

LineEngine::~LineEngine() = default;

// The sync sample's time is when the frame's last byte came, in milliseconds since the history
// began (bytes dated back from the first read count as at its start).
void LineEngine::feedTaps(const ReceivedFrame& f, const decode::DecodedFrame& d) {
    if (SyncHistory && d.sync) {
        SyncHistory->take(*d.sync,
                          std::max<std::int64_t>(0, (f.last.monoUs - SyncStart.monoUs) / 1000));
    }
    if (Timing) Timing->take(f, timingName(f, d.name));
    recordFrame(f);
}

void LineEngine::timingreset() {
    if (Timing) Timing->reset();
}

Arrival LineEngine::lineSeenUpTo() const {
    if (NoPort) return ReplayEnd;
    Arrival upTo = arrival::now();
    const auto earlier = [&upTo](const Arrival& a) {
        if (a.monoUs < upTo.monoUs) upTo = a;
    };
    for (const ring::Receiver* rx : {&Rx, &RxMachine}) {
        if (ring::unread(rx->head, rx->tail) != 0)
            earlier(rx->times[static_cast<std::size_t>(rx->tail)]);
    }
    for (const TComPort* port : {serial, serial2}) {
        if (port == nullptr) continue;
        if (const auto oldest = port->OldestUnread()) earlier(*oldest);
    }
    return upTo;
}

}  // namespace engine
