// The component's two rings, fed whole, a byte at a time and in random splits, and the pacer of its
// data events.
#include "serial/EventPacer.h"
#include "serial/ReceiveBuffer.h"
#include "serial/TransmitRing.h"

#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <optional>
#include <random>
#include <vector>

namespace {

// Peeks every unread byte by its offset from the oldest, then consumes them all in one call, which
// leaves the buffer empty.
std::vector<std::uint8_t> drain(ReceiveBuffer& rx) {
    std::vector<std::uint8_t> out;
    for (std::size_t i = 0; i < rx.unread(); ++i) out.push_back(rx.peek(i));
    rx.consume(rx.unread());
    return out;
}

// Bytes are i*31+7 cut to 8 bits, for example 7, 38 and then 30 at i=9, so a lost or reordered
// byte shows up in the comparison.
std::vector<std::uint8_t> pattern(std::size_t n) {
    std::vector<std::uint8_t> bytes(n);
    for (std::size_t i = 0; i < n; ++i) bytes[i] = static_cast<std::uint8_t>(i * 31 + 7);
    return bytes;
}

// A ring filled to exactly Size must report full with no free space, yet still read back all its
// bytes and then report empty.
TEST(ReceiveBuffer, AFullRingIsToldFromAnEmptyOne) {
    ReceiveBuffer rx;
    const auto bytes = pattern(ReceiveBuffer::Size);
    EXPECT_EQ(rx.append(bytes, {}), ReceiveBuffer::Size);
    EXPECT_TRUE(rx.full());
    EXPECT_EQ(rx.unread(), ReceiveBuffer::Size);
    EXPECT_EQ(rx.freeSpace(), 0u);
    EXPECT_EQ(drain(rx), bytes);
    EXPECT_FALSE(rx.full());
    EXPECT_EQ(rx.unread(), 0u);
}

TEST(ReceiveBuffer, TakesOnlyWhatFitsAndLeavesTheRest) {
    ReceiveBuffer rx;
    const auto first = pattern(8000);
    rx.append(first, {});
    const auto more = pattern(500);
    // After 8000 bytes only 8192 - 8000 = 192 of the next 500 fit; once the ring is full it takes
    // none.
    EXPECT_EQ(rx.append(more, {}), 192u);
    EXPECT_TRUE(rx.full());
    EXPECT_EQ(rx.append(more, {}), 0u);
}

// Each byte keeps the moment of its piece's read, less one character time for every byte that
// came after it in the piece (286 us at 38400 baud, 11 bits), and a piece's last byte its size.
TEST(ReceiveBuffer, WrapsAtItsEndInRandomSplitsWithoutLosingOrderOrTimes) {
    ReceiveBuffer rx;
    std::mt19937 random(2024);
    std::vector<std::uint8_t> sent;
    std::vector<std::uint8_t> got;
    std::vector<ReceiveBuffer::Stamped> sentStamps;
    std::vector<ReceiveBuffer::Stamped> gotStamps;
    for (int round = 0; round < 400; ++round) {
        const auto chunk = pattern(std::uniform_int_distribution<std::size_t>(1, 300)(random));
        const Arrival readAt{1'000'000 + round * 100'000, 1'700'000'000'000'000 + round * 100'000};
        const std::size_t taken = rx.append(chunk, readAt);
        sent.insert(sent.end(), chunk.begin(), chunk.begin() + static_cast<long>(taken));
        for (std::size_t i = 0; i < taken; ++i) {
            // One character time is 286.458 us, kept as an integer product over 1000: a byte two
            // places before the end of its piece is dated 572916/1000 = 572 us earlier; pieceSize
            // is set only on the last byte taken, which can be fewer than the chunk held.
            const std::int64_t after = static_cast<std::int64_t>(taken - 1 - i) * 286458 / 1000;
            sentStamps.push_back({chunk[i], readAt.earlierBy(after),
                                  static_cast<std::uint16_t>(i + 1 == taken ? taken : 0)});
        }
        // A random number of bytes, from none up to all that are unread, is consumed each round,
        // so the level drifts and the indices wrap.
        const std::size_t n = std::uniform_int_distribution<std::size_t>(0, rx.unread())(random);
        for (std::size_t i = 0; i < n; ++i) {
            got.push_back(rx.peek(i));
            gotStamps.push_back(rx.peekStamped(i));
        }
        rx.consume(n);
    }
    // The stamps of the bytes still unread are collected before drain consumes them.
    for (std::size_t i = 0; i < rx.unread(); ++i) gotStamps.push_back(rx.peekStamped(i));
    const auto rest = drain(rx);
    got.insert(got.end(), rest.begin(), rest.end());
    EXPECT_GT(sent.size(), ReceiveBuffer::Size * 3) << "the ring wrapped several times";
    EXPECT_EQ(got, sent);
    ASSERT_EQ(gotStamps.size(), sentStamps.size());
    for (std::size_t i = 0; i < sentStamps.size(); ++i) {
        ASSERT_EQ(gotStamps[i].at, sentStamps[i].at) << "byte " << i;
        ASSERT_EQ(gotStamps[i].pieceSize, sentStamps[i].pieceSize) << "byte " << i;
    }
}

// Bytes that came faster than a line carries them are dated one character time apart from the
// byte before, never before it nor after their read.
TEST(ReceiveBuffer, NoByteIsDatedSoonerThanALineCouldHaveCarriedIt) {
    ReceiveBuffer rx;
    // The first piece gives 999428, 999714 and 1000000; the four bytes read at 1000500 would date
    // before 1000000, so the first is put one character later at 1000286 and the others are capped
    // at their read time; the last piece is capped at 1000700.
    rx.append(pattern(3), {1'000'000, 5'000'000});
    rx.append(pattern(4), {1'000'500, 5'000'500});  // four bytes 0.5 ms later: 1.1 ms of line
    rx.append(pattern(2), {1'000'700, 5'000'700});
    std::vector<std::int64_t> mono;
    std::vector<std::int64_t> wall;
    for (std::size_t i = 0; i < rx.unread(); ++i) {
        mono.push_back(rx.peekStamped(i).at.monoUs);
        wall.push_back(rx.peekStamped(i).at.wallUs);
    }
    EXPECT_EQ(mono, (std::vector<std::int64_t>{999'428, 999'714, 1'000'000, 1'000'286, 1'000'500,
                                               1'000'500, 1'000'500, 1'000'700, 1'000'700}));
    // The wall time is shifted with the monotonic one, keeping the read's offset of 4000000.
    EXPECT_EQ(wall[3] - mono[3], 4'000'000) << "both clocks moved together";
}

// Consuming after each append keeps at most one byte in the ring, while Size + 100 appends still
// carry the indices past the end.
TEST(ReceiveBuffer, FedOneByteAtATimeReadsBackTheSame) {
    ReceiveBuffer rx;
    const auto bytes = pattern(ReceiveBuffer::Size + 100);
    std::vector<std::uint8_t> got;
    for (const std::uint8_t b : bytes) {
        ASSERT_EQ(rx.append(std::span(&b, 1), {}), 1u);
        got.push_back(rx.peek(0));
        rx.consume(1);
    }
    EXPECT_EQ(got, bytes);
}

// With 5 of 8 places queued, 3 are free, so the 4-byte block is refused whole and nothing of it is
// queued.
TEST(TransmitRing, RefusesABlockLargerThanItsFreeSpaceAndKeepsWhatItHeld) {
    TransmitRing tx(8);
    const std::vector<std::uint8_t> five{1, 2, 3, 4, 5};
    ASSERT_TRUE(tx.append(five));
    const std::vector<std::uint8_t> four{6, 7, 8, 9};
    EXPECT_FALSE(tx.append(four));
    EXPECT_EQ(tx.queued(), 5u);
    const auto run = tx.frontRun();
    EXPECT_EQ(std::vector<std::uint8_t>(run.begin(), run.end()), five);
}

// Popping 5 of 6 leaves byte 6 as the front; the run stops at the ring's end with 6, 7, 8, and the
// next run starts again from the beginning with 9, 10.
TEST(TransmitRing, HandsOutRunsUpToItsEndAndThenFromItsStart) {
    TransmitRing tx(8);
    tx.append(std::vector<std::uint8_t>{1, 2, 3, 4, 5, 6});
    tx.pop(5);
    tx.append(std::vector<std::uint8_t>{7, 8, 9, 10});
    auto run = tx.frontRun();
    EXPECT_EQ(std::vector<std::uint8_t>(run.begin(), run.end()),
              (std::vector<std::uint8_t>{6, 7, 8}));
    tx.pop(run.size());
    run = tx.frontRun();
    EXPECT_EQ(std::vector<std::uint8_t>(run.begin(), run.end()),
              (std::vector<std::uint8_t>{9, 10}));
    tx.pop(run.size());
    EXPECT_TRUE(tx.empty());
}

// While bytes flow a data event goes the spacing after the last one was raised; at once after a
// quiet spell, before any has been raised, and while the port sends (up to a second after).
TEST(EventPacer, ADataEventWaitsTheSpacingAfterTheLastOneUnlessThePortSends) {
    // Times are milliseconds after the clock's epoch; an empty optional means raised or sent is
    // never called.
    struct Row {
        const char* what;
        std::optional<int> raisedMs;
        std::optional<int> sentMs;
        int nowMs;
        int dueMs;
        int spacingMs = 20;
    };
    // Raised at 100 with 20 ms spacing the event is due at 120, and once that has passed it is due
    // now; a send 999 ms before now makes it due at once, while one exactly 1000 ms before, or one
    // before the last event, does not.
    const std::array rows{
        Row{"none raised yet", std::nullopt, std::nullopt, 0, 0},
        Row{"just after one was raised", 100, std::nullopt, 101, 120},
        Row{"a millisecond before the spacing", 100, std::nullopt, 119, 120},
        Row{"at the spacing", 100, std::nullopt, 120, 120},
        Row{"after a quiet spell", 100, std::nullopt, 500, 500},
        Row{"while the port sends", 100, 90, 101, 101},
        Row{"a send 999 ms ago", 1200, 202, 1201, 1201},
        Row{"a send a second ago", 1200, 201, 1201, 1220},
        Row{"a send long before the last event", 5000, 100, 5001, 5020},
        Row{"spaced 100 ms apart, as a line without a window", 100, std::nullopt, 101, 200, 100},
    };
    using Clock = EventPacer::Clock;
    const auto at = [](int ms) { return Clock::time_point{} + std::chrono::milliseconds(ms); };
    for (const Row& row : rows) {
        EventPacer pacer{std::chrono::milliseconds(row.spacingMs)};
        if (row.raisedMs) pacer.raised(at(*row.raisedMs));
        if (row.sentMs) pacer.sent(at(*row.sentMs));
        EXPECT_EQ(pacer.dueAt(at(row.nowMs)), at(row.dueMs)) << row.what;
        // In these rows due() is true exactly when the due time equals now.
        EXPECT_EQ(pacer.due(at(row.nowMs)), row.dueMs == row.nowMs) << row.what;
    }
}

}  // namespace
