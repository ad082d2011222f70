/*
 * Answers the next modal file dialog from a 20 ms timer owned by the application. On each tick it
 * looks for one with a visible file-name field, types the path there and presses Return.
 */
#include "tests/support/savedialog.h"

#include <QApplication>
#include <QFileDialog>
#include <QLineEdit>
#include <QTest>
#include <QTimer>

namespace testsupport {

void answerSaveDialog(const QString& path) {
    auto* poll = new QTimer(qApp);
    QObject::connect(poll, &QTimer::timeout, poll, [poll, path] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (dialog == nullptr) return;
        auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        if (name == nullptr || !name->isVisible()) return;
        // The timer goes after its first answer, so later dialogs are left alone.
        poll->deleteLater();
        name->setText(path);
        QTest::keyClick(name, Qt::Key_Return);
    });
    poll->start(20);
}

}  // namespace testsupport
