// What start-up makes of the command line and of the program's path.
#include "app/commandline.h"
#include "app/startup.h"
#include "serial/AppError.h"
#include "tests/support/paramname.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// PortArgument pairs a command-line text with the port startup::portNumberArgument must return for
// it.
struct PortArgument {
    const char* text;
    int port;
};

class PortParameter : public ::testing::TestWithParam<PortArgument> {};

TEST_P(PortParameter, DecimalNumbersGiveThePort) {
    // The text is converted from Latin-1 and compared to the expected port. The cases show leading
    // zeros read as decimal ("07" gives 7) and both ends of the range, 0 and 65535, accepted.
    EXPECT_EQ(startup::portNumberArgument(QString::fromLatin1(GetParam().text)), GetParam().port);
}

// Each case is named after its own text, so a failure names the argument that caused it.
INSTANTIATE_TEST_SUITE_P(Decimal, PortParameter,
                         ::testing::Values(PortArgument{"1", 1}, PortArgument{"3", 3},
                                           PortArgument{"07", 7}, PortArgument{"0", 0},
                                           PortArgument{"65535", 65535}),
                         paramname::from([](const PortArgument& c) { return c.text; }));

// BadArgument pairs a refused text with the exact text of the AppError it must raise.
struct BadArgument {
    const char* text;
    const char* failure;
};

class BadPortParameter : public ::testing::TestWithParam<BadArgument> {};

TEST_P(BadPortParameter, IsRefusedWithTheTextTheUserSees) {
    // A text must never come back as a port. If the call returns, FAIL records the text it
    // accepted and ends the test before the catch.
    try {
        startup::portNumberArgument(QString::fromLatin1(GetParam().text));
        FAIL() << "accepted " << GetParam().text;
    } catch (const AppError& e) {
        // The whole message is compared, quotes included. The empty text therefore has to give
        // "''" in the message.
        EXPECT_EQ(e.text(), QString::fromLatin1(GetParam().failure));
    }
}

// The first refusals are texts that do not parse as decimal integers: a hexadecimal prefix, a
// leading "$", a fraction and the empty text. The out-of-range suite below uses a different
// message, so "-1" counts as an integer that is refused as a port.
INSTANTIATE_TEST_SUITE_P(NotDecimal, BadPortParameter,
                         ::testing::Values(BadArgument{"abc", "'abc' is not a valid integer value"},
                                           BadArgument{"0x10",
                                                       "'0x10' is not a valid integer value"},
                                           BadArgument{"$10", "'$10' is not a valid integer value"},
                                           BadArgument{"3.5", "'3.5' is not a valid integer value"},
                                           BadArgument{"", "'' is not a valid integer value"}),
                         paramname::from([](const BadArgument& c) { return c.text; }));

// A number no port can have would otherwise wrap round to another port (65537 to port 1).
INSTANTIATE_TEST_SUITE_P(
    OutOfRange, BadPortParameter,
    ::testing::Values(BadArgument{"65536", "'65536' is not a valid port number"},
                      BadArgument{"65537", "'65537' is not a valid port number"},
                      BadArgument{"-1", "'-1' is not a valid port number"}),
    paramname::from([](const BadArgument& c) { return c.text; }));

// ProgramPath pairs a program path with the folder programFolder must derive from it.
struct ProgramPath {
    const char* path;
    const char* folder;
};

class ProgramFolder : public ::testing::TestWithParam<ProgramPath> {};

TEST_P(ProgramFolder, KeepsTheTrailingSeparatorOrFallsBackToTheCurrentDirectory) {
    // The current directory is always passed as "/home/op/work". A path containing a '/' keeps
    // everything up to and including its last one: "bin/quenlar" gives "bin/" and "/quenlar" gives
    // "/". A bare name or an empty path gives the current directory unchanged.
    EXPECT_EQ(startup::programFolder(QString::fromLatin1(GetParam().path),
                                     QStringLiteral("/home/op/work")),
              QString::fromLatin1(GetParam().folder));
}

INSTANTIATE_TEST_SUITE_P(
    Paths, ProgramFolder,
    ::testing::Values(ProgramPath{"/opt/quenlar/bin/quenlar", "/opt/quenlar/bin/"},
                      ProgramPath{"/quenlar", "/"}, ProgramPath{"bin/quenlar", "bin/"},
                      ProgramPath{"quenlar", "/home/op/work"}, ProgramPath{"", "/home/op/work"}),
    paramname::from([](const ProgramPath& c) {
        // Paths starting at the root are named by joining "Root" with the path. All other paths go
        // through paramname::safe.
        return std::string_view(c.path).starts_with('/') ? paramname::join("Root", c.path)
                                                         : paramname::safe(c.path);
    }));

TEST(PortButton, ShowsComAndThePortNumber) {
    // The caption is "Com" followed by the port number in decimal with no padding, so 12 gives
    // "Com12".
    EXPECT_EQ(startup::portCaption(1), QStringLiteral("Com1"));
    EXPECT_EQ(startup::portCaption(12), QStringLiteral("Com12"));
}

