/*
 * A top-level window that shows the timing model's figures: reply times by command, a histogram,
 * recent violations and the tally cadence. A timer runs only while the window is shown and calls
 * refresh(). refresh() first settles the model against the line clock, then rebuilds the parts
 * only if the model's change count moved. The selection in the command table picks which histogram
 * is shown. Reset clears the model, and Save CSV writes two files through QSaveFile.
 */
#include "timing/TimingWindow.h"

#include "serial/AppError.h"
#include "serial/FailureEdge.h"
#include "timing/HistogramView.h"
#include "timing/csv.h"
#include "timing/model.h"
#include "timing/texts.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeySequence>
#include <QLabel>
#include <QPushButton>
#include <QSaveFile>
#include <QSplitter>
#include <QTableWidget>
#include <QTextStream>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace timing {

namespace {
const QString Title = QStringLiteral("Timing");
const QColor Worst(0xc6, 0x28, 0x28);

// Sets both the object name and the accessible description to the same string, so a widget can be
// looked up by that name through either.
template <typename W>
W* named(W* w, const char* name) {
    w->setObjectName(QLatin1String(name));
    w->setAccessibleDescription(QLatin1String(name));
    return w;
}

// A cell that sorts by its number, not by its text; an empty cell (nothing measured) sorts first.
class NumberItem : public QTableWidgetItem {
  public:
    NumberItem(const QString& text, double value) : QTableWidgetItem(text), value_(value) {
        setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    }
    // Empty cells hold NaN and are mapped to −1. A NaN compares false both ways, which would break
    // the strict ordering that sorting relies on.
    bool operator<(const QTableWidgetItem& other) const override {
        const auto* n = dynamic_cast<const NumberItem*>(&other);
        // Comparing with a plain cell, such as the command name column, falls back to Qt's text
        // comparison.
        if (n == nullptr) return QTableWidgetItem::operator<(other);
        const double a = std::isnan(value_) ? -1 : value_;
        const double b = std::isnan(n->value_) ? -1 : n->value_;
        return a < b;
    }

  private:
    double value_;
};

QTableWidgetItem* count(std::uint64_t n) {
    return new NumberItem(QString::number(n), static_cast<double>(n));
}
QTableWidgetItem* ms(double value) {
    return new NumberItem(msText(value), value);
}

// Every table is built the same way: read-only, selecting whole rows one at a time, columns sized
// to their contents, and the last column stretched to fill.
QTableWidget* table(QWidget* parent, const char* name, const QStringList& columns) {
    auto* t = named(new QTableWidget(0, static_cast<int>(columns.size()), parent), name);
    t->setHorizontalHeaderLabels(columns);
    t->verticalHeader()->hide();
    t->setEditTriggers(QAbstractItemView::NoEditTriggers);
    t->setSelectionBehavior(QAbstractItemView::SelectRows);
    t->setSelectionMode(QAbstractItemView::SingleSelection);
    t->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    t->horizontalHeader()->setStretchLastSection(true);
    return t;
}

// The body gets the layout's stretch, so the label keeps its natural height and the table takes
// the rest.
QWidget* titled(const QString& title, QWidget* body, QWidget* parent) {
    auto* box = new QWidget(parent);
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(new QLabel(title, box));
    column->addWidget(body, 1);
    return box;
}
}  // namespace

TimingWindow::TimingWindow(Model& model, LineClock seenUpTo, QWidget* owner)
    : QWidget(owner, Qt::Window), model_(model), seenUpTo_(std::move(seenUpTo)) {
    setObjectName(QStringLiteral("Timing"));
    setWindowTitle(Title);
    resize(1000, 760);

    ResolutionText = named(new QLabel(this), "ResolutionText");
    ResolutionText->setWordWrap(true);
    Totals = named(new QLabel(this), "Totals");
    Reset = named(new QPushButton(tr("Reset"), this), "Reset");
    Reset->setToolTip(tr("Clears every figure (Ctrl+L in the main window does too)"));
    SaveCsv = named(new QPushButton(tr("Save CSV..."), this), "SaveCsv");
    // The button's shortcut applies while this window has focus; it does not apply in the main
    // window.
    SaveCsv->setShortcut(QKeySequence::Save);
    SaveCsv->setToolTip(tr("Every command kept, with its reply, and the violations (Ctrl+S)"));
    Commands = table(this, "Commands",
                     {tr("Command"), tr("Count"), tr("Replies"), tr("Min ms"), tr("Median ms"),
                      tr("99% ms"), tr("Max ms"), tr("Late"), tr("No reply")});
    Commands->setSortingEnabled(true);
    Commands->sortByColumn(0, Qt::AscendingOrder);
    Commands->setToolTip(tr("Select a command to see its reply times alone"));
    Histogram = new HistogramView(this);
    Violations = table(
        this, "Violations",
        {tr("Time"), tr("Rule"), tr("Command"), tr("Machine"), tr("Measured ms"), tr("Limit ms")});
    Cadence = table(
        this, "Cadence",
        {tr("Machine"), tr("Status tallies"), tr("Median interval ms"), tr("Longest gap ms")});

    auto* bar = new QHBoxLayout();
    bar->addWidget(Totals, 1);
    bar->addWidget(Reset);
    bar->addWidget(SaveCsv);
    auto* lower = new QSplitter(Qt::Horizontal, this);
    lower->addWidget(titled(tr("Latest violations, newest first"), Violations, lower));
    lower->addWidget(titled(tr("Tally cadence"), Cadence, lower));
    lower->setStretchFactor(0, 3);
    lower->setStretchFactor(1, 2);
    auto* parts = new QSplitter(Qt::Vertical, this);
    parts->addWidget(titled(tr("Reply times by command"), Commands, parts));
    parts->addWidget(Histogram);
    parts->addWidget(lower);
    auto* column = new QVBoxLayout(this);
    column->addLayout(bar);
    column->addWidget(ResolutionText);
    column->addWidget(parts, 1);

    // The timer is only created here; showEvent starts it, so no refreshes run before the window
    // is first shown.
    refreshTimer_ = new QTimer(this);
    refreshTimer_->setInterval(RefreshIntervalMs);
    edge::connect(refreshTimer_, &QTimer::timeout, this, [this] { refresh(); });
    edge::connect(Commands, &QTableWidget::itemSelectionChanged, this, [this] { showHistogram(); });
    edge::connect(Reset, &QPushButton::clicked, this, [this] { resetClicked(); });
    edge::connect(SaveCsv, &QPushButton::clicked, this, [this] { saveCsvClicked(); });
}

