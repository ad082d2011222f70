/*
 * Writes the timing model's command log, command table and violations as comma-separated text,
 * each writer starting with its header line. Free text passes through field(), which quotes only
 * when needed, and byte runs pass through hex(). Millisecond figures pass through msText, so a NaN
 * figure leaves its field empty. The violations are held newest first and written in reverse, so
 * the file reads oldest first. The header and row writers can also write a list one violation at a
 * time.
 */
#include "timing/csv.h"

#include "link/frame.h"

#include "timing/texts.h"

namespace timing {

namespace {

QString field(const QString& text) {
    if (!text.contains(QLatin1Char(',')) && !text.contains(QLatin1Char('"')) &&
        !text.contains(QLatin1Char('\n')) && !text.contains(QLatin1Char('\r')))
        return text;
    QString quoted = text;
    // Each quote is doubled inside the quoted field, so a"b becomes "a""b".
    quoted.replace(QLatin1String("\""), QLatin1String("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

QString hex(std::span<const std::uint8_t> bytes) {
    return frame::hexText(bytes).trimmed();
}

}  // namespace

void writeCommandsCsv(QTextStream& out, const std::deque<LoggedCommand>& log,
                      const std::vector<QString>& names) {
    out << "time,command,hex,reply,reply ms\n";
    for (const LoggedCommand& c : log) {
        // An index beyond the table writes an empty command name rather than reading out of range.
        const QString name = c.name < names.size() ? names[c.name] : QString();
        const bool replied = c.replyLength > 0;
        out << timeOfDay(c.wallUs) << ',' << field(name) << ',' << hex(c.commandBytes()) << ','
            << hex(c.replyBytes()) << ','
            << (replied ? msText(static_cast<double>(c.replyUs) / 1000.0) : QString()) << '\n';
    }
}

void writeCommandsCsv(QTextStream& out, const Model& model) {
    writeCommandsCsv(out, model.log(), model.names());
}

void writeCommandTableCsv(QTextStream& out, const std::vector<CommandRow>& rows) {
    out << "command,count,replies,min ms,median ms,p99 ms,max ms,late,no reply\n";
    for (const CommandRow& c : rows) {
        out << field(c.name) << ',' << c.count << ',' << c.replies << ',' << msText(c.minMs) << ','
            << msText(c.medianMs) << ',' << msText(c.p99Ms) << ',' << msText(c.maxMs) << ','
            << c.late << ',' << c.noReply << '\n';
    }
}

void writeViolationsHeader(QTextStream& out) {
    out << "time,rule,command,machine,measured ms,limit ms\n";
}

void writeViolationRow(QTextStream& out, const Violation& v) {
    out << timeOfDay(v.wallUs) << ',' << field(ruleText(v.rule)) << ',' << field(v.command) << ','
        << field(v.machine) << ',' << msText(v.measuredMs) << ',' << msText(v.limitMs) << '\n';
}

void writeViolationsCsv(QTextStream& out, const std::deque<Violation>& violations) {
    writeViolationsHeader(out);
    for (auto v = violations.crbegin(); v != violations.crend(); ++v) writeViolationRow(out, *v);
}

}  // namespace timing
