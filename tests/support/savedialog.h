#pragma once
// Qt's own save dialog, answered as a user would: the file name typed, then Save.
#include <QString>

namespace testsupport {

// The next save dialog that opens (offscreen, in this process) gets `path` and Save.
void answerSaveDialog(const QString& path);

}  // namespace testsupport