// Refreshing at once means a newly shown window does not display stale figures for a whole timer
// interval.
void TimingWindow::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    edge::atEdge([this] { refresh(); });
    refreshTimer_->start();
}

// The model keeps being fed while the window is hidden, so the refresh in the next showEvent
// catches up.
void TimingWindow::hideEvent(QHideEvent* event) {
    refreshTimer_->stop();
    QWidget::hideEvent(event);
}

// settle() runs before the change count is read, because marking overdue commands as unanswered
// can itself change the model. shownChanges_ starts as all ones, so the first refresh always fills
// everything.
void TimingWindow::refresh() {
    // A command still waiting past the pairing time counts as unanswered now, not only when the
    // next command comes.
    model_.settle(seenUpTo_());
    if (model_.changes() == shownChanges_) return;
    shownChanges_ = model_.changes();
    const Resolution r = model_.resolution();
    ResolutionText->setText(tr("Time resolution: %1").arg(r.words));
    Totals->setText(tr("%1 violations in all, %2 dropped bytes")
                        .arg(model_.violationCount())
                        .arg(model_.droppedBytes()));
    fillCommands();
    fillViolations();
    fillCadence();
    // This comes after fillCommands so that the histogram follows the selection as it was restored
    // there.
    showHistogram();
}

void TimingWindow::fillCommands() {
    // The selection is remembered by command name, not by row, because the rows are rebuilt and
    // re-sorted below.
    QString selected;
    if (const auto rows = Commands->selectionModel()->selectedRows(); !rows.isEmpty())
        selected = Commands->item(rows.first().row(), 0)->text();
    // The blocker lives to the end of the function, including the re-selection, so
    // itemSelectionChanged does not fire on a half-filled table. refresh() redraws the histogram
    // afterwards.
    const QSignalBlocker quiet(Commands);
    // With sorting on, each setItem would re-sort the table, and later cells would land on rows
    // other than `row`.
    Commands->setSortingEnabled(false);
    const std::vector<CommandRow> rows = model_.commandRows();
    // Surplus rows are dropped; setItem replaces, and Qt deletes, the items already in the kept
    // rows.
    Commands->setRowCount(static_cast<int>(rows.size()));
    int row = 0;
    for (const CommandRow& c : rows) {
        const std::array<QTableWidgetItem*, 9> cells{new QTableWidgetItem(c.name),
                                                     count(c.count),
                                                     count(c.replies),
                                                     ms(c.minMs),
                                                     ms(c.medianMs),
                                                     ms(c.p99Ms),
                                                     ms(c.maxMs),
                                                     count(c.late),
                                                     count(c.noReply)};
        // A command with any late reply or any unanswered send is shown in bold red across its
        // whole row.
        const bool broken = c.late > 0 || c.noReply > 0;
        for (std::size_t col = 0; col < cells.size(); ++col) {
            if (broken) {
                cells[col]->setForeground(Worst);
                QFont bold = cells[col]->font();
                bold.setBold(true);
                cells[col]->setFont(bold);
            }
            Commands->setItem(row, static_cast<int>(col), cells[col]);
        }
        ++row;
    }
    // Turning sorting back on re-sorts the table by the column and order currently chosen in the
    // header.
    Commands->setSortingEnabled(true);
    if (selected.isEmpty()) return;
    // Command names are unique in the model, so at most one row matches.
    for (int r = 0; r < Commands->rowCount(); ++r) {
        if (Commands->item(r, 0)->text() == selected) Commands->selectRow(r);
    }
}

