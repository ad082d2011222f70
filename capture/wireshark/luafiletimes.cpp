// The dissector's reader of the timing option (capture/capturewriter.h: the time from a frame's
// first byte to its last and its longest gap). Wireshark's Lua API shows no packet option, so the
// option is read from the capture file itself: the pcapng file Wireshark is reading, found among
// the process's open files (/proc/self/fd). Where none is found (a capture read from a pipe, a
// system without /proc) every frame counts as evenly spaced, as a frame without the option does.
#include "capture/wireshark/luadissector.h"

namespace dissector {

// Returns the Lua text that defines `fileTimes`, using only `Q`. `fileTimes.reset` must run before
// `fileTimes.of`, since it sets `captures` and `looked`. On the first call, `of` scans
// /proc/self/fd once. It skips descriptors whose position is 0 or whose octal flags have access
// bits equal to 1 (write-only). It keeps only those whose first four bytes read as a section block
// type. A packet is then matched by its number and by its captured length equal to `len`. The
// first capture that matches gives the result.
QString luaFileTimes() {
    // `index` reads each capture in steps from `c.offset`, which advances only past whole blocks.
    // A short read leaves the rest for a later look, while a bad length or magic marks the capture
    // as damaged. `body` starts after the block's type and length. In an enhanced block the
    // captured length sits at 13 and the data at 21, so 5 captured bytes pad by (4 - 1) % 4 = 3
    // and the options begin at 29. Each option's value is padded to 4 bytes the same way: a value
    // of 6 bytes moves the next option 4 + 6 + 2 = 12 bytes on.
    return QStringLiteral(R"lua(
local fileTimes = {}
local captures, looked

function fileTimes.reset()
  captures, looked = {}, false
end

local function u16(s, i, big)
  local a, b = s:byte(i, i + 1)
  if big then a, b = b, a end
  return b * 256 + a
end

local function u32(s, i, big)
  local a, b, c, d = s:byte(i, i + 3)
  if big then a, b, c, d = d, c, b, a end
  return ((d * 256 + c) * 256 + b) * 256 + a
end

-- An interface's description among its options, from s[at] to s[stop - 1].
local function description(s, at, stop, big)
  while at + 4 <= stop do
    local code, len = u16(s, at, big), u16(s, at + 2, big)
    if code == Q.PcapngEndOfOptions then return "" end
    if code == Q.PcapngIfDescription then return s:sub(at + 4, at + 3 + len) end
    at = at + 4 + len + (4 - len % 4) % 4
  end
  return ""
end

local function endsWith(s, tail)
  return #s >= #tail and s:sub(-#tail) == tail
end

-- The two wires of a pair heard through a Y-cable are two interfaces, the controller's first,
-- each saying which in its description's end: one line. 1 the controller's wire, 2 the
-- machine's, 0 a line heard on one wire.
local function takeInterface(c, body)
  local iface = c.interfaces
  c.links[iface] = u16(body, 1, c.big)
  local text = description(body, 9, #body - 3, c.big)
  c.wires[iface] = endsWith(text, Q.ControllerWireSuffix) and 1 or
                   endsWith(text, Q.MachineWireSuffix) and 2 or 0
  c.lineOf[iface] = (c.wires[iface] == 2 and iface > 0 and c.wires[iface - 1] == 1)
                    and iface - 1 or iface
  c.interfaces = iface + 1
end

-- The option's span and gap among the options from s[at] to s[stop - 1].
local function timingOption(s, at, stop, big)
  while at + 4 <= stop do
    local code, len = u16(s, at, big), u16(s, at + 2, big)
    if code == Q.PcapngEndOfOptions then return end
    local value = at + 4
    -- The enterprise number is in the section's byte order, the payload little-endian always.
    if code == Q.PcapngCustom and len >= 4 + Q.PcapngTimingLength and
       u32(s, value, big) == Q.PcapngEnterprise then
      return u32(s, value + 4, false), u32(s, value + 8, false)
    end
    at = value + len + (4 - len % 4) % 4
  end
end

-- One packet block: its length (to tell the file from another open one), its interface (which
-- tshark shows a Lua dissector only when it builds a tree) and its option.
local function takePacket(c, type, body)
  c.count = c.count + 1
  local n = c.count
  local iface = type == Q.PcapngObsolete and u16(body, 1, c.big) or u32(body, 1, c.big)
  if type == Q.PcapngSimple then iface = 0 end
  if c.links[iface] ~= Q.LinkTypeNinePin then return end
  c.iface[n] = c.lineOf[iface]
  c.wire[n] = c.wires[iface]
  if type == Q.PcapngSimple then
    c.size[n] = math.min(u32(body, 1, c.big), #body - 8)
    return
  end
  local captured = u32(body, 13, c.big)
  c.size[n] = captured
  -- The options follow the padded bytes and end before the block's trailing length.
  local options = 21 + captured + (4 - captured % 4) % 4
  c.span[n], c.gap[n] = timingOption(body, options, #body - 3, c.big)
end

-- Every whole block from where the last look stopped; a block still being written (a live
-- capture) is read on a later look.
local function index(c)
  local f = io.open(c.path, "rb")
  if not f then return end
  f:seek("set", c.offset)
  while true do
    local head = f:read(12)
    if not head or #head < 12 then break end
    local type = u32(head, 1, c.big)
    if type == Q.PcapngSection then
      if u32(head, 9, false) == Q.PcapngMagic then c.big = false
      elseif u32(head, 9, true) == Q.PcapngMagic then c.big = true
      else c.damaged = true break end
      c.links, c.wires, c.lineOf, c.interfaces = {}, {}, {}, 0
    end
    local length = u32(head, 5, c.big)
    if length < Q.PcapngBlockOverhead or length % 4 ~= 0 or length > Q.PcapngMaxBlock then
      c.damaged = true
      break
    end
    local rest = f:read(length - 12) or ""
    if #rest < length - 12 then break end
    local body = head:sub(9) .. rest
    if type == Q.PcapngInterface then
      takeInterface(c, body)
    elseif type == Q.PcapngEnhanced or type == Q.PcapngObsolete or type == Q.PcapngSimple then
      takePacket(c, type, body)
    end
    c.offset = c.offset + length
  end
  f:close()
end

-- Only files read from are opened: pipes, sockets and terminals keep position 0, and opening
-- one could wait for a writer or take bytes meant for Wireshark.
local function lookThroughOpenFiles()
  looked = true
  local ok, dir = pcall(Dir.open, "/proc/self/fd")
  if not ok or not dir then return end
  for name in dir do
    local info = io.open("/proc/self/fdinfo/" .. name, "r")
    local text = info and info:read("*a") or ""
    if info then info:close() end
    local pos = tonumber(text:match("pos:%s*(%d+)"))
    local flags = tonumber(text:match("flags:%s*(%d+)") or "", 8)
    if pos and pos > 0 and flags and flags % 4 ~= 1 then
      local path = "/proc/self/fd/" .. name
      local f = io.open(path, "rb")
      local head = f and f:seek("end") and f:seek("set", 0) and f:read(4)
      if f then f:close() end
      if head and #head == 4 and u32(head, 1, false) == Q.PcapngSection then
        captures[#captures + 1] = { path = path, offset = 0, count = 0, big = false,
                                    links = {}, wires = {}, lineOf = {}, interfaces = 0,
                                    iface = {}, wire = {}, size = {}, span = {}, gap = {} }
      end
    end
  end
  dir:close()
end

-- Packet `number`'s line (its interface, or a pair's first), its span from first to last byte and
-- longest gap in microseconds, and its wire of a pair; nothing when its file is not found, no span
-- or gap when it carries no option.
function fileTimes.of(number, len)
  if not looked then lookThroughOpenFiles() end
  for _, c in ipairs(captures) do
    if number > c.count and not c.damaged then index(c) end
    if c.size[number] == len then
      return c.iface[number], c.span[number], c.gap[number], c.wire[number]
    end
  end
end
)lua");
}

}  // namespace dissector
