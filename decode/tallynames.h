#pragma once
// Names of the extended tallies (group-1 replies with CMD2 0xA0, link/tallycodes.h) and the
// transport states.
#include "decode/codetable.h"
#include "link/tallycodes.h"

#include <array>

namespace decode {

// The kinds and field places under the names the decoders use.
namespace tallykind = proto::tallykind;
namespace masterposition = proto::masterposition;
namespace machinestatus = proto::machinestatus;
namespace machineoffset = proto::machineoffset;
namespace machinedetails = proto::machinedetails;

// Every named tally. 0x80..0x83 are decoded further, 0x91 and 0x92 fill the track grid.
// Note "Mcn status" (0x81) against "Mcn Status" (0x02).
inline constexpr std::array<CodeName, 22> TallyNames{{
    {tallykind::SystemDataLength, "Sys Data Len"},
    {tallykind::SystemData, "Sys Data"},
    {tallykind::LowMachineStatus, "Mcn Status"},
    {tallykind::LowMachineDetails, "Mcn Details"},
    {tallykind::LogicalReady, "Logical Ready"},
    {tallykind::LogicalRecord, "Logical Record"},
    {tallykind::MachineConfigData, "Mcn Config Data"},
    {tallykind::MasterPosition, "Master Poz"},
    {tallykind::MachineStatus, "Mcn status"},
    {tallykind::MachineOffset, "Mcn Offset"},
    {tallykind::MachineDetails, "Mcn Details"},
    {tallykind::MachineReady, "Mcn Ready Data"},
    {tallykind::MachineRecord, "Mcn Record Data"},
    {tallykind::IfaceConfigData, "Iface Config Data"},
    {tallykind::SystemConfigData, "System Config Data"},
    {tallykind::ReadyBitMap, "Ready Bit Map"},
    {tallykind::RecordBitMap, "Record Bit Map"},
    {tallykind::TrackMap, "Logical track Map"},
    {tallykind::SystemSpecification, "System Specification"},
    {tallykind::MacroKeyData, "Macro Key Data"},
    {tallykind::MacroBytesAndBits, "M4Byte+MacroBit*3+M8Byte"},
    {tallykind::MacroMomentsAndTallies, "MacroMom*8+Tally*4"},
}};

inline std::optional<QString> tallyName(std::uint8_t kind) {
    return text(lookup(TallyNames, kind));
}

// Rows of the logical record track grid, and the name each bit map is given.
namespace trackrow {
inline constexpr int Command = 1;  // the record-enable command 0x84
inline constexpr int Ready = 2;
inline constexpr int Record = 3;
}  // namespace trackrow

// Bit-map tallies and the record-enable command:
//   1N A0 91 b1 b2 .. b14 cs   b1 tracks 1-8 (bit 0 = track 1), b2 tracks 9-16, ... b14 105-112
// A frame carries N - 1 bit-map bytes; the grid shows the placeholder for the others.
inline constexpr int TrackColumns = 14;
inline constexpr std::string_view NotReceived = "xxxx xxxx";

// Header of track column c: "1 - 8", "9 - 16", ... "105 - 112".
inline QString trackHeader(int column) {
    return QStringLiteral("%1 - %2").arg((column - 1) * 8 + 1).arg(column * 8);
}

inline constexpr std::array<std::string_view, 4> TrackMapNames{{
    "",
    "Logical Record Enable",
    "Ready Bit Map",
    "Record Bit Map",
}};

// Transport states of the machine-status tally, codes 1..19. 5/11 and 6/12 share their texts;
// 15, 17 and 18 show as numbers.
inline constexpr std::array<std::string_view, 19> TallyStateNames{{
    "Stop",    "Pause",    "Play",     "Reverse Play", "Shuttle Fwd", "Shuttle Rvs", "Jog Fwd",
    "Jog Rvs", "Fast Fwd", "Fast Rvs", "Shuttle Fwd",  "Shuttle Rvs", "Vari-Fwd",    "Vari-Rvs",
    "15",      "Locate",   "17",       "18",           "Record On",
}};

// The state's name; a code without one (0, above 19) shows its number, as 15, 17 and 18 do.
inline QString transportStateName(std::uint8_t code) {
    if (code >= 1 && code <= TallyStateNames.size()) return text(TallyStateNames[code - 1]);
    return QString::number(code);
}

}  // namespace decode
