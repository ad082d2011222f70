// The bus's timing faults in the schedule, in the line's own time and with no clock: which
// answers wait and how long, where the controller's next command goes, the NAK the controller
// follows at once, and where a frame pauses.
#include "sim/model/bus.h"
#include "sim/wire/linepacer.h"
#include "sim/wire/linequeue.h"
#include "sim/wire/wirepieces.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace sim;
using std::chrono::microseconds;
using Time = LineQueue::Time;

struct Start {
    std::string tag;
    std::int64_t us;  // when its first byte went out
};

// Plays the queue onto a full-load line whose receiver hands each frame on at once, frame by
// frame, as the run does: each frame's last byte is out the moment it goes.
std::vector<Start> play(LineQueue& queue) {
    LinePacer pacer(100);
    std::vector<Start> out;
    Time t{0};
    for (int step = 0; step < 1000 && !queue.empty(); ++step) {
        const auto chosen = queue.writable(t);
        const bool any = !chosen.empty();
        const Time free = any && LineQueue::prompt(queue.items()[chosen.front()])
                              ? pacer.wireFree()
                              : pacer.nextFree();
        if (!any || t < free) {
            t = any ? free : queue.nextDue(t);
            continue;
        }
        const LineQueue::Item item = queue.take(chosen, 1).front();
        out.push_back(
            {item.out.tag().toStdString(), std::chrono::duration_cast<microseconds>(t).count()});
        queue.written(item.id, t);
        pacer.sent(static_cast<int>(item.out.bytes.size()), t);
    }
    return out;
}

std::vector<Outgoing> exchange(TimingPlan& plan, int machine) {
    std::vector<Outgoing> f{plan.command(QByteArray("\x61\x0C\x01\x6E", 4))};
    for (Outgoing& r : plan.refusal(f.front().bytes, machine)) f.push_back(std::move(r));
    for (Outgoing& a : plan.answers({QByteArray("\x10\x01\x11", 3)}, machine))
        f.push_back(std::move(a));
    return f;
}

TEST(SimTiming, AnswersWaitTheirPauseAndOthersGoAheadOfALateOne) {
    struct Case {
        const char* name;
        TimingFaults faults;
        std::vector<Start> want;
    };
    TimingFaults lateB12;
    lateB12.late[1] = std::chrono::milliseconds(12);
    TimingFaults lateB30;
    lateB30.late[1] = std::chrono::milliseconds(30);
    TimingFaults nakSoon;
    nakSoon.nakSoon = true;
    const std::vector<Case> cases{
        {"usual",
         {},
         {{"ctl", 0}, {"B", 2000}, {"ctl", 2859}, {"B", 4859}, {"sync", 5718}, {"sync", 6864}}},
        {"B 12 ms late: the tallies go meanwhile, the next command after the answer",
         lateB12,
         {{"ctl", 0},
          {"sync", 1145},
          {"sync", 2291},
          {"B+late", 12000},
          {"ctl", 12859},
          {"B+late", 24859}}},
        {"B 30 ms late: the controller gives up after 20 ms",
         lateB30,
         {{"ctl", 0},
          {"sync", 1145},
          {"sync", 2291},
          {"ctl", 20000},
          {"B+late", 30000},
          {"B+late", 50000}}},
    };
    for (const Case& c : cases) {
        TimingPlan plan(c.faults);
        std::vector<Outgoing> frames = exchange(plan, 2);
        for (Outgoing& f : exchange(plan, 2)) frames.push_back(std::move(f));
        frames.push_back(plan.tally(QByteArray("\x10\xA0\x80\x30", 4)));
        frames.push_back(plan.tally(QByteArray("\x10\xA0\x80\x30", 4)));
        LineQueue queue;
        queue.push(std::move(frames));
        const std::vector<Start> got = play(queue);
        ASSERT_EQ(got.size(), c.want.size()) << c.name;
        for (std::size_t i = 0; i < got.size(); ++i) {
            EXPECT_EQ(got[i].tag, c.want[i].tag) << c.name << " frame " << i;
            EXPECT_EQ(got[i].us, c.want[i].us) << c.name << " frame " << i;
        }
    }
}

TEST(SimTiming, TheBusMarksTheAnswersOfTheLateMachinesOnly) {
    // In the first 60 periods the selected machine, A, answers 20 commands (12 time senses,
    // 6 status senses, the device type and the edit preset) and the synchroniser 3.
    struct Case {
        int lateMachine;  // 1 A, 2 B
        int lateAnswers;
        std::int64_t firstPauseUs;
    };
    for (const Case& c : {Case{1, 20, 12000}, Case{2, 0, 2000}}) {
        BusSettings s;
        s.seed = 5;
        s.timing.late[static_cast<std::size_t>(c.lateMachine - 1)] = std::chrono::milliseconds(12);
        Bus bus(s);
        int late = 0;
        int machine = 0;
        int sync = 0;
        for (int p = 0; p < 60; ++p) {
            for (const Outgoing& f : bus.nextFrames()) {
                if (!f.answer) continue;
                (f.from == Sender::Machine ? machine : sync) += 1;
                late += f.late;
                if (f.from == Sender::Machine) {
                    EXPECT_EQ(std::chrono::duration_cast<microseconds>(f.pause).count(),
                              c.firstPauseUs);
                }
            }
        }
        EXPECT_EQ(machine, 20) << "late machine " << c.lateMachine;
        EXPECT_EQ(sync, 3);
        EXPECT_EQ(late, c.lateAnswers);
    }
}

