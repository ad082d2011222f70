/*
 * Keeps the waiting frames in line order and decides which of them may go. Each frame's after and
 * exchange links are set as it enters. writable picks the ready run, and take removes what the
 * writer accepted and opens a controller exchange. written turns a sent frame's last byte into due
 * times for the frames that wait on it. Ids start at 1, so 0 means no link.
 */
#include "sim/wire/linequeue.h"

#include <algorithm>
#include <iterator>
#include <set>

namespace sim {

LineQueue::LineQueue(std::function<Time(int)> lag) : lag_(std::move(lag)) {}

LineQueue::Time LineQueue::lag(const Item& item) const {
    return lag_ ? lag_(static_cast<int>(item.out.bytes.size())) : Time(0);
}

// An answer waits on the frame before it if that was an answer, else on the last controller frame.
// For controller 1, answer 2, answer 3: 2 waits on 1 and 3 waits on 2, both in exchange 1.
void LineQueue::push(std::vector<Outgoing> frames) {
    std::uint64_t command = 0;
    std::uint64_t previous = 0;
    bool previousAnswer = false;
    for (Outgoing& f : frames) {
        Item item;
        item.out = std::move(f);
        item.id = nextId_++;
        if (item.out.answer && command != 0) {
            item.after = previousAnswer ? previous : command;
            item.exchange = command;
        }
        if (item.out.from == Sender::Controller) command = item.id;
        previousAnswer = item.out.answer;
        previous = item.id;
        items_.push_back(std::move(item));
    }
}

void LineQueue::pushAnswers(std::vector<Outgoing> frames, Time heard) {
    std::vector<Item> ahead;
    for (Outgoing& f : frames) {
        Item item;
        item.out = std::move(f);
        item.id = nextId_++;
        // Only the first answer is timed from when the command was heard; each later one follows
        // the one before it.
        if (ahead.empty()) {
            item.due = heard + item.out.pause;
        } else {
            item.after = ahead.back().id;
        }
        ahead.push_back(std::move(item));
    }
    items_.insert(items_.begin(), std::make_move_iterator(ahead.begin()),
                  std::make_move_iterator(ahead.end()));
}

bool LineQueue::commandMayGo(const Item& item, Time now) const {
    // Once giveUp_ has passed, the command goes anyway. Otherwise the exchange must be out with
    // nothing pending, and the command's first byte, lag included, must arrive no sooner than its
    // pause after the exchange's end.
    if (now >= giveUp_) return true;
    return exchangeSent_ && pending_ == 0 && now + lag(item) >= exchangeEnd_ + item.out.pause;
}

bool LineQueue::ready(const Item& item, Time now) const {
    if (item.out.from == Sender::Controller && !commandMayGo(item, now)) return false;
    // A linked frame waits until its due time is known and its first byte, lag included, would
    // reach the far side by then.
    if (item.after != 0 || item.due) return item.due && now + lag(item) >= *item.due;
    return true;
}

std::vector<std::size_t> LineQueue::writable(Time now) const {
    std::vector<std::size_t> out;
    std::set<std::uint64_t> passed;  // waiting, and others may go ahead of them
    for (std::size_t i = 0; i < items_.size(); ++i) {
        const Item& item = items_[i];
        if (ready(item, now)) {
            out.push_back(i);
            continue;
        }
        // A frame that is not ready stops the scan, unless it is late, waits on a frame already
        // passed over, or is a command with no pause behind a late exchange.
        const bool late =
            item.out.late || passed.contains(item.after) ||
            (item.out.from == Sender::Controller && exchangeLate_ && item.out.pause == Time(0));
        if (!late) break;
        passed.insert(item.id);
    }
    return out;
}

std::vector<LineQueue::Item> LineQueue::take(const std::vector<std::size_t>& chosen,
                                             std::size_t count) {
    count = std::min(count, chosen.size());
    std::vector<Item> out;
    for (std::size_t k = 0; k < count; ++k) out.push_back(items_[chosen[k]]);
    // Erasing from the back keeps the earlier indexes in chosen valid.
    for (std::size_t k = count; k-- > 0;)
        items_.erase(items_.begin() + static_cast<std::ptrdiff_t>(chosen[k]));
    for (const Item& item : out) {
        inFlight_[item.id] = item.exchange;
        if (item.out.from != Sender::Controller) continue;
        // A taken command opens a new exchange. Its answers still queued become pending, and any
        // late one marks the exchange late.
        exchange_ = item.id;
        exchangeSent_ = false;
        exchangeLate_ = false;
        pending_ = 0;
        giveUp_ = Time::max();
        for (const Item& a : items_) {
            if (a.exchange != item.id) continue;
            ++pending_;
            exchangeLate_ = exchangeLate_ || a.out.late;
        }
    }
    return out;
}

void LineQueue::written(std::uint64_t id, Time at) {
    // Frames waiting on this one become due at its last byte plus their own pause.
    for (Item& item : items_)
        if (item.after == id && !item.due) item.due = at + item.out.pause;
    const auto it = inFlight_.find(id);
    if (it == inFlight_.end()) return;
    const std::uint64_t exchange = it->second;
    inFlight_.erase(it);
    if (id == exchange_) {
        exchangeSent_ = true;
        exchangeEnd_ = at;
        if (pending_ > 0) giveUp_ = at + ControllerTimeout;
    } else if (exchange != 0 && exchange == exchange_ && pending_ > 0) {
        // Each answer moves the exchange's end on, and the last one clears the controller's
        // timeout.
        exchangeEnd_ = at;
        if (--pending_ == 0) giveUp_ = Time::max();
    }
}

LineQueue::Time LineQueue::nextDue(Time now) const {
    Time next = Time::max();
    const auto consider = [&](Time t) {
        if (t > now) next = std::min(next, t);
    };
    if (giveUp_ != Time::max()) consider(giveUp_);
    for (const Item& item : items_) {
        if (item.due) consider(*item.due - lag(item));
        if (item.out.from == Sender::Controller && exchangeSent_ && pending_ == 0)
            consider(exchangeEnd_ + item.out.pause - lag(item));
    }
    return next;
}

qsizetype LineQueue::bytes() const {
    qsizetype n = 0;
    for (const Item& item : items_) n += item.out.bytes.size();
    return n;
}

int LineQueue::dropOldest() {
    if (items_.empty()) return 0;
    std::set<std::uint64_t> gone{items_.front().id};
    // Dropped answers of the current exchange come off pending, so a waiting command is not held
    // for frames that will never go.
    if (items_.front().exchange == exchange_ && pending_ > 0) --pending_;
    items_.pop_front();
    int n = 1;
    for (auto it = items_.begin(); it != items_.end();) {
        if (gone.contains(it->after) || gone.contains(it->exchange)) {
            if (it->exchange == exchange_ && pending_ > 0) --pending_;
            gone.insert(it->id);
            it = items_.erase(it);
            ++n;
        } else {
            ++it;
        }
    }
    return n;
}

void LineQueue::clear() {
    items_.clear();
    inFlight_.clear();
    exchange_ = 0;
    // exchangeSent_ set with nothing pending lets the first command after clearing go without
    // waiting on answers.
    exchangeSent_ = true;
    pending_ = 0;
    exchangeLate_ = false;
    giveUp_ = Time::max();
}

}  // namespace sim
