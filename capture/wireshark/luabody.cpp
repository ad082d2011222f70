// The dissector's code. It holds no code or name of the protocol: those are in the `Q` table
// that capture/wireshark/luatables.cpp writes above it. Wireshark 4.0 runs Lua 5.2 (bit32).
#include "capture/wireshark/luadissector.h"

namespace dissector {

// Returns the dissector as one Lua text. The text uses `Q`, `pairing` and `fileTimes` but defines
// none of them, so it runs only when placed after the texts that define them. `quenlar.init` must
// run before any packet, because it fills `carried` with zeros up to Q.MaxLength and resets both
// helpers. The text ends by registering the protocol for link type USER0.
QString luaBody() {
    // A packet of length 1 is a dropped byte: it goes into carried[0] on the first pass only.
    // Otherwise the checksum is the sum of every byte except the last, modulo Q.ByteMask + 1. A
    // frame is whole when its length equals CMD1's count bits plus Q.Overhead. Only a good, whole
    // frame gets a name. Its name is read from `carried` in capture order and stored under
    // pinfo.number, so a later pass reuses the first-pass name rather than reading a buffer that
    // has moved on. An unnamed frame's Info shows its group name (or the group in hex) and CMD1
    // and CMD2 in hex.
    return QStringLiteral(R"lua(
local band = bit32.band

local quenlar = Proto("quenlar", "Sony 9-pin and extended protocol")

local F = {
  name = ProtoField.string("quenlar.name", "Command name"),
  cmd1 = ProtoField.uint8("quenlar.cmd1", "CMD1", base.HEX),
  group = ProtoField.uint8("quenlar.group", "Group", base.HEX, Q.GroupNames, Q.GroupMask),
  count = ProtoField.uint8("quenlar.count", "Data count", base.DEC, nil, Q.CountMask),
  cmd2 = ProtoField.uint8("quenlar.cmd2", "CMD2", base.HEX),
  data = ProtoField.bytes("quenlar.data", "Data", base.SPACE),
  checksum = ProtoField.uint8("quenlar.checksum", "Checksum", base.HEX),
  bad = ProtoField.bool("quenlar.checksum.bad", "Bad checksum"),
  dropped = ProtoField.uint8("quenlar.dropped", "Dropped byte", base.HEX),
  kind = ProtoField.uint8("quenlar.ext.kind", "Extended command", base.HEX, Q.ExtendedKindNames),
  key = ProtoField.uint8("quenlar.ext.key", "Key command", base.HEX, Q.KeyNames),
  target = ProtoField.uint8("quenlar.ext.target", "Target machine", base.DEC, Q.MachineNames),
  targets = ProtoField.uint8("quenlar.ext.targets", "Target machines", base.HEX,
                             { [Q.TargetGroup] = Q.GroupOtherName,
                               [Q.TargetAll] = (Q.AllOtherName:gsub("%s+$", "")) }),
  groupcmd = ProtoField.uint8("quenlar.ext.groupcmd", "Group command", base.HEX,
                              Q.GroupCommandNames),
  allcmd = ProtoField.uint8("quenlar.ext.allcmd", "All machines command", base.HEX,
                            Q.AllCommandNames),
  argument = ProtoField.bytes("quenlar.ext.argument", "Arguments", base.SPACE),
  tally = ProtoField.uint8("quenlar.tally.kind", "Tally", base.HEX, Q.TallyNames),
  machine = ProtoField.uint8("quenlar.tally.machine", "Machine", base.DEC, Q.MachineNames),
  master = ProtoField.uint8("quenlar.tally.master", "Master", base.DEC, Q.MachineNames),
  selected = ProtoField.uint8("quenlar.tally.selected", "Selected", base.DEC, Q.MachineNames),
  position = ProtoField.uint24("quenlar.tally.position", "Position (frames)", base.DEC),
  positiontc = ProtoField.string("quenlar.tally.position.timecode", "Position"),
  sysstatus = ProtoField.uint8("quenlar.tally.sysstatus", "System status", base.HEX,
                               Q.SystemStatusTexts),
  syserror = ProtoField.uint8("quenlar.tally.error", "System error", base.DEC,
                              Q.SystemErrorTexts),
  spare = ProtoField.uint8("quenlar.tally.spare", "Spare", base.HEX),
  state = ProtoField.uint8("quenlar.tally.state", "Transport state", base.DEC, Q.StateNames),
  status1 = ProtoField.uint8("quenlar.tally.status1", "Status 1", base.HEX, Q.Status1Texts),
  status2 = ProtoField.uint8("quenlar.tally.status2", "Status 2", base.HEX, Q.Status2Texts),
  status3 = ProtoField.uint8("quenlar.tally.status3", "Status 3", base.HEX, Q.Status3Texts),
  syncerror = ProtoField.uint8("quenlar.tally.syncerror", "Sync error", base.HEX,
                               Q.SyncErrorTexts),
  offset = ProtoField.uint24("quenlar.tally.offset", "Offset (frames)", base.DEC),
  offsettc = ProtoField.string("quenlar.tally.offset.timecode", "Offset"),
  subframes = ProtoField.uint8("quenlar.tally.subframes", "Sub-frames", base.DEC),
  sonyid = ProtoField.uint16("quenlar.tally.sonyid", "Sony identity", base.HEX),
  tracks = ProtoField.uint8("quenlar.tally.tracks", "Record tracks", base.HEX,
                            Q.RecordTrackTexts),
  details = ProtoField.uint8("quenlar.tally.details", "Details", base.HEX, Q.DetailsTexts),
  mname = ProtoField.string("quenlar.tally.name", "Machine name"),
  trackbits = ProtoField.bytes("quenlar.tally.trackbits", "Track bits", base.SPACE),
  timecode = ProtoField.string("quenlar.timecode", "Time code"),
}
local fields = {}
for _, f in pairs(F) do fields[#fields + 1] = f end
for _, f in pairs(pairing.F) do fields[#fields + 1] = f end
quenlar.fields = fields

local E = {
  bad = ProtoExpert.new("quenlar.checksum.bad.expert", "Bad checksum",
                        expert.group.CHECKSUM, expert.severity.ERROR),
  dropped = ProtoExpert.new("quenlar.dropped.expert",
                            "Dropped byte: no good frame started with it",
                            expert.group.MALFORMED, expert.severity.WARN),
  length = ProtoExpert.new("quenlar.length.expert", "Length differs from CMD1's data count",
                           expert.group.MALFORMED, expert.severity.ERROR),
}
local experts = { E.bad, E.dropped, E.length }
for _, e in pairs(pairing.E) do experts[#experts + 1] = e end
quenlar.experts = experts

-- The analyser names a frame from an 18-byte buffer whose places past a short frame still hold
-- bytes of earlier frames, so names are taken from such a buffer in capture order (first pass)
-- and kept per packet for later passes.
local carried, names
function quenlar.init()
  carried, names = {}, {}
  for i = 0, Q.MaxLength - 1 do carried[i] = 0 end
  fileTimes.reset()
  pairing.reset()
end

local function groupOf(cmd1)
  return math.floor(band(cmd1, Q.GroupMask) / (Q.CountMask + 1))
end

-- Sony time data, DATA0..3 ff ss mm hh, as hours:minutes:seconds:frames in hex digits.
local function sonyTime(dataAt)
  local t = {}
  for k = 3, 0, -1 do t[#t + 1] = string.format("%02X", dataAt(k)) end
  return table.concat(t, ":")
end

-- A frame count as the analyser's panels write it (25 fps; three-digit hours lose the last
-- digit).
local function frameTime(frames)
  local inHour = frames % Q.TcPerHour
  local inMinute = inHour % Q.TcPerMinute
  return string.format("%02d:%02d:%02d:%02d", math.floor(frames / Q.TcPerHour),
                       math.floor(inHour / Q.TcPerMinute), math.floor(inMinute / Q.TcPerSecond),
                       inMinute % Q.TcPerSecond):sub(1, Q.TcTextLength)
end

local function hexOf(bytes, first, count)
  local parts = {}
  for i = first, first + count - 1 do parts[#parts + 1] = string.format("%02X", bytes[i]) end
  return table.concat(parts, " ")
end

local function extendedCommandName(rx)
  local kind, a1, a2 = rx[Q.DataAt], rx[Q.DataAt + 1], rx[Q.DataAt + 2]
  if kind == Q.LogicalRecordEnable then return Q.TrackMapNames[Q.RowCommand] end
  if kind == Q.ToCurrent then return Q.ToCurrentPrefix .. Q.KeyNames[a1] end
  if kind == Q.ToMaster then return Q.ToMasterPrefix .. Q.KeyNames[a1] end
  if kind == Q.ToSpecified then
    if a1 == Q.TargetGroup then return Q.GroupCommandNames[a2] or Q.GroupOtherName end
    if a1 == Q.TargetAll then return Q.AllCommandNames[a2] or Q.AllOtherName end
    return Q.ToSpecifiedPrefix .. Q.KeyNames[a2]
  end
  return Q.ExtendedNames[kind] or ""
end

local function tallyName(rx, len)
  if Q.DataAt >= len - 1 then return "" end
  local kind = rx[Q.DataAt]
  if kind == Q.ReadyBitMap then return Q.TrackMapNames[Q.RowReady] end
  if kind == Q.RecordBitMap then return Q.TrackMapNames[Q.RowRecord] end
  return Q.TallyNames[kind] or ""
end

-- The name the analyser gives a good frame, its trailing blanks (the trace's padding) trimmed.
local function frameName(rx, len)
  local cmd1, cmd2 = rx[Q.Cmd1At], rx[Q.Cmd2At]
  local group = groupOf(cmd1)
  local name = ""
  if Q.ReplyGroups[group] then
    if group == Q.GroupReply and cmd2 == Q.Extended then name = tallyName(rx, len) end
  elseif group == Q.GroupSystem and cmd2 == Q.Extended then
    name = extendedCommandName(rx)
  else
    local names = Q.SonyNames[group]
    name = names and names[cmd2]
    if group == Q.GroupTransport and cmd2 == Q.SonyLocate then
      name = name .. " " .. sonyTime(function(k) return rx[Q.DataAt + k] end)
    elseif not name and group == Q.GroupTransport then
      name = hexOf(rx, 0, len)
    end
  end
  return ((name or ""):gsub("%s+$", ""))
end

local function nameOnFirstPass(tvb, pinfo, len)
  if pinfo.visited then return names[pinfo.number] or "" end
  local rx = {}
  for i = 0, Q.MaxLength - 1 do
    if i < len then rx[i] = tvb(i, 1):uint() else rx[i] = carried[i] end
  end
  local name = frameName(rx, len)
  for i = 0, len - 1 do carried[i] = rx[i] end
  names[pinfo.number] = name
  return name
end

-- DATAk..DATAk+size-1 into `field` where the frame carries them.
local function addData(tree, field, tvb, len, k, size)
  local at = Q.DataAt + k
  if at + size <= len - 1 then return tree:add(field, tvb(at, size)) end
end

-- A 24-bit frame count with its time code beneath.
local function addCount(tree, field, tcfield, tvb, len, k)
  local item = addData(tree, field, tvb, len, k, 3)
  if item then
    local range = tvb(Q.DataAt + k, 3)
    item:add(tcfield, range, frameTime(range:uint())):set_generated()
  end
end

-- The target machine of an extended command to one machine, as the tally grids name it.
local function targetOf(tvb, len, group)
  if group ~= Q.GroupSystem or Q.DataAt + 1 >= len - 1 then return end
  local cmd2, kind = tvb(Q.Cmd2At, 1):uint(), tvb(Q.DataAt, 1):uint()
  if cmd2 ~= Q.Extended or kind ~= Q.ToSpecified then return end
  local target = tvb(Q.DataAt + 1, 1):uint()
  if target == Q.TargetGroup or target == Q.TargetAll then return end
  return Q.MachineNames[target]
end

-- Commands go from the controller to the machines, replies and tallies back.
local function addresses(pinfo, tvb, len, group)
  if Q.TimingCommands[group] then
    local target = targetOf(tvb, len, group)
    pinfo.cols.src = "Controller"
    pinfo.cols.dst = target and "Machine " .. target or "Machine"
  elseif Q.TimingReplies[group] then
    pinfo.cols.src = "Machine"
    pinfo.cols.dst = "Controller"
  end
end

-- Sony time data in a time-data reply or a locate command's target.
local function addSonyTime(tree, tvb, len, group, cmd2)
  local timeData = (group == Q.GroupSenseReply and Q.TimeDataReplies[cmd2]) or
                   (group == Q.GroupTransport and cmd2 == Q.SonyLocate)
  if not timeData or Q.DataAt + 3 >= len - 1 then return end
  local text = sonyTime(function(k) return tvb(Q.DataAt + k, 1):uint() end)
  tree:add(F.timecode, tvb(Q.DataAt, 4), text):set_generated()
end

local function extendedCommandFields(tree, tvb, len)
  addData(tree, F.kind, tvb, len, 0, 1)
  if Q.DataAt >= len - 1 then return end
  local kind = tvb(Q.DataAt, 1):uint()
  if kind == Q.ToCurrent or kind == Q.ToMaster then
    addData(tree, F.key, tvb, len, 1, 1)
  elseif kind == Q.ToSpecified then
    if Q.DataAt + 1 >= len - 1 then return end
    local a1 = tvb(Q.DataAt + 1, 1):uint()
    if a1 == Q.TargetGroup then
      addData(tree, F.targets, tvb, len, 1, 1)
      addData(tree, F.groupcmd, tvb, len, 2, 1)
    elseif a1 == Q.TargetAll then
      addData(tree, F.targets, tvb, len, 1, 1)
      addData(tree, F.allcmd, tvb, len, 2, 1)
    else
      addData(tree, F.target, tvb, len, 1, 1)
      addData(tree, F.key, tvb, len, 2, 1)
    end
  elseif Q.DataAt + 1 < len - 1 then
    tree:add(F.argument, tvb(Q.DataAt + 1, len - 1 - (Q.DataAt + 1)))
  end
end

local function tallyFields(tree, tvb, len)
  addData(tree, F.tally, tvb, len, 0, 1)
  if Q.DataAt >= len - 1 then return end
  local kind = tvb(Q.DataAt, 1):uint()
  if kind == Q.MasterPosition then
    addData(tree, F.master, tvb, len, Q.MpMaster, 1)
    addCount(tree, F.position, F.positiontc, tvb, len, Q.MpPosition)
    addData(tree, F.sysstatus, tvb, len, Q.MpStatus, 1)
    addData(tree, F.selected, tvb, len, Q.MpSelected, 1)
    addData(tree, F.syserror, tvb, len, Q.MpError, 1)
    addData(tree, F.spare, tvb, len, Q.MpSpare, 1)
  elseif kind == Q.MachineStatus then
    addData(tree, F.machine, tvb, len, Q.MsMachine, 1)
    addData(tree, F.state, tvb, len, Q.MsState, 1)
    addData(tree, F.status1, tvb, len, Q.MsStatus1, 1)
    addData(tree, F.status2, tvb, len, Q.MsStatus2, 1)
    addCount(tree, F.position, F.positiontc, tvb, len, Q.MsPosition)
    addData(tree, F.syncerror, tvb, len, Q.MsSyncError, 1)
    addData(tree, F.status3, tvb, len, Q.MsStatus3, 1)
  elseif kind == Q.MachineOffset then
    addData(tree, F.machine, tvb, len, Q.MoMachine, 1)
    addCount(tree, F.offset, F.offsettc, tvb, len, Q.MoOffset)
    addData(tree, F.subframes, tvb, len, Q.MoSubFrames, 1)
  elseif kind == Q.MachineDetails then
    addData(tree, F.machine, tvb, len, Q.MdMachine, 1)
    addData(tree, F.sonyid, tvb, len, Q.MdSonyId, 2)
    addData(tree, F.tracks, tvb, len, Q.MdTracks, 1)
    addData(tree, F.details, tvb, len, Q.MdDetails, 1)
    addData(tree, F.mname, tvb, len, Q.MdName, Q.MdNameLength)
  elseif kind == Q.MachineReady or kind == Q.MachineRecord then
    addData(tree, F.machine, tvb, len, Q.MtMachine, 1)
    addData(tree, F.trackbits, tvb, len, Q.MtTracks, 3)
  elseif kind == Q.ReadyBitMap or kind == Q.RecordBitMap or kind == Q.TrackMap then
    local at = Q.DataAt + Q.BitMap
    if at < len - 1 then tree:add(F.trackbits, tvb(at, len - 1 - at)) end
  end
end

function quenlar.dissector(tvb, pinfo, tree)
  local len = tvb:len()
  if len == 0 then return 0 end
  pinfo.cols.protocol = quenlar.name
  local root = tree:add(quenlar, tvb())

  if len == 1 then
    root:add(F.dropped, tvb(0, 1)):add_proto_expert_info(E.dropped)
    pinfo.cols.info = "Dropped byte " .. string.format("%02X", tvb(0, 1):uint())
    if not pinfo.visited then carried[0] = tvb(0, 1):uint() end
    pairing.takeDropped(pinfo)
    return len
  end

  local cmd1 = tvb(Q.Cmd1At, 1):uint()
  local group = groupOf(cmd1)
  local cmd1item = root:add(F.cmd1, tvb(Q.Cmd1At, 1))
  cmd1item:add(F.group, tvb(Q.Cmd1At, 1))
  cmd1item:add(F.count, tvb(Q.Cmd1At, 1))
  local cmd2 = tvb(Q.Cmd2At, 1):uint()
  root:add(F.cmd2, tvb(Q.Cmd2At, 1))
  if Q.DataAt < len - 1 then root:add(F.data, tvb(Q.DataAt, len - 1 - Q.DataAt)) end
  addSonyTime(root, tvb, len, group, cmd2)

  local sum = 0
  for i = 0, len - 2 do sum = (sum + tvb(i, 1):uint()) % (Q.ByteMask + 1) end
  local checksum = tvb(len - 1, 1)
  local good = sum == checksum:uint()
  local sumitem = root:add(F.checksum, checksum)
  sumitem:add(F.bad, checksum, not good):set_generated()
  if not good then sumitem:add_proto_expert_info(E.bad) end
  local whole = len == band(cmd1, Q.CountMask) + Q.Overhead
  if not whole then root:add_proto_expert_info(E.length) end

  if cmd2 == Q.Extended and group == Q.GroupSystem then
    extendedCommandFields(root:add(tvb(), "Extended command"), tvb, len)
  elseif cmd2 == Q.Extended and group == Q.GroupReply then
    tallyFields(root:add(tvb(), "Extended tally"), tvb, len)
  end

  -- The analyser never dispatches a frame that fails its checksum: no name for one.
  local name = ""
  if good and whole then name = nameOnFirstPass(tvb, pinfo, len) end
  if name ~= "" then
    root:add(F.name, tvb(), name)
    pinfo.cols.info = name
  else
    local info = (Q.GroupNames[group] or string.format("%X", group)) .. " " ..
                 string.format("%02X %02X", cmd1, cmd2)
    if not good then info = info .. " [Bad checksum]" end
    pinfo.cols.info = info
  end
  addresses(pinfo, tvb, len, group)
  pairing.take(tvb, pinfo, len, group)
  pairing.show(pinfo, root)
  return len
end

DissectorTable.get("wtap_encap"):add(wtap_encaps.USER0, quenlar)
)lua");
}

}  // namespace dissector
