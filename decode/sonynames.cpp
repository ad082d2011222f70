/*
 * Maps a Sony command's group and CMD2 to its name through the per-group tables of the header.
 */
#include "decode/sonynames.h"

namespace decode {

std::optional<QString> sonyCommandName(int group, std::uint8_t cmd2) {
    switch (group) {
        case proto::group::System:
            return text(lookup(SonyGroup0Names, cmd2));
        case proto::group::Transport:
            return text(lookup(SonyGroup2Names, cmd2));
        case proto::group::Preset:
            return text(lookup(SonyGroup4Names, cmd2));
        case proto::group::Sense:
            return text(lookup(SonyGroup6Names, cmd2));
        // Any other group, the time-data group 7 among them, has no names here.
        default:
            return std::nullopt;
    }
}

}  // namespace decode
