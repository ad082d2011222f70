#pragma once
// The reply figures of every command name, and the table of names the log points into. The reply
// times go in 0.1 ms bins up to 100 ms: the median and the 99th percentile are good to 0.05 ms,
// and one beyond 100 ms reads as the longest reply. Min and max are exact. 8 kB a name, at most
// MaxNames names (8 MB); names beyond count together under OtherName.
#include "timing/bins.h"
#include "timing/figures.h"

#include <QHash>
#include <QString>

#include <cstdint>
#include <deque>
#include <vector>

namespace timing {

class CommandTable {
  public:
    static constexpr std::size_t MaxNames = 1024;
    static inline const QString OtherName = QStringLiteral("(other commands)");

    // The index of this name, added on first sight.
    std::uint16_t index(const QString& name);
    const std::vector<QString>& names() const { return names_; }

    void sent(std::uint16_t name) { ++stats_[name].count; }
    void replied(std::uint16_t name, std::int64_t us, bool late);
    void unanswered(std::uint16_t name) { ++stats_[name].noReply; }

    // One row a name, sorted by name.
    std::vector<CommandRow> rows() const;
    // The reply times of one name in whole milliseconds; an empty name: of all of them.
    Histogram histogram(const QString& name) const;
    void reset();

  private:
    struct Stats {
        std::uint64_t count = 0;
        std::uint64_t replies = 0;
        std::uint64_t late = 0;
        std::uint64_t noReply = 0;
        Bins<100, 1000> times;
    };
    std::uint16_t add(const QString& name);
    void addTo(Histogram& h, const Stats& s) const;

    std::vector<QString> names_;
    QHash<QString, std::uint16_t> byName_;
    std::deque<Stats> stats_;  // a deque: a new name never moves the others' bins
};

}  // namespace timing
