#pragma once
// The one failure type of the system: a numeric code and a fixed English text. Nothing in the
// system's own code catches it; the application object does, at the edge of the event handler
// that raised it, and shows the text in an error box.
#include <QString>

#include <cerrno>
#include <cstring>
#include <exception>
#include <string>

class AppError : public std::exception {
  public:
    AppError(int code, QString text)
        : code_(code), text_(std::move(text)), utf8_(text_.toStdString()) {}

    int code() const noexcept { return code_; }
    const QString& text() const noexcept { return text_; }
    const char* what() const noexcept override { return utf8_.c_str(); }

  private:
    int code_;
    QString text_;
    std::string utf8_;
};

// A failure's text as the user reads it: "." appended when the last character sorts after ".".
inline QString failureText(const QString& text) {
    if (!text.isEmpty() && text.back() > QLatin1Char('.')) return text + QLatin1Char('.');
    return text;
}

// Input/output failures of data and trace files carry the run-time library's classic codes and
// texts, so that users see the same wording whatever the file. Failures with no classic code carry
// the system's errno above SystemBase (the classic 100, 101 and 103 are errno values too) and the
// system's own English description.
namespace ioerr {
inline constexpr int FileNotFound = 2;
inline constexpr int PathNotFound = 3;
inline constexpr int AccessDenied = 5;
inline constexpr int ReadBeyondEnd = 100;
inline constexpr int DiskFull = 101;
inline constexpr int FileNotOpen = 103;
inline constexpr int SystemBase = 1000;
// Named for the callers that tell them apart: a name already taken, a pipe nobody reads.
inline constexpr int FileExists = SystemBase + EEXIST;
inline constexpr int BrokenPipe = SystemBase + EPIPE;

// The system's description of an errno value, the same in every locale.
inline QString reason(int errnoValue) {
    const char* description = ::strerrordesc_np(errnoValue);
    if (description == nullptr) return QStringLiteral("I/O error %1").arg(errnoValue);
    return QString::fromLatin1(description);
}

inline QString text(int code) {
    switch (code) {
        case FileNotFound:
            return QStringLiteral("File not found");
        case PathNotFound:
            return QStringLiteral("Path not found");
        case AccessDenied:
            return QStringLiteral("File access denied");
        case ReadBeyondEnd:
            return QStringLiteral("Read beyond end of file");
        case DiskFull:
            return QStringLiteral("Disk full");
        case FileNotOpen:
            return QStringLiteral("File not open");
        case FileExists:
            return QStringLiteral("File exists");
        case BrokenPipe:
            return QStringLiteral("Broken pipe");
        default:
            if (code > SystemBase && ::strerrordesc_np(code - SystemBase) != nullptr)
                return reason(code - SystemBase);
            return QStringLiteral("I/O error %1").arg(code);
    }
}

// Maps an errno value of a failed file operation to the code shown to the user.
inline int fromErrno(int e) {
    switch (e) {
        case ENOENT:
            return FileNotFound;
        case ENOTDIR:
            return PathNotFound;
        case EACCES:
        case EPERM:
        case EROFS:
        case EISDIR:
        case ETXTBSY:
        case EBUSY:
            return AccessDenied;
        case ENOSPC:
        case EDQUOT:
            return DiskFull;
        default:
            return SystemBase + (e > 0 ? e : EIO);
    }
}

inline AppError error(int code) {
    return AppError(code, text(code));
}
}  // namespace ioerr
