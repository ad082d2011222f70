// The application object at the edge of every event handler: the error box, one at a time, its
// text and caption; the hint delay; the key preview.
#include "app/Application.h"
#include "serial/AppError.h"
#include "tests/support/paramname.h"
#include "tests/support/testmain.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QMessageBox>
#include <QStyle>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <functional>
#include <stdexcept>

namespace {

Application& app() {
    return *Application::instance();
}

// An object whose event handler fails, as a button's click or the port's event may.
class Failing : public QObject {
  public:
    std::function<void()> onEvent;
    bool event(QEvent* e) override {
        if (e->type() == QEvent::User) onEvent();
        return QObject::event(e);
    }
};

void deliver(Failing& target) {
    QEvent e(QEvent::User);
    QCoreApplication::sendEvent(&target, &e);
}

class ErrorBox : public ::testing::Test {
  protected:
    void SetUp() override { testsupport::errorBoxes().clear(); }
    void TearDown() override {
        app().errorSink = [](const QString& text) { testsupport::errorBoxes().append(text); };
    }
};

struct BoxText {
    const char* raised;
    const char* shown;
};

class BoxTextRule : public ::testing::TestWithParam<BoxText> {};

TEST_P(BoxTextRule, AppendsAFullStopOnlyAfterCharactersThatSortAfterIt) {
    EXPECT_EQ(Application::boxText(QString::fromLatin1(GetParam().raised)),
              QString::fromLatin1(GetParam().shown));
}

INSTANTIATE_TEST_SUITE_P(LastCharacter, BoxTextRule,
                         ::testing::Values(BoxText{"Buffer is empty", "Buffer is empty."},
                                           BoxText{"3:System Not Locked!", "3:System Not Locked!"},
                                           BoxText{"already.", "already."},
                                           BoxText{"dash-", "dash-"}, BoxText{"slash/", "slash/."},
                                           BoxText{"number 7", "number 7."},
                                           BoxText{"(paren)", "(paren)"}, BoxText{"", ""}),
                         paramname::from([](const BoxText& c) { return c.raised; }));

TEST_F(ErrorBox, FailureInAnEventHandlerIsShownAndTheLoopGoesOn) {
    Failing target;
    target.onEvent = [] { throw AppError(2007, QStringLiteral("ie_NOpen - device not open")); };
    deliver(target);
    deliver(target);
    EXPECT_EQ(testsupport::errorBoxes(),
              QStringList({QStringLiteral("ie_NOpen - device not open."),
                           QStringLiteral("ie_NOpen - device not open.")}));
}

TEST_F(ErrorBox, OtherExceptionsShowTheirOwnText) {
    Failing target;
    target.onEvent = [] { throw std::runtime_error("disk on fire"); };
    deliver(target);
    EXPECT_EQ(testsupport::errorBoxes(), QStringList{QStringLiteral("disk on fire.")});
}

TEST_F(ErrorBox, RunReportingFailureTellsWhetherTheStepFailed) {
    EXPECT_TRUE(runReportingFailure([] {}));
    EXPECT_FALSE(
        runReportingFailure([] { throw AppError(5003, QStringLiteral("Bad trigger handle")); }));
    EXPECT_EQ(testsupport::errorBoxes(), QStringList{QStringLiteral("Bad trigger handle.")});
}

// The timer fires again while the first box waits for the user, and the trace file fails too:
// nothing is stacked on the open box, and nothing is lost. Each failure comes in its own box
// once the one before is closed, repeats of one failure in one box that says how often.
TEST_F(ErrorBox, FailuresRaisedWhileABoxIsOpenWaitForItAndRepeatsComeAsOne) {
    Failing repeating;
    repeating.onEvent = [] { throw AppError(2007, QStringLiteral("ie_NOpen - device not open")); };
    Failing disk;
    disk.onEvent = [] { throw AppError(101, QStringLiteral("Disk full")); };
    QStringList shown;
    int stacked = 0;
    app().errorSink = [&](const QString& text) {
        shown.append(text);
        stacked += app().errorBoxOpen() ? 0 : 1;
        if (shown.size() == 1) {
            deliver(repeating);
            deliver(repeating);
            deliver(disk);
        }
    };
    deliver(repeating);
    EXPECT_EQ(shown,
              (QStringList{"ie_NOpen - device not open.",
                           "ie_NOpen - device not open.\n\nThis happened 2 times.", "Disk full."}));
    EXPECT_EQ(stacked, 0) << "each box was shown as the only one";
    EXPECT_FALSE(app().errorBoxOpen());
    deliver(disk);  // once every box is closed the next failure is shown at once
    EXPECT_EQ(shown.size(), 4);
}

// Failures of many kinds behind one box: a bounded number wait, the rest are counted in the
// last box.
TEST_F(ErrorBox, BeyondTheWaitingFailuresTheRestAreCountedInTheLastBox) {
    constexpr int Kinds = static_cast<int>(Application::MaxWaitingFailures) + 3;
    QStringList shown;
    app().errorSink = [&](const QString& text) {
        shown.append(text);
        if (shown.size() > 1) return;
        for (int k = 0; k < Kinds; ++k)
            runReportingFailure([k] { throw AppError(k, QStringLiteral("Failure %1").arg(k)); });
    };
    runReportingFailure([] { throw AppError(1, QStringLiteral("First")); });
    ASSERT_EQ(shown.size(), 1 + static_cast<int>(Application::MaxWaitingFailures));
    EXPECT_EQ(shown[1], QStringLiteral("Failure 0."));
    EXPECT_EQ(shown.back(), QStringLiteral("Failure 7.\n\n3 more failures followed."));
}

QList<QMessageBox*> openBoxes() {
    QList<QMessageBox*> boxes;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (auto* box = qobject_cast<QMessageBox*>(w); box && box->isVisible()) boxes.append(box);
    }
    return boxes;
}

