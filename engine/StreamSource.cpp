#include "engine/StreamSource.h"

#include "serial/FailureEdge.h"

#include <QSocketNotifier>

#include <fcntl.h>
#include <unistd.h>
#include <array>
#include <cerrno>

namespace engine {

namespace {
constexpr std::size_t ChunkBytes = 64 * 1024;
}

StreamSource::StreamSource(int fd, QObject* parent) : QObject(parent), fd_(fd) {
    ::fcntl(fd_, F_SETFL, ::fcntl(fd_, F_GETFL) | O_NONBLOCK);
    notifier_ = new QSocketNotifier(fd_, QSocketNotifier::Read, this);
    edge::connect(notifier_, &QSocketNotifier::activated, this, [this] { readAvailable(); });
}

StreamSource::~StreamSource() = default;

void StreamSource::readAvailable() {
    std::array<char, ChunkBytes> chunk{};
    for (;;) {
        const ssize_t n = ::read(fd_, chunk.data(), chunk.size());
        if (n > 0) {
            reader_.feed(QByteArrayView(chunk.data(), n));
            handOn();
            if (!notifier_->isEnabled()) return;
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            if (onPause) onPause();
            return;
        }
        // The end of the stream, or a read that failed: what came is all there is.
        notifier_->setEnabled(false);
        reader_.finish();
        handOn();
        if (onEnd) onEnd(reader_.error());
        return;
    }
}

// Stops at damage: the records before it stay handed on, and the stream is read no further.
void StreamSource::handOn() {
    while (const std::optional<capture::Record> r = reader_.next()) {
        if (onRecord) onRecord(*r);
    }
    if (!reader_.wantsMore() && reader_.error().code != capture::ReadError::None &&
        notifier_->isEnabled()) {
        notifier_->setEnabled(false);
        if (onEnd) onEnd(reader_.error());
    }
}

}  // namespace engine
