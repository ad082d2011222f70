#include "sim/program/session.h"

#include "sim/model/bus.h"
#include "sim/model/framer.h"
#include "sim/wire/linelog.h"
#include "sim/wire/linepacer.h"
#include "sim/wire/linequeue.h"
#include "sim/wire/linewriter.h"
#include "sim/wire/pty.h"
#include "sim/wire/replay.h"
#include "sim/wire/simerror.h"
#include "sim/wire/wires.h"
#include "sim/wire/writetracker.h"

#include "link/frame.h"

#include <QFile>
#include <QTextStream>

#include <algorithm>
#include <chrono>
#include <deque>

#include <poll.h>
#include <time.h>
#include <unistd.h>

namespace sim {

namespace {

using Clock = std::chrono::steady_clock;
using Time = std::chrono::nanoseconds;
using namespace std::chrono_literals;

constexpr Time Period = 40ms;
// Further behind than this, the writer drops what it holds rather than send stale tallies.
constexpr qsizetype BacklogBytes = static_cast<qsizetype>(3 * LineBytesPerPeriod);
// The line stays quiet this long after a replay's last byte before the replay counts as done,
// so that the far side has taken everything in when "replay finished" is printed.
constexpr Time ReplaySettle = 200ms;
constexpr Time MaxWait = 50ms;
constexpr Time LingerTime = 500ms;

std::span<const std::uint8_t> bytesOf(const QByteArray& f) {
    return {reinterpret_cast<const std::uint8_t*>(f.constData()),
            static_cast<std::size_t>(f.size())};
}

QString hexOf(const QByteArray& bytes) {
    return frame::hexText(bytesOf(bytes));
}

ReplayScript loadReplay(const QString& path) {
    if (path.isEmpty()) return {};
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        throw SimError(
            QStringLiteral("cannot read %1: %2").arg(path, f.errorString()).toStdString());
    return parseTraceAll(f.readAll());
}

class Run {
  public:
    Run(const SimOptions& o, std::uint64_t seed, std::vector<PseudoTerminal*> lines,
        QTextStream& out, QTextStream& err)
        : o_(o),
          lines_(std::move(lines)),
          heard_(lines_.size(), false),
          out_(out),
          err_(err),
          bus_(BusSettings{o.machines, o.load, o.controller, seed, o.hunt, o.timing}),
          pacer_(o.load),
          writer_([this](const QByteArray& b, bool whole) { handOn(b, whole); },
                  FaultSettings{o.bitErrors, o.garbage, o.stalls}, seed ^ 0xD1B54A32D192ED03ULL,
                  stats_),
          rxLog_(o.logRx),
          txLog_(o.logTx),
          timesLog_(o.logTimes, false),
          wires_(static_cast<int>(lines_.size()), o.usb, o.fifo),
          // An answer's time runs to its first byte on the wire, whatever receiver hands it on.
          lineQueue_([](int /*bytes*/) { return LinePacer::wireTime(1); }),
          script_(loadReplay(o.replay)),
          replaying_(!o.replay.isEmpty()),
          holding_(o.hold) {
        writer_.setLog([this](char tag, const QByteArray& bytes) { noteWrite(tag, bytes); });
        if (replaying_) {
            err_ << "quenlar-sim: replaying " << script_.frames << " frames and "
                 << script_.droppedBytes << " dropped bytes";
            if (script_.skippedLines > 0)
                err_ << " (" << script_.skippedLines << " other lines skipped)";
            err_ << Qt::endl;
        }
        if (holding_)
            err_ << "quenlar-sim: holding the line quiet until SIGUSR1 or Enter" << Qt::endl;
    }

