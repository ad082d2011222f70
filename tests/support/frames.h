#pragma once
// A good frame made for a test, as the receive ring hands one on: its bytes from hex text (blanks
// allowed) and when they came.
#include "link/receivedframe.h"

namespace testsupport {

ReceivedFrame frame(const char* hex, const Arrival& first, const Arrival& last,
                    std::int64_t longestGapUs);
// As a piece read at `last`: its bytes came one character apart before it.
ReceivedFrame frameReadAt(const char* hex, const Arrival& last);

}  // namespace testsupport
