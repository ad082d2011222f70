// The time log: one line per frame with the moments its first and last byte went to the
// pseudo-terminal, followed through the pieces the receiver hands on.
#include "sim/wire/wires.h"
#include "sim/wire/writetracker.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using namespace sim;
using Time = WriteTracker::Time;

TEST(SimTimeLog, LinesGiveTheTimesTheTagAndUpperCaseHexPairs) {
    struct Case {
        std::int64_t first;
        std::int64_t last;
        const char* tag;
        QByteArray bytes;
        const char* want;
    };
    const std::vector<Case> cases{
        {1234567, 1234567, "A", QByteArray("\x10\x01\x11", 3), "1234567 1234567 A 10 01 11"},
        {5, 9005, "B+late+gap", QByteArray("\x11\x12\x04\x27", 4), "5 9005 B+late+gap 11 12 04 27"},
        {100, 200, "sync", QByteArray("\x12\xA0\xfe\xab\xcd", 5), "100 200 sync 12 A0 FE AB CD"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(timesLine(c.first, c.last, QLatin1String(c.tag), c.bytes), QLatin1String(c.want));
}

TEST(SimTimeLog, AFrameIsDoneWhenItsLastByteIsWritten) {
    WriteTracker t;
    t.add(0, QStringLiteral("junk"), QByteArray("\xFF", 1));
    t.add(7, QStringLiteral("ctl"), QByteArray("\x61\x0C\x01\x6E", 4));
    t.add(8, QStringLiteral("A"), QByteArray("\x10\x01\x11", 3));
    struct Step {
        int bytes;
        std::int64_t at;
        std::vector<std::uint64_t> done;
    };
    const std::vector<Step> steps{{3, 10, {0}}, {3, 20, {7}}, {1, 30, {}}, {1, 40, {8}}};
    std::vector<WriteTracker::Sent> all;
    for (const Step& s : steps) {
        std::vector<std::uint64_t> ids;
        for (const auto& sent : t.wrote(s.bytes, Time(s.at))) {
            ids.push_back(sent.id);
            all.push_back(sent);
        }
        EXPECT_EQ(ids, s.done) << "at " << s.at;
    }
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all[1].first, Time(10));
    EXPECT_EQ(all[1].last, Time(20));
    EXPECT_EQ(all[2].first, Time(20));
    EXPECT_EQ(all[2].last, Time(40));
}

// Frames the line carried byte by byte are timed on the wire, not by the pieces that carried them:
// garbage and a frame in one chunk from 1 ms, a 5 ms pause after the frame's second byte.
TEST(SimTimeLog, AChunkOnTheWireTimesItsFramesByTheirBytes) {
    using std::chrono::microseconds;
    WriteTracker t;
    t.add(0, QStringLiteral("junk"), QByteArray("\xFF", 1));
    t.add(9, QStringLiteral("A+gap"), QByteArray("\x74\x04\x00\x00\x00\x10\x88", 7));
    t.onWire(microseconds(1000), {3, microseconds(5000)});
    const auto sent = t.wrote(8, microseconds(20000));  // one piece, much later
    ASSERT_EQ(sent.size(), 2u);
    // 286.458 us a byte: the garbage byte is off at 1286, the frame's first at 1572, its third
    // after the pause, its last (byte 8 of the chunk) at 1000 + 2292 + 5000.
    EXPECT_EQ(std::chrono::duration_cast<microseconds>(sent[0].first).count(), 1286);
    EXPECT_EQ(std::chrono::duration_cast<microseconds>(sent[1].first).count(), 1572);
    EXPECT_EQ(std::chrono::duration_cast<microseconds>(sent[1].last).count(), 8291);
}

// On two wires the controller's frames go on A and the others' on B, each timed on its own wire
// and logged after its wire's name; on one wire the log is as it always was.
TEST(SimTimeLog, EachWireCarriesItsFramesAndTheLogNamesIt) {
    using std::chrono::microseconds;
    const auto us = [](Time t) { return std::chrono::duration_cast<microseconds>(t).count(); };
    const std::vector<Outgoing> frames{{QByteArray::fromHex("610C016E"), Sender::Controller},
                                       {QByteArray::fromHex("100111"), Sender::Machine, 1}};
    const std::vector<std::pair<int, QStringList>> cases{
        {1, {"286 1145 ctl 61 0C 01 6E", "3432 4005 A 10 01 11"}},
        {2, {"A 286 1145 ctl 61 0C 01 6E", "B 3432 4005 A 10 01 11"}},
    };
    for (const auto& [count, want] : cases) {
        Wires wires(count, false, 0);
        for (std::size_t i = 0; i < frames.size(); ++i) {
            const std::size_t w = wires.of(frames[i]);
            wires.add(w, i + 1, frames[i].tag(), frames[i].bytes);
            wires.handOn(w, frames[i].bytes, microseconds(i * 3146), false, {});
        }
        QStringList log;
        wires.writeDue(Time::max(), [&](std::size_t w, const QByteArray& piece) {
            for (const auto& s : wires.wrote(w, piece.size(), Time::max()))
                log << wires.logLine(w, timesLine(us(s.first), us(s.last), s.tag, s.bytes));
        });
        EXPECT_EQ(log, want) << count << " wires";
    }
}

}  // namespace
