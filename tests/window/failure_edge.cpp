// Failures caught at the edge of the handler that raised them, before they could unwind through
// Qt's signal emission or event delivery: the box shows each one, the signal goes on to its
// other receivers, and the program answers the next request.
#include "tests/support/paramname.h"
#include "tests/window/control_fixture.h"

#include "serial/AppError.h"
#include "serial/FailureEdge.h"

#include <QPushButton>
#include <QTest>
#include <QTimerEvent>

#include <functional>

namespace {

const QString NotOpen = QStringLiteral("ie_NOpen - device not open.");

TEST(FailureEdge, AFailingSlotStopsAtItsEdgeAndTheSignalGoesOnToTheNextReceiver) {
    testsupport::errorBoxes().clear();
    QPushButton button;
    edge::connect(&button, &QPushButton::clicked, &button,
                  [] { throw AppError(2007, QStringLiteral("ie_NOpen - device not open")); });
    bool nextReceiverRan = false;
    QObject::connect(&button, &QPushButton::clicked, &button, [&] { nextReceiverRan = true; });
    button.click();
    EXPECT_TRUE(nextReceiverRan);
    EXPECT_EQ(testsupport::errorBoxes(), QStringList{NotOpen});
}

// A way the user or the clock makes the program send.
struct Sender {
    const char* name;
    std::function<void(ControlRig&)> send;
    QByteArray sent;  // what reaches the line once the port is open again
};

void PrintTo(const Sender& s, std::ostream* os) {
    *os << s.name;
}

// Ticks delivered by hand to a timer that never fires on its own within the test.
void timerTicks(ControlRig& rig, int n) {
    rig.w.Timer1->start(3'600'000);
    for (int i = 0; i < n; ++i) {
        QTimerEvent tick(rig.w.Timer1->timerId());
        QCoreApplication::sendEvent(rig.w.Timer1, &tick);
    }
    rig.w.Timer1->stop();
}

const Sender Senders[] = {
    {"ControlWindowButton", [](ControlRig& rig) { rig.c.Play->click(); },
     QByteArray::fromHex("02A08C0230")},
    {"ControlWindowKey", [](ControlRig& rig) { QTest::keyClick(&rig.c, Qt::Key_M); },
     QByteArray::fromHex("001111")},
    // The cyclic request goes out on the first of every 26 ticks.
    {"TimerTick", [](ControlRig& rig) { timerTicks(rig, 26); }, QByteArray::fromHex("02A0850128")},
};

class FailingSend : public ::testing::TestWithParam<Sender> {
  protected:
    void SetUp() override {
        rig.w.cmdenab();
        rig.w.Timer1->stop();
        rig.w.Timer1Timer();
        rig.c.Cyclic->click();
        ASSERT_EQ(rig.take(5), QByteArray::fromHex("02A0850128"));
    }
    ControlRig rig;
};

TEST_P(FailingSend, ShowsOneBoxEachTimeAndTheProgramGoesOn) {
    rig.w.serial->setOpen(false);
    testsupport::errorBoxes().clear();
    GetParam().send(rig);
    EXPECT_EQ(testsupport::errorBoxes(), QStringList{NotOpen});
    GetParam().send(rig);
    EXPECT_EQ(testsupport::errorBoxes(), (QStringList{NotOpen, NotOpen}))
        << "two failures in a row both reach the user";
    rig.w.serial->setOpen(true);
    GetParam().send(rig);
    // The first bytes on the line since the set-up's (the failed sends put none there). Not
    // told by a marker request: the key's request is the marker's own, and a marker could be
    // taken for the key's bytes before its own arrived.
    EXPECT_EQ(rig.take(static_cast<int>(GetParam().sent.size())), GetParam().sent);
    EXPECT_EQ(testsupport::errorBoxes().size(), 2);
}

INSTANTIATE_TEST_SUITE_P(From, FailingSend, ::testing::ValuesIn(Senders),
                         paramname::from([](const Sender& s) { return s.name; }));

}  // namespace