    Stats run(const SessionSignals& sig) {
        start_ = Clock::now();
        const Time end =
            std::chrono::duration_cast<Time>(std::chrono::duration<double>(o_.duration));
        while (*sig.stop == 0) {
            const Time t = now();
            if (o_.duration > 0 && t >= end) break;
            if (holding_ && (*sig.release != 0 || enterPressed())) {
                holding_ = false;
                err_ << "quenlar-sim: line released" << Qt::endl;
            }
            followFarSide();
            if (replaying_) {
                feedReplay(t);
            } else {
                producePeriods(t);
            }
            receive();
            if (open_ && !holding_) {
                if (replaying_) {
                    if (!queue_.empty() && pacer_.ready(t))
                        pacer_.sent(writer_.writeNext(queue_, true), t);
                } else {
                    writeLive(t);
                }
            }
            wires_.writeDue(now(), [this](std::size_t w, const QByteArray& p) { send(w, p); });
            timesLog_.flushDue();
            wait(o_.duration > 0 ? end : Time::max());
        }
        stats_.periods = bus_.periods();
        wires_.writeDue(Time::max(), [this](std::size_t w, const QByteArray& p) { send(w, p); });
        linger();
        return stats_;
    }

  private:
    // The line stays open, quiet, for a moment after the end, so that the far side takes in the
    // last frames: once this end closes, what it has not read is gone.
    void linger() {
        if (!open_) return;
        const Time until = now() + LingerTime;
        const auto anyOpen = [this] {
            return std::ranges::any_of(lines_,
                                       [](const PseudoTerminal* p) { return p->farSideOpen(); });
        };
        while (now() < until && anyOpen()) {
            timespec ts{0, 20'000'000};
            ::nanosleep(&ts, nullptr);
        }
    }

    Time now() const { return std::chrono::duration_cast<Time>(Clock::now() - start_); }

    // Puts the next frame the line queue allows on the line (or a stall's block of several),
    // once the line is free for it.
    void writeLive(Time t) {
        std::vector<std::size_t> chosen = lineQueue_.writable(t);
        if (chosen.empty()) return;
        const LineQueue::Item& first = lineQueue_.items()[chosen.front()];
        // A stall's block is what one receiver meets at once: frames of one wire.
        const std::size_t wire = wires_.of(first.out);
        chosen.erase(std::ranges::find_if(chosen,
                                          [&](std::size_t i) {
                                              return wires_.of(lineQueue_.items()[i].out) != wire;
                                          }),
                     chosen.end());
        if (t < (LineQueue::prompt(first) ? pacer_.wireFree() : pacer_.nextFree())) return;
        std::deque<QByteArray> ready;
        writing_.clear();
        for (const std::size_t i : chosen) {
            ready.push_back(lineQueue_.items()[i].out.bytes);
            writing_.push_back(&lineQueue_.items()[i]);
        }
        noted_ = 0;
        held_ = Time(0);
        const int n = writer_.writeNext(ready, false);
        lineQueue_.take(chosen, chosen.size() - ready.size());
        writing_.clear();
        pacer_.sent(n, t, held_);
    }

    // The writer's chunk, to the far side's receiver: a frame that pauses inside pauses there.
    void handOn(const QByteArray& bytes, bool whole) {
        Handover::Pause pause;
        if (!whole && !writing_.empty()) {
            const Outgoing& f = writing_.front()->out;
            pause = {bytes.size() - f.bytes.size() + GapAfterBytes, f.gap};
            held_ = f.gap;
        }
        const std::size_t wire = writing_.empty() ? 0 : wires_.of(writing_.front()->out);
        const Time start = wires_.handOn(wire, bytes, now(), whole, pause);
        if (whole) return;
        // The machines on the line hear a frame as its last byte leaves the wire, however late
        // the far side's receiver hands it on: an answer's delay counts from then.
        if (!writing_.empty()) {
            const bool paused = pause.after > 0 && pause.after < bytes.size();
            lineQueue_.written(writing_.front()->id,
                               start + LinePacer::wireTime(static_cast<int>(bytes.size())) +
                                   (paused ? pause.length : Time(0)));
        }
    }

