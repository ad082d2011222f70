#pragma once
// When a capture begins its next file (see ring.h), as dumpcap's -b option says it.
#include <QString>

#include <cstdint>
#include <optional>

namespace capture {

struct RingLimits {
    std::uint64_t fileBytes = 0;   // 0: no size limit
    std::int64_t fileSeconds = 0;  // 0: no time limit
    int files = 0;                 // 0: every file stays
    bool rotates() const { return fileBytes != 0 || fileSeconds != 0; }
    friend bool operator==(const RingLimits&, const RingLimits&) = default;
};

// dumpcap's words for its -b option, comma-separated: "filesize:KB" (1 kB = 1000 bytes),
// "duration:SECONDS", "files:N". Nothing for a word, a value or a count it does not know; a file
// count without a size or time limit means nothing and is refused too.
std::optional<RingLimits> parseRingLimits(const QString& text);

}  // namespace capture
