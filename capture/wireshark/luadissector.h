#pragma once
// The Wireshark dissector of the analyser's captures (pcapng, link type USER0, one 9-pin frame or
// one dropped byte a packet), as Lua text. Every code comes from the vocabulary of link/ and every
// name from the tables and decoders of decode/, written out as Lua tables at build time, so that
// the dissector and the analyser cannot name a frame differently.
#include <QString>

namespace dissector {

// The tables: codes, field places and names, as the `Q` table of the Lua file.
QString luaTables();

// The rows of `Q` for the time rules, time code and the capture file's timing option.
QString luaTimeTables();

// The code, which reads only `Q`: the timing option read from the capture file, the pairing and
// time rules, and the dissector itself.
QString luaFileTimes();
QString luaPairing();
QString luaBody();

// The whole file: a header line, the tables, the code.
QString luaDissector();

}  // namespace dissector