// What each command line asks for; the ring of files goes with any mode and leaves the rest as
// the main window reads it.
TEST(CommandLine, EachFormGivesItsModeFileAndRing) {
    using commandline::Mode;
    using commandline::Output;
    using L = capture::RingLimits;
    // A row holds the arguments, what parse must make of them, and windowReads, the arguments
    // withoutRing must leave.
    struct Row {
        QStringList args;
        Mode mode;
        Output output;
        QString file;
        QStringList ports;
        // An empty ring means default limits. "filesize:10000" gives L{10'000'000, 0, 0}, so the
        // size is scaled by 1000 into the first field. Duration and file count fill the second and
        // third fields in whatever order they are written.
        L ring;
        // withoutRing drops "--ring" and its value wherever they stand, even in rows that parse
        // refuses. A trailing "--ring" with no value is dropped on its own.
        QStringList windowReads;
    };
    const QString f = QStringLiteral("night.pcapng");
    // The rows parse refuses are: a mode without its file, "--pair" with one port, a repeated
    // port, a ring with "-" as the file, an unknown option, "--ring" without a value, and a ring
    // of "files:3" alone.
    const std::vector<Row> rows{
        {{}, Mode::Window, Output::CommandTrace, {}, {}, {}, {}},
        {{"3"}, Mode::Window, Output::CommandTrace, {}, {}, {}, {"3"}},
        {{"3", "--ring", "duration:3600,files:24"},
         Mode::Window,
         Output::CommandTrace,
         {},
         {},
         L{0, 3600, 24},
         {"3"}},
        {{"--open", f}, Mode::Window, Output::CommandTrace, {}, {}, {}, {"--open", f}},
        {{"--decode", f}, Mode::Decode, Output::CommandTrace, f, {}, {}, {"--decode", f}},
        {{"--decode", "--all", f},
         Mode::Decode,
         Output::TraceAll,
         f,
         {},
         {},
         {"--decode", "--all", f}},
        {{"--decode", f, "--timing"},
         Mode::Decode,
         Output::Timing,
         f,
         {},
         {},
         {"--decode", f, "--timing"}},
        {{"--capture", f, "2", "--ring", "filesize:10000"},
         Mode::Capture,
         Output::CommandTrace,
         f,
         {"2"},
         L{10'000'000, 0, 0},
         {"--capture", f, "2"}},
        {{"--ring", "files:3,duration:60", "--capture", f},
         Mode::Capture,
         Output::CommandTrace,
         f,
         {},
         L{0, 60, 3},
         {"--capture", f}},
        {{"--help"}, Mode::Help, Output::CommandTrace, {}, {}, {}, {"--help"}},
        {{"--decode"}, Mode::Wrong, Output::CommandTrace, {}, {}, {}, {"--decode"}},
        {{"--capture"}, Mode::Wrong, Output::CommandTrace, {}, {}, {}, {"--capture"}},
        {{"--capture", "-", "2", "3"},
         Mode::Capture,
         Output::CommandTrace,
         "-",
         {"2", "3"},
         {},
         {"--capture", "-", "2", "3"}},
        {{"--capture", f, "--pair", "2", "3", "--parity", "none"},
         Mode::Capture,
         Output::CommandTrace,
         f,
         {"2", "3"},
         {},
         {"--capture", f, "--pair", "2", "3", "--parity", "none"}},
        {{"--capture", f, "--pair", "2"},
         Mode::Wrong,
         Output::CommandTrace,
         {},
         {},
         {},
         {"--capture", f, "--pair", "2"}},
        {{"--capture", f, "2", "2"},
         Mode::Wrong,
         Output::CommandTrace,
         {},
         {},
         {},
         {"--capture", f, "2", "2"}},
        {{"--capture", "-", "--ring", "files:3,duration:60"},
         Mode::Wrong,
         Output::CommandTrace,
         {},
         {},
         {},
         {"--capture", "-"}},
        {{"--decode", f, "--loud"},
         Mode::Wrong,
         Output::CommandTrace,
         {},
         {},
         {},
         {"--decode", f, "--loud"}},
        {{"--capture", f, "--ring"},
         Mode::Wrong,
         Output::CommandTrace,
         {},
         {},
         {},
         {"--capture", f}},
        {{"--capture", f, "--ring", "files:3"},
         Mode::Wrong,
         Output::CommandTrace,
         {},
         {},
         {},
         {"--capture", f}},
    };
    for (const Row& row : rows) {
        // Each failure is labelled with the row's arguments joined by spaces.
        SCOPED_TRACE(row.args.join(QLatin1Char(' ')).toStdString());
        const commandline::Options o = commandline::parse(row.args);
        EXPECT_EQ(o.mode, row.mode);
        // withoutRing is checked before the Wrong branch, so every row is checked, including
        // refused ones.
        EXPECT_EQ(commandline::withoutRing(row.args), row.windowReads);
        // For a refused row only a non-empty message is required. Its other fields are not
        // compared.
        if (o.mode == Mode::Wrong) {
            EXPECT_FALSE(o.message.isEmpty());
            continue;
        }
        // The output is CommandTrace unless "--all" gives TraceAll or "--timing" gives Timing. The
        // rows show "--all" before the file and "--timing" after it.
        EXPECT_EQ(o.output, row.output);
        EXPECT_EQ(o.file, row.file);
        EXPECT_EQ(o.ports, row.ports);
        EXPECT_EQ(o.ring, row.ring);
    }
}

}  // namespace
