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

// The engines of the capture's lines, made as each line's first record comes.
class Lines {
  public:
    Lines(const commandline::Options& options, TraceFile& out) : options_(options), out_(out) {}

    void play(const capture::Record& r, const std::vector<capture::Interface>& lines) {
        // A capture of several lines names the line on each output line; whether it has several
        // is known at its first record, once the interfaces before it are read.
        if (engines_.empty()) severalLines_ = lines.size() > 1;
        auto& engine = engines_[r.line];
        if (!engine) engine = start(lines.at(static_cast<std::size_t>(r.line)), r.line);
        engine->play(r);
    }

    void end() {
        for (auto& [line, engine] : engines_) engine->endPlay();
    }

    // One table a line; the line's name above its table when the capture has several.
    void writeTiming(QTextStream& text) {
        bool first = true;
        for (auto& [line, engine] : engines_) {
            // As the Timing window judges what it shows: a command waiting longer than the
            // pairing horizon before the capture's end got no reply.
            engine->Timing->settle(engine->lineSeenUpTo());
            if (severalLines_) {
                if (!first) text << '\n';
                text << names_.at(line) << '\n';
            }
            timing::writeCommandTableCsv(text, engine->Timing->commandRows());
            first = false;
        }
    }

  private:
    std::unique_ptr<engine::LineEngine> start(const capture::Interface& line, int index) {
        const bool timing = options_.output == commandline::Output::Timing;
        auto engine = std::make_unique<engine::LineEngine>(
            TComPort::DeviceFactory{}, engine::Keeps{true, timing, false, false});
        engine->startPlay();
        engine->clear();
        const QString name = engine::lineName(line, index);
        names_[index] = name;
        engine->traceTo(out_, severalLines_ ? name + QStringLiteral(": ") : QString());
        if (options_.output == commandline::Output::TraceAll) engine->tall();
        if (options_.output == commandline::Output::CommandTrace) engine->tcmd();
        return engine;
    }

    const commandline::Options& options_;
    TraceFile& out_;
    bool severalLines_ = false;
    std::map<int, std::unique_ptr<engine::LineEngine>> engines_;
    std::map<int, QString> names_;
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
    }
    if (!standardInput) ::close(fd);
    lines.end();
    if (options.output == commandline::Output::Timing) {
        QTextStream text(stdout);
        lines.writeTiming(text);
    }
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
