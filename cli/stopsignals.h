#pragma once
// SIGINT, SIGTERM and SIGHUP (an ssh session that dropped) end a recording whole: each wakes the
// event loop through a pipe, where `onStop` runs. SIGPIPE and SIGXFSZ are ignored, so that a reader
// that goes away, or a file that may grow no more, shows as a write that fails.
#include <QObject>

#include <functional>

class QSocketNotifier;

namespace cli {

class StopSignals : public QObject {
    Q_OBJECT
  public:
    explicit StopSignals(std::function<void()> onStop, QObject* parent = nullptr);
    ~StopSignals() override;
    // False when the pipe could not be made: no signal would stop the recording.
    bool isValid() const { return notifier_ != nullptr; }

  private:
    std::function<void()> onStop_;
    QSocketNotifier* notifier_ = nullptr;
};

}  // namespace cli
