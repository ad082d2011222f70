// The log of commands, the table of commands and the violations written as CSV, text for text.
#include "tests/support/frames.h"
#include "timing/csv.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QString>
#include <QTextStream>

#include <ctime>

namespace {

constexpr std::int64_t WallBaseUs = 1797156000000000;  // 2026-12-13 10:00:00 UTC

ReceivedFrame frameAt(const char* hex, std::int64_t firstUs, std::int64_t lastUs,
                      std::int64_t gapUs = 286) {
    return testsupport::frame(hex, {firstUs, WallBaseUs + firstUs}, {lastUs, WallBaseUs + lastUs},
                              gapUs);
}

class Csv : public ::testing::Test {
  protected:
    // Times of day read in UTC, whatever the machine's zone.
    static void SetUpTestSuite() {
        qputenv("TZ", "UTC");
        tzset();
    }

    // Play answered in 5 ms, a status sense with a name that needs quoting answered late, an
    // extended command to machine C with a gap inside it and no answer yet.
    timing::Model m;
    void fill() {
        m.take(frameAt("200121", 0, 572), QStringLiteral("Play"));
        m.take(frameAt("100111", 5572, 6144), {});
        m.take(frameAt("61200586", 1'000'000, 1'000'858), QStringLiteral("Sense \"Status\", 5"));
        m.take(frameAt("71200091", 1'013'358, 1'014'216), {});
        m.take(frameAt("03A08B030D3E", 2'000'000, 2'012'500, 11'000), QStringLiteral("C2S Stop"));
    }
};

TEST_F(Csv, CommandsOldestFirstWithTheirReplies) {
    fill();
    QString text;
    QTextStream out(&text);
    timing::writeCommandsCsv(out, m);
    out.flush();
    EXPECT_EQ(text,
              "time,command,hex,reply,reply ms\n"
              "10:00:00.000,Play,20 01 21,10 01 11,5.0\n"
              "10:00:01.000,\"Sense \"\"Status\"\", 5\",61 20 05 86,71 20 00 91,12.5\n"
              "10:00:02.012,C2S Stop,03 A0 8B 03 0D 3E,,\n");
}

TEST_F(Csv, ViolationsOldestFirst) {
    fill();
    QString text;
    QTextStream out(&text);
    timing::writeViolationsCsv(out, m.violations());
    out.flush();
    EXPECT_EQ(text,
              "time,rule,command,machine,measured ms,limit ms\n"
              "10:00:01.000,reply late,\"Sense \"\"Status\"\", 5\",,12.5,9.0\n"
              "10:00:02.012,gap in frame,C2S Stop,C,11.0,10.0\n");
}

// The Timing window's table, as `quenlar --decode --timing` prints it.
TEST_F(Csv, TableARowACommandName) {
    fill();
    QString text;
    QTextStream out(&text);
    timing::writeCommandTableCsv(out, m.commandRows());
    out.flush();
    EXPECT_EQ(text.toStdString(),
              "command,count,replies,min ms,median ms,p99 ms,max ms,late,no reply\n"
              "C2S Stop,1,0,,,,,0,0\n"
              "Play,1,1,5.0,5.0,5.0,5.0,0,0\n"
              "\"Sense \"\"Status\"\", 5\",1,1,12.5,12.5,12.5,12.5,1,0\n");
}

TEST_F(Csv, EmptyIsTheHeaderAlone) {
    QString commands;
    QString violations;
    QTextStream a(&commands);
    QTextStream b(&violations);
    timing::writeCommandsCsv(a, m);
    timing::writeViolationsCsv(b, m.violations());
    a.flush();
    b.flush();
    EXPECT_EQ(commands, "time,command,hex,reply,reply ms\n");
    EXPECT_EQ(violations, "time,rule,command,machine,measured ms,limit ms\n");
}

}  // namespace
