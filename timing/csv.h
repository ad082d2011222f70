#pragma once
// The log of commands and the violations as CSV: a header line, then a row each, oldest first.
// Times are the local time of day, HH:MM:SS.mmm; hex as the trace shows it ("20 01 21"); times in
// milliseconds with one decimal. A field holding a comma, a quote or a line break is quoted,
// its quotes doubled (RFC 4180).
#include "timing/figures.h"
#include "timing/model.h"

#include <QString>
#include <QTextStream>

#include <deque>
#include <vector>

namespace timing {

// time,command,hex,reply,reply ms; `names` is the table LoggedCommand::name points into.
void writeCommandsCsv(QTextStream& out, const std::deque<LoggedCommand>& log,
                      const std::vector<QString>& names);
// The model's log with its names.
void writeCommandsCsv(QTextStream& out, const Model& model);
// The table of commands, a row a command name (as the Timing window shows it):
// command,count,replies,min ms,median ms,p99 ms,max ms,late,no reply
void writeCommandTableCsv(QTextStream& out, const std::vector<CommandRow>& rows);
// time,rule,command,machine,measured ms,limit ms; `violations` newest first, as the model keeps
// them.
void writeViolationsCsv(QTextStream& out, const std::deque<Violation>& violations);
// The header line of the violations, and one violation's row, for a list written as they come.
void writeViolationsHeader(QTextStream& out);
void writeViolationRow(QTextStream& out, const Violation& v);

}  // namespace timing
