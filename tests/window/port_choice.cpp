// The main window's port handlers: choosing another port with Button1, the Parity button, DTR
// kept while the port is closed, and closing the window; a port named by its by-id link.
#include "app/Application.h"
#include "serial/TComSelectForm.h"
#include "tests/support/commandgate.h"
#include "tests/support/pty.h"
#include "tests/window/port_fixture.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <cerrno>
#include <functional>

namespace {

// Answers the next "Select Port" dialog when it is up: `answer` reads it and presses a button.
class ChooserAnswer {
  public:
    // A modal dialog's exec blocks the click that opened it, so this timer fires inside the
    // dialog's own event loop. Every 10 ms it looks for a TComSelectForm as the active modal
    // widget and stops at the first one, so `answer` runs once. The object must live until the
    // click returns.
    explicit ChooserAnswer(std::function<void(TComSelectForm&)> answer) {
        QObject::connect(&poll_, &QTimer::timeout, [this, answer] {
            auto* form = qobject_cast<TComSelectForm*>(QApplication::activeModalWidget());
            if (!form) return;
            poll_.stop();
            answer(*form);
        });
        poll_.start(10);
    }

  private:
    QTimer poll_;
};

// The rows of the chooser's opened list, each as its column texts joined by " | ".
QStringList rows(const TComSelectForm& form) {
    // The first ColumnCount columns of each row are read, so an empty last column still gives a
    // trailing " | ".
    QStringList texts;
    const QAbstractItemModel& model = *form.PortsComboBox->model();
    for (int row = 0; row < model.rowCount(); ++row) {
        QStringList cells;
        for (int column = 0; column < TComSelectForm::ColumnCount; ++column)
            cells << model.index(row, column).data().toString();
        texts << cells.join(QStringLiteral(" | "));
    }
    return texts;
}

// The link name, as udev would make it, shared by the chooser test and ByIdPort.
const QString kById = QStringLiteral("usb-FTDI_FT232R_USB_UART_A1B2C3-if00-port0");

// The chooser is pointed at a temporary dev, by-id and sys tree. It is opened once on an empty
// tree and cancelled, then opened again after a pty node and its by-id link appear. The second
// list must show the new port, so it cannot be one cached from the first opening.
TEST_F(PortWindow, TheChooserLooksForPortsAfreshEachTimeItOpens) {
    QTemporaryDir tree;
    ASSERT_TRUE(tree.isValid());
    const portnames::Folders folders{tree.filePath(QStringLiteral("dev")),
                                     tree.filePath(QStringLiteral("dev/serial/by-id")),
                                     tree.filePath(QStringLiteral("sys"))};
    ASSERT_TRUE(QDir().mkpath(folders.byId));
    w->serial->setPortChooser([&] { return choosePortInDialog(folders, {}); });

    QStringList before;
    {
        const ChooserAnswer cancel([&](TComSelectForm& form) {
            before = rows(form);
            QTest::mouseClick(form.AbortBtn, Qt::LeftButton);
        });
        QTest::mouseClick(w->Button1, Qt::LeftButton);
    }
    EXPECT_EQ(before, QStringList{});

    // An adapter is plugged in: its node and its by-id link appear.
    Pty adapter;
    ASSERT_TRUE(adapter.ok());
    ASSERT_TRUE(QFile::link(adapter.slavePath(), folders.dev + QStringLiteral("/ttyUSB0")));
    // The relative target "../../ttyUSB0" resolves from dev/serial/by-id to dev/ttyUSB0, the way
    // udev writes these links.
    ASSERT_TRUE(QFile::link(QStringLiteral("../../ttyUSB0"), folders.byId + '/' + kById));
    QStringList after;
    {
        const ChooserAnswer ok([&](TComSelectForm& form) {
            after = rows(form);
            QTest::mouseClick(form.OkBtn, Qt::LeftButton);
        });
        QTest::mouseClick(w->Button1, Qt::LeftButton);
    }
    EXPECT_EQ(after,
              QStringList{QStringLiteral("COM33 | %1/ttyUSB0 | %2 | ").arg(folders.dev, kById)});
    // Only the cancelled first opening raises a box; choosing the new port raises none.
    EXPECT_EQ(
        testsupport::errorBoxes(),
        QStringList{QStringLiteral("The ComNumber property of the TComPort has not been set.")})
        << "only the cancelled chooser";
    // Port 1 comes from start-up and 33 from the second choice; the cancelled choice asks for no
    // port.
    EXPECT_EQ(portsOpened, (std::vector<std::uint16_t>{1, 33}));
    EXPECT_EQ(w->Button1->text(), QStringLiteral("Com33"));
}

TEST_F(PortWindow, StartUpOpensPortOneAt38400OddWithDtrOff) {
    EXPECT_EQ(portsOpened, std::vector<std::uint16_t>{1});
    EXPECT_TRUE(w->serial->Open());
    EXPECT_EQ(line->settings(), (LineSettings{38400, TParity::pOdd, 8, 1}));
    EXPECT_FALSE(line->dtr());
    EXPECT_TRUE(line->rts());
    EXPECT_EQ(w->Button1->text(), QStringLiteral("Com1"));
}

// A chooser that returns 0 counts as cancelled. The port open since start-up ends up closed, yet
// the caption stays Com1.
TEST_F(PortWindow, ACancelledChooserShowsTheNotSetTextAndLeavesThePortClosed) {
    int asked = 0;
    w->serial->setPortChooser([&] {
        ++asked;
        return std::uint16_t{0};
    });
    QTest::mouseClick(w->Button1, Qt::LeftButton);
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(
        testsupport::errorBoxes(),
        QStringList{QStringLiteral("The ComNumber property of the TComPort has not been set.")});
    EXPECT_FALSE(w->serial->Open());
    EXPECT_FALSE(line->isOpen());
    EXPECT_EQ(w->Button1->text(), QStringLiteral("Com1"));
}

TEST_F(PortWindow, AChosenPortIsOpenedAndShownOnTheButton) {
    // The chooser returns port 5 without showing a dialog, so the click has no modal step.
    w->serial->setPortChooser([] { return std::uint16_t{5}; });
    QTest::mouseClick(w->Button1, Qt::LeftButton);
    EXPECT_TRUE(testsupport::errorBoxes().isEmpty());
    EXPECT_EQ(portsOpened, (std::vector<std::uint16_t>{1, 5}));
    EXPECT_TRUE(w->serial->Open());
    EXPECT_EQ(w->serial->ComNumber(), 5);
    EXPECT_EQ(w->Button1->text(), QStringLiteral("Com5"));
}

TEST_F(PortWindow, AChosenPortThatIsHeldElsewhereFailsKeepingTheNumberButNotTheCaption) {
    w->serial->setPortChooser([] { return std::uint16_t{6}; });
    // EBUSY on the open is reported as ie_Open. The chosen number 6 is stored, but the caption
    // keeps the last port that did open.
    line->failOpenWith = EBUSY;
    QTest::mouseClick(w->Button1, Qt::LeftButton);
    EXPECT_EQ(testsupport::errorBoxes(),
              QStringList{QStringLiteral("ie_Open - device already open.")});
    EXPECT_FALSE(w->serial->Open());
    EXPECT_EQ(w->serial->ComNumber(), 6);
    EXPECT_EQ(w->Button1->text(), QStringLiteral("Com1"));
    // Recovery: the button again, and this time the port is free.
    QTest::mouseClick(w->Button1, Qt::LeftButton);
    EXPECT_TRUE(w->serial->Open());
    EXPECT_EQ(w->Button1->text(), QStringLiteral("Com6"));
}

// Setting a new number on an open port closes it and opens the new one, so the line counts two
// opens: the start-up one and the one for port 4.
TEST_F(PortWindow, ChangingTheNumberOfAnOpenPortReopensItOnTheNewOne) {
    w->serial->setComNumber(4);
    EXPECT_TRUE(w->serial->Open());
    EXPECT_EQ(portsOpened, (std::vector<std::uint16_t>{1, 4}));
    EXPECT_EQ(line->openCount(), 2);
}

// On an open port the new parity reaches the line at once; baud, data bits and stop bits stay as
// they were.
TEST_F(PortWindow, ParityTogglesBetweenOddAndNoneAndReachesTheOpenLine) {
    EXPECT_EQ(w->Parity->text(), QStringLiteral("Odd"));
    QTest::mouseClick(w->Parity, Qt::LeftButton);
    EXPECT_EQ(w->Parity->text(), QStringLiteral("None"));
    EXPECT_EQ(w->serial->Parity(), TParity::pNone);
    EXPECT_EQ(line->settings(), (LineSettings{38400, TParity::pNone, 8, 1}));
    QTest::mouseClick(w->Parity, Qt::LeftButton);
    EXPECT_EQ(w->Parity->text(), QStringLiteral("Odd"));
    EXPECT_EQ(line->settings().parity, TParity::pOdd);
}

TEST_F(PortWindow, ParityToggledOnAClosedPortIsUsedByTheNextOpen) {
    w->serial->setOpen(false);
    QTest::mouseClick(w->Parity, Qt::LeftButton);
    EXPECT_EQ(w->Parity->text(), QStringLiteral("None"));
    EXPECT_TRUE(testsupport::errorBoxes().isEmpty());
    // The stored parity is None while the closed line still holds odd; setOpen(true) then applies
    // the stored value.
    EXPECT_EQ(line->settings().parity, TParity::pOdd) << "the closed line is not touched";
    w->serial->setOpen(true);
    EXPECT_EQ(line->settings().parity, TParity::pNone);
}

// DTR is applied at once while the port is open. A value set while it is closed is held and
// applied at the next open, both off and on.
TEST_F(PortWindow, DtrSetWhileClosedIsAppliedAtTheNextOpen) {
    w->serial->setDTR(true);
    EXPECT_TRUE(line->dtr()) << "applied at once on the open port";
    w->serial->setOpen(false);
    w->serial->setDTR(false);
    w->serial->setOpen(true);
    EXPECT_FALSE(line->dtr());
    w->serial->setOpen(false);
    w->serial->setDTR(true);
    w->serial->setOpen(true);
    EXPECT_TRUE(line->dtr());
}

// QUENLAR_COM<n> set to a /dev/serial/by-id link, as udev makes it, for the whole test.
class ByIdPort {
  public:
    ByIdPort(std::uint16_t number, const QString& device)
        : variable_(portmap::overrideVariable(number).toLatin1()) {
        QDir().mkpath(path());
        // The result of QFile::link is not checked here; tests call ok() to find out whether the
        // link exists.
        QFile::link(device, link());
        qputenv(variable_.constData(), link().toLocal8Bit());
    }
    ~ByIdPort() { qunsetenv(variable_.constData()); }
    ByIdPort(const ByIdPort&) = delete;
    ByIdPort& operator=(const ByIdPort&) = delete;

