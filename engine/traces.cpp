// The two traces and the command-trace line. Both write one file, so switching one on switches
// the other off.
#include "engine/LineEngine.h"
#include "trace/tracetext.h"

namespace engine {

namespace {
// The trace's line count shows from the moment the command trace starts.
const QString NoLines;
}  // namespace

void LineEngine::traceTo(TraceFile& out, const QString& prefix) {
    traceOut_ = &out;
    tracePrefix_ = prefix;
}

QString LineEngine::marked(const QString& traceAllLine, Wire wire) const {
    if (!traceWires || wire == Wire::Both) return traceAllLine;
    return (wire == Wire::Controller ? QStringLiteral("> ") : QStringLiteral("< ")) + traceAllLine;
}

void LineEngine::traceLine(const QString& line) {
    TraceFile& out = traceOut_ != nullptr ? *traceOut_ : Traces.file;
    out.writeLine(tracePrefix_.isEmpty() ? line : tracePrefix_ + line);
}

// A trace whose file failed is no longer running, so that one error box says why and no frame
// after it tries the file again.
void LineEngine::stopTraceAfterFailure() {
    if (trace_ == Trace::Commands) traceCountShown = false;
    trace_ = Trace::Off;
    if (onTraces) onTraces();
}

void LineEngine::openTrace(Trace which, const QString& relativePath) {
    trace_ = which;
    if (onTraces) onTraces();
    if (traceOut_ != nullptr) return;
    Traces.fileName = tracetext::inFolder(Folder, relativePath);
    Traces.file.onFailure = [this] { stopTraceAfterFailure(); };
    Traces.file.open(Traces.fileName);
}

void LineEngine::closeTrace() {
    if (traceOut_ == nullptr) Traces.file.close();
}

bool LineEngine::tall() {
    if (traceAllOn()) {
        trace_ = Trace::Off;
        if (onTraces) onTraces();
        clearrx();
        closeTrace();
        return true;
    }
    if (traceCmdOn()) {
        // The trace-all counts as on while the command trace's file closes: a failure there
        // stops it too.
        trace_ = Trace::All;
        closeTrace();
    }
    openTrace(Trace::All, tracetext::traceAllFile());
    return false;
}

bool LineEngine::tcmd() {
    if (traceCmdOn()) {
        trace_ = Trace::Off;
        traceCountShown = false;
        if (onTraces) onTraces();
        clearrx();
        closeTrace();
        return true;
    }
    Traces.lineCount = 0;
    display.setText(Text::tracecount, NoLines);
    traceCountShown = true;
    if (traceAllOn()) {
        // The command trace counts as on while the trace-all's file closes: a failure there
        // stops it too.
        trace_ = Trace::Commands;
        closeTrace();
    }
    openTrace(Trace::Commands, tracetext::commandTraceFile());
    // The header stands in for the frame until the next one, as a trace line would.
    Parsed.quoted = tracetext::header();
    traceLine(Parsed.quoted);
    return false;
}

void LineEngine::tracecmd() {
    Parsed.traceDue = false;
    Parsed.quoted =
        tracetext::commandLine(gettime(), display.text(Text::Position), Parsed.name, Parsed.hex);
    traceLine(Parsed.quoted);
    ++Traces.lineCount;
    display.setText(Text::tracecount, QString::number(Traces.lineCount));
}

// The previous short command got no reply before this one: note it on the command trace.
void LineEngine::incnoreply() {
    Parsed.previousHex = gettime() + QStringLiteral("  ") + display.text(Text::Position) +
                         QStringLiteral("  no reply ") + Parsed.previousHex;
    if (traceCmdOn()) traceLine(Parsed.previousHex);
}

}  // namespace engine
