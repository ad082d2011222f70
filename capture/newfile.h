#pragma once
// A capture file made where there was none (O_CREAT | O_EXCL): a capture never overwrites another,
// and a name already taken is told apart from every other failure.
#include <QFile>
#include <QString>

#include <memory>

namespace capture {

struct NewFile {
    std::unique_ptr<QFile> file;  // open for writing, unbuffered; empty on failure
    int error = 0;                // the errno when `file` is empty; EEXIST: the name is taken
};

NewFile createNewFile(const QString& path);

}  // namespace capture
