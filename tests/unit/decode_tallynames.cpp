/*
 * Tests the look-up of tally-kind names, the transport-state names and the headers of the track
 * grid's columns. The first test tries every byte value and checks tallyName against a direct
 * lookup in TallyNames, so a name exists exactly when the table has a row. A parameterised suite
 * pairs each transport-state code with its expected text; a code without a name comes back as its
 * decimal number.
 */
#include "decode/tallynames.h"
#include "tests/support/paramname.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// The names themselves are checked against the protocol description (decode_description.cpp);
// here the look-up: a kind of the table gets its row's name, any other kind none.
TEST(TallyNames, OnlyTheTablesKindsHaveAName) {
    // All 256 byte values are tried, so kinds both inside and outside the table are covered.
    for (int kind = 0; kind < 256; ++kind) {
        const auto code = static_cast<std::uint8_t>(kind);
        const auto row = decode::lookup(decode::TallyNames, code);
        const auto name = decode::tallyName(code);
        // ASSERT ends the test at the first mismatch, so row holds a value whenever name does
        // below.
        ASSERT_EQ(name.has_value(), row.has_value()) << "kind " << kind;
        if (name) {
            EXPECT_EQ(*name, decode::text(*row)) << "kind " << kind;
        }
    }
    EXPECT_EQ(decode::tallyName(proto::tallykind::MasterPosition), QStringLiteral("Master Poz"));
    EXPECT_FALSE(decode::tallyName(proto::tallykind::LastMachineTally).has_value());
}

struct StateCase {
    std::uint8_t code;
    const char* name;
};

class TransportState : public ::testing::TestWithParam<StateCase> {};

TEST_P(TransportState, IsNamedOrShownAsItsNumber) {
    EXPECT_EQ(decode::transportStateName(GetParam().code), QLatin1String(GetParam().name));
}

// Codes 11 and 12 repeat the names of 5 and 6, and 0, 15, 17, 18, 20 and 255 come back as their
// number; each test's name joins the code with the expected text, so the repeated names stay
// distinct.
INSTANTIATE_TEST_SUITE_P(
    Codes, TransportState,
    ::testing::Values(StateCase{1, "Stop"}, StateCase{2, "Pause"}, StateCase{3, "Play"},
                      StateCase{4, "Reverse Play"}, StateCase{5, "Shuttle Fwd"},
                      StateCase{6, "Shuttle Rvs"}, StateCase{7, "Jog Fwd"}, StateCase{8, "Jog Rvs"},
                      StateCase{9, "Fast Fwd"}, StateCase{10, "Fast Rvs"},
                      StateCase{11, "Shuttle Fwd"}, StateCase{12, "Shuttle Rvs"},
                      StateCase{13, "Vari-Fwd"}, StateCase{14, "Vari-Rvs"}, StateCase{15, "15"},
                      StateCase{16, "Locate"}, StateCase{17, "17"}, StateCase{18, "18"},
                      StateCase{19, "Record On"}, StateCase{0, "0"}, StateCase{20, "20"},
                      StateCase{255, "255"}),
    paramname::from([](const StateCase& c) { return paramname::join(c.code, c.name); }));

// Column n covers tracks 8(n-1)+1 to 8n: column 14 gives 105 to 112.
TEST(TrackGrid, HeadersCountEightTracksPerColumn) {
    EXPECT_EQ(decode::trackHeader(1), QStringLiteral("1 - 8"));
    EXPECT_EQ(decode::trackHeader(2), QStringLiteral("9 - 16"));
    EXPECT_EQ(decode::trackHeader(14), QStringLiteral("105 - 112"));
}

}  // namespace
