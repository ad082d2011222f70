#include "capture/devicewrite.h"

#include <QFileDevice>

#include <poll.h>
#include <unistd.h>
#include <algorithm>
#include <cerrno>

namespace capture {

int writeAll(QIODevice& device, QByteArrayView bytes, qsizetype* went) {
    qsizetype ignored = 0;
    qsizetype& done = went != nullptr ? *went : ignored;
    done = 0;
    auto* file = qobject_cast<QFileDevice*>(&device);
    if (file == nullptr || file->handle() < 0) {
        done = std::max<qint64>(0, device.write(bytes.data(), bytes.size()));
        return done == bytes.size() ? 0 : EIO;
    }
    // Whatever Qt holds goes first, so that the bytes stay in order.
    if (!file->flush()) return EIO;
    const int fd = file->handle();
    const char* data = bytes.data();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, data, static_cast<std::size_t>(left));
        if (n >= 0) {
            data += n;
            left -= n;
            done += n;
        } else if (errno == EAGAIN) {
            // A descriptor some other process made non-blocking: wait until it takes more.
            pollfd ready{fd, POLLOUT, 0};
            ::poll(&ready, 1, -1);
        } else if (errno != EINTR) {
            return errno;
        }
    }
    return 0;
}

}  // namespace capture
