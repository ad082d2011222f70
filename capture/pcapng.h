#pragma once
// The pcapng block and option codes a 9-pin capture uses, and the limits the reader holds every
// file to. Every block is
//
//   u32 type   u32 total length   body ...   u32 total length (again)
//
// with the total length a multiple of 4 and the body's options as
//
//   u16 code   u16 length   value, padded with zeros to a multiple of 4
#include <cstdint>

namespace capture::pcapng {

// Block types.
inline constexpr std::uint32_t SectionHeader = 0x0A0D0D0A;
inline constexpr std::uint32_t InterfaceDescription = 0x00000001;
inline constexpr std::uint32_t ObsoletePacket = 0x00000002;
inline constexpr std::uint32_t SimplePacket = 0x00000003;
inline constexpr std::uint32_t InterfaceStatistics = 0x00000005;
inline constexpr std::uint32_t EnhancedPacket = 0x00000006;

// Written as a u32 in the writer's byte order; read back swapped, it tells a big-endian section.
inline constexpr std::uint32_t ByteOrderMagic = 0x1A2B3C4D;

// Options of any block.
inline constexpr std::uint16_t EndOfOptions = 0;
// Binary, copied along when a tool rewrites the file; its value starts with a u32 enterprise
// number.
inline constexpr std::uint16_t CustomBinaryCopyable = 2989;

// Section header options.
inline constexpr std::uint16_t ShbOs = 3;
inline constexpr std::uint16_t ShbUserAppl = 4;

// Interface description options.
inline constexpr std::uint16_t IfName = 2;
inline constexpr std::uint16_t IfDescription = 3;
inline constexpr std::uint16_t IfSpeed = 8;
inline constexpr std::uint16_t IfTsResol = 9;
inline constexpr std::uint16_t IfTsOffset = 14;

// Enhanced packet options.
inline constexpr std::uint16_t EpbFlags = 2;
inline constexpr std::uint16_t EpbDropCount = 4;

// Interface statistics options.
inline constexpr std::uint16_t IsbEndTime = 3;
inline constexpr std::uint16_t IsbIfDrop = 5;

// epb_flags: bits 0-1 the direction, bits 24-31 link-layer errors.
inline constexpr std::uint32_t FlagInbound = 0x00000001;
inline constexpr std::uint32_t FlagOutbound = 0x00000002;
inline constexpr std::uint32_t FlagCrcError = 0x01000000;

// LINKTYPE_USER0: the first link type reserved for private use; ours is the 9-pin line.
inline constexpr std::uint16_t LinkTypeNinePin = 147;
inline constexpr std::uint32_t LineBaud = 38400;
// if_tsresol 6: timestamps count microseconds.
inline constexpr std::uint8_t MicrosecondResolution = 6;

// The enterprise number of our custom option (the one set aside for documentation and private
// use), and the option's payload after it: u32 first-to-last byte us, u32 longest gap us.
inline constexpr std::uint32_t PrivateEnterprise = 32473;
inline constexpr std::uint16_t TimingPayloadLength = 8;

// No block a 9-pin capture holds comes near this; larger lengths are damage, not data, and the
// reader never allocates more for one block.
inline constexpr std::uint32_t MaxBlockLength = 1 << 20;
// Type, length and the trailing length.
inline constexpr std::uint32_t BlockOverhead = 12;

}  // namespace capture::pcapng
