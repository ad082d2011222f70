#pragma once
// Sending from the machine control window in a window test: the window opened as a user opens
// it, and the transmit gate opened by a real tick of the polling timer.
#include "app/Zr8a.h"
#include "tests/support/wait.h"

#include <QByteArray>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

// Play of the control window as it leaves the line: extended key 02 to the current machine.
inline const QByteArray PlayToCurrent = QByteArray::fromHex("02A08C0230");

// Ctrl+C on the main window opens the control window and starts the polling timer; its first
// tick opens the transmit gate. The timer is stopped then: a later tick would open the gate again
// behind the test's back and make a held frame's fate a race.
inline void openCommandsAfterOneTick(Tzr8f& w) {
    QSignalSpy ticked(w.Timer1, &QTimer::timeout);
    QTest::keyClick(&w, Qt::Key_C, Qt::ControlModifier);
    ASSERT_TRUE(waitFor([&] { return !ticked.isEmpty(); })) << "the polling timer never ticked";
    w.Timer1->stop();
}
