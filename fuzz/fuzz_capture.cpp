// Arbitrary bytes as a capture file through the reader, to its end or its stop, pulled from a
// device and pushed in pieces. Whatever the input, the reader must come back: no crash, no hang,
// no allocation beyond one bounded block, and the same records and stop either way.
#include "capture/capturereader.h"

#include <QBuffer>
#include <QByteArray>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <vector>

namespace {

struct Outcome {
    std::vector<capture::Record> records;
    capture::ReadStop stop;
};

void take(capture::Reader& reader, Outcome& out, std::size_t size) {
    while (const std::optional<capture::Record> r = reader.next()) {
        // Every record is at least its block's overhead in the input: more is a loop.
        if (out.records.size() >= size) std::abort();
        if (r->bytes.size() > static_cast<qsizetype>(size)) std::abort();
        if (r->line < 0 || static_cast<std::size_t>(r->line) >= reader.lines().size()) std::abort();
        out.records.push_back(*r);
    }
}

bool same(const capture::Record& a, const capture::Record& b) {
    return a.kind == b.kind && a.bytes == b.bytes && a.first == b.first && a.last == b.last &&
           a.longestGapUs == b.longestGapUs && a.driverLostBefore == b.driverLostBefore &&
           a.line == b.line;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    QBuffer buffer;
    buffer.setData(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    buffer.open(QIODevice::ReadOnly);
    capture::Reader pulled(buffer);
    pulled.readHeader();
    Outcome whole;
    take(pulled, whole, size);
    // A stop is reported with its text; an end without one consumed the input.
    if (pulled.error().code != capture::ReadError::None && pulled.error().text.isEmpty())
        std::abort();

    // The same bytes pushed in pieces of sizes the input's own length picks.
    capture::Reader pushed;
    Outcome pieces;
    std::uint32_t state = static_cast<std::uint32_t>(size) * 2654435761u + 1;
    for (std::size_t at = 0; at < size;) {
        state = state * 1664525u + 1013904223u;
        const std::size_t piece = std::min<std::size_t>(size - at, 1 + (state >> 24) % 64);
        pushed.feed(QByteArrayView(reinterpret_cast<const char*>(data) + at,
                                   static_cast<qsizetype>(piece)));
        at += piece;
        take(pushed, pieces, size);
    }
    pushed.finish();
    take(pushed, pieces, size);
    if (pieces.records.size() != whole.records.size()) std::abort();
    for (std::size_t i = 0; i < whole.records.size(); ++i)
        if (!same(pieces.records[i], whole.records[i])) std::abort();
    const capture::ReadStop& a = pulled.error();
    const capture::ReadStop& b = pushed.error();
    if (a.code != b.code || a.text != b.text || a.offset != b.offset || a.block != b.block)
        std::abort();
    if (pulled.skippedPackets() != pushed.skippedPackets()) std::abort();
    return 0;
}