TEST_F(ErrorBox, TheRealBoxIsCriticalCaptionedWithTheTitleAndNeverStacked) {
    app().errorSink = nullptr;
    Failing repeating;
    repeating.onEvent = [] {
        throw AppError(3006, QStringLiteral("Output buffer too small for block"));
    };
    int mostOpen = 0;
    QStringList texts;
    QString caption;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    // The user, closing each box as it comes; while the first is open the timer fails twice.
    QTimer user;
    QObject::connect(&user, &QTimer::timeout, [&] {
        const QList<QMessageBox*> boxes = openBoxes();
        if (boxes.isEmpty()) return;
        mostOpen = std::max(mostOpen, static_cast<int>(boxes.size()));
        if (texts.isEmpty()) {
            caption = boxes.first()->windowTitle();
            icon = boxes.first()->icon();
            deliver(repeating);
            deliver(repeating);
        }
        texts.append(boxes.first()->text());
        boxes.first()->accept();
    });
    user.start(0);
    EXPECT_FALSE(runReportingFailure([] {
        throw AppError(2001, QStringLiteral("ie_BadId - Specified comport doesn't exist"));
    }));
    user.stop();
    EXPECT_EQ(mostOpen, 1);
    EXPECT_EQ(caption, QStringLiteral("Quenlar: Extended Protocol Analyser"));
    EXPECT_EQ(icon, QMessageBox::Critical);
    EXPECT_EQ(texts, (QStringList{"ie_BadId - Specified comport doesn't exist.",
                                  "Output buffer too small for block.\n\nThis happened 2 times."}));
    EXPECT_FALSE(app().errorBoxOpen());
}

TEST(HintDelay, IsTheToolTipWakeUpDelay) {
    const int before = app().HintDelay;
    app().HintDelay = 50;
    EXPECT_EQ(QApplication::style()->styleHint(QStyle::SH_ToolTip_WakeUpDelay), 50);
    app().HintDelay = before;
    EXPECT_EQ(QApplication::style()->styleHint(QStyle::SH_ToolTip_WakeUpDelay), before);
}

TEST(KeyPreview, SeesEveryKeyOnceBeforeTheFocusedControlWhichStillGetsIt) {
    QWidget window;
    auto* edit = new QLineEdit(&window);
    QWidget other;
    QList<int> previewed;
    QString textWhenPreviewed;
    app().addKeyPreview(&window, [&](const QKeyEvent& key) {
        previewed.append(key.key());
        textWhenPreviewed = edit->text();
    });
    QTest::keyClick(edit, Qt::Key_Q);
    QTest::keyClick(&window, Qt::Key_Control);
    QTest::keyClick(&other, Qt::Key_Z);
    EXPECT_EQ(previewed, QList<int>({Qt::Key_Q, Qt::Key_Control}));
    EXPECT_EQ(edit->text(), QStringLiteral("q"));
    QTest::keyClick(edit, Qt::Key_W);
    EXPECT_EQ(textWhenPreviewed, QStringLiteral("q"));  // before the control took the W
}

TEST(KeyPreview, EndsWithItsWindow) {
    int previewed = 0;
    {
        QWidget window;
        app().addKeyPreview(&window, [&](const QKeyEvent&) { ++previewed; });
        QTest::keyClick(&window, Qt::Key_A);
    }
    QWidget later;
    QTest::keyClick(&later, Qt::Key_A);
    EXPECT_EQ(previewed, 1);
}

}  // namespace