TEST(SimTiming, NakSoonRefusesTheTwentiethAnsweredCommandAndSendsItAgain) {
    BusSettings s;
    s.seed = 5;
    s.timing.nakSoon = true;
    Bus bus(s);
    std::vector<Outgoing> frames;
    int period = -1;
    for (int p = 0; p < 60 && period < 0; ++p) {
        for (Outgoing& f : bus.nextFrames()) {
            if (f.nak) period = p;
            frames.push_back(std::move(f));
        }
    }
    // Time senses go in periods 2, 7, 12, ..., status senses in 6, 16, ...: the 20th command
    // a machine answers is the time sense of period 57.
    EXPECT_EQ(period, 57);
    std::size_t at = 0;
    while (!frames[at].nak) ++at;
    ASSERT_GE(at, 1u);
    ASSERT_LT(at + 2, frames.size());
    const QByteArray timeSense("\x61\x0C\x01\x6E", 4);
    EXPECT_EQ(frames[at - 1].bytes, timeSense);
    EXPECT_EQ(frames[at - 1].tag(), QStringLiteral("ctl"));
    EXPECT_EQ(frames[at].bytes, QByteArray("\x11\x12\x04\x27", 4));
    EXPECT_EQ(frames[at].tag(), QStringLiteral("A+nak"));
    EXPECT_EQ(frames[at + 1].bytes, timeSense);
    EXPECT_EQ(frames[at + 1].tag(), QStringLiteral("ctl+soon"));
    EXPECT_EQ(frames[at + 1].pause, std::chrono::milliseconds(3));
    EXPECT_EQ(static_cast<std::uint8_t>(frames[at + 2].bytes[0]), 0x74) << "then its time data";

    // On the line: the command sent again 3 ms after the NAK, whose pause is the usual one.
    TimingPlan plan(s.timing);
    std::vector<Outgoing> exchanges;
    for (int i = 0; i < NakSoonEvery; ++i)
        for (Outgoing& f : exchange(plan, 1)) exchanges.push_back(std::move(f));
    LineQueue queue;
    queue.push(std::move(exchanges));
    const std::vector<Start> got = play(queue);
    ASSERT_EQ(got.size(), 2u * NakSoonEvery + 2);
    const std::size_t nak = got.size() - 3;
    EXPECT_EQ(got[nak].tag, "A+nak");
    EXPECT_EQ(got[nak].us - got[nak - 1].us, 2000);
    EXPECT_EQ(got[nak + 1].tag, "ctl+soon");
    EXPECT_EQ(got[nak + 1].us - got[nak].us, 3000);
    EXPECT_EQ(got[nak + 2].tag, "A");
}

TEST(SimTiming, EveryFiftiethFramePausesAfterItsSecondByte) {
    TimingFaults f;
    f.gap = std::chrono::milliseconds(7);
    TimingPlan plan(f);
    std::vector<int> paused;
    for (int i = 1; i <= 150; ++i)
        if (plan.tally(QByteArray("\x10\xA0\x80\x30", 4)).gap > Time(0)) paused.push_back(i);
    EXPECT_EQ(paused, (std::vector<int>{50, 100, 150}));
    Outgoing gapped;
    gapped.gap = f.gap;
    EXPECT_EQ(gapped.tag(), QStringLiteral("sync+gap"));

    // The receiver hands on the two bytes, then the rest once the pause is over.
    struct Case {
        int fifo;
        std::vector<std::pair<int, std::int64_t>> pieces;  // bytes, µs due
    };
    const QByteArray frame("\x74\x04\x00\x00\x00\x10\x88", 7);
    for (const Case& c :
         {Case{0, {{2, 572}, {5, 9005}}}, Case{4, {{2, 572}, {4, 8718}, {1, 9005}}}}) {
        WirePieces wire(c.fifo);
        wire.add(frame, Time(0), false, {GapAfterBytes, f.gap});
        std::vector<std::pair<int, std::int64_t>> got;
        while (!wire.empty()) {
            const Time due = wire.nextDue();
            wire.writeDue(due, [&](const QByteArray& b) {
                got.emplace_back(static_cast<int>(b.size()),
                                 std::chrono::duration_cast<microseconds>(due).count());
            });
        }
        EXPECT_EQ(got, c.pieces) << "fifo " << c.fifo;
    }
}

}  // namespace
