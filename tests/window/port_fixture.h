/*
 * Builds the main window on a scripted line through a device factory that records each port number
 * it is asked for and then hands over the scripted device. It then builds the control and
 * key-definition windows and links the three to each other. The window opens port 1 while it is
 * constructed, so portsOpened starts as {1} in every test. setLinesAndWait lets a test change the
 * modem lines and continue only after the window's handler has counted a new event.
 */
#pragma once
// The main window on a scripted line, for the tests of its port handlers.
#include "app/Zr8a.h"
#include "app/control/Mcnctl.h"
#include "app/control/keydefine.h"
#include "tests/support/ScriptedDevice.h"
#include "tests/support/testmain.h"
#include "tests/support/wait.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <memory>
#include <vector>

class PortWindow : public ::testing::Test {
  protected:
    void SetUp() override {
        // Cleared first, so each test sees only the error boxes raised during its own run.
        testsupport::errorBoxes().clear();
        ASSERT_TRUE(dir.isValid());
        TComPort::DeviceFactory scripted = scriptedFactory(line);
        w = std::make_unique<Tzr8f>(QStringList{}, dir.filePath(QStringLiteral("quenlar")),
                                    [this, scripted](std::uint16_t n) {
                                        // The number is recorded before the scripted device is
                                        // made, so every port the window asks for appears here, in
                                        // order.
                                        portsOpened.push_back(n);
                                        return scripted(n);
                                    });
        control = std::make_unique<TControl>(*w);
        keys = std::make_unique<Tdefinekey>(*w, *control);
        w->Control = control.get();
        w->definekey = keys.get();
        control->definekey = keys.get();
    }
    // The key-definition window is built from the control window and the main window, and the
    // control window from the main window. They are therefore destroyed in reverse: keys, then
    // control, then w.
    void TearDown() override {
        keys.reset();
        control.reset();
        w.reset();
    }

    // Sets the modem lines and waits until the main window's handler has run for them.
    void setLinesAndWait(std::uint8_t lines) {
        // The count is read before the lines change, so an event from an earlier change cannot end
        // the wait early.
        const std::uint64_t before = w->serial->stats().modemEvents;
        line->setModemLines(lines);
        ASSERT_TRUE(waitFor([&] { return w->serial->stats().modemEvents > before; }));
    }

    QTemporaryDir dir;
    // Shared with the factory, so the test drives the same line that the window reads and writes.
    std::shared_ptr<ScriptedLine> line = std::make_shared<ScriptedLine>();
    std::unique_ptr<Tzr8f> w;
    std::unique_ptr<TControl> control;
    std::unique_ptr<Tdefinekey> keys;
    std::vector<std::uint16_t> portsOpened;
};
