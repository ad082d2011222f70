/*
 * Checks how the decoder names extended commands: key-command numbers above the table folding back
 * onto it, the name an extended kind takes from its argument bytes, which kinds have a name at
 * all, and what a frame with missing arguments is called. Each parameterised case calls
 * keyCommandName or extendedCommandName once and compares the result with the expected text, or
 * with no value where a kind has no name.
 */
#include "decode/extnames.h"
#include "tests/support/paramname.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using decode::ExtendedArgs;

// The names of the key commands are checked against the protocol description
// (decode_description.cpp); here the numbers that fold onto them.
struct FoldCase {
    std::uint8_t number;
    const char* name;
};

class KeyCommandFold : public ::testing::TestWithParam<FoldCase> {};

// Numbers from 0x30 up keep their low nibble and land on 0x20 plus it: 0x45 and 0x35 both reach
// 0x25 "Set Gen", 0x90 reaches 0x20 "Locate", and 0xFF reaches 0x2F, shown as "$2F".
TEST_P(KeyCommandFold, MapsNumbersAboveTheTableOntoTwentyPlusTheLowNibble) {
    EXPECT_EQ(decode::keyCommandName(GetParam().number), QLatin1String(GetParam().name));
}

INSTANTIATE_TEST_SUITE_P(
    Numbers, KeyCommandFold,
    ::testing::Values(FoldCase{0x30, "Locate"}, FoldCase{0x45, "Set Gen"}, FoldCase{0xFF, "$2F"},
                      FoldCase{0x35, "Set Gen"}, FoldCase{0x44, "Set Offset"},
                      FoldCase{0x2F, "$2F"}, FoldCase{0x90, "Locate"}),
    paramname::from([](const FoldCase& c) { return paramname::hex(c.number); }));

struct KindCase {
    std::uint8_t kind;
    ExtendedArgs args;
    // The expected name compares against an optional, so nullptr stands for no value at all, while
    // "" is a name that is present and empty.
    const char* name;  // nullptr: no name
};

// Lets gtest print a failing parameter as its kind alone, instead of dumping the raw bytes of the
// struct.
void PrintTo(const KindCase& c, std::ostream* os) {
    *os << "kind " << int(c.kind);
}

constexpr ExtendedArgs Args(std::uint8_t d1, std::uint8_t d2) {
    return {d1, d2};
}

// For 0x89 and 0x8C the key comes from the first argument. For 0x8B the first argument picks the
// target: A0 for a group, A1 for all machines, any other value for one machine. To one machine the
// key is the second argument, folded, so 0x21 and 0xA1 both give "Locate & Play".
std::vector<KindCase> kinds() {
    const ExtendedArgs a = Args(0x00, 0x00);
    return {
        // A fixed name, the empty one, and one with arguments it does not read.
        {0x00, a, "Unit Config data Rq"},
        {0x86, a, ""},
        {0x85, Args(0x01, 0x00), "Cyclic Data Enable"},
        {0x89, Args(0x02, 0x00), "C2C Play"},
        {0x89, Args(0x35, 0x00), "C2C Set Gen"},
        {0x89, Args(0x44, 0x00), "C2C Set Offset"},
        {0x8C, Args(0x0D, 0x00), "C2M Stop"},
        {0x8C, Args(0x30, 0x00), "C2M Locate"},
        // Kind 0x8B: a group of machines, all machines, or one machine.
        {0x8B, Args(0xA0, 0xA1), "C2GRP Rec On"},
        {0x8B, Args(0xA0, 0xA2), "C2GRP Rec Off"},
        {0x8B, Args(0xA0, 0x05), "C2Specifed MCNs"},
        {0x8B, Args(0xA1, 0x8C), "C2All M Chase On"},
        {0x8B, Args(0xA1, 0x8D), "C2All M Chase Off"},
        {0x8B, Args(0xA1, 0x8E), "C2All Chase Clear"},
        {0x8B, Args(0xA1, 0x92), "C2All Load In"},
        {0x8B, Args(0xA1, 0x98), "C2All Set duration"},
        {0x8B, Args(0xA1, 0x99), "C2All "},
        {0x8B, Args(0x01, 0x00), "C2S Sel Machine"},
        {0x8B, Args(0x06, 0x21), "C2S Locate & Play"},
        {0x8B, Args(0xA2, 0xA1), "C2S Locate & Play"},
        // Kinds without a name; 0x84 is named by the record-track decoder.
        {0x0B, a, nullptr},
        {0x7F, a, nullptr},
        {0x84, a, nullptr},
        {0x8A, a, nullptr},
        {0x8D, a, nullptr},
        {0xCA, a, nullptr},
        {0xCC, a, nullptr},
        {0xFF, a, nullptr},
    };
}

class ExtendedCommandName : public ::testing::TestWithParam<KindCase> {};

TEST_P(ExtendedCommandName, FollowsTheKindAndItsArguments) {
    const KindCase& c = GetParam();
    const auto name = decode::extendedCommandName(c.kind, c.args);
    if (c.name == nullptr) {
        EXPECT_FALSE(name.has_value());
    } else {
        ASSERT_TRUE(name.has_value());
        EXPECT_EQ(*name, QLatin1String(c.name));
    }
}

INSTANTIATE_TEST_SUITE_P(Kinds, ExtendedCommandName, ::testing::ValuesIn(kinds()),
                         paramname::from([](const KindCase& c) {
                             // An argument the frame lacks is written as "None", so cases whose
                             // bytes differ only in being absent still get distinct test names.
                             const auto arg = [](std::optional<std::uint8_t> d) {
                                 return d ? paramname::hex(*d) : "None";
                             };
                             return paramname::join(paramname::hex(c.kind), arg(c.args.data1),
                                                    arg(c.args.data2));
                         }));

TEST(ExtendedCommandNames, OnlyTheListedKindsHaveAFixedName) {
    // Arguments (1, 1) send 0x8B down the one-machine path. This lists all 23 kinds that give a
    // name, and every other of the 256 kinds must give no value.
    const std::vector<int> named{0x00, 0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07,
                                 0x08, 0x09, 0x0A, 0x80, 0x81, 0x82, 0x83, 0x85,
                                 0x86, 0x87, 0x88, 0x89, 0x8B, 0x8C, 0xCB};
    for (int kind = 0; kind < 256; ++kind) {
        const bool expected = std::find(named.begin(), named.end(), kind) != named.end();
        EXPECT_EQ(
            decode::extendedCommandName(static_cast<std::uint8_t>(kind), Args(1, 1)).has_value(),
            expected)
            << "kind " << kind;
    }
}

// With the key argument missing, only the prefix is left, keeping its trailing blank. 0x8B with A0
// and nothing after it takes the group table's "other" name.
TEST(ExtendedCommandNames, AnArgumentTheFrameDoesNotCarryNamesNoKeyCommand) {
    EXPECT_EQ(decode::extendedCommandName(0x89, {}), QStringLiteral("C2C "));
    EXPECT_EQ(decode::extendedCommandName(0x8C, {}), QStringLiteral("C2M "));
    EXPECT_EQ(decode::extendedCommandName(0x8B, {}), QStringLiteral("C2S "));
    EXPECT_EQ(decode::extendedCommandName(0x8B, {0x03, std::nullopt}), QStringLiteral("C2S "));
    EXPECT_EQ(decode::extendedCommandName(0x8B, {0xA0, std::nullopt}),
              QStringLiteral("C2Specifed MCNs"));
    EXPECT_EQ(decode::extendedCommandName(0x8B, {0xA1, std::nullopt}), QStringLiteral("C2All "));
}

}  // namespace
