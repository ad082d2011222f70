/*
 * Writes trace lines to a file descriptor through a byte buffer, each line as Latin-1 ended by CR
 * LF. The buffer is written out once it holds at least 8192 bytes, and on flush, close and
 * destruction. open() makes the folder and owns the descriptor it opens; openStream() takes a
 * descriptor it never closes. Errors go through fail(), which drops the descriptor and the
 * buffered bytes, calls onFailure and throws.
 */
#include "trace/TraceFile.h"

#include "serial/AppError.h"

#include <QFile>
#include <QFileInfo>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>

namespace {

constexpr qsizetype FlushAt = 8192;

// 0 when the folder is there or has been made, else the errno.
int makeFolder(const QString& folder) {
    if (QFileInfo(folder).isDir()) return 0;
    // EEXIST counts as success, as when the folder appears between the check and the call.
    if (::mkdir(QFile::encodeName(folder).constData(), 0777) == 0 || errno == EEXIST) return 0;
    return errno;
}

}  // namespace

TraceFile::~TraceFile() {
    if (fd_ < 0) return;
    writeBuffer();
    if (ownsFd_) ::close(fd_);
}

void TraceFile::open(const QString& path) {
    if (isOpen()) close();
    ownsFd_ = true;
    if (const int e = makeFolder(QFileInfo(path).path())) fail(e);
    fd_ =
        ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd_ < 0) fail(errno);
}

void TraceFile::openStream(int fd) {
    if (isOpen()) close();
    ownsFd_ = false;
    fd_ = fd;
}

void TraceFile::writeLine(const QString& line) {
    if (!isOpen()) throw ioerr::error(ioerr::FileNotOpen);
    buffer_.append(line.toLatin1());
    buffer_.append("\r\n", 2);
    if (buffer_.size() >= FlushAt) flush();
}

void TraceFile::flush() {
    if (const int e = writeBuffer()) fail(e);
}

void TraceFile::close() {
    if (!isOpen()) return;
    flush();
    const int fd = fd_;
    // Clearing fd_ first means a failing close reaches fail() with no descriptor left to close
    // again.
    fd_ = -1;
    if (ownsFd_ && ::close(fd) != 0) fail(errno);
}

int TraceFile::writeBuffer() {
    const char* data = buffer_.constData();
    qsizetype left = buffer_.size();
    while (left > 0) {
        const ssize_t n = ::write(fd_, data, static_cast<std::size_t>(left));
        if (n < 0) {
            if (errno == EINTR) continue;
            return errno;
        }
        data += n;
        left -= n;
    }
    buffer_.clear();
    return 0;
}

void TraceFile::fail(int error) {
    if (fd_ >= 0 && ownsFd_) ::close(fd_);
    fd_ = -1;
    buffer_.clear();
    if (onFailure) onFailure();
    throw ioerr::error(ioerr::fromErrno(error));
}
