// The timing model fed scenarios of frames at given moments: the reply figures, the violations,
// the tally cadence, the log and the resolution that come out.
#include "tests/support/frames.h"
#include "tests/support/paramname.h"
#include "timing/model.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QStringList>

#include <cmath>
#include <string>
#include <vector>

namespace {

constexpr std::int64_t CharUs = 286;                   // one character on the line, rounded
// Each wall time is this base plus the monotonic time. That lets violationTexts print a
// violation's moment as a plain offset from zero.
constexpr std::int64_t WallBaseUs = 1797156000000000;  // 2026-12-13 10:00:00 UTC

Arrival at(std::int64_t monoUs) {
    return {monoUs, WallBaseUs + monoUs};
}

// A frame whose first byte comes at `firstUs`, the others one character apart, but for one gap of
// `gapUs` when given.
ReceivedFrame frameAt(const char* hex, std::int64_t firstUs, std::int64_t gapUs = 0) {
    // For example, Play is 3 bytes at 0, so its last byte lands at 0 + 2 × 286 = 572. With a 12000
    // µs gap it lands at 12572, which is the moment the gap violation reports.
    const std::int64_t lastUs = firstUs + (QByteArray::fromHex(hex).size() - 1) * CharUs + gapUs;
    // The last argument is the frame's widest gap between bytes: the given gap, or one character
    // when there is none.
    return testsupport::frame(hex, at(firstUs), at(lastUs), gapUs > 0 ? gapUs : CharUs);
}

// One thing that happens on the line: a frame (with the name the decoders give it) or a settle.
struct Step {
    const char* hex = nullptr;  // nullptr: settle at `us`
    std::int64_t us = 0;
    // An empty name is used for frames the decoders leave unnamed, such as replies and tallies.
    const char* name = "";
    std::int64_t gapUs = 0;
    // Both is the single-wire case. Controller and Machine are used only to test which wire a
    // frame arrives on.
    Wire wire = Wire::Both;
};

Step settleAt(std::int64_t us) {
    return {nullptr, us, "", 0, Wire::Both};
}

ReceivedFrame withWire(ReceivedFrame f, Wire wire) {
    f.wire = wire;
    return f;
}

// Steps are fed in the order they are listed, so each scenario lists them by time.
void run(timing::Model& m, const std::vector<Step>& steps) {
    for (const Step& s : steps) {
        if (s.hex == nullptr)
            m.settle(at(s.us));
        else
            m.take(withWire(frameAt(s.hex, s.us, s.gapUs), s.wire), QString::fromUtf8(s.name));
    }
}

// NaN stands for a figure with no data, such as the reply times of a command that was never
// answered, and prints as "-".
QString ms(double v) {
    return std::isnan(v) ? QStringLiteral("-") : QString::number(v, 'f', 2);
}

// Keeps the order that commandRows gives, which the expectations show sorted by name.
QStringList rowTexts(const timing::Model& m) {
    QStringList out;
    for (const timing::CommandRow& r : m.commandRows())
        out << QStringLiteral("%1 sent %2 replies %3 late %4 none %5 | %6 %7 %8 %9")
                   .arg(r.name)
                   .arg(r.count)
                   .arg(r.replies)
                   .arg(r.late)
                   .arg(r.noReply)
                   .arg(ms(r.minMs), ms(r.medianMs), ms(r.p99Ms), ms(r.maxMs));
    return out;
}

// Oldest first, as they happened.
QStringList violationTexts(const timing::Model& m) {
    QStringList out;
    // The model keeps its newest violation at the front, so walking the list in reverse gives the
    // oldest first.
    for (auto v = m.violations().crbegin(); v != m.violations().crend(); ++v)
        out << QStringLiteral("+%1us %2 | %3 | %4 | %5 > %6")
                   .arg(v->wallUs - WallBaseUs)
                   .arg(timing::ruleText(v->rule), v->command, v->machine, ms(v->measuredMs),
                        ms(v->limitMs));
    return out;
}

// Play (20 01 21) sent at 0: its last byte at 572.
constexpr const char* Play = "200121";
constexpr const char* Stop = "200020";
constexpr const char* Ack = "100111";
// Only the checksum NAK makes a following command too soon. The scenario with NakUnknown shows
// that a NAK for an unknown command does not.
constexpr const char* NakChecksum = "11120427";
constexpr const char* NakUnknown = "11120124";
// Play is 3 bytes, so its last byte is 2 characters after its first: 572 µs.
constexpr std::int64_t PlayEnds = 2 * CharUs;
// Machine-status tallies of machines A, B and 7 ("Gen"), an offset tally of A: 13 and 9 bytes.
constexpr const char* StatusA =
    "1AA081010000000000000000"
    "3C";
constexpr const char* StatusB =
    "1AA081020000000000000000"
    "3D";
constexpr const char* Status7 =
    "1AA081070000000000000000"
    "42";
constexpr const char* OffsetA =
    "16A0820100000000"
    "39";

// The rows and violations are written in the text shapes made by rowTexts and violationTexts.
struct Scenario {
    std::string name;
    std::vector<Step> steps;
    QStringList rows;
    QStringList violations;
};

// Lets gtest print a scenario by its name when a case fails.
std::ostream& operator<<(std::ostream& out, const Scenario& s) {
    return out << s.name;
}

class Scenarios : public ::testing::TestWithParam<Scenario> {};

// Also checks that the total count of violations equals the number listed, since none of these
// scenarios comes near the 500 kept.
TEST_P(Scenarios, GiveTheseRowsAndViolations) {
    timing::Model m;
    run(m, GetParam().steps);
    EXPECT_EQ(rowTexts(m), GetParam().rows);
    EXPECT_EQ(violationTexts(m), GetParam().violations);
    EXPECT_EQ(m.violationCount(), static_cast<std::uint64_t>(GetParam().violations.size()));
}

// Reply times run from the command's last byte to the reply's first byte, and the violation is
// stamped at the command's last byte. A reply is late above 9 ms, so 9.00 is on time and 9.01 is
// late. An unanswered command measures up to the next command's first byte: 50000 − 572 gives
// 49.43. A gap above 10 ms is a violation. After a checksum NAK ending at 2572 + 3 × 286 = 3430, a
// Stop at 13420 comes 9.99 ms later and is too soon, while one at 13430 is not.
INSTANTIATE_TEST_SUITE_P(
    Line, Scenarios,
    ::testing::Values(
        Scenario{"reply on time",
                 {{Play, 0, "Play"}, {Ack, PlayEnds + 5000}},
                 {"Play sent 1 replies 1 late 0 none 0 | 5.00 5.00 5.00 5.00"},
                 {}},
        Scenario{"reply at the limit is on time",
                 {{Play, 0, "Play"}, {Ack, PlayEnds + 9000}},
                 {"Play sent 1 replies 1 late 0 none 0 | 9.00 9.00 9.00 9.00"},
                 {}},
        Scenario{"reply just under the limit is on time",
                 {{Play, 0, "Play"}, {Ack, PlayEnds + 8990}},
                 {"Play sent 1 replies 1 late 0 none 0 | 8.99 8.99 8.99 8.99"},
                 {}},
        Scenario{"reply just over the limit is late",
                 {{Play, 0, "Play"}, {Ack, PlayEnds + 9010}},
                 {"Play sent 1 replies 1 late 1 none 0 | 9.01 9.01 9.01 9.01"},
                 {"+572us reply late | Play |  | 9.01 > 9.00"}},
        Scenario{"reply between 9 and 10 ms is late",
                 {{Play, 0, "Play"}, {Ack, PlayEnds + 9500}},
                 {"Play sent 1 replies 1 late 1 none 0 | 9.50 9.50 9.50 9.50"},
                 {"+572us reply late | Play |  | 9.50 > 9.00"}},
        Scenario{"reply late",
                 {{Play, 0, "Play"}, {Ack, PlayEnds + 12000}},
                 {"Play sent 1 replies 1 late 1 none 0 | 12.00 12.00 12.00 12.00"},
                 {"+572us reply late | Play |  | 12.00 > 9.00"}},
        Scenario{"median and 99th percentile from 0.1 ms bins",
                 {{Play, 0, "Play"},
                  {Ack, PlayEnds + 4000},
                  {Play, 100000, "Play"},
                  {Ack, 100000 + PlayEnds + 5000},
                  {Play, 200000, "Play"},
                  {Ack, 200000 + PlayEnds + 12000}},
                 {"Play sent 3 replies 3 late 1 none 0 | 4.00 5.05 12.00 12.00"},
                 {"+200572us reply late | Play |  | 12.00 > 9.00"}},
        Scenario{"no reply before the next command",
                 {{Play, 0, "Play"}, {Stop, 50000, "Stop"}},
                 {"Play sent 1 replies 0 late 0 none 1 | - - - -",
                  "Stop sent 1 replies 0 late 0 none 0 | - - - -"},
                 {"+572us no reply | Play |  | 49.43 > 10.00"}},
        Scenario{"no reply by settle after the horizon, not at it",
                 {{Play, 0, "Play"},
                  settleAt(PlayEnds + 1'000'000),
                  settleAt(PlayEnds + 1'200'000),
                  settleAt(PlayEnds + 1'300'000)},
                 {"Play sent 1 replies 0 late 0 none 1 | - - - -"},
                 {"+572us no reply | Play |  | 1200.00 > 10.00"}},
        Scenario{"a frame past the horizon is no one's reply",
                 {{Play, 0, "Play"}, {Ack, PlayEnds + 1'500'000}},
                 {"Play sent 1 replies 0 late 0 none 1 | - - - -"},
                 {"+572us no reply | Play |  | 1500.00 > 10.00"}},
        Scenario{"cyclic tally with no command waiting is not a reply",
                 {{StatusA, 0}, {Play, 100000, "Play"}},
                 {"Play sent 1 replies 0 late 0 none 0 | - - - -"},
                 {}},
        Scenario{"a tally in between answers no Sony command",
                 {{Play, 0, "Play"}, {StatusA, PlayEnds + 1000}, {Ack, PlayEnds + 14000}},
                 {"Play sent 1 replies 1 late 1 none 0 | 14.00 14.00 14.00 14.00"},
                 {"+572us reply late | Play |  | 14.00 > 9.00"}},
        Scenario{"only the first reply counts",
                 {{Play, 0, "Play"}, {Ack, PlayEnds + 3000}, {Ack, PlayEnds + 20000}},
                 {"Play sent 1 replies 1 late 0 none 0 | 3.00 3.00 3.00 3.00"},
                 {}},
        Scenario{"gap in frame, of a command and of a tally",
                 {{Play, 0, "Play", 12000},
                  {Ack, PlayEnds + 12000 + 1000},
                  {StatusB, 100000, "", 10500},
                  {Stop, 200000, "Stop", 10000}},
                 {"Play sent 1 replies 1 late 0 none 0 | 1.00 1.00 1.00 1.00",
                  "Stop sent 1 replies 0 late 0 none 0 | - - - -"},
                 {"+12572us gap in frame | Play |  | 12.00 > 10.00",
                  "+113932us gap in frame | 1A A0 81 | B | 10.50 > 10.00"}},
        Scenario{
            "gap in frame just under, at and just over 10 ms",
            {{StatusB, 0, "", 9990}, {StatusB, 100000, "", 10000}, {StatusB, 200000, "", 10010}},
            {},
            {"+213442us gap in frame | 1A A0 81 | B | 10.01 > 10.00"}},
        Scenario{"command just under 10 ms after a NAK is too soon",
                 {{Play, 0, "Play"}, {NakChecksum, PlayEnds + 2000}, {Stop, 13420, "Stop"}},
                 {"Play sent 1 replies 1 late 0 none 0 | 2.00 2.00 2.00 2.00",
                  "Stop sent 1 replies 0 late 0 none 0 | - - - -"},
                 {"+13992us command too soon after NAK | Stop |  | 9.99 > 10.00"}},
        Scenario{"command just over 10 ms after a NAK is not too soon",
                 {{Play, 0, "Play"}, {NakChecksum, PlayEnds + 2000}, {Stop, 13440, "Stop"}},
                 {"Play sent 1 replies 1 late 0 none 0 | 2.00 2.00 2.00 2.00",
                  "Stop sent 1 replies 0 late 0 none 0 | - - - -"},
                 {}},
        Scenario{"command too soon after a NAK",
                 {{Play, 0, "Play"}, {NakChecksum, PlayEnds + 2000}, {Stop, 9430, "Stop"}},
                 {"Play sent 1 replies 1 late 0 none 0 | 2.00 2.00 2.00 2.00",
                  "Stop sent 1 replies 0 late 0 none 0 | - - - -"},
                 {"+10002us command too soon after NAK | Stop |  | 6.00 > 10.00"}},
        Scenario{"command 10 ms after a NAK is not too soon",
                 {{Play, 0, "Play"}, {NakChecksum, PlayEnds + 2000}, {Stop, 13430, "Stop"}},
                 {"Play sent 1 replies 1 late 0 none 0 | 2.00 2.00 2.00 2.00",
                  "Stop sent 1 replies 0 late 0 none 0 | - - - -"},
                 {}},
        Scenario{"command soon after a NAK for an unknown command",
                 {{Play, 0, "Play"}, {NakUnknown, PlayEnds + 2000}, {Stop, 9430, "Stop"}},
                 {"Play sent 1 replies 1 late 0 none 0 | 2.00 2.00 2.00 2.00",
                  "Stop sent 1 replies 0 late 0 none 0 | - - - -"},
                 {}},
        Scenario{"extended command to machine B answered late",
                 {{"03A08B020D3D", 0, "C2S Stop"}, {StatusB, 5 * CharUs + 15000}},
                 {"C2S Stop sent 1 replies 1 late 1 none 0 | 15.00 15.00 15.00 15.00"},
                 {"+1430us reply late | C2S Stop | B | 15.00 > 9.00"}},
        Scenario{"a pair's wires: a reply across them, a command and a reply on the wrong wire",
                 {{Play, 0, "Play", 0, Wire::Controller},
                  {Ack, PlayEnds + 3000, "", 0, Wire::Machine},
                  {Stop, 100000, "Stop", 0, Wire::Machine},
                  {Ack, 100000 + PlayEnds + 3000, "", 0, Wire::Controller}},
                 {"Play sent 1 replies 1 late 0 none 0 | 3.00 3.00 3.00 3.00",
                  "Stop sent 1 replies 1 late 0 none 0 | 3.00 3.00 3.00 3.00"},
                 {"+100572us frame on the wrong wire | Stop |  | - > -",
                  "+104144us frame on the wrong wire | 10 01 |  | - > -"}},
        Scenario{"unnamed commands are named by their hex",
                 {{"61200586", 0}, {"02A089022D", 100000}, {NakChecksum, 100000 + 5 * CharUs}},
                 {"02 A0 89 sent 1 replies 1 late 0 none 0 | 0.29 0.29 0.29 0.29",
                  "61 20 sent 1 replies 0 late 0 none 1 | - - - -"},
                 {"+858us no reply | 61 20 |  | 99.14 > 10.00"}}),
    paramname::from([](const Scenario& s) { return s.name; }));

// Each exchange is spaced 2 s apart, so no reply is left waiting for the next command.
TEST(TimingModel, HistogramOfOneCommandAndOfAll) {
    timing::Model m;
    std::int64_t t = 0;
    const auto exchange = [&](const char* name, std::int64_t replyUs) {
        m.take(frameAt(Play, t), QString::fromUtf8(name));
        m.take(frameAt(Ack, t + PlayEnds + replyUs), {});
        t += 2'000'000;
    };
    for (const std::int64_t us : {500, 5000, 12000, 19990, 20000, 150000}) exchange("Play", us);
    exchange("Stop", 5500);
    // The bins are 1 ms wide, and the last one holds everything from 20 ms up. So 0.5 goes to bin
    // 0, 5 to bin 5, 12 to bin 12, 19.99 to bin 19, and both 20 and 150 to bin 20. The histogram
    // for all commands adds Stop's 5.5 to bin 5.
    const timing::Histogram play{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 1, 2};
    const timing::Histogram all{1, 0, 0, 0, 0, 2, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 1, 2};
    EXPECT_EQ(m.histogram(QStringLiteral("Play")), play);
    // An empty name gives the histogram of all commands, and a name never sent gives an empty
    // histogram.
    EXPECT_EQ(m.histogram(QString()), all);
    EXPECT_EQ(m.histogram(QStringLiteral("Eject")), timing::Histogram{});
    // Beyond the last 0.1 ms bin, the 99th percentile reads as the longest reply.
    EXPECT_EQ(rowTexts(m).first(),
              "Play sent 6 replies 6 late 4 none 0 | 0.50 12.05 150.00 150.00");
}

// A's tallies are spaced 40, 40 and 60 ms apart, so its longest gap is 60. The offset tally at
// 150000 is not counted, which leaves A's count at 4. Machine 7, shown as Gen, has a single tally
// and so has no spacing figures.
TEST(TimingModel, CadenceOfEachMachinesStatusTallies) {
    timing::Model m;
    for (const std::int64_t us : {0, 40000, 80000, 140000}) m.take(frameAt(StatusA, us), {});
    m.take(frameAt(OffsetA, 150000), {});
    for (const std::int64_t us : {10000, 50000}) m.take(frameAt(StatusB, us), {});
    m.take(frameAt(Status7, 0), {});

    QStringList rows;
    for (const timing::CadenceRow& r : m.cadence())
        rows << QStringLiteral("%1 %2 %3 %4")
                    .arg(r.machine)
                    .arg(r.count)
                    .arg(ms(r.medianMs), ms(r.longestGapMs));
    const QStringList expected{"A 4 40.50 60.00", "B 2 40.00 40.00", "Gen 1 - -"};
    EXPECT_EQ(rows, expected);
}

TEST(TimingModel, LogKeepsTheNewestCommandsAndTheirReplies) {
    // The log holds only the 3 newest commands.
    timing::Model m(3);
    const std::array<const char*, 5> names{"Play", "Stop", "Eject", "Play", "Stop"};
    for (std::size_t i = 0; i < names.size(); ++i) {
        const auto t = static_cast<std::int64_t>(i) * 100000;
        m.take(frameAt(i % 2 == 0 ? Play : Stop, t), QString::fromUtf8(names[i]));
        // The Play at index 3 is never answered. Its log entry shows 0 reply bytes and −1 µs, and
        // its row counts it under none.
        if (i != 3) m.take(frameAt(Ack, t + PlayEnds + 4000), {});
    }
    QStringList log;
    for (const timing::LoggedCommand& c : m.log())
        log << QStringLiteral("+%1 %2 %3 bytes, reply %4 bytes after %5us")
                   .arg(c.wallUs - WallBaseUs)
                   .arg(m.names()[c.name])
                   .arg(c.commandLength)
                   .arg(c.replyLength)
                   .arg(c.replyUs);
    const QStringList expected{"+200572 Eject 3 bytes, reply 3 bytes after 4000us",
                               "+300572 Play 3 bytes, reply 0 bytes after -1us",
                               "+400572 Stop 3 bytes, reply 3 bytes after 4000us"};
    EXPECT_EQ(log, expected);
    // Those that left the log stay counted.
    const QStringList rows{"Eject sent 1 replies 1 late 0 none 0 | 4.00 4.00 4.00 4.00",
                           "Play sent 2 replies 1 late 0 none 1 | 4.00 4.00 4.00 4.00",
                           "Stop sent 2 replies 2 late 0 none 0 | 4.00 4.00 4.00 4.00"};
    EXPECT_EQ(rowTexts(m), rows);
}

// Each Play has an 11 ms gap, which is a violation every time, and each one is left unanswered by
// the Play after it, except the last. That gives 600 + 599 = 1199. The newest violation kept is
// the last Play's gap, at 59,900,000 + 572 + 11000 = 59,911,572.
TEST(TimingModel, ViolationsKeepTheNewest500AndCountAll) {
    timing::Model m;
    for (std::int64_t i = 0; i < 600; ++i) m.take(frameAt(Play, i * 100000, 11000), {});
    EXPECT_EQ(m.violationCount(), 1199u);  // a gap each, and each unanswered but the last
    ASSERT_EQ(m.violations().size(), 500u);
    EXPECT_EQ(m.violations().front().rule, timing::Rule::GapInFrame);
    EXPECT_EQ(m.violations().front().wallUs - WallBaseUs, 59911572);
}

// Fills each kind of figure first: a piece, a gap, a tally, an unanswered command and a dropped
// byte. This way the reset has something to clear in every one.
TEST(TimingModel, ResetClearsEveryFigure) {
    timing::Model m;
    m.takePiece(3, at(PlayEnds));
    run(m, {{Play, 0, "Play", 12000}, {StatusA, 20000}, {Stop, 50000, "Stop"}});
    m.takeDropped(at(55000));
    ASSERT_EQ(m.violationCount(), 2u);  // the gap, and the Play left unanswered
    ASSERT_EQ(m.cadence().size(), 1u);
    const std::uint64_t before = m.changes();
    m.reset();
    // The change counter keeps rising across the reset instead of going back to zero, so a reader
    // polling it still sees that something changed.
    EXPECT_GT(m.changes(), before);
    EXPECT_TRUE(m.commandRows().empty());
    EXPECT_TRUE(m.violations().empty());
    EXPECT_EQ(m.violationCount(), 0u);
    EXPECT_TRUE(m.cadence().empty());
    EXPECT_TRUE(m.log().empty());
    EXPECT_EQ(m.droppedBytes(), 0u);
    EXPECT_EQ(m.histogram(QString()), timing::Histogram{});
    EXPECT_EQ(m.resolution().words, "not measured yet");
    // Nothing waits any more: a reply now is no one's.
    m.take(frameAt(Ack, 60000), {});
    EXPECT_TRUE(m.commandRows().empty());
}

TEST(TimingModel, ChangesBumpOnlyWhenSomethingChanged) {
    timing::Model m;
    const std::uint64_t start = m.changes();
    // Settling with nothing waiting changes nothing.
    m.settle(at(0));
    EXPECT_EQ(m.changes(), start);
    m.take(frameAt(Play, 0), QStringLiteral("Play"));
    m.settle(at(500000));
    // The take and the settle at 0.5 s together add one. 0.5 s is still inside the reply horizon
    // that the scenarios show to lie between 1 s and 1.2 s.
    EXPECT_EQ(m.changes(), start + 1);
    // The settle past the horizon and the dropped byte add one each. Each call to takeDropped
    // counts as one dropped byte.
    m.settle(at(2'000'000));
    m.takeDropped(at(2'000'001));
    EXPECT_EQ(m.changes(), start + 3);
    EXPECT_EQ(m.droppedBytes(), 1u);
}

// How the device hands the bytes over, as pieces of given sizes read at given moments; the
// frames they complete follow each piece.
struct Feed {
    std::string name;
    std::vector<std::pair<std::size_t, std::int64_t>> pieces;  // size, read at
    std::vector<std::pair<const char*, std::int64_t>> frames;  // hex, last byte at
    std::int64_t grainUs;
    QString words;
};

std::ostream& operator<<(std::ostream& out, const Feed& f) {
    return out << f.name;
}

class Resolution : public ::testing::TestWithParam<Feed> {};

// Each piece is handed over first, followed by every frame whose last byte came no later than that
// piece's read.
TEST_P(Resolution, IsToldInPlainWords) {
    timing::Model m;
    std::size_t next = 0;
    for (const auto& [size, readAt] : GetParam().pieces) {
        m.takePiece(size, at(readAt));
        for (; next < GetParam().frames.size() && GetParam().frames[next].second <= readAt;
             ++next) {
            const auto& [hex, lastUs] = GetParam().frames[next];
            ReceivedFrame f = frameAt(hex, 0);
            // The first byte is placed back from the last byte at one character per byte.
            f.first = at(lastUs - (f.length - 1) * CharUs);
            f.last = at(lastUs);
            m.take(f, {});
        }
    }
    EXPECT_EQ(m.resolution().grainUs, GetParam().grainUs);
    EXPECT_EQ(m.resolution().words, GetParam().words);
}

// A tally of 13 bytes every 40 ms, whole or cut by an 8-byte FIFO; a USB adapter's pieces of
// whatever crossed in 16 ms.
std::vector<std::pair<std::size_t, std::int64_t>> wholeTallies() {
    std::vector<std::pair<std::size_t, std::int64_t>> p;
    // Each tally comes 40 ms after the last, plus 0, 7 or 14 ms by i % 3. This keeps the reads
    // from falling at even spacings.
    for (std::int64_t i = 0; i < 20; ++i) p.push_back({13, 1000000 + i * 40000 + (i % 3) * 7000});
    return p;
}
std::vector<std::pair<const char*, std::int64_t>> tallyFrames() {
    std::vector<std::pair<const char*, std::int64_t>> f;
    for (std::int64_t i = 0; i < 20; ++i)
        f.push_back({StatusA, 1000000 + i * 40000 + (i % 3) * 7000});
    return f;
}
std::vector<std::pair<std::size_t, std::int64_t>> fifoTallies() {
    std::vector<std::pair<std::size_t, std::int64_t>> p;
    for (std::int64_t i = 0; i < 20; ++i) {
        const std::int64_t last = 1000000 + i * 40000 + (i % 3) * 7000;
        // The first 8 bytes are read 5 characters before the last byte, since 13 − 8 = 5, and the
        // other 5 bytes are read with the last byte.
        p.push_back({8, last - 5 * CharUs});
        p.push_back({5, last});
    }
    return p;
}
std::vector<std::pair<std::size_t, std::int64_t>> usbPieces() {
    std::vector<std::pair<std::size_t, std::int64_t>> p;
    std::int64_t t = 1000000;
    for (std::int64_t i = 0; i < 20; ++i) {
        // Reads come every 16 ms, with every third one after 32 ms, and the sizes alternate
        // between 13 and 16. No frames are given, so the grain comes from the pieces alone.
        t += i % 3 == 0 ? 32000 : 16000;
        p.push_back({static_cast<std::size_t>(13 + 3 * (i % 2)), t});
    }
    return p;
}

// Before any piece the grain is 0. Whole frames give 1 ms, and an 8-byte FIFO gives 2291 µs, which
// is about 8 characters.
INSTANTIATE_TEST_SUITE_P(
    Pieces, Resolution,
    ::testing::Values(Feed{"before any piece", {}, {}, 0, "not measured yet"},
                      Feed{"whole frames from a pseudo terminal", wholeTallies(), tallyFrames(),
                           1000, "whole frames as they come: times good to within 1 ms"},
                      Feed{"pieces cut by an 8 byte FIFO", fifoTallies(), tallyFrames(), 2291,
                           "pieces of about 8 bytes (a UART's receive FIFO): times good to about "
                           "2.3 ms"},
                      Feed{"a USB adapter every 16 ms",
                           usbPieces(),
                           {},
                           16000,
                           "pieces every 16 ms (a USB adapter's latency timer): times good to "
                           "about 16 ms"}),
    paramname::from([](const Feed& f) { return f.name; }));

}  // namespace
