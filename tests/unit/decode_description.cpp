// Every code-name pair of the decoders' tables against the rows of the protocol description
// beside the program (docs/extend.txt): each row of a table must be listed there under the same
// code with the same name, and each code listed there must be in the table, unless the table
// leaves it out on purpose. The description is read by a parser of this file's own, so a name
// swapped or shifted in a table shows here as the code it now sits under.
#include "decode/extnames.h"
#include "decode/sonynames.h"
#include "decode/statusnames.h"
#include "decode/systemnames.h"
#include "decode/tallynames.h"
#include "tests/support/paramname.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <fstream>
#include <map>
#include <regex>
#include <span>
#include <string>
#include <vector>

namespace {

// Code to name. Code Other stands for "any other" row of a sub-command list.
using Names = std::map<int, std::string>;
constexpr int Other = -1;

using Lines = std::vector<std::string>;

const Lines& description() {
    static const Lines lines = [] {
        Lines read;
        std::ifstream file(QUENLAR_SOURCE_DIR "/docs/extend.txt");
        for (std::string line; std::getline(file, line);) read.push_back(line);
        return read;
    }();
    return lines;
}

std::string trimmed(const std::string& s) {
    const auto first = s.find_first_not_of(' ');
    if (first == std::string::npos) return {};
    return s.substr(first, s.find_last_not_of(' ') - first + 1);
}

// The columns of a line: its text split where two or more blanks stand.
Lines cells(const std::string& line) {
    static const std::regex gap(" {2,}");
    Lines out;
    const std::string text = trimmed(line);
    if (text.empty()) return out;
    std::sregex_token_iterator it(text.begin(), text.end(), gap, -1);
    for (; it != std::sregex_token_iterator(); ++it) out.push_back(*it);
    return out;
}

// The lines after the first one holding `from`, up to the next one holding `to`.
Lines block(const std::string& from, const std::string& to) {
    const Lines& doc = description();
    auto begin = std::find_if(doc.begin(), doc.end(), [&](const std::string& l) {
        return l.find(from) != std::string::npos;
    });
    if (begin == doc.end()) {
        ADD_FAILURE() << "the description has no \"" << from << "\"";
        return {};
    }
    ++begin;
    const auto end = std::find_if(
        begin, doc.end(), [&](const std::string& l) { return l.find(to) != std::string::npos; });
    if (end == doc.end()) ADD_FAILURE() << "the description has no \"" << to << "\"";
    return {begin, end};
}

// A name column without the remarks the description adds: "Cyclic Data Enable (repeated by the
// controller; never traced)", "Logical Record Enable; b1..b14 ...". "(no name)" is a row whose
// name is empty.
std::string nameOf(const std::string& cell) {
    if (cell == "(no name)") return {};
    static const std::regex remark(R"( *\(.*\)$| *;.*$)");
    std::string name = cell;
    for (std::string prev; prev != name;) {
        prev = name;
        name = std::regex_replace(name, remark, "", std::regex_constants::format_first_only);
    }
    return name;
}

std::string codeText(int code) {
    return code == Other ? "other" : paramname::hex(static_cast<unsigned>(code));
}

// A code listed twice (in a table or in the description) is a fault of its own: a name moved
// onto a neighbour's code shows here first.
void add(Names& names, int code, const std::string& name) {
    if (!names.emplace(code, name).second)
        ADD_FAILURE() << codeText(code) << " \"" << name << "\": the code is listed twice";
}

// Lists of "CC  Name" columns, one to three a line, CC hex ("0C  Local Disable") or decimal
// (" 3  3:System Not Locked!"). Any other column (a remark like "(5.1)") is passed over.
Names codeRows(const Lines& lines, int base) {
    const std::regex code(base == 16 ? "[0-9A-F]{2}" : "[0-9]{1,2}");
    Names names;
    for (const std::string& line : lines) {
        const Lines c = cells(line);
        for (std::size_t i = 0; i + 1 < c.size(); ++i) {
            if (!std::regex_match(c[i], code)) continue;
            add(names, std::stoi(c[i], nullptr, base), nameOf(c[i + 1]));
            ++i;
        }
    }
    return names;
}

// The name a bit row gives: "Input Mon", "set Local      clear Remote", "set Not Lock, clear
// Locked", "not shown".
std::string bitName(const std::string& set, const std::string& clear) {
    return clear.empty() ? set : set + " / clear: " + clear;
}
constexpr const char* NotShown = "(not shown)";

// "bit N  text" rows, and "bits N-M  not shown".
Names bitRows(const Lines& lines) {
    static const std::regex bit(R"(^ *bits? (\d)(?:-(\d))? {2,}(.*)$)");
    static const std::regex parts(R"(, | {2,})");
    Names names;
    for (const std::string& line : lines) {
        std::smatch m;
        if (!std::regex_match(line, m, bit)) continue;
        const int first = std::stoi(m[1]);
        const int last = m[2].matched ? std::stoi(m[2]) : first;
        const std::string text = m[3];
        if (text == "not shown") {
            for (int b = first; b <= last; ++b) add(names, b, NotShown);
            continue;
        }
        if (last != first) continue;  // a field of several bits: see valueRows
        std::string set;
        std::string clear;
        std::sregex_token_iterator it(text.begin(), text.end(), parts, -1);
        for (; it != std::sregex_token_iterator(); ++it) {
            const std::string part = *it;
            if (part.rfind("set ", 0) == 0) {
                set = part.substr(4);
            } else if (part.rfind("clear ", 0) == 0) {
                clear = part.substr(6);
            } else {
                set = part;
            }
        }
        add(names, first, bitName(set, clear));
    }
    return names;
}

// The values of a field of several bits: after `label`, and on the lines that go on with values,
// columns "V Name" ("0 Normal    1 No KT-6", "00 EBU 25fps   01 SMPTE 30fps").
Names valueRows(const Lines& lines, const std::string& label, int base) {
    static const std::regex value(R"(^([0-9]+) (.+)$)");
    Names names;
    auto line = std::find_if(lines.begin(), lines.end(), [&](const std::string& l) {
        return l.find(label) != std::string::npos;
    });
    if (line == lines.end()) {
        ADD_FAILURE() << "no field \"" << label << "\"";
        return names;
    }
    std::string text = line->substr(line->find(label) + label.size());
    for (;;) {
        for (const std::string& cell : cells(text)) {
            std::smatch m;
            if (std::regex_match(cell, m, value)) add(names, std::stoi(m[1], nullptr, base), m[2]);
        }
        if (++line == lines.end()) break;
        text = trimmed(*line);
        if (text.empty() || text[0] < '0' || text[0] > '9') break;
    }
    return names;
}

// The sub-commands of kind 8B to a group (tt = A0) or to all machines (tt = A1):
// "a2 = A1   C2GRP Rec On", "other     C2Specifed MCNs".
Names targetRows(const std::string& target) {
    static const std::regex sub(R"(^ *a2 = ([0-9A-F]{2}) {2,}(.+)$)");
    static const std::regex other(R"(^ *other {2,}(.+)$)");
    Names names;
    for (const std::string& line : block("tt = " + target, "tt = ")) {
        std::smatch m;
        if (std::regex_match(line, m, sub)) add(names, std::stoi(m[1], nullptr, 16), m[2]);
        if (std::regex_match(line, m, other)) add(names, Other, m[1]);
    }
    return names;
}

// The name of kind 8B to a machine: the line after "tt = a machine number", "C2S <key> ...".
std::string toMachineName() {
    for (const std::string& line : block("tt = a machine number", "An argument byte")) {
        const Lines c = cells(line);
        if (!c.empty()) return c[0];
    }
    return {};
}

// ---- The description's rows, table by table ----

Names sonyGroup(const std::string& from, const std::string& to, bool filled) {
    Names names = codeRows(block(from, to), 16);
    // "Names of groups 2 and 4 are filled with blanks to 15 characters ...; "Locate" is not
    // filled."
    if (filled) {
        for (auto& [code, name] : names) {
            if (name != "Locate" && name.size() < 15) name.resize(15, ' ');
        }
    }
    return names;
}

Names extendedKinds() {
    Names names = codeRows(block("4. EXTENDED COMMANDS", "Kind 8B:"), 16);
    // "8B  command to specified machines, see below": to one machine it is named as below.
    names[proto::ext::ToSpecified] = toMachineName();
    return names;
}

Names keyCommands() {
    return codeRows(block("Key commands (", "Numbers above 2F fold"), 16);
}

Names tallies() {
    return codeRows(block("5. EXTENDED TALLIES", "Other kinds have no name"), 16);
}

// "0N A0 84 b1 ... b14 CS   Logical Record Enable   row Cmd": the grid row, checked to be fed by
// the kind the vocabulary gives it.
Names trackRows() {
    static const std::regex row(R"(^ *([01])N A0 ([0-9A-F]{2}) .*CS {2,}(.+?) {2,}row (\w+)$)");
    const std::map<std::string, std::pair<int, int>> rows{
        {"Cmd", {decode::trackrow::Command, proto::ext::LogicalRecordEnable}},
        {"Ready", {decode::trackrow::Ready, proto::tallykind::ReadyBitMap}},
        {"Record", {decode::trackrow::Record, proto::tallykind::RecordBitMap}},
    };
    Names names;
    for (const std::string& line : block("6. LOGICAL RECORD TRACKS", "b1 holds tracks")) {
        std::smatch m;
        if (!std::regex_match(line, m, row)) continue;
        const auto known = rows.find(m[4]);
        if (known == rows.end()) {
            ADD_FAILURE() << "no grid row " << m[4];
            continue;
        }
        EXPECT_EQ(std::stoi(m[2], nullptr, 16), known->second.second) << "kind of row " << m[4];
        add(names, known->second.first, m[3]);
    }
    return names;
}

Names transportStates() {
    return codeRows(block("Transport states tt", "Other codes show their number"), 10);
}

Lines status2() {
    return block("Status byte 2 s2", "Status byte 3 s3");
}

Lines systemStatus() {
    return block("System status byte ss", "System error codes ee");
}

Lines details() {
    return block("5.4 Machine details", "6. LOGICAL RECORD TRACKS");
}

Names systemErrors() {
    Names names = codeRows(block("System error codes ee", "Code 0 is no error"), 10);
    // Said in prose: "Code 0 is no error (empty field)."
    if (!block("System error codes ee", "Code 0 is no error (empty field)").empty())
        add(names, 0, "");
    return names;
}

// ---- The program's tables as code-name pairs ----

Names fromCodeNames(std::span<const decode::CodeName> table) {
    Names names;
    for (const decode::CodeName& row : table) add(names, row.code, std::string(row.name));
    return names;
}

template <std::size_t N>
Names fromTexts(const std::array<std::string_view, N>& table, int firstCode = 0) {
    Names names;
    for (std::size_t i = 0; i < N; ++i)
        add(names, firstCode + static_cast<int>(i), std::string(table[i]));
    return names;
}

std::string bitName(const decode::BitTexts& texts) {
    return bitName(std::string(texts.set), std::string(texts.clear));
}

int bitOf(std::uint8_t mask) {
    return std::countr_zero(mask);
}

Names extendedKindNames() {
    Names names = fromCodeNames(decode::ExtendedCommandNames);
    // Named by their arguments: the prefix, then the key command.
    add(names, proto::ext::ToCurrent, std::string(decode::ToCurrentPrefix) + "<key>");
    add(names, proto::ext::ToMaster, std::string(decode::ToMasterPrefix) + "<key>");
    add(names, proto::ext::ToSpecified, std::string(decode::ToSpecifiedPrefix) + "<key>");
    // Named by the record-track decoder, as its grid row.
    add(names, proto::ext::LogicalRecordEnable,
        std::string(decode::TrackMapNames[decode::trackrow::Command]));
    return names;
}

Names subCommandNames(std::span<const decode::CodeName> table, std::string_view other) {
    Names names = fromCodeNames(table);
    add(names, Other, std::string(other));
    return names;
}

Names trackMapNames() {
    Names names;
    // Entry 0 stands for no row; the grid rows are 1 to 3.
    for (const int row :
         {decode::trackrow::Command, decode::trackrow::Ready, decode::trackrow::Record})
        add(names, row, std::string(decode::TrackMapNames[static_cast<std::size_t>(row)]));
    return names;
}

Names status1Names() {
    Names names;
    for (std::size_t b = 0; b < decode::Status1Bits.size(); ++b)
        add(names, static_cast<int>(b), bitName(decode::Status1Bits[b]));
    return names;
}

Names status2BitNames() {
    namespace s2 = decode::machinestatus::status2;
    return {{bitOf(s2::Still), bitName(decode::Status2Still)},
            {bitOf(s2::Cued), bitName(decode::Status2Cued)}};
}

Names status3Names() {
    Names names;
    for (std::size_t b = 0; b < decode::Status3Bits.size(); ++b) {
        const int bit = static_cast<int>(b);
        const bool hidden = bit == decode::Status3Hidden1 || bit == decode::Status3Hidden2;
        add(names, bit, hidden ? NotShown : bitName(decode::Status3Bits[b]));
    }
    return names;
}

Names systemStatusNames() {
    Names names;
    const int first = bitOf(decode::masterposition::systemstatus::SysData);
    for (std::size_t i = 0; i < decode::SystemStatusBits.size(); ++i)
        add(names, first + static_cast<int>(i), bitName(decode::SystemStatusBits[i]));
    return names;
}

Names detailsBitNames() {
    return {{bitOf(decode::machinedetails::RecordEnable), bitName(decode::DetailsRecordEnable)}};
}

// ---- One case a table ----

struct TableCase {
    const char* table;
    Names (*program)();
    Names (*described)();
    // Codes the description lists and the table leaves out on purpose (each says why).
    std::vector<int> leftOut = {};
    // Pairs where the table is right and the description cannot show it: code and the name.
    Names exceptions = {};
};

void PrintTo(const TableCase& c, std::ostream* os) {
    *os << c.table;
}

std::vector<TableCase> tables() {
    return {
        // A0 is the extended message set, named by ExtendedCommandNames.
        {"SonyGroup0Names",
         [] { return fromCodeNames(decode::SonyGroup0Names); },
         [] { return sonyGroup("Group 0, system control", "Group 2, transport", false); },
         {proto::Extended}},
        {"SonyGroup2Names", [] { return fromCodeNames(decode::SonyGroup2Names); },
         [] { return sonyGroup("Group 2, transport control", "Group 4, preset", true); }},
        {"SonyGroup4Names", [] { return fromCodeNames(decode::SonyGroup4Names); },
         [] { return sonyGroup("Group 4, preset and select control", "Group 6, sense", true); }},
        {"SonyGroup6Names", [] { return fromCodeNames(decode::SonyGroup6Names); },
         [] { return sonyGroup("Group 6, sense requests", "Commands of groups 8", false); }},
        {"ExtendedCommandNames", extendedKindNames, extendedKinds},
        {"GroupCommandNames",
         [] { return subCommandNames(decode::GroupCommandNames, decode::GroupOtherName); },
         [] { return targetRows("A0"); }},
        // "C2All " keeps the blank the other key-command prefixes end in, as the traces of the
        // golden corpus show it; a list in the description cannot show a trailing blank.
        {"AllCommandNames",
         [] { return subCommandNames(decode::AllCommandNames, decode::AllOtherName); },
         [] { return targetRows("A1"); },
         {},
         {{Other, "C2All "}}},
        {"KeyCommandNames", [] { return fromTexts(decode::KeyCommandNames); }, keyCommands},
        {"TallyNames", [] { return fromCodeNames(decode::TallyNames); }, tallies},
        {"TrackMapNames", trackMapNames, trackRows},
        {"TallyStateNames", [] { return fromTexts(decode::TallyStateNames, 1); }, transportStates},
        {"Status1Bits", status1Names,
         [] { return bitRows(block("Status byte 1 s1", "Status byte 2 s2")); }},
        {"Status2Conditions", [] { return fromTexts(decode::Status2Conditions); },
         [] { return valueRows(status2(), "bits 0-2", 10); }},
        // Bit 5 is not shown: the column leaves its row as it is.
        {"Status2StillCued", status2BitNames, [] { return bitRows(status2()); }, {5}},
        {"Status2Speeds", [] { return fromTexts(decode::Status2Speeds); },
         [] { return valueRows(status2(), "bits 6-7", 10); }},
        {"Status3Bits", status3Names,
         [] { return bitRows(block("Status byte 3 s3", "5.3 Machine offset")); }},
        {"FrameRateNamesOfSystemStatus", [] { return fromTexts(decode::FrameRateNames); },
         [] { return valueRows(systemStatus(), "bits 0-1", 2); }},
        {"SystemStatusBits", systemStatusNames, [] { return bitRows(systemStatus()); }},
        {"SystemErrorTexts", [] { return fromTexts(decode::SystemErrorTexts); }, systemErrors},
        {"RecordTrackNames", [] { return fromTexts(decode::RecordTrackNames); },
         [] { return valueRows(details(), "record tracks", 10); }},
        {"EditModeNames", [] { return fromTexts(decode::EditModeNames); },
         [] { return valueRows(details(), "edit mode:", 10); }},
        {"FrameRateNamesOfDetails", [] { return fromTexts(decode::FrameRateNames); },
         [] { return valueRows(details(), "frame rate:", 10); }},
        {"DetailsRecordEnable", detailsBitNames, [] { return bitRows(details()); }},
    };
}

class DescribedTable : public ::testing::TestWithParam<TableCase> {};

TEST_P(DescribedTable, ListsEveryCodeWithItsName) {
    const TableCase& c = GetParam();
    ASSERT_FALSE(description().empty()) << "docs/extend.txt not read";
    const Names program = c.program();
    const Names described = c.described();
    ASSERT_FALSE(described.empty()) << "no rows read from the description";
    for (const auto& [code, name] : program) {
        const auto exception = c.exceptions.find(code);
        if (exception != c.exceptions.end()) {
            EXPECT_EQ(name, exception->second) << c.table << " " << codeText(code);
            const auto row = described.find(code);
            EXPECT_TRUE(row != described.end() && row->second == trimmed(name))
                << c.table << " " << codeText(code) << ": the description lists it otherwise";
            continue;
        }
        const auto row = described.find(code);
        if (row == described.end()) {
            ADD_FAILURE() << c.table << " " << codeText(code) << " \"" << name
                          << "\": the description lists no such code";
            continue;
        }
        EXPECT_EQ(name, row->second) << c.table << " " << codeText(code);
    }
    for (const auto& [code, name] : described) {
        const bool leftOut = std::find(c.leftOut.begin(), c.leftOut.end(), code) != c.leftOut.end();
        EXPECT_TRUE(program.contains(code) || leftOut)
            << c.table << " lacks " << codeText(code) << " \"" << name << "\" of the description";
    }
}

INSTANTIATE_TEST_SUITE_P(Tables, DescribedTable, ::testing::ValuesIn(tables()),
                         paramname::from([](const TableCase& c) { return c.table; }));

}  // namespace
