#include "capture/ring.h"

#include <QFile>
#include <QStringList>

#include <algorithm>

namespace capture {

namespace {

// Beyond these a limit is a typing error rather than a wish: a file of a terabyte, a year.
constexpr std::uint64_t MaxKilobytes = 1'000'000'000;
constexpr std::int64_t MaxSeconds = 366LL * 24 * 3600;
constexpr int MaxFiles = 100'000;

std::optional<qint64> positive(const QString& text, qint64 max) {
    bool ok = false;
    const qint64 v = text.toLongLong(&ok);
    if (!ok || v <= 0 || v > max) return std::nullopt;
    return v;
}

}  // namespace

std::optional<RingLimits> parseRingLimits(const QString& text) {
    RingLimits limits;
    for (const QString& part : text.split(QLatin1Char(','))) {
        const qsizetype colon = part.indexOf(QLatin1Char(':'));
        if (colon < 0) return std::nullopt;
        const QString word = part.left(colon);
        const QString value = part.mid(colon + 1);
        if (word == QLatin1String("filesize")) {
            const auto kb = positive(value, MaxKilobytes);
            if (!kb) return std::nullopt;
            limits.fileBytes = static_cast<std::uint64_t>(*kb) * 1000;
        } else if (word == QLatin1String("duration")) {
            const auto s = positive(value, MaxSeconds);
            if (!s) return std::nullopt;
            limits.fileSeconds = *s;
        } else if (word == QLatin1String("files")) {
            const auto n = positive(value, MaxFiles);
            if (!n) return std::nullopt;
            limits.files = static_cast<int>(*n);
        } else {
            return std::nullopt;
        }
    }
    if (!limits.rotates()) return std::nullopt;
    return limits;
}

Ring::Ring(NameFor nameFor, const Interface& interface, const QString& version, const QString& os,
           const RingLimits& limits, const Arrival& begins)
    : nameFor_(std::move(nameFor)),
      interface_(interface),
      version_(version),
      os_(os),
      limits_(limits) {
    beginFile(begins);
}

void Ring::beginFile(const Arrival& begins) {
    ++number_;
    const QString path = nameFor_(number_, QDateTime::fromMSecsSinceEpoch(begins.wallUs / 1000));
    auto writer = std::make_unique<Writer>(path);
    writer->writeHeader(interface_, version_, os_);
    writer->flush();
    writer_ = std::move(writer);
    paths_.push_back(path);
    fileBeganUs_ = begins.wallUs;
    lostInFile_ = 0;
    // The oldest go only once the newest is safely begun.
    while (limits_.files > 0 && paths_.size() > static_cast<std::size_t>(limits_.files)) {
        QFile::remove(paths_.front());
        paths_.pop_front();
    }
}

void Ring::turnIfDue(const Arrival& at) {
    const bool full = limits_.fileBytes != 0 && writer_->bytesWritten() >= limits_.fileBytes;
    const bool over =
        limits_.fileSeconds != 0 && at.wallUs - fileBeganUs_ >= limits_.fileSeconds * 1'000'000;
    if (!full && !over) return;
    // Gone before the close, which may fail: a ring that cannot turn is over.
    const std::unique_ptr<Writer> done = std::move(writer_);
    done->close(lostInFile_, at);
    lostInClosedFiles_ += lostInFile_;
    beginFile(at);
}

void Ring::writeFrame(const ReceivedFrame& frame, std::uint64_t driverLostBefore) {
    turnIfDue(frame.last);
    writer_->writeFrame(frame, driverLostBefore);
    lostInFile_ += driverLostBefore;
}

void Ring::writeDropped(std::uint8_t byte, const Arrival& at, std::uint64_t driverLostBefore) {
    turnIfDue(at);
    writer_->writeDropped(byte, at, driverLostBefore);
    lostInFile_ += driverLostBefore;
}

void Ring::flush(const Arrival& now) {
    turnIfDue(now);
    writer_->flush();
}

void Ring::close(std::uint64_t totalDriverLost, const Arrival& end) {
    const std::unique_ptr<Writer> done = std::move(writer_);
    done->close(totalDriverLost - std::min(totalDriverLost, lostInClosedFiles_), end);
}

}  // namespace capture
