#include "capture/newfile.h"

#include <fcntl.h>
#include <unistd.h>
#include <cerrno>

namespace capture {

NewFile createNewFile(const QString& path) {
    // Opened by hand for the errno, which QFile keeps only as text.
    const int fd =
        ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0) return {nullptr, errno};
    auto file = std::make_unique<QFile>();
    if (!file->open(fd, QIODevice::WriteOnly | QIODevice::Unbuffered,
                    QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return {nullptr, EBADF};
    }
    return {std::move(file), 0};
}

}  // namespace capture
