#pragma once
// A capture read from a stream as its bytes come (standard input, a pipe from another machine),
// without blocking the thread: each record is handed on as soon as its block is whole, so that a
// line captured elsewhere is shown live.
#include "capture/capturereader.h"

#include <QObject>

#include <functional>

class QSocketNotifier;

namespace engine {

class StreamSource : public QObject {
    Q_OBJECT
  public:
    // Reads `fd`, which stays the caller's, from the event loop on.
    explicit StreamSource(int fd, QObject* parent = nullptr);
    ~StreamSource() override;

    const capture::Reader& reader() const { return reader_; }

    // Each record, in order.
    std::function<void(const capture::Record&)> onRecord;
    // Every record that came so far has been handed on: the stream waits for more.
    std::function<void()> onPause;
    // The stream ended, whole or where it was damaged (code None: whole).
    std::function<void(const capture::ReadStop&)> onEnd;

  private:
    void readAvailable();
    void handOn();

    int fd_;
    capture::Reader reader_;
    QSocketNotifier* notifier_ = nullptr;
};

}  // namespace engine
