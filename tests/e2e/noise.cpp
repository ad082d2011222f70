// A noisy line: with bit errors and stray bytes the analyser drops and counts the damaged bytes,
// and every frame that reached the line intact is still decoded.
#include "tests/support/e2e_bus.h"
#include "tests/support/e2e_lines.h"

#include "sim/model/framer.h"

#include <QRegularExpression>

#include <algorithm>
#include <vector>

namespace {

using namespace e2e;

struct Expected {
    QStringList lines;  // the trace-all of the bytes written, framed by the receive ring's rules
    int intactFrames = 0;
    int intactDecoded = 0;  // intact frames that the framing gets back
    // Intact frames the framing lost without a false frame (bytes that passed the checksum by
    // chance) lying over them: a lost frame the ring's rules cannot account for.
    QStringList lostUnexplained;
};

// A run of bytes on the line: where it starts (bytes written before it) and how long it is.
struct Span {
    qsizetype at = 0;
    qsizetype size = 0;
    bool overlaps(const Span& o) const { return at < o.at + o.size && o.at < at + size; }
};

// Frames the simulator's writes by the same rules the analyser's receive ring follows, and
// where each intact frame went: got back whole, or swallowed by a false frame.
Expected frameWhatWasWritten(const QStringList& txLog) {
    Expected e;
    sim::LineFramer framer;
    std::vector<std::pair<Span, QString>> intact;
    std::vector<Span> decoded;
    std::vector<Span> falseFrames;
    qsizetype written = 0;
    qsizetype framed = 0;
    for (const QString& line : txLog) {
        const QByteArray bytes = QByteArray::fromHex(line.mid(2).toLatin1());
        if (line.startsWith(QLatin1Char('F')))
            intact.push_back({{written, bytes.size()}, line.mid(2)});
        written += bytes.size();
        for (const sim::LineItem& item : framer.push(bytes)) {
            e.lines << sim::traceLine(item);
            const Span span{framed, item.bytes.size()};
            framed += span.size;
            if (!item.isFrame) continue;
            const bool wasIntact = std::any_of(intact.begin(), intact.end(), [&](const auto& f) {
                return f.first.at == span.at && f.first.size == span.size;
            });
            (wasIntact ? decoded : falseFrames).push_back(span);
        }
    }
    for (const auto& [span, hex] : intact) {
        if (span.at + span.size > framed) break;  // not judged yet when the line stopped
        ++e.intactFrames;
        if (std::any_of(decoded.begin(), decoded.end(),
                        [&](const Span& d) { return d.at == span.at; })) {
            ++e.intactDecoded;
        } else if (std::none_of(falseFrames.begin(), falseFrames.end(),
                                [&](const Span& f) { return f.overlaps(span); })) {
            e.lostUnexplained << hex;
        }
    }
    return e;
}

TEST_F(WholeProgram, WithBitErrorsAciaerrRisesAndEveryIntactFrameIsStillDecoded) {
    Simulator& bus = startSimulator(
        {"--seed", "51", "--load", "15", "--bit-errors", "0.004", "--garbage", "0.01"});
    Analyser& a = startAnalyser(bus);
    ASSERT_TRUE(waitForMoreWritten(bus, 50));
    traceAllOn(a);
    ASSERT_TRUE(waitForMoreWritten(bus, 250));
    const QStringList trace = traceAllOff(a);
    ASSERT_GE(trace.size(), 200);

    // The count behind aciaerr: the non-zero bytes the analyser dropped.
    const QStringList dropped = trace.filter(QRegularExpression(QStringLiteral("^[0-9A-F]{2}$")));
    EXPECT_GT((dropped.size() - dropped.count(QStringLiteral("00"))), 5);

    // What the analyser traced is exactly what the line's bytes hold...
    const Expected e = frameWhatWasWritten(bus.written());
    EXPECT_GE(indexOfRun(e.lines, trace), 0) << whereRunBreaks(e.lines, trace).toStdString();
    // ... and the line's framing gets back every intact frame but those a false frame (damaged
    // bytes that passed the checksum by chance, one start in 256) lay over.
    EXPECT_TRUE(e.lostUnexplained.isEmpty())
        << e.lostUnexplained.join(QLatin1Char('\n')).toStdString();
    EXPECT_GE(e.intactDecoded, e.intactFrames * 9 / 10);
    RecordProperty("intact_frames", e.intactFrames);
    RecordProperty("intact_lost_by_framing", e.intactFrames - e.intactDecoded);
}

// Stall blocks in the write log: runs of S lines.
int stallBlocks(const QStringList& txLog) {
    int blocks = 0;
    bool inBlock = false;
    for (const QString& line : txLog) {
        const bool s = line.startsWith(QLatin1Char('S'));
        if (s && !inBlock) ++blocks;
        inBlock = s;
    }
    return blocks;
}

TEST_F(WholeProgram, FramesThatArriveAsOneBlockAreReadWholeWithTheFramesAroundThem) {
    Simulator& bus = startSimulator({"--seed", "52", "--load", "15", "--stalls"});
    Analyser& a = startAnalyser(bus);
    ASSERT_TRUE(waitForMoreWritten(bus, 50));
    traceAllOn(a);
    const int before = stallBlocks(bus.written());
    ASSERT_TRUE(waitUntil([&] { return stallBlocks(bus.written()) >= before + 2; }, LongWaitMs));
    ASSERT_TRUE(waitForMoreWritten(bus, 20));
    const QStringList trace = traceAllOff(a);

    // Every frame, in a block or not, is traced in the order written, and no byte is dropped.
    EXPECT_TRUE(trace.filter(QRegularExpression(QStringLiteral("^[0-9A-F]{2}$"))).isEmpty());
    QStringList frames;  // the write log's frames, those of the blocks among them
    std::vector<bool> inBlock;
    for (const QString& line : bus.written()) {
        const bool s = line.startsWith(QStringLiteral("S "));
        if (!s && !line.startsWith(QStringLiteral("F "))) continue;
        frames << line.mid(2);
        inBlock.push_back(s);
    }
    const qsizetype run = indexOfRun(frames, trace);
    ASSERT_GE(run, 0) << whereRunBreaks(frames, trace).toStdString();
    const auto first = inBlock.begin() + run;
    EXPECT_GE(std::count(first, first + trace.size(), true), 4)
        << "the traced stretch holds two blocks of over 30 bytes: two frames or more each";
}

}  // namespace
