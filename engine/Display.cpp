/*
 * Holds the tables and texts the windows show and records which texts changed, so that a view
 * redraws only those.
 */
#include "engine/Display.h"

#include <utility>

namespace engine {

namespace {
template <std::size_t... I>
std::array<TextTable, TableCount> makeTables(std::index_sequence<I...>) {
    return {TextTable(TableSizes[I].cols, TableSizes[I].rows)...};
}
}  // namespace

Display::Display() : tables_(makeTables(std::make_index_sequence<TableCount>{})) {}

void Display::setText(Text t, const QString& text) {
    QString& shown = texts_[static_cast<std::size_t>(t)];
    // An equal text leaves no mark.
    if (shown == text) return;
    shown = text;
    mark(t);
}

void Display::setErrorAlarm(bool alarm) {
    if (errorAlarm_ == alarm) return;
    errorAlarm_ = alarm;
    mark(Text::ErrorMsg);
}

Changes Display::takeChanges() {
    Changes c;
    for (std::size_t i = 0; i < TableCount; ++i) c.tables[i] = tables_[i].takeMarks();
    // Taking the changes clears the marks, so a second call straight after returns none.
    c.texts = std::exchange(changedTexts_, 0);
    return c;
}

}  // namespace engine
