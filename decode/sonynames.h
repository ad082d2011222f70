#pragma once
// Names of the Sony 9-pin commands, by group (the high nibble of CMD1) and CMD2.
//
//   CMD1 CMD2 [data] CS      CMD1 = group << 4 | data count
//
// Groups 2 and 4 are filled with blanks to 15 characters so that trace columns line up.
// "Locate" has none: the short-command grid compares it exactly and appends the target time.
#include "decode/codetable.h"
#include "link/codes.h"

#include <array>

namespace decode {

inline constexpr std::array<CodeName, 3> SonyGroup0Names{{
    {proto::systemcmd::LocalDisable, "Local Disable"},
    {proto::systemcmd::DeviceTypeRequest, "Rq Type"},
    {proto::systemcmd::LocalEnable, "Local Enable"},
}};

inline constexpr std::array<CodeName, 29> SonyGroup2Names{{
    {proto::transport::Stop, "Stop           "},
    {proto::transport::Play, "Play           "},
    {proto::transport::Record, "Record         "},
    {proto::transport::StandbyOff, "Standby Off    "},
    {proto::transport::StandbyOn, "Standby On     "},
    {proto::transport::Eject, "Eject          "},
    {proto::transport::FastForward, "Fast Forward   "},
    {proto::transport::JogForward, "Jog Forward    "},
    {proto::transport::VariForward, "Variplay Fwd   "},
    {proto::transport::ShuttleForward, "Shuttle Fwd    "},
    {proto::transport::FastReverse, "Fast Reverse   "},
    {proto::transport::JogReverse, "Jog Reverse    "},
    {proto::transport::VariReverse, "Variplay Rvs   "},
    {proto::transport::ShuttleReverse, "Shuttle Rvs    "},
    {proto::transport::PreRoll, "Pre-Roll       "},
    {proto::transport::Locate, "Locate"},
    {proto::transport::ChaseOn, "Chase On       "},
    {proto::transport::ProgPlayUp, "Prog Play +    "},
    {proto::transport::ProgPlayDown, "Prog Play -    "},
    {proto::transport::Preview, "Preview        "},
    {proto::transport::Review, "Review         "},
    {proto::transport::AutoEdit, "Auto Edit      "},
    {proto::transport::TensionRelease, "Tension Release"},
    {proto::transport::FullEeOff, "Full EE Off    "},
    {proto::transport::FullEeOn, "Full EE On     "},
    {proto::transport::SelectEeOn, "Select EE On   "},
    {proto::transport::EditOff, "Edit Off       "},
    {proto::transport::EditOn, "Edit On        "},
    {proto::transport::MemoryWrite, "Memory Write St"},
}};

inline constexpr std::array<CodeName, 19> SonyGroup4Names{{
    {proto::preset::Timer1, "Timer-1 Preset "},
    {proto::preset::TimeCodeGen, "TC-Gen Preset  "},
    {proto::preset::In, "Set In         "},
    {proto::preset::Out, "Set Out        "},
    {proto::preset::EditPreset, "Edit Preset Cmd"},
    {proto::preset::Preroll, "Set Preroll    "},
    {proto::preset::MonitorSwitch, "Monitor Switch "},
    {proto::preset::ServoRef, "Servo Ref      "},
    {proto::preset::HeadSelect, "Head Select    "},
    {proto::preset::ColorFrame, "Set Color frm  "},
    {proto::preset::TimerMode, "Set Timer Mode "},
    {proto::preset::EditField, "Edit Field     "},
    {proto::preset::Postroll, "Set Postroll   "},
    {proto::preset::AutoModeOff, "Auto Mode OFF  "},
    {proto::preset::AutoModeOn, "Auto Mode ON   "},
    {proto::preset::AudioSplitOn, "Audio Split On "},
    {proto::preset::AudioSplitOff, "Audio Split Of "},
    {proto::preset::EditOn, "Edit On        "},
    {proto::preset::Offset, "Set Ofset      "},
}};

// The edit preset sense asks a machine for its armed tracks, hence its name here.
inline constexpr std::array<CodeName, 2> SonyGroup6Names{{
    {proto::sense::GenTime, "Rq Gen Time"},
    {proto::sense::EditPreset, "Rq Track Arm"},
}};

// The name of a Sony command of group 0, 2, 4 or 6; nothing for a code (or group) without one.
std::optional<QString> sonyCommandName(int group, std::uint8_t cmd2);

}  // namespace decode
