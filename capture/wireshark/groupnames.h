#pragma once
// Names of the command groups (the high nibble of CMD1), for the dissector's group field and the
// Info column of frames the analyser leaves unnamed. The decoders name commands, not groups, so
// this one table lives beside its only user.
#include "decode/codetable.h"
#include "link/codes.h"

#include <array>

namespace dissector {

inline constexpr std::array<decode::CodeName, 6> GroupNames{{
    {proto::group::System, "System control"},
    {proto::group::Reply, "Reply"},
    {proto::group::Transport, "Transport control"},
    {proto::group::Preset, "Preset/select"},
    {proto::group::Sense, "Sense request"},
    {proto::group::SenseReply, "Sense reply"},
}};

}  // namespace dissector
