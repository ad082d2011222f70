// The dissector's pairing of commands with replies and its time rules, as the analyser's timing
// model judges them (timing/model.cpp), each line of the capture apart (an interface, or the two
// of a pair's wires). A frame's
// times are those of the model: its last byte is the packet's time, its first byte that less the
// span of the timing option (or n - 1 character times). Built on the first pass in capture order
// and kept per packet, so a command shows its reply and the rules it broke on later passes
// (Wireshark's second look, tshark -2).
#include "capture/wireshark/luadissector.h"

namespace dissector {

// Returns the pairing part of the generated dissector as one raw Lua literal, so none of its logic
// runs in C++. The Lua reads Q when it loads, to build its expert rules, and again at every
// packet, so it has to follow the Q table in the generated file, as luaDissector places it.
// pairing.reset has to run before the first take, since lines and frames start as nil. A NAK
// reply, unless it answers an unknown command, starts the line's NAK time, and the next command on
// that line measures its afterNak from it.
QString luaPairing() {
    // On the first pass take stores each frame's first and last byte in microseconds; without a
    // span from the file, a frame of len bytes spans len - 1 character times, so 3 bytes give
    // first = last - 2 character times and a gap of one. A command closes any command still
    // waiting as unanswered, with waited = its first - the old last. A reply pairs with the
    // waiting command unless only the reply is extended, or closes it unanswered past the horizon.
    // show only reads stored records; nstime splits microseconds, e.g. 1500000 into 1 s and
    // 500000000 ns.
    return QStringLiteral(R"lua(
local pairing = {}
local interfaceOf = Field.new("frame.interface_id")
local lines, frames

pairing.F = {
  replyIn = ProtoField.framenum("quenlar.reply_in", "Reply in frame", base.NONE,
                                frametype.RESPONSE),
  replyTo = ProtoField.framenum("quenlar.reply_to", "Reply to frame", base.NONE,
                                frametype.REQUEST),
  replyTime = ProtoField.relative_time("quenlar.reply_time", "Reply time"),
  waited = ProtoField.relative_time("quenlar.waited", "Waited without a reply"),
  gap = ProtoField.relative_time("quenlar.gap", "Longest gap between bytes"),
  afterNak = ProtoField.relative_time("quenlar.after_nak", "After the NAK"),
}

local function rule(abbr, text)
  return ProtoExpert.new(abbr, text, expert.group.SEQUENCE, expert.severity.WARN)
end
pairing.E = {
  late = rule("quenlar.reply.late", Q.LateReplyText),
  none = rule("quenlar.reply.none", Q.NoReplyText),
  gap = rule("quenlar.gap.long", Q.GapText),
  nak = rule("quenlar.nak.soon", Q.TooSoonAfterNakText),
  wire = rule("quenlar.wire.wrong", Q.WrongWireText),
}

function pairing.reset()
  lines, frames = {}, {}
end

-- Microseconds, as the capture holds them.
local function us(seconds)
  return math.floor(seconds * 1000000 + 0.5)
end

-- The packet's line, its last byte now the newest the line has seen, and its span and gap if the
-- file holds them. The line is its interface as the capture file gives it, else as the frame's
-- tree does (Wireshark builds one on the first pass, tshark only for a filter).
local function arrival(pinfo, len)
  local iface, span, gap, wire = fileTimes.of(pinfo.number, len)
  local field = not iface and interfaceOf()
  local id = iface or field and field.value or 0
  local line = lines[id]
  if not line then
    line = {}
    lines[id] = line
  end
  line.seen = us(pinfo.abs_ts)
  return line, span, gap, wire
end

local function unanswered(line, untilUs)
  line.waiting.waited = untilUs - line.waiting.last
  line.waiting = nil
end

-- A dropped byte pairs nothing, but the line has seen it.
function pairing.takeDropped(pinfo)
  if not pinfo.visited then arrival(pinfo, 1) end
end

-- A frame, on the first pass: a command waits for the first reply of its line within the
-- horizon (a Sony command for a plain reply), and the next command ends the wait unanswered.
function pairing.take(tvb, pinfo, len, group)
  if pinfo.visited then return end
  local line, span, gap, wire = arrival(pinfo, len)
  if not span then
    span = math.floor((len - 1) * Q.CharacterNs / 1000)
    gap = len > 1 and math.floor(Q.CharacterNs / 1000) or 0
  end
  local f = { number = pinfo.number, line = line, first = line.seen - span, last = line.seen,
              gap = gap }
  -- Of a pair, a command on the machine's wire or a reply on the controller's: crossed wires.
  f.wrongWire = (wire == 2 and Q.TimingCommands[group]) or (wire == 1 and Q.TimingReplies[group])
  frames[pinfo.number] = f
  local cmd2 = len > Q.Cmd2At and tvb(Q.Cmd2At, 1):uint()
  local extended = len > Q.DataAt and cmd2 == Q.Extended
  if Q.TimingCommands[group] then
    if line.waiting then unanswered(line, f.first) end
    if line.nak then f.afterNak, line.nak = f.first - line.nak, nil end
    f.extended = extended
    line.waiting = f
  elseif Q.TimingReplies[group] then
    local w = line.waiting
    if w and (w.extended or not extended) then
      local t = f.first - w.last
      if t > Q.PairingHorizonUs then
        unanswered(line, f.first)
      else
        w.replyIn, w.replyTime, f.replyTo, f.replyTime = f.number, t, w.number, t
        line.waiting = nil
      end
    end
    if group == Q.GroupReply and cmd2 == Q.Nak and Q.DataAt < len - 1 and
       tvb(Q.DataAt, 1):uint() ~= Q.NakUnknownCommand then
      line.nak = f.last
    end
  end
end

local function nstime(t)
  return NSTime(math.floor(t / 1000000), (t % 1000000) * 1000)
end

local function judged(text, measured, limit)
  local ms = function(t) return string.format("%.3f ms", t / 1000) end
  if not limit then return text .. ": " .. ms(measured) end
  return text .. ": " .. ms(measured) .. " (limit " .. ms(limit) .. ")"
end

local function add(root, field, value, e, text, measured, limit)
  local item = root:add(field, value)
  item:set_generated()
  if e then item:add_proto_expert_info(e, judged(text, measured, limit)) end
end

-- The pairing and the rules broken, on the frame the analyser marks: late and missing replies
-- on the command, a long gap on its frame, a command too soon after a NAK on that command.
function pairing.show(pinfo, root)
  local f = frames[pinfo.number]
  if not f then return end
  local F, E = pairing.F, pairing.E
  if f.replyIn then
    local late = f.replyTime > Q.ReplyLimitUs
    add(root, F.replyIn, f.replyIn, late and E.late, Q.LateReplyText, f.replyTime,
        Q.ReplyLimitUs)
  end
  if f.replyTo then
    add(root, F.replyTo, f.replyTo)
    add(root, F.replyTime, nstime(f.replyTime))
  end
  local waited = f.waited
  -- Still waiting once every packet is read: unanswered if the line went on past the horizon,
  -- as the analyser settles a capture at its end.
  if not waited and pinfo.visited and f.line.waiting == f and
     f.line.seen - f.last > Q.PairingHorizonUs then
    waited = f.line.seen - f.last
  end
  if waited then
    -- The limit only when it waited that long: a command overtaken sooner broke the rule by the
    -- next command coming first.
    local limit = waited >= Q.NoReplyAfterUs and Q.NoReplyAfterUs or nil
    add(root, F.waited, nstime(waited), E.none, Q.NoReplyText, waited, limit)
  end
  local long = f.gap > Q.FrameGapLimitUs
  add(root, F.gap, nstime(f.gap), long and E.gap, Q.GapText, f.gap, Q.FrameGapLimitUs)
  if f.wrongWire then root:add_proto_expert_info(E.wire, Q.WrongWireText) end
  if f.afterNak then
    local soon = f.afterNak < Q.AfterNakLimitUs
    add(root, F.afterNak, nstime(f.afterNak), soon and E.nak, Q.TooSoonAfterNakText,
        f.afterNak, Q.AfterNakLimitUs)
  end
end
)lua");
}

}  // namespace dissector