    // The writer says what each chunk was, in the order its bytes go out; garbage goes on the
    // wire of the frame it comes before.
    void noteWrite(char kind, const QByteArray& bytes) {
        const LineQueue::Item* item =
            kind != 'P' && noted_ < writing_.size() ? writing_[noted_] : nullptr;
        const std::size_t wire = item != nullptr ? wires_.of(item->out) : 0;
        if (txLog_.active())
            txLog_.write(
                wires_.logLine(wire, QString(QLatin1Char(kind)) + QLatin1Char(' ') + hexOf(bytes)));
        if (kind == 'G') {
            wires_.add(wire, 0, QStringLiteral("junk"), bytes);
            return;
        }
        if (item == nullptr) {
            wires_.add(wire, 0, QStringLiteral("replay"), bytes);
            return;
        }
        ++noted_;
        Outgoing shown = item->out;
        if (kind == 'S') shown.gap = Time(0);  // a block arrives whole
        QString tag = shown.tag();
        if (kind == 'D') tag += QStringLiteral("+bad");
        if (kind == 'S') tag += QStringLiteral("+stall");
        wires_.add(wire, item->id, tag, bytes);
    }

    // A wire whose far side is closed while another's is open still keeps its time.
    void send(std::size_t wire, const QByteArray& bytes) {
        const Time at = now();
        if (!heard_[wire] || !lines_[wire]->write(bytes)) ++stats_.unheard;
        for (const WriteTracker::Sent& s : wires_.wrote(wire, bytes.size(), at)) {
            if (s.id != 0) lineQueue_.written(s.id, s.last);
            if (timesLog_.active())
                timesLog_.write(wires_.logLine(
                    wire, timesLine(micros(s.first), micros(s.last), s.tag, s.bytes)));
        }
    }

    // Microseconds on the system's monotonic clock, the one the analyser's steady clock reads.
    std::int64_t micros(Time sinceStart) const {
        return std::chrono::duration_cast<std::chrono::microseconds>(start_.time_since_epoch() +
                                                                     sinceStart)
            .count();
    }

    // The line runs while any of its wires is open, and starts afresh once all are closed.
    void followFarSide() {
        bool open = false;
        for (std::size_t w = 0; w < lines_.size(); ++w) {
            const bool heard = lines_[w]->farSideOpen();
            // Whoever opens the wire next finds nothing stale.
            if (heard_[w] && !heard) lines_[w]->discardUnread();
            if (heard != heard_[w] && lines_.size() > 1)
                err_ << "quenlar-sim: far side of wire " << Wires::name(w) << " "
                     << (heard ? "opened" : "closed") << Qt::endl;
            heard_[w] = heard;
            open = open || heard;
        }
        if (open == open_) return;
        open_ = open;
        if (!open) {
            // Whoever opens the line next starts on a frame boundary.
            stats_.unheard += static_cast<std::int64_t>(queue_.size() + lineQueue_.items().size());
            queue_.clear();
            lineQueue_.clear();
            wires_.clear();
            rxFramer_ = LineFramer();
        }
        err_ << "quenlar-sim: far side " << (open ? "opened" : "closed") << Qt::endl;
    }

    void producePeriods(Time t) {
        while (t >= nextPeriod_ * Period) {
            const bool stale = t >= (nextPeriod_ + 3) * Period;
            std::vector<Outgoing> frames = bus_.nextFrames(lineQueue_.bytes());
            const auto count = static_cast<std::int64_t>(frames.size());
            if (!open_ || holding_) {
                stats_.unheard += count;
            } else if (stale) {
                stats_.late += count;
            } else {
                lineQueue_.push(std::move(frames));
            }
            ++nextPeriod_;
        }
        while (lineQueue_.bytes() > BacklogBytes) stats_.late += lineQueue_.dropOldest();
    }

    void feedReplay(Time t) {
        if (!open_ || holding_ || replayDone_) return;
        if (queue_.empty() && cursor_ < script_.chunks.size())
            queue_.push_back(script_.chunks[cursor_++]);
        if (queue_.empty() && cursor_ == script_.chunks.size() &&
            t >= pacer_.nextFree() + ReplaySettle) {
            replayDone_ = true;
            out_ << "replay finished: " << script_.chunks.size() << " chunks" << Qt::endl;
        }
    }