    bool ok() const { return QFileInfo(link()).isSymLink(); }

  private:
    QString path() const { return tree_.filePath(QStringLiteral("serial/by-id")); }
    QString link() const { return path() + '/' + kById; }

    // tree_ is declared first, so it exists before the constructor body calls path() and link().
    QTemporaryDir tree_;
    QByteArray variable_;
};

// The window is built without the scripted factory used by PortWindow. The variable's by-id link
// therefore has to lead the open to the pty, and Play's five bytes must come out at the pty's far
// end.
TEST(PortByName, APortSetToItsByIdLinkOpensTheDeviceBehindIt) {
    testsupport::errorBoxes().clear();
    Pty farEnd;
    ASSERT_TRUE(farEnd.ok());
    const ByIdPort named(7, farEnd.slavePath());
    ASSERT_TRUE(named.ok());
    QTemporaryDir dir;
    Tzr8f w(QStringList{QStringLiteral("7")}, dir.filePath(QStringLiteral("quenlar")));
    EXPECT_TRUE(testsupport::errorBoxes().isEmpty());
    EXPECT_TRUE(w.serial->Open());
    EXPECT_EQ(w.Button1->text(), QStringLiteral("Com7"));
    // The other two windows as start-up builds them, for the Play button.
    TControl control(w);
    Tdefinekey keys(w, control);
    w.Control = &control;
    w.definekey = &keys;
    control.definekey = &keys;
    // Opens the command gate, as one timer tick leaves it, so Play can send at once.
    openCommandsAfterOneTick(w);
    control.Play->click();
    EXPECT_TRUE(testsupport::errorBoxes().isEmpty());
    EXPECT_EQ(farEnd.read(5), PlayToCurrent) << "Play, at the far end";
    w.serial->setOpen(false);
}

TEST_F(PortWindow, ClosingTheWindowClosesThePort) {
    w->close();
    EXPECT_FALSE(w->serial->Open());
    EXPECT_FALSE(line->isOpen());
}

TEST_F(PortWindow, SendingOnAClosedPortShowsNotOpen) {
    // The gate is opened first, so the ie_NOpen box can only come from the closed port.
    openCommandsAfterOneTick(*w);
    // The user cancels the port chooser: the port stays closed.
    w->serial->setPortChooser([] { return std::uint16_t{0}; });
    QTest::mouseClick(w->Button1, Qt::LeftButton);
    ASSERT_FALSE(line->isOpen());
    // Drops the box from the cancelled chooser, so the check sees only what Play raised.
    testsupport::errorBoxes().clear();
    control->Play->click();
    EXPECT_EQ(testsupport::errorBoxes(),
              QStringList{QStringLiteral("ie_NOpen - device not open.")});
}

}  // namespace
