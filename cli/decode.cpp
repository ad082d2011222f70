// A capture decoded to standard output as it is read: an engine for each line of the capture,
// each line's records played into its own engine (a command on one line is never paired with a
// reply on another), the trace lines written as their frames are decoded. What has been decoded
// goes out whenever the input pauses, so a capture piped in from a live line reads live.
#include "cli/decode.h"

#include "capture/capturereader.h"
#include "cli/CliApplication.h"
#include "engine/LineEngine.h"
#include "engine/lines.h"
#include "serial/AppError.h"
#include "timing/csv.h"
#include "timing/model.h"
#include "trace/TraceFile.h"

#include <QTextStream>

#include <fcntl.h>
#include <unistd.h>
#include <array>
#include <cerrno>
#include <map>
#include <memory>

namespace cli {

namespace {

constexpr std::size_t ChunkBytes = 64 * 1024;

QString shownName(const QString& file) {
    return file == QLatin1String("-") ? QStringLiteral("standard input") : file;
}

// The engines of the capture's lines, made as each line's first record comes. With --timing the
// violations of the time rules are written as they are found, each after its line's name when
// the capture has several, and each line's table of commands at the end.
class Lines {
  public:
    Lines(const commandline::Options& options, TraceFile& out)
        : options_(options), out_(out), text_(stdout) {}

    void play(const capture::Record& r, const std::vector<capture::Interface>& lines) {
        // A capture of several lines names the line on each output line; whether it has several
        // is known at its first record, once the interfaces before it are read.
        const int line = engine::lineOf(lines, r.line);
        if (engines_.empty()) severalLines_ = engine::lineOf(lines, int(lines.size()) - 1) != 0;
        auto& engine = engines_[line];
        if (!engine) engine = start(lines, line);
        engine->play(r);
    }

    void end() {
        for (auto& [line, engine] : engines_) engine->endPlay();
    }

    // What has been found so far goes out now, so that a live line's violations show as they
    // happen.
    void flush() { text_.flush(); }

    // One table a line, after the violations the end of the capture still finds; the line's name
    // above its table when the capture has several.
    void writeTiming() {
        for (auto& [line, engine] : engines_) {
            // As the Timing window judges what it shows: a command waiting longer than the
            // pairing horizon before the capture's end got no reply.
            engine->Timing->settle(engine->lineSeenUpTo());
            writeViolations(line);
        }
        for (auto& [line, engine] : engines_) {
            text_ << '\n';
            if (severalLines_) text_ << names_.at(line) << '\n';
            timing::writeCommandTableCsv(text_, engine->Timing->commandRows());
        }
        text_.flush();
    }

  private:
    std::unique_ptr<engine::LineEngine> start(const std::vector<capture::Interface>& lines,
                                              int index) {
        const bool timing = options_.output == commandline::Output::Timing;
        auto engine = std::make_unique<engine::LineEngine>(
            TComPort::DeviceFactory{}, engine::Keeps{true, timing, false, false});
        engine->startPlay();
        engine->clear();
        const QString name = engine::lineName(lines, index);
        names_[index] = name;
        prefixes_[index] = severalLines_ ? name + QStringLiteral(": ") : QString();
        engine->traceTo(out_, prefixes_[index]);
        engine->traceWires = options_.wires;
        if (options_.output == commandline::Output::TraceAll) engine->tall();
        if (options_.output == commandline::Output::CommandTrace) engine->tcmd();
        if (timing) {
            if (names_.size() == 1) timing::writeViolationsHeader(text_);
            engine->FrameTaps.emplace_back(
                [this, index](const engine::FrameSeen&) { writeViolations(index); });
        }
        return engine;
    }

    // The violations the line's model found since the last look, oldest first (it keeps the
    // newest first).
    void writeViolations(int line) {
        const timing::Model& model = *engines_.at(line)->Timing;
        std::uint64_t& seen = violationsSeen_[line];
        const std::size_t found = static_cast<std::size_t>(model.violationCount() - seen);
        seen = model.violationCount();
        const std::deque<timing::Violation>& newest = model.violations();
        for (std::size_t i = std::min(found, newest.size()); i-- > 0;) {
            text_ << prefixes_[line];
            timing::writeViolationRow(text_, newest[i]);
        }
    }

    const commandline::Options& options_;
    TraceFile& out_;
    bool severalLines_ = false;
    QTextStream text_;  // the timing's CSV
    std::map<int, std::unique_ptr<engine::LineEngine>> engines_;
    std::map<int, QString> names_;
    std::map<int, QString> prefixes_;
    std::map<int, std::uint64_t> violationsSeen_;
};

// Every record the fed bytes complete, into its line's engine.
void drain(capture::Reader& reader, Lines& lines) {
    while (const std::optional<capture::Record> r = reader.next()) lines.play(*r, reader.lines());
}

}  // namespace

int decode(const commandline::Options& options) {
    const bool standardInput = options.file == QLatin1String("-");
    const int fd = standardInput
                       ? STDIN_FILENO
                       : ::open(QFile::encodeName(options.file).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        const int code = ioerr::fromErrno(errno);
        complain(QStringLiteral("%1: %2").arg(options.file, ioerr::text(code)));
        return 2;
    }
    TraceFile out;
    out.openStream(STDOUT_FILENO);
    capture::Reader reader;
    Lines lines(options, out);
    std::array<char, ChunkBytes> chunk{};
    for (;;) {
        const ssize_t n = ::read(fd, chunk.data(), chunk.size());
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            complain(QStringLiteral("%1: %2").arg(shownName(options.file),
                                                  ioerr::text(ioerr::fromErrno(errno))));
            return 2;
        }
        if (n == 0) {
            reader.finish();
            drain(reader, lines);
            break;
        }
        reader.feed(QByteArrayView(chunk.data(), n));
        drain(reader, lines);
        if (!reader.wantsMore()) break;  // damaged: nothing after it is read
        out.flush();
        lines.flush();
    }
    if (!standardInput) ::close(fd);
    lines.end();
    if (options.output == commandline::Output::Timing) lines.writeTiming();
    out.close();
    if (reader.skippedPackets() != 0) {
        complain(QStringLiteral("%1: %2 packets of other link types skipped")
                     .arg(shownName(options.file))
                     .arg(reader.skippedPackets()));
    }
    const capture::ReadStop& stop = reader.error();
    if (stop.code == capture::ReadError::None) return 0;
    complain(QStringLiteral("%1: %2 at byte %3 (block %4)")
                 .arg(shownName(options.file), stop.text)
                 .arg(stop.offset)
                 .arg(stop.block));
    return 1;
}

}  // namespace cli
