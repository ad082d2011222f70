// Trace files and protocol documents opened in outside programs: a fake opener on QUENLAR_OPEN
// records the one argument it got and the folder it was started in.
#include "app/Zr8a.h"
#include "app/control/Mcnctl.h"
#include "app/control/keydefine.h"
#include "engine/LineEngine.h"
#include "tests/support/ScriptedDevice.h"
#include "tests/support/testmain.h"
#include "tests/support/wait.h"

#include "tests/support/analysertest.h"
#include "tests/support/recordingviewer.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFrame>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {

// Each test starts with no error boxes recorded, the recording opener installed and the program
// window open.
class Viewers : public AnalyserTest {
  protected:
    void SetUp() override {
        testsupport::errorBoxes().clear();
        ASSERT_TRUE(dir.isValid());
        ASSERT_TRUE(viewer.install());
        open();
    }

    void key(Qt::Key k, Qt::KeyboardModifier m = Qt::ControlModifier) {
        QTest::keyClick(w.get(), k, m);
    }
    void click(QPushButton* b) { QTest::mouseClick(b, Qt::LeftButton); }

    // The files opened so far, oldest first.
    QStringList opened() const { return entries(0); }
    QStringList folders() const { return entries(1); }
    // Each recorded start is one line: field 0 is the argument the opener got and field 1 is its
    // working folder, separated by a tab.
    QStringList entries(int field) const {
        QStringList out;
        for (const QString& start : viewer.starts())
            out << start.section(QLatin1Char('\t'), field, field);
        return out;
    }
    // Waits until `n` files have been opened; returns them.
    QStringList waitOpened(int n) const {
        // The opener is a separate process, so the test polls instead of checking at once. The
        // message shows how many had arrived when the wait gave up.
        EXPECT_TRUE(waitFor([&] { return opened().size() >= n; })) << "only " << opened().size();
        return opened();
    }
    // The name is appended to AppDir as it stands, so these expectations hold only while AppDir
    // ends with a separator.
    QString at(const char* name) const { return w->AppDir + QLatin1String(name); }

    RecordingViewer viewer;
};

TEST_F(Viewers, EditBeforeAnyTraceOrEditActionOpensNothing) {
    key(Qt::Key_E, Qt::AltModifier);
    EXPECT_EQ(w->Engine->Traces.fileName, QString());
    // An exact one-entry list after a known opening shows that Alt+E started nothing of its own.
    click(w->Protocol);  // something that does open, to know the opener has had its chance
    EXPECT_EQ(waitOpened(1), QStringList{at("Extended.pdf")});
}

TEST_F(Viewers, ProtocolDocumentOpensWithTheProgramFolderAsWorkingFolder) {
    click(w->Protocol);
    EXPECT_EQ(waitOpened(1), QStringList{at("Extended.pdf")});
    // The recorded folder is compared in canonical form, so a temporary folder reached through a
    // symbolic link still matches.
    EXPECT_EQ(folders(), QStringList{QFileInfo(dir.path()).canonicalFilePath()});
}

TEST_F(Viewers, ProtocolTextThenEditOpenTheProtocolTextTwice) {
    // Alt+P both opens the protocol text and makes it the trace file that Alt+E opens next.
    key(Qt::Key_P, Qt::AltModifier);
    waitOpened(1);
    key(Qt::Key_E, Qt::AltModifier);
    EXPECT_EQ(waitOpened(2), (QStringList{at("extend.txt"), at("extend.txt")}));
}

TEST_F(Viewers, EditDuringTheTraceAllStopsItAndOpensItsFileThenOnlyOpensIt) {
    key(Qt::Key_A);
    // Editall first stops the running trace-all (its light goes out), then opens the file; the
    // second click only opens it.
    click(w->Editall);
    EXPECT_TRUE(w->ledta->isHidden());
    waitOpened(1);
    click(w->Editall);
    EXPECT_EQ(waitOpened(2), (QStringList{at("temp/traceall.txt"), at("temp/traceall.txt")}));
    EXPECT_TRUE(w->ledta->isHidden());
}

TEST_F(Viewers, SwitchingACommandTraceOffOpensTheFileLastNamed) {
    key(Qt::Key_T);
    // Editall names the trace-all file while the command trace keeps running, so switching the
    // command trace off opens that file instead of tracecmd.txt.
    click(w->Editall);  // opens the trace-all file and names it
    EXPECT_FALSE(w->ledt->isHidden());
    waitOpened(1);
    key(Qt::Key_T);
    EXPECT_EQ(waitOpened(2), (QStringList{at("temp/traceall.txt"), at("temp/traceall.txt")}));
}

TEST_F(Viewers, CommandTraceEditOpensItsFileWithOrWithoutTheTrace) {
    click(w->editcmd);
    waitOpened(1);
    key(Qt::Key_T);
    click(w->editcmd);
    EXPECT_TRUE(w->ledt->isHidden());
    EXPECT_EQ(waitOpened(2), (QStringList{at("temp/tracecmd.txt"), at("temp/tracecmd.txt")}));
}

TEST_F(Viewers, AFolderWithBlanksQuotesAndSemicolonsOpensExactlyThatFile) {
    closeWindows();
    // Blanks, both quote marks, a semicolon and $(x) would all split or change the argument if it
    // were passed through a shell.
    const QString odd = dir.filePath(QStringLiteral("a b'c\"d; e $(x)"));
    ASSERT_TRUE(QDir().mkpath(odd));
    open(odd);
    // Ctrl+A twice starts and then stops the trace-all, and stopping it opens the file.
    key(Qt::Key_A);
    key(Qt::Key_A);
    EXPECT_EQ(waitOpened(1), QStringList{odd + QStringLiteral("/temp/traceall.txt")});
    EXPECT_TRUE(QFileInfo::exists(odd + QStringLiteral("/temp/traceall.txt")));
}

TEST_F(Viewers, AnOpenerThatIsMissingOrCannotStartSaysWhichFileItWasToOpen) {
    qunsetenv("QUENLAR_OPEN");
    const QByteArray path = qgetenv("PATH");
    // With PATH holding only the empty test folder, no opener can be found.
    qputenv("PATH", dir.path().toLocal8Bit());  // no xdg-open, as on a bare install
    click(w->Protocol);
    // PATH is put back right after the click, so later steps and tests see the usual search path.
    qputenv("PATH", path);
    const QString opener = viewer.pathOf(QStringLiteral("opener"));
    qputenv("QUENLAR_OPEN", opener.toLocal8Bit());
    // Read-only, without execute permission, so the opener is found but cannot be started.
    QFile::setPermissions(opener, QFile::ReadOwner);
    key(Qt::Key_P, Qt::AltModifier);
    EXPECT_EQ(testsupport::errorBoxes(),
              (QStringList{"Cannot open " + at("Extended.pdf") + ": xdg-open not found.",
                           "Cannot open " + at("extend.txt") + ": " + opener +
                               " could not be started: Permission denied."}));
    // The trace file is still named even though opening it failed.
    EXPECT_EQ(w->Engine->Traces.fileName, at("extend.txt"));
}

}  // namespace