    // The far side speaks on the first wire; in the two-wire cabling it only listens.
    void receive() {
        if (!heard_[0]) return;
        const QByteArray bytes = lines_[0]->read();
        if (bytes.isEmpty()) return;
        for (const LineItem& item : rxFramer_.push(bytes)) {
            rxLog_.write(traceLine(item));
            if (!item.isFrame) {
                ++stats_.receivedDropped;
                continue;
            }
            ++stats_.received;
            if (replaying_) continue;  // a recording does not answer
            // Answers go out next, ahead of the tallies already queued.
            lineQueue_.pushAnswers(bus_.answersTo(bytesOf(item.bytes)), now());
        }
    }

    bool enterPressed() {
        pollfd p{STDIN_FILENO, POLLIN, 0};
        if (::poll(&p, 1, 0) <= 0 || (p.revents & POLLIN) == 0) return false;
        char c = 0;
        return ::read(STDIN_FILENO, &c, 1) > 0;
    }

    void wait(Time end) {
        const Time t = now();
        Time next = std::min(end, t + MaxWait);
        if (!replaying_) next = std::min(next, nextPeriod_ * Period);
        if (!queue_.empty() && open_ && !holding_) next = std::min(next, pacer_.nextFree());
        if (!lineQueue_.empty() && open_ && !holding_) {
            next = std::min(next, lineQueue_.nextDue(t));
            const std::vector<std::size_t> chosen = lineQueue_.writable(t);
            if (!chosen.empty()) {
                const bool prompt = LineQueue::prompt(lineQueue_.items()[chosen.front()]);
                next = std::min(next, prompt ? pacer_.wireFree() : pacer_.nextFree());
            }
        }
        next = std::min(next, wires_.nextDue());
        if (replaying_ && !replayDone_) {
            const bool more = cursor_ < script_.chunks.size();
            next = std::min(next, pacer_.nextFree() + (more ? Time(0) : ReplaySettle));
        }
        const Time span = std::clamp(next - t, Time(0), MaxWait);
        timespec ts{static_cast<time_t>(span.count() / 1000000000),
                    static_cast<long>(span.count() % 1000000000)};
        if (heard_[0]) {
            // Wake for bytes from the far side as well as for the clock.
            pollfd p{lines_[0]->fd(), POLLIN, 0};
            ::ppoll(&p, 1, &ts, nullptr);
        } else {
            // A closed far side makes the master report a hang-up at once: sleep instead.
            ::nanosleep(&ts, nullptr);
        }
    }

    const SimOptions& o_;
    std::vector<PseudoTerminal*> lines_;
    std::vector<bool> heard_;  // each wire's far side open
    QTextStream& out_;
    QTextStream& err_;
    Stats stats_;
    Bus bus_;
    LinePacer pacer_;
    LineWriter writer_;
    LineFramer rxFramer_;
    LineLog rxLog_;
    LineLog txLog_;
    LineLog timesLog_;
    Wires wires_;
    LineQueue lineQueue_;
    // The frames of the write in hand, for the writer's notes and the pause of a gap.
    std::vector<const LineQueue::Item*> writing_;
    std::size_t noted_ = 0;
    Time held_{0};
    ReplayScript script_;
    std::deque<QByteArray> queue_;  // a replay's chunks
    Clock::time_point start_;
    std::int64_t nextPeriod_ = 0;
    std::size_t cursor_ = 0;
    bool replaying_;
    bool replayDone_ = false;
    bool holding_;
    bool open_ = false;
};

}  // namespace

Session::Session(const SimOptions& options, std::uint64_t seed, std::vector<PseudoTerminal*> lines,
                 QTextStream& out, QTextStream& err)
    : options_(options), seed_(seed), lines_(std::move(lines)), out_(out), err_(err) {}

Stats Session::run(const SessionSignals& flags) {
    Run r(options_, seed_, lines_, out_, err_);
    return r.run(flags);
}

}  // namespace sim
