/*
 * Builds received frames for tests from hex text, with the arrival times they would have had.
 * frameReadAt works out the first arrival and the longest gap from the byte count through
 * capture::even.
 */
#include "tests/support/frames.h"

#include "capture/record.h"

#include <QByteArray>

#include <algorithm>

namespace testsupport {

ReceivedFrame frame(const char* hex, const Arrival& first, const Arrival& last,
                    std::int64_t longestGapUs) {
    const QByteArray bytes = QByteArray::fromHex(hex);
    ReceivedFrame f;
    // Hex longer than the frame's byte array is cut to fit.
    f.length = static_cast<int>(std::min<qsizetype>(bytes.size(), f.bytes.size()));
    std::copy_n(bytes.begin(), f.length, f.bytes.begin());
    f.first = first;
    f.last = last;
    f.longestGapUs = longestGapUs;
    return f;
}

ReceivedFrame frameReadAt(const char* hex, const Arrival& last) {
    const qsizetype size = QByteArray::fromHex(hex).size();
    return frame(hex, last.earlierBy(capture::even::spanUs(size)), last,
                 capture::even::longestGapUs(size));
}

}  // namespace testsupport
