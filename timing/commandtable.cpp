/*
 * Gives each command name a small index and keeps reply statistics per index. names_, byName_ and
 * stats_ stay in step, with the index being the position in names_ and stats_. rows() reports each
 * command sorted by name. histogram() folds one command's times, or all of them, into
 * whole-millisecond bins. reset() empties all three containers together.
 */
#include "timing/commandtable.h"

#include <algorithm>
#include <limits>

namespace timing {

std::uint16_t CommandTable::add(const QString& name) {
    const auto i = static_cast<std::uint16_t>(names_.size());
    names_.push_back(name);
    // The three containers grow together, so the returned index is valid in both names_ and
    // stats_.
    byName_.insert(name, i);
    stats_.emplace_back();
    return i;
}

std::uint16_t CommandTable::index(const QString& name) {
    const auto found = byName_.constFind(name);
    if (found != byName_.cend()) return found.value();
    // Leaves one slot for OtherName. With a cap of 4, a third name is added at size 2; at size 3
    // every further unknown name goes to OtherName, which becomes the fourth entry.
    if (names_.size() + 1 < MaxNames) return add(name);
    const auto other = byName_.constFind(OtherName);
    return other != byName_.cend() ? other.value() : add(OtherName);
}

void CommandTable::replied(std::uint16_t name, std::int64_t us, bool late) {
    Stats& s = stats_[name];
    ++s.replies;
    if (late) ++s.late;
    s.times.add(us);
}

std::vector<CommandRow> CommandTable::rows() const {
    constexpr double None = std::numeric_limits<double>::quiet_NaN();
    std::vector<CommandRow> rows;
    rows.reserve(names_.size());
    for (std::size_t i = 0; i < names_.size(); ++i) {
        const Stats& s = stats_[i];
        // With no replies, the minimum and maximum are NaN, matching the NaN the percentiles give
        // for empty bins.
        const bool timed = s.replies > 0;
        rows.push_back({names_[i], s.count, s.replies, s.late, s.noReply,
                        timed ? static_cast<double>(s.times.minUs()) / 1000.0 : None,
                        s.times.percentileMs(0.5), s.times.percentileMs(0.99),
                        timed ? static_cast<double>(s.times.maxUs()) / 1000.0 : None});
    }
    // Sorted by QString's ordering, which compares UTF-16 code units, so upper case sorts before
    // lower case.
    std::sort(rows.begin(), rows.end(),
              [](const CommandRow& a, const CommandRow& b) { return a.name < b.name; });
    return rows;
}

void CommandTable::addTo(Histogram& h, const Stats& s) const {
    constexpr std::int64_t MsUs = 1000;
    // Bin i counts times in [i ms, (i+1) ms). For example, bin 3 takes 3000 to 3999 µs.
    for (int i = 0; i + 1 < HistogramBins; ++i)
        h[static_cast<std::size_t>(i)] += s.times.countBetween(i * MsUs, (i + 1) * MsUs);
    // The last bin takes everything from its start upward; the int64 maximum lets countBetween run
    // through its overflow bin.
    h[HistogramBins - 1] +=
        s.times.countBetween((HistogramBins - 1) * MsUs, std::numeric_limits<std::int64_t>::max());
}

Histogram CommandTable::histogram(const QString& name) const {
    Histogram h{};
    // An empty name means all commands, summed bin by bin.
    if (name.isEmpty()) {
        for (const Stats& s : stats_) addTo(h, s);
        return h;
    }
    const auto found = byName_.constFind(name);
    // An unknown name gives an all-zero histogram, not an error.
    if (found != byName_.cend()) addTo(h, stats_[found.value()]);
    return h;
}

void CommandTable::reset() {
    // All three are cleared together, so indices handed out before the reset no longer refer to
    // any entry.
    names_.clear();
    byName_.clear();
    stats_.clear();
}

}  // namespace timing
