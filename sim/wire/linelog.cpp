/*
 * Appends Latin-1 lines to an optional file. Each line is flushed at once, or, when everyLine is
 * false, only once 500 ms have passed since the last flush.
 */
#include "sim/wire/linelog.h"

#include "sim/wire/simerror.h"

namespace sim {

namespace {
constexpr qint64 FlushMs = 500;  // well within the second promised
}  // namespace

LineLog::LineLog(const QString& path, bool everyLine) : everyLine_(everyLine) {
    sinceFlush_.start();
    if (path.isEmpty()) return;
    file_.setFileName(path);
    if (!file_.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text))
        throw SimError(
            QStringLiteral("cannot write %1: %2").arg(path, file_.errorString()).toStdString());
}

void LineLog::write(const QString& line) {
    if (!file_.isOpen()) return;
    file_.write(line.toLatin1());
    file_.write("\n");
    if (everyLine_) {
        file_.flush();
    } else {
        // A busy log is flushed here as well, so it stays at most about half a second behind even
        // when flushDue is not called.
        flushDue();
    }
}

void LineLog::flushDue() {
    if (!file_.isOpen() || sinceFlush_.elapsed() < FlushMs) return;
    file_.flush();
    sinceFlush_.restart();
}

}  // namespace sim
