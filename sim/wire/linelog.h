#pragma once
// A text log of the line that a test can follow while the run goes on: every line is flushed as
// it is written, or, for a log written many times a second, at least once a second.
#include <QElapsedTimer>
#include <QFile>
#include <QString>

namespace sim {

class LineLog {
  public:
    // No path: logs nothing. Throws SimError when the file cannot be created. `everyLine`
    // false: flushed by flushDue() and at the end.
    explicit LineLog(const QString& path, bool everyLine = true);
    bool active() const { return file_.isOpen(); }
    void write(const QString& line);
    // Flushes what is held once a second has passed since the last flush.
    void flushDue();

  private:
    QFile file_;
    bool everyLine_;
    QElapsedTimer sinceFlush_;
};

}  // namespace sim