// Only the violations that came since the last refresh are added at the top, and the oldest
// ones the model no longer keeps go from the bottom: a line full of late replies costs a few rows
// a refresh, not the whole list.
void TimingWindow::fillViolations() {
    const auto& list = model_.violations();
    const std::uint64_t count = model_.violationCount();
    // The model's running count can only fall through a reset, so the list is cleared and refilled
    // from scratch.
    if (count < shownViolations_) {
        Violations->setRowCount(0);  // the figures were reset
        shownViolations_ = 0;
    }
    // For example, with 10 shown, a count of 13 and 50 kept, fresh is 3. If more arrived than the
    // model keeps, only the kept ones can be shown.
    const auto fresh =
        static_cast<std::size_t>(std::min<std::uint64_t>(count - shownViolations_, list.size()));
    // Going from index fresh−1 down to 0, each row is inserted at the top, so list[0] ends up
    // first. With fresh = 3, the order of insertion is list[2], list[1], list[0].
    for (std::size_t k = fresh; k-- > 0;) {
        const Violation& v = list[k];
        Violations->insertRow(0);
        Violations->setItem(0, 0, new QTableWidgetItem(timeOfDay(v.wallUs)));
        Violations->setItem(0, 1, new QTableWidgetItem(ruleText(v.rule)));
        Violations->setItem(0, 2, new QTableWidgetItem(v.command));
        Violations->setItem(0, 3, new QTableWidgetItem(v.machine));
        Violations->setItem(0, 4, ms(v.measuredMs));
        Violations->setItem(0, 5, ms(v.limitMs));
    }
    // Trims the bottom rows down to what the model still keeps, which removes the oldest ones.
    Violations->setRowCount(static_cast<int>(list.size()));
    shownViolations_ = count;
}

// The cadence table has one row per machine and is rebuilt whole on every refresh.
void TimingWindow::fillCadence() {
    const std::vector<CadenceRow> rows = model_.cadence();
    Cadence->setRowCount(static_cast<int>(rows.size()));
    int row = 0;
    for (const CadenceRow& c : rows) {
        Cadence->setItem(row, 0, new QTableWidgetItem(c.machine));
        Cadence->setItem(row, 1, count(c.count));
        Cadence->setItem(row, 2, ms(c.medianMs));
        Cadence->setItem(row, 3, ms(c.longestGapMs));
        ++row;
    }
}

void TimingWindow::showHistogram() {
    const auto rows = Commands->selectionModel()->selectedRows();
    // No selection gives an empty name, which the model reads as all commands together.
    const QString name = rows.isEmpty() ? QString() : Commands->item(rows.first().row(), 0)->text();
    Histogram->show(model_.histogram(name), name.isEmpty() ? tr("all commands") : name);
}

void TimingWindow::resetClicked() {
    model_.reset();
    // Refreshes at once rather than waiting for the timer, so the cleared figures show
    // immediately.
    refresh();
}

// "x.csv" and "x.CSV" give "x-violations.csv"; "a.b.csv" gives "a.b-violations.csv"; "x.txt" gives
// "x.txt-violations.csv". The file goes in the same folder.
QString TimingWindow::violationsPath(const QString& commandsPath) {
    const QFileInfo f(commandsPath);
    const QString base = f.suffix().compare(QLatin1String("csv"), Qt::CaseInsensitive) == 0
                             ? f.completeBaseName()
                             : f.fileName();
    return f.dir().filePath(base + QStringLiteral("-violations.csv"));
}

void TimingWindow::saveCsv(const QString& path) {
    // Settling first makes the saved log count commands that are already past the pairing time as
    // unanswered.
    model_.settle(seenUpTo_());
    // QSaveFile writes to a temporary file and replaces the target only on commit. The inner scope
    // destroys the stream, flushing its text, before commit() runs.
    const auto write = [](const QString& to, const auto& fill) {
        QSaveFile f(to);
        if (!f.open(QIODevice::WriteOnly)) throw ioerr::error(ioerr::AccessDenied);
        {
            QTextStream out(&f);
            fill(out);
        }
        if (!f.commit()) throw ioerr::error(ioerr::DiskFull);
    };
    // The commands file is written first. If the violations file then fails, the commands file
    // stays saved and the error is thrown.
    write(path, [this](QTextStream& out) { writeCommandsCsv(out, model_); });
    write(violationsPath(path),
          [this](QTextStream& out) { writeViolationsCsv(out, model_.violations()); });
}

// The widget dialog of Qt itself, on every desktop: the same keys work everywhere.
void TimingWindow::saveCsvClicked() {
    // The dialog opens in the folder of the last save, or in the home folder the first time. A
    // cancelled dialog returns an empty path.
    const QString path = QFileDialog::getSaveFileName(
        this, tr("Save CSV"), lastFolder_.isEmpty() ? QDir::homePath() : lastFolder_,
        tr("Comma-separated values (*.csv)"), nullptr, QFileDialog::DontUseNativeDialog);
    if (path.isEmpty()) return;
    lastFolder_ = QFileInfo(path).absolutePath();
    saveCsv(path);
}

}  // namespace timing
