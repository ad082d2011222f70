#pragma once
// Hands bytes to a device whole, keeping the system's reason when it cannot.
#include <QByteArrayView>
#include <QIODevice>

namespace capture {

// 0 when all of `bytes` went, else the errno; `went` (when given) tells how many did. A file, a
// pipe or a terminal is written through its descriptor (Qt keeps only a text of the reason); any
// other device that refuses fails with EIO.
int writeAll(QIODevice& device, QByteArrayView bytes, qsizetype* went = nullptr);

}  // namespace capture
