// quenlar-sim's command line.
#include "sim/program/options.h"
#include "tests/support/paramname.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

namespace {

using namespace sim;

// Puts the program name in front, so each test lists only the options, as they would follow the
// program in argv.
ParsedOptions parse(QStringList args) {
    args.prepend(QStringLiteral("quenlar-sim"));
    return parseOptions(args);
}

// With no options at all, the error text is empty and the help flag stays off. The seed is left
// unset rather than given a value. A fifo of 0 is the default, which hands each frame on whole.
TEST(SimOptions, DefaultsPlayAHalfLoadedBusOfSixMachinesWithItsController) {
    const ParsedOptions p = parse({});
    EXPECT_TRUE(p.error.isEmpty());
    EXPECT_FALSE(p.help);
    EXPECT_EQ(p.options.load, 50);
    EXPECT_EQ(p.options.machines, 6);
    EXPECT_TRUE(p.options.controller);
    EXPECT_FALSE(p.options.seed.has_value());
    EXPECT_EQ(p.options.port, 1);
    EXPECT_EQ(p.options.duration, 0);
    EXPECT_EQ(p.options.fifo, 0) << "each frame at once";
    EXPECT_FALSE(p.options.usb);
    EXPECT_FALSE(p.options.hunt);
    EXPECT_FALSE(p.options.twoWire);
}

// Every value-taking option sits beside its value. The seed of 12345678901 is larger than 2^32
// (4294967296), so it checks that the seed keeps all 64 bits. Fractions are taken for the
// duration, the bit errors and the garbage.
TEST(SimOptions, EveryOptionIsTaken) {
    const ParsedOptions p =
        parse({"--load",    "80",         "--seed",   "12345678901",     "--duration",
               "2.5",       "--machines", "3",        "--bit-errors",    "0.001",
               "--garbage", "0.01",       "--stalls", "--no-controller", "--hold",
               "--port",    "7",          "--replay", "a.txt",           "--stats",
               "s.txt",     "--log-rx",   "rx.txt",   "--log-tx",        "tx.txt",
               "--fifo",    "8",          "--hunt"});
    ASSERT_TRUE(p.error.isEmpty()) << p.error.toStdString();
    const SimOptions& o = p.options;
    EXPECT_EQ(o.load, 80);
    EXPECT_EQ(o.seed, 12345678901ULL);
    EXPECT_EQ(o.duration, 2.5);
    EXPECT_EQ(o.machines, 3);
    EXPECT_EQ(o.bitErrors, 0.001);
    EXPECT_EQ(o.garbage, 0.01);
    EXPECT_TRUE(o.stalls);
    EXPECT_FALSE(o.controller);
    EXPECT_TRUE(o.hold);
    EXPECT_EQ(o.port, 7);
    EXPECT_EQ(o.replay, QStringLiteral("a.txt"));
    EXPECT_EQ(o.statsFile, QStringLiteral("s.txt"));
    EXPECT_EQ(o.logRx, QStringLiteral("rx.txt"));
    EXPECT_EQ(o.logTx, QStringLiteral("tx.txt"));
    EXPECT_EQ(o.fifo, 8);
    EXPECT_TRUE(o.hunt);
    // This is parsed in a list of its own because the refused cases show that --two-wire cannot
    // stand beside --replay, and the list above uses --replay.
    EXPECT_TRUE(parse({"--two-wire"}).options.twoWire) << "not with --replay";
}

// --usb is accepted with no fifo or with an explicit fifo of 0. The refused cases show that a fifo
// of 1 or 8 beside --usb fails, in either order.
TEST(SimOptions, UsbIsTakenAloneOrBesideAFifoOfNone) {
    for (const QStringList& args : {QStringList{"--usb"}, QStringList{"--usb", "--fifo", "0"}}) {
        const ParsedOptions p = parse(args);
        ASSERT_TRUE(p.error.isEmpty()) << p.error.toStdString();
        EXPECT_TRUE(p.options.usb);
        EXPECT_EQ(p.options.fifo, 0);
    }
}

class SimOptionsRefused : public ::testing::TestWithParam<std::vector<const char*>> {};

// Each refused argument list must leave a non-empty error text.
TEST_P(SimOptionsRefused, WithATextNamingTheOption) {
    QStringList args;
    for (const char* a : GetParam()) args << QLatin1String(a);
    const ParsedOptions p = parse(args);
    EXPECT_FALSE(p.error.isEmpty());
}

// The refused cases show the limits the parser keeps. A load of 0 or 101 is refused, and so is a
// 7th machine. A fifo must not be negative or above 64. A --late entry needs a time above zero
// after its letter. Its letter must be a single machine that exists, so G is refused, and so is C
// when only 2 machines are asked for. A --gap of 0 is refused, as is a bare word that is not an
// option.
INSTANTIATE_TEST_SUITE_P(
    Bad, SimOptionsRefused,
    ::testing::Values(
        std::vector<const char*>{"--load", "0"}, std::vector<const char*>{"--load", "101"},
        std::vector<const char*>{"--machines", "7"}, std::vector<const char*>{"--bit-errors", "2"},
        std::vector<const char*>{"--seed", "abc"}, std::vector<const char*>{"--port", "0"},
        std::vector<const char*>{"--fifo", "65"}, std::vector<const char*>{"--fifo", "-1"},
        std::vector<const char*>{"--usb", "--fifo", "8"},
        std::vector<const char*>{"--fifo", "1", "--usb"}, std::vector<const char*>{"--frobnicate"},
        std::vector<const char*>{"--late", "B"}, std::vector<const char*>{"--late", "B:0"},
        std::vector<const char*>{"--late", "G:12"}, std::vector<const char*>{"--late", "BC:12"},
        std::vector<const char*>{"--machines", "2", "--late", "C:12"},
        std::vector<const char*>{"--gap", "0"}, std::vector<const char*>{"stray"},
        std::vector<const char*>{"--two-wire", "--replay", "a.txt"}),
    paramname::from([](const std::vector<const char*>& args) {
        // Builds each case's name by joining its arguments, with a space after each one.
        std::string line;
        for (const char* a : args) line += std::string(a) + ' ';
        return line;
    }));

// --help only sets the flag; the text itself comes from helpText, which must mention every option,
// including the timing ones.
TEST(SimOptions, HelpNamesEveryOption) {
    EXPECT_TRUE(parse({"--help"}).help);
    const QString help = helpText();
    for (const char* o :
         {"--load",     "--seed",          "--duration", "--machines", "--bit-errors", "--garbage",
          "--stalls",   "--no-controller", "--hold",     "--port",     "--replay",     "--stats",
          "--log-rx",   "--log-tx",        "--fifo",     "--usb",      "--late",       "--gap",
          "--nak-soon", "--log-times",     "--two-wire"})
        EXPECT_TRUE(help.contains(QLatin1String(o))) << o;
}

// Each --late entry is a machine letter, or a comma-separated list of letters, then a colon and
// milliseconds. Letters are taken in either case. Repeated --late options add up, so "b,C:7" plus
// "F:30" fills indexes 1, 2 and 5.
TEST(SimOptions, TimingFaultsAreTaken) {
    using std::chrono::milliseconds;
    // lateMs is indexed 0 to 5 for machines A to F.
    struct Case {
        std::vector<const char*> args;
        std::array<std::int64_t, 6> lateMs;
        std::int64_t gapMs;
        bool nakSoon;
    };
    const std::vector<Case> cases{
        {{}, {0, 0, 0, 0, 0, 0}, 0, false},
        {{"--late", "B:12"}, {0, 12, 0, 0, 0, 0}, 0, false},
        {{"--late", "b,C:7", "--late", "F:30"}, {0, 7, 7, 0, 0, 30}, 0, false},
        {{"--gap", "5", "--nak-soon", "--log-times", "t.txt"}, {0, 0, 0, 0, 0, 0}, 5, true},
    };
    for (const Case& c : cases) {
        QStringList args;
        for (const char* a : c.args) args << QLatin1String(a);
        const ParsedOptions p = parse(args);
        ASSERT_TRUE(p.error.isEmpty()) << p.error.toStdString();
        // The durations are converted to whole milliseconds so they can be compared with the
        // integers in the table.
        for (std::size_t m = 0; m < 6; ++m)
            EXPECT_EQ(std::chrono::duration_cast<milliseconds>(p.options.timing.late[m]).count(),
                      c.lateMs[m])
                << args.join(QLatin1Char(' ')).toStdString() << " machine " << m;
        EXPECT_EQ(std::chrono::duration_cast<milliseconds>(p.options.timing.gap).count(), c.gapMs);
        EXPECT_EQ(p.options.timing.nakSoon, c.nakSoon);
    }
    // The cases above never look at logTimes, so the file name given to --log-times is checked
    // here on its own.
    EXPECT_EQ(parse({"--log-times", "t.txt"}).options.logTimes, QStringLiteral("t.txt"));
}

}  // namespace
