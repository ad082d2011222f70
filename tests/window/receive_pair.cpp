// The two wires of a point-to-point link, heard through a Y-cable on two ports (`--pair A B`):
// their frames merged by when they came, whichever port's event came first; a reply timed across
// the wires; a frame on the wrong wire shown and counted; nothing sent.
#include "app/Zr8a.h"
#include "app/link/StringGrid.h"
#include "capture/capturereader.h"
#include "engine/LineEngine.h"
#include "tests/support/ScriptedDevice.h"
#include "tests/support/testmain.h"
#include "tests/support/wait.h"
#include "timing/model.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <memory>
#include <vector>

namespace {

TEST(ReceivePair, TheWiresAreMergedByArrivalAndTheReplyTimedAcrossThem) {
    qputenv("QUENLAR_OPEN", "true");
    QTemporaryDir dir;
    const auto controllerWire = std::make_shared<ScriptedLine>();
    const auto machineWire = std::make_shared<ScriptedLine>();
    const TComPort::DeviceFactory twoWires = [&](std::uint16_t port) {
        return scriptedFactory(port == 1 ? controllerWire : machineWire)(port);
    };
    Tzr8f w({QStringLiteral("--pair"), QStringLiteral("1"), QStringLiteral("2")},
            dir.path() + QStringLiteral("/quenlar"), twoWires);
    ASSERT_TRUE(w.Engine->paired());
    EXPECT_EQ(w.Button1->text(), QStringLiteral("Com1+2"));
    QTest::keyClick(&w, Qt::Key_A, Qt::ControlModifier);  // trace-all
    QTest::keyClick(&w, Qt::Key_R, Qt::ControlModifier);  // and a capture

    // Times a second or two ahead: whichever port's event comes first, the merge waits for both.
    const Arrival soon = arrival::now().earlierBy(-1'000'000);
    const auto at = [&soon](std::int64_t ms) { return soon.earlierBy(-ms * 1000); };
    controllerWire->feedAt(QByteArray::fromHex("200121"), at(1000));                  // Play
    machineWire->feedAt(QByteArray::fromHex("1AA0810100000000000000003C"), at(500));  // a tally
    machineWire->feedAt(QByteArray::fromHex("100111"), at(1003));  // its Ack, 3 ms after
    machineWire->feedAt(QByteArray::fromHex("200020"), at(1100));  // Stop: on the wrong wire
    ASSERT_TRUE(waitFor([&] { return w.grid1->cell(3, 2) == QLatin1String("00"); }, 10000));

    QTest::keyClick(&w, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(&w, Qt::Key_R, Qt::ControlModifier);
    QFile trace(dir.filePath(QStringLiteral("temp/traceall.txt")));
    ASSERT_TRUE(trace.open(QIODevice::ReadOnly));
    EXPECT_EQ(trace.readAll(), QByteArray("1A A0 81 01 00 00 00 00 00 00 00 00 3C \r\n"
                                          "20 01 21 \r\n"
                                          "10 01 11 \r\n"
                                          "20 00 20 \r\n"));
    const timing::Model& timing = *w.Engine->Timing;
    ASSERT_FALSE(timing.commandRows().empty());
    EXPECT_EQ(timing.commandRows().front().name, QStringLiteral("Play"));
    // From the Play's last byte to the Ack's first, two characters before the Ack's read.
    EXPECT_NEAR(timing.commandRows().front().minMs, 3.0 - 2 * 0.286, 0.001);
    ASSERT_EQ(timing.violationCount(), 1u);
    EXPECT_EQ(timing.violations().front().rule, timing::Rule::WrongWire) << "the Stop";
    EXPECT_TRUE(controllerWire->takeWritten().isEmpty() && machineWire->takeWritten().isEmpty())
        << "a Y-cable only listens";

    // The capture: an interface a wire, each frame on its own, in the merged order.
    const QStringList captures = QDir(dir.filePath(QStringLiteral("temp")))
                                     .entryList({QStringLiteral("capture-*.pcapng")}, QDir::Files);
    ASSERT_EQ(captures.size(), 1);
    QFile file(dir.filePath(QStringLiteral("temp/") + captures.first()));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    capture::Reader reader(file);
    std::vector<Wire> wires;
    while (const auto r = reader.next()) wires.push_back(r->wire);
    ASSERT_EQ(reader.lines().size(), 2u);
    EXPECT_EQ(reader.lines()[0].wire, Wire::Controller);
    EXPECT_EQ(reader.lines()[1].wire, Wire::Machine);
    EXPECT_EQ(wires,
              (std::vector<Wire>{Wire::Machine, Wire::Controller, Wire::Machine, Wire::Machine}));
}

}  // namespace
