#include "engine/Recorder.h"

#include "serial/AppError.h"

#include <QTimer>

namespace engine {

namespace {
constexpr int FileFlushMs = 1000;
constexpr int StreamFlushMs = 100;
const QString Version = QStringLiteral(QUENLAR_VERSION);
const QString System = QStringLiteral("Linux");
}  // namespace

Recorder::Recorder(capture::Ring::NameFor nameFor, std::vector<capture::Interface> lines,
                   const capture::RingLimits& limits, QObject* parent)
    : QObject(parent), lines_(std::move(lines)) {
    ring_ = std::make_unique<capture::Ring>(std::move(nameFor), lines_, Version, System, limits,
                                            arrival::now());
    ring_->countInto(kept_);
    ring_->onProblem = [this](const AppError& e) {
        if (onProblem) onProblem(e);
    };
    lastPath_ = ring_->path();
    startFlushing(FileFlushMs);
}

Recorder::Recorder(QIODevice& stream, std::vector<capture::Interface> lines, QObject* parent)
    : QObject(parent), lines_(std::move(lines)) {
    auto writer = std::make_unique<capture::Writer>(stream);
    writer->countInto(kept_);
    writer->writeHeader(lines_, Version, System);
    writer->flush();
    stream_ = std::move(writer);
    startFlushing(StreamFlushMs);
}

Recorder::~Recorder() = default;

void Recorder::startFlushing(int intervalMs) {
    flushTimer_ = new QTimer(this);
    flushTimer_->setInterval(intervalMs);
    connect(flushTimer_, &QTimer::timeout, this, [this] { flush(); });
    flushTimer_->start();
}

// A ring that failed is gone; the file it was writing stays the capture's last.
QString Recorder::path() const {
    return ring_ ? ring_->path() : lastPath_;
}

// A failed write must not stop the frame being dispatched, nor the other consumers of it: the
// capture ends here and its owner hears of it.
template <typename Write>
void Recorder::write(Write&& write) {
    if (!isOpen()) return;
    try {
        write();
    } catch (const AppError& e) {
        fail(e);
    }
}

void Recorder::fail(const AppError& e) {
    ring_.reset();
    stream_.reset();
    flushTimer_->stop();
    if (onFailure) onFailure(e);
}

void Recorder::writeFrame(int line, const ReceivedFrame& frame, std::uint64_t lostBefore) {
    write([&] {
        if (ring_) {
            ring_->writeFrame(line, frame, lostBefore);
        } else {
            stream_->writeFrame(line, frame, lostBefore);
        }
        unflushed_ = true;
    });
}

void Recorder::writeDropped(int line, std::uint8_t byte, const Arrival& at,
                            std::uint64_t lostBefore) {
    write([&] {
        if (ring_) {
            ring_->writeDropped(line, byte, at, lostBefore);
        } else {
            stream_->writeDropped(line, byte, at, lostBefore);
        }
        unflushed_ = true;
    });
}

// A ring also begins its next file here once the span is over, so an idle line's files end on
// time.
void Recorder::flush() {
    write([&] {
        if (ring_) {
            ring_->flush(arrival::now());
        } else if (unflushed_) {
            stream_->flush();
        }
        unflushed_ = false;
    });
    if (ring_ && ring_->path() != lastPath_) {
        lastPath_ = ring_->path();
        if (onNextFile) onNextFile();
    }
}

void Recorder::close(std::span<const std::uint64_t> lostPerLine) {
    flushTimer_->stop();
    // Gone before the close, which may fail: a capture that cannot be finished is over too.
    const std::unique_ptr<capture::Ring> ring = std::move(ring_);
    const std::unique_ptr<capture::Writer> stream = std::move(stream_);
    if (ring) ring->close(lostPerLine, arrival::now());
    if (stream) stream->close(lostPerLine, arrival::now());
}

}  // namespace engine
