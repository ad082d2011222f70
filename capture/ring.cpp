/*
 * Splits one capture over a rotating series of pcapng files, each a Writer that repeats the same
 * header. A new file begins when the current one reaches a byte limit or a time limit, and the
 * oldest files beyond a count are deleted. Each write takes the writer out of writer_, lets
 * turnIfDue close it and begin another when due, writes, and puts it back. If anything raises in
 * between, writer_ stays empty and later calls raise FileNotOpen. Driver losses are kept per line
 * for the open file and summed over closed ones, so close() can give each file its own share.
 */
#include "capture/ring.h"

#include "capture/newfile.h"
#include "serial/AppError.h"

#include <QFile>
#include <QScopeGuard>
#include <QStringList>

#include <unistd.h>
#include <algorithm>
#include <cerrno>

namespace capture {

namespace {

// Beyond these a limit is a typing error rather than a wish: a file of a terabyte, a year.
constexpr std::uint64_t MaxKilobytes = 1'000'000'000;
// 366 days in seconds: 31 622 400.
constexpr std::int64_t MaxSeconds = 366LL * 24 * 3600;
constexpr int MaxFiles = 100'000;
// Names asked for before a file is given up as taken: far more captures than begin in a second.
constexpr int MaxNameAttempts = 1000;

// Only whole numbers from 1 to max pass; "0", "-5", "abc" and an empty value all give nothing.
std::optional<qint64> positive(const QString& text, qint64 max) {
    bool ok = false;
    const qint64 v = text.toLongLong(&ok);
    if (!ok || v <= 0 || v > max) return std::nullopt;
    return v;
}

// 0 when the file is gone (or was already), else the errno.
int removeFile(const QString& path) {
    // ENOENT counts as success, so a file that is already gone is not kept listed as stuck.
    if (::unlink(QFile::encodeName(path).constData()) == 0 || errno == ENOENT) return 0;
    return errno;
}

}  // namespace

std::optional<RingLimits> parseRingLimits(const QString& text) {
    RingLimits limits;
    // Every part must be word:value. A missing colon, an unknown word or a bad value rejects the
    // whole text, and an empty text fails the same way. A repeated word overrides the earlier one.
    for (const QString& part : text.split(QLatin1Char(','))) {
        const qsizetype colon = part.indexOf(QLatin1Char(':'));
        if (colon < 0) return std::nullopt;
        const QString word = part.left(colon);
        const QString value = part.mid(colon + 1);
        if (word == QLatin1String("filesize")) {
            const auto kb = positive(value, MaxKilobytes);
            if (!kb) return std::nullopt;
            // The size is in kilobytes of 1000 bytes, so filesize:64 gives 64 000 bytes.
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

Ring::Ring(NameFor nameFor, std::vector<Interface> lines, const QString& version, const QString& os,
           const RingLimits& limits, const Arrival& begins)
    : nameFor_(std::move(nameFor)),
      lines_(std::move(lines)),
      version_(version),
      os_(os),
      limits_(limits),
      lostInFile_(lines_.size()),
      lostInClosedFiles_(lines_.size()) {
    // A Ring either exists with an open file or its constructor has raised.
    writer_ = beginFile(begins);
}

void Ring::countInto(Kept& kept) {
    kept_ = &kept;
    // Writers begun later get the same target in beginFile.
    if (writer_) writer_->countInto(kept);
}

std::unique_ptr<Writer> Ring::takeWriter() {
    // writer_ is empty only after a write raised while the writer was out of it, or after close().
    if (!writer_) throw ioerr::error(ioerr::FileNotOpen);
    return std::move(writer_);
}

std::unique_ptr<Writer> Ring::beginFile(const Arrival& begins) {
    // The number grows for every file attempted, including ones that then fail.
    ++number_;
    const QDateTime moment = QDateTime::fromMSecsSinceEpoch(begins.wallUs / 1000);
    QString path;
    NewFile created;
    for (int attempt = 0; attempt < MaxNameAttempts; ++attempt) {
        const QString tried = nameFor_(number_, moment, attempt);
        // A name that has no other (a file the user named) is not tried again.
        if (attempt > 0 && tried == path) break;
        path = tried;
        created = createNewFile(path);
        // Success (error 0) and every failure except EEXIST end the search.
        if (created.error != EEXIST) break;
    }
    // If 1000 names were all taken, or the name never changed, the error is EEXIST and path is the
    // last name tried.
    if (!created.file) {
        throw AppError(
            ioerr::fromErrno(created.error),
            QStringLiteral("%1: %2").arg(path, ioerr::text(ioerr::fromErrno(created.error))));
    }
    auto writer = std::make_unique<Writer>(std::move(created.file));
    // Every file counts into the same Kept, so the totals run across files.
    writer->countInto(*kept_);
    // A file whose header could not be written holds nothing of the capture: it goes again.
    auto removeUnlessBegun = qScopeGuard([&path] { QFile::remove(path); });
    writer->writeHeader(lines_, version_, os_);
    writer->flush();
    removeUnlessBegun.dismiss();
    // A path is listed only once its file has begun, so a removed half-made file is never counted.
    paths_.push_back(path);
    fileBeganUs_ = begins.wallUs;
    // The closed file's losses were already moved into lostInClosedFiles_ by turnIfDue.
    std::fill(lostInFile_.begin(), lostInFile_.end(), 0);
    removeOldFiles();
    return writer;
}

// The oldest go only once the newest is safely begun. One that will not go stays listed, so that
// the next turn tries it again, and the files after it go as they would.
void Ring::removeOldFiles() {
    // files 0 means there is no count limit.
    if (limits_.files <= 0 || paths_.size() <= static_cast<std::size_t>(limits_.files)) return;
    // For example, with files:3 and 5 paths the first 2 go.
    const std::size_t old = paths_.size() - static_cast<std::size_t>(limits_.files);
    std::deque<QString> stuck;
    for (std::size_t i = 0; i < old; ++i) {
        const int e = removeFile(paths_[i]);
        if (e == 0) continue;
        stuck.push_back(paths_[i]);
        if (onProblem)
            onProblem(
                AppError(ioerr::fromErrno(e), QStringLiteral("Cannot remove old capture %1: %2")
                                                  .arg(paths_[i], ioerr::reason(e))));
    }
    paths_.erase(paths_.begin(), paths_.begin() + static_cast<std::ptrdiff_t>(old));
    // Stuck files return to the front, still oldest, so they are tried first next time and still
    // count against the limit.
    paths_.insert(paths_.begin(), stuck.begin(), stuck.end());
}

std::unique_ptr<Writer> Ring::turnIfDue(std::unique_ptr<Writer> writer, const Arrival& at) {
    // Checked before the packet goes in, so a file can exceed fileBytes by one block.
    const bool full = limits_.fileBytes != 0 && writer->bytesWritten() >= limits_.fileBytes;
    const bool over =
        limits_.fileSeconds != 0 && at.wallUs - fileBeganUs_ >= limits_.fileSeconds * 1'000'000;
    if (!full && !over) return writer;
    // The old file ends at the moment of the packet that turned it, and the new file begins at
    // that same moment.
    writer->close(lostInFile_, at);
    for (std::size_t line = 0; line < lines_.size(); ++line)
        lostInClosedFiles_[line] += lostInFile_[line];
    return beginFile(at);
}

void Ring::writeFrame(int line, const ReceivedFrame& frame, std::uint64_t driverLostBefore) {
    std::unique_ptr<Writer> writer = turnIfDue(takeWriter(), frame.last);
    writer->writeFrame(line, frame, driverLostBefore);  // checks the line
    // Added only after writeFrame succeeded, since writeFrame raises out_of_range for a bad line
    // before this index is used.
    lostInFile_[static_cast<std::size_t>(line)] += driverLostBefore;
    writer_ = std::move(writer);
}

void Ring::writeDropped(int line, std::uint8_t byte, const Arrival& at,
                        std::uint64_t driverLostBefore) {
    std::unique_ptr<Writer> writer = turnIfDue(takeWriter(), at);
    writer->writeDropped(line, byte, at, driverLostBefore);
    lostInFile_[static_cast<std::size_t>(line)] += driverLostBefore;
    writer_ = std::move(writer);
}

void Ring::flush(const Arrival& now) {
    // Flushing also turns when due, so a quiet line still rotates on time.
    std::unique_ptr<Writer> writer = turnIfDue(takeWriter(), now);
    writer->flush();
    writer_ = std::move(writer);
}

void Ring::close(std::span<const std::uint64_t> totalLostPerLine, const Arrival& end) {
    // The writer is not put back, so any call after close raises FileNotOpen.
    const std::unique_ptr<Writer> writer = takeWriter();
    std::vector<std::uint64_t> lostInThisFile(lines_.size());
    for (std::size_t line = 0; line < lines_.size() && line < totalLostPerLine.size(); ++line) {
        const std::uint64_t total = totalLostPerLine[line];
        // This file's share is the total less what closed files recorded, floored at 0: a total of
        // 10 with 7 already closed writes 3.
        lostInThisFile[line] = total - std::min(total, lostInClosedFiles_[line]);
    }
    writer->close(lostInThisFile, end);
}

}  // namespace capture
