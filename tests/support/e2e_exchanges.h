#pragma once
// Commands and their replies, as the simulator's time log says it sent them and as the analyser's
// Timing window measured them (its "Save CSV"), for whole-program tests to hold one against the
// other.
#include "link/arrival.h"
#include "link/framebytes.h"

#include <QString>
#include <QStringList>

#include <cmath>
#include <vector>

namespace e2e {

// How far a measured reply time may be from the simulator's: the scheduling of two programs on
// a busy machine, the pseudo-terminal's hand-over, the rounding of the log.
inline constexpr double ToleranceMs = 4.0;
inline constexpr double CharacterMs = arrival::CharacterNs / 1e6;

// A command and its reply. The simulator hands a whole frame to the pseudo-terminal at once, and
// the analyser dates its first byte one character time a byte before the read, as a line would
// have carried them: what both sides agree on is the reply's last byte, so that is compared.
struct Exchange {
    QString key;              // "<command hex>|<reply hex>", the reply empty when none came
    double replyMs = NAN;     // from the command's last byte to the reply's first
    double replyEndMs = NAN;  // from the command's last byte to the reply's last
    bool late = false;        // the simulator held the reply back
};

inline int groupOf(const QString& hex) {
    return frame::group(static_cast<std::uint8_t>(hex.left(2).toInt(nullptr, 16)));
}
inline bool extended(const QString& hex) {
    return hex.mid(3, 2) == QLatin1String("A0");
}
inline bool isReply(const QString& hex) {
    return groupOf(hex) == 1 || groupOf(hex) == 7;
}

// The simulator's time log ("first last tag hex"): each command of the controller with the reply
// that followed it before the next command; a Sony command is answered by a plain reply, not by a
// tally the synchroniser sent meanwhile.
inline std::vector<Exchange> fromTimeLog(const QStringList& lines) {
    struct Frame {
        double firstMs, lastMs;
        QString tag, hex;
    };
    std::vector<Frame> frames;
    for (const QString& l : lines) {
        const QStringList f = l.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        if (f.size() < 5) continue;
        frames.push_back({f[0].toDouble() / 1000, f[1].toDouble() / 1000, f[2],
                          f.mid(3).join(QLatin1Char(' '))});
    }
    std::vector<Exchange> out;
    for (std::size_t i = 0; i < frames.size(); ++i) {
        if (!frames[i].tag.startsWith(QLatin1String("ctl"))) continue;
        Exchange e{frames[i].hex + QLatin1Char('|')};
        for (std::size_t j = i + 1; j < frames.size(); ++j) {
            if (frames[j].tag.startsWith(QLatin1String("ctl"))) break;
            if (!isReply(frames[j].hex) || (extended(frames[j].hex) && !extended(frames[i].hex)))
                continue;
            e.key += frames[j].hex;
            e.replyMs = frames[j].firstMs - frames[i].lastMs;
            e.replyEndMs = frames[j].lastMs - frames[i].lastMs;
            e.late = frames[j].tag.contains(QLatin1String("+late"));
            break;
        }
        out.push_back(e);
    }
    return out;
}

// The analyser's CSV: time,command,hex,reply,reply ms.
struct Row {
    QString time;
    Exchange exchange;
};
inline std::vector<Row> fromCsv(const QStringList& rows) {
    std::vector<Row> out;
    for (const QString& r : rows.mid(1)) {
        const QStringList f = r.split(QLatin1Char(','));
        if (f.size() != 5) continue;
        const double replyMs = f[4].isEmpty() ? NAN : f[4].toDouble();
        const auto replyBytes = static_cast<double>(f[3].split(QLatin1Char(' ')).size());
        out.push_back(
            {f[0],
             {f[2] + QLatin1Char('|') + f[3], replyMs, replyMs + (replyBytes - 1) * CharacterMs}});
    }
    return out;
}

inline QStringList keys(const auto& exchanges, const auto& of) {
    QStringList out;
    for (const auto& e : exchanges) out << of(e).key;
    return out;
}

}  // namespace e2e
