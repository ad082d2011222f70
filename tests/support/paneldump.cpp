/*
 * Turns the program's windows and timing model into plain text that tests compare line by line.
 * dump gathers named text labels, the four LEDs and every grid row, and dumpOne gives one of those
 * by name. geometry walks the widget tree depth first, one line per widget with its position and
 * the settings it has of its own. timing writes the model's figures. Labels, grids and sibling
 * widgets are sorted before they are written, so the text does not depend on the order Qt keeps
 * children in. Every colour goes through colourName.
 */
#include "tests/support/paneldump.h"

#include "app/Zr8a.h"
#include "app/link/StringGrid.h"
#include "timing/model.h"
#include "timing/texts.h"

#include <QAbstractButton>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>

#include <algorithm>
#include <array>
#include <cstdint>
#include <tuple>
#include <utility>

namespace paneldump {
namespace {

// The form's colours by the names a reader knows them by.
constexpr std::array<std::pair<QRgb, const char*>, 8> ColourNames{{
    {0x000000, "black"},
    {0xffffff, "white"},
    {0xff0000, "red"},
    {0x00ff00, "lime"},
    {0x00ffff, "aqua"},
    {0xff00ff, "fuchsia"},
    {0xffff00, "yellow"},
    {0x808080, "grey"},
}};

// The button face colour is checked first, so a colour equal to both it and a table entry shows as
// "button". Alpha is masked off before the lookup. Example: (255, 255, 0) gives 0xffff00 and so
// "yellow"; a colour not in the table shows as #rrggbb.
QString colourName(const QWidget& w, const QColor& c) {
    if (c == w.palette().color(QPalette::Button)) return QStringLiteral("button");
    const QRgb rgb = c.rgb() & 0xffffff;
    for (const auto& [value, name] : ColourNames) {
        if (value == rgb) return QLatin1String(name);
    }
    return c.name();
}

// The label must have a parent widget, whose name comes first. The background is named only when
// the label fills it, since its Window colour is not painted otherwise.
QString labelLine(const QLabel& l) {
    QString line = QStringLiteral("label %1/%2 \"%3\" %4")
                       .arg(l.parentWidget()->objectName(), l.objectName(), l.text(),
                            colourName(l, l.palette().color(QPalette::WindowText)));
    if (l.autoFillBackground()) {
        line += QStringLiteral(" on ") + colourName(l, l.palette().color(QPalette::Window));
    }
    if (l.isHidden()) line += QStringLiteral(" hidden");
    return line;
}

QStringList labels(const Tzr8f& w) {
    QList<const QLabel*> found;
    // Unnamed labels are left out as well.
    for (const QLabel* l : w.findChildren<QLabel*>()) {
        // The word mark is a picture that never changes.
        if (!l->objectName().isEmpty() && l->pixmap().isNull()) found << l;
    }
    // Ties on the panel name are broken by the label's own name. Two labels with the same pair
    // have no fixed order, because the sort is not stable.
    std::ranges::sort(found, [](const QLabel* a, const QLabel* b) {
        return std::pair(a->parentWidget()->objectName(), a->objectName()) <
               std::pair(b->parentWidget()->objectName(), b->objectName());
    });
    QStringList lines;
    for (const QLabel* l : found) lines << labelLine(*l);
    return lines;
}

QStringList leds(const Tzr8f& w) {
    QStringList lines;
    // The four LEDs come in this fixed order, taken from members rather than found by search; each
    // must exist.
    for (const QFrame* led : {w.ledta, w.ledt, w.ledComms, w.ledCmds}) {
        lines << QStringLiteral("led %1 %2")
                     .arg(led->objectName(),
                          led->isHidden() ? QStringLiteral("hidden") : QStringLiteral("shown"));
    }
    return lines;
}

QStringList rows(const StringGrid& g) {
    // A whole-row grid shows its selected row highlighted.
    const bool wholeRows = g.selectionBehavior() == QAbstractItemView::SelectRows;
    const QItemSelectionModel& selection = *g.selectionModel();
    QStringList lines;
    for (int r = 0; r < g.RowCount(); ++r) {
        // The row number is padded to two digits, so row 3 shows as "03".
        QString line =
            QStringLiteral("%1 %2 |").arg(g.objectName()).arg(r, 2, 10, QLatin1Char('0'));
        for (int c = 0; c < g.ColCount(); ++c) line += g.cell(c, r) + QLatin1Char('|');
        // The selection model counts only the rows below the fixed ones, so grid row r is looked
        // up as r - FixedRows. With one fixed row, grid row 3 is checked as row 2, and fixed rows
        // are never marked.
        if (wholeRows && r >= g.FixedRows() && selection.isRowSelected(r - g.FixedRows()))
            line += QStringLiteral(" <");
        lines << line;
    }
    return lines;
}

QString quoted(const QString& text) {
    return QLatin1Char('"') + text + QLatin1Char('"');
}

// Starts with a space because it is appended to the widget's own line. Example: " grid 3x5 fixed
// 1,0 widths 40 60 60 rows 18 whole-rows". A scroll letter appears for each bar not forced off.
QString gridLine(const StringGrid& g) {
    QString line = QStringLiteral(" grid %1x%2 fixed %3,%4 widths")
                       .arg(g.ColCount())
                       .arg(g.RowCount())
                       .arg(g.FixedRows())
                       .arg(g.FixedCols());
    for (int c = 0; c < g.ColCount(); ++c)
        line += QLatin1Char(' ') + QString::number(g.colWidth(c));
    line += QStringLiteral(" rows %1").arg(g.verticalHeader()->defaultSectionSize());
    if (g.selectionBehavior() == QAbstractItemView::SelectRows)
        line += QStringLiteral(" whole-rows");
    QString scroll;
    if (g.horizontalScrollBarPolicy() != Qt::ScrollBarAlwaysOff) scroll += QLatin1Char('h');
    if (g.verticalScrollBarPolicy() != Qt::ScrollBarAlwaysOff) scroll += QLatin1Char('v');
    if (!scroll.isEmpty()) line += QStringLiteral(" scroll ") + scroll;
    if (!g.Hint().isEmpty()) line += QStringLiteral(" hint ") + quoted(g.Hint());
    return line;
}

// Indented two spaces per level. Font and colours are reported only when set on the widget itself
// (WA_SetFont, WA_SetPalette), not when inherited. A label gives either its text or its picture
// size.
QString widgetLine(const QWidget& w, int depth) {
    const QRect r = w.geometry();
    QString line = QString(depth * 2, QLatin1Char(' ')) +
                   QStringLiteral("%1 %2 %3 %4 %5 %6")
                       .arg(w.objectName().isEmpty() ? QStringLiteral("-") : w.objectName(),
                            QLatin1String(w.metaObject()->className()))
                       .arg(r.x())
                       .arg(r.y())
                       .arg(r.width())
                       .arg(r.height());
    if (const auto* label = qobject_cast<const QLabel*>(&w)) {
        if (label->pixmap().isNull()) {
            line += QLatin1Char(' ') + quoted(label->text());
        } else {
            line += QStringLiteral(" picture %1x%2")
                        .arg(label->pixmap().width())
                        .arg(label->pixmap().height());
        }
    }
    if (const auto* button = qobject_cast<const QAbstractButton*>(&w))
        line += QLatin1Char(' ') + quoted(button->text());
    if (w.testAttribute(Qt::WA_SetFont)) {
        line += QStringLiteral(" font %1px").arg(w.font().pixelSize());
        if (w.font().bold()) line += QStringLiteral(" bold");
    }
    if (w.testAttribute(Qt::WA_SetPalette)) {
        line += QLatin1Char(' ') + colourName(w, w.palette().color(QPalette::WindowText));
        if (w.autoFillBackground())
            line += QStringLiteral(" on ") + colourName(w, w.palette().color(QPalette::Window));
    }
    if (const auto* frame = qobject_cast<const QFrame*>(&w)) {
        // A sunken shadow counts only on a frame that draws a shape.
        if (frame->frameShape() != QFrame::NoFrame && frame->frameShadow() == QFrame::Sunken)
            line += QStringLiteral(" sunken");
    }
    if (w.isHidden()) line += QStringLiteral(" hidden");
    if (!w.isEnabled()) line += QStringLiteral(" disabled");
    // A named widget with an empty accessible description still differs from its name, so it shows
    // as described "".
    if (!w.toolTip().isEmpty()) line += QStringLiteral(" tip ") + quoted(w.toolTip());
    if (w.accessibleDescription() != w.objectName())
        line += QStringLiteral(" described ") + quoted(w.accessibleDescription());
    // A grid's extra details come last, after the shared flags.
    if (const auto* grid = qobject_cast<const StringGrid*>(&w)) line += gridLine(*grid);
    return line;
}

// Only widget children are kept. Siblings are ordered by y, then x, then object name, so widgets
// on one row read left to right.
void widgetLines(const QWidget& parent, int depth, QStringList& lines) {
    QList<const QWidget*> children;
    for (const QObject* o : parent.children()) {
        if (o->isWidgetType()) children << static_cast<const QWidget*>(o);
    }
    std::ranges::sort(children, [](const QWidget* a, const QWidget* b) {
        return std::tuple(a->y(), a->x(), a->objectName()) <
               std::tuple(b->y(), b->x(), b->objectName());
    });
    for (const QWidget* child : children) {
        lines << widgetLine(*child, depth);
        // A grid's viewport, headers and scroll bars are the toolkit's, not the form's.
        if (qobject_cast<const QAbstractScrollArea*>(child) == nullptr)
            widgetLines(*child, depth + 1, lines);
    }
}

}  // namespace

// A grid of that name wins over a label of the same name.
QString dumpOne(const Tzr8f& w, const QString& name) {
    if (const auto* grid = w.findChild<StringGrid*>(name))
        return rows(*grid).join(QLatin1Char('\n'));
    if (const auto* label = w.findChild<QLabel*>(name)) return labelLine(*label);
    return QStringLiteral("no such item ") + name;
}

// The header line carries the window's name, quoted title, size, window colour and whether it
// fills its background. Children start at depth 1, so they are indented beneath it.
QString geometry(const QWidget& window) {
    QStringList lines{QStringLiteral("window %1 %2 %3 %4 %5 %6")
                          .arg(window.objectName(), quoted(window.windowTitle()))
                          .arg(window.width())
                          .arg(window.height())
                          .arg(colourName(window, window.palette().color(QPalette::Window)))
                          .arg(window.autoFillBackground() ? QStringLiteral("filled")
                                                           : QStringLiteral("unfilled"))};
    widgetLines(window, 1, lines);
    return lines.join(QLatin1Char('\n')) + QLatin1Char('\n');
}

// Labels come first, then LEDs, then the rows of each grid, with grids sorted by object name. The
// closing newline gives the last line an end like the others.
QString dump(const Tzr8f& w) {
    QStringList lines = labels(w) + leds(w);
    QList<const StringGrid*> grids;
    for (const StringGrid* g : w.findChildren<StringGrid*>()) grids << g;
    std::ranges::sort(grids, {}, [](const StringGrid* g) { return g->objectName(); });
    for (const StringGrid* g : grids) lines += rows(*g);
    return lines.join(QLatin1Char('\n')) + QLatin1Char('\n');
}

// Command rows, violations and cadence rows are written in the order the model returns them; the
// layout is set out in the header.
QString timing(const timing::Model& m) {
    using timing::msText;
    QStringList lines;
    for (const timing::CommandRow& r : m.commandRows()) {
        // One pass over all the texts, so that nothing in a name is taken for a place marker.
        lines << QStringLiteral("timing command %1 |%2|%3|%4|%5|%6|%7|%8|%9|")
                     .arg(r.name, QString::number(r.count), QString::number(r.replies),
                          msText(r.minMs), msText(r.medianMs), msText(r.p99Ms), msText(r.maxMs),
                          QString::number(r.late), QString::number(r.noReply));
    }
    QString histogram = QStringLiteral("timing histogram |");
    // Each bucket count becomes one cell, in the order the model gives them.
    for (const std::uint64_t n : m.histogram({}))
        histogram += QString::number(n) + QLatin1Char('|');
    lines << histogram;
    for (const timing::Violation& v : m.violations()) {
        lines << QStringLiteral("timing violation %1 %2 |%3|%4|%5|%6|")
                     .arg(timing::timeOfDay(v.wallUs), timing::ruleText(v.rule), v.command,
                          v.machine, msText(v.measuredMs), msText(v.limitMs));
    }
    for (const timing::CadenceRow& r : m.cadence()) {
        lines << QStringLiteral("timing cadence %1 |%2|%3|%4|")
                     .arg(r.machine, QString::number(r.count), msText(r.medianMs),
                          msText(r.longestGapMs));
    }
    lines << QStringLiteral("timing resolution ") + quoted(m.resolution().words);
    // Totals are written bare, not through msText, since they are counts.
    lines << QStringLiteral("timing totals |%1|%2|").arg(m.violationCount()).arg(m.droppedBytes());
    return lines.join(QLatin1Char('\n')) + QLatin1Char('\n');
}

}  // namespace paneldump
