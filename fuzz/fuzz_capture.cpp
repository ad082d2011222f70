// Arbitrary bytes as a capture file through the reader, to its end or its stop. Whatever the
// input, the reader must come back: no crash, no hang, no allocation beyond one bounded block.
#include "capture/capturereader.h"

#include <QBuffer>
#include <QByteArray>

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    QBuffer buffer;
    buffer.setData(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    buffer.open(QIODevice::ReadOnly);
    capture::Reader reader(buffer);
    reader.readHeader();
    std::size_t records = 0;
    while (const std::optional<capture::Record> r = reader.next()) {
        // Every record is at least its block's overhead in the input: more is a loop.
        if (++records > size) std::abort();
        if (r->bytes.size() > static_cast<qsizetype>(size)) std::abort();
    }
    // A stop is reported with its text; an end without one consumed the input.
    if (reader.error().code != capture::ReadError::None && reader.error().text.isEmpty())
        std::abort();
    return 0;
}
