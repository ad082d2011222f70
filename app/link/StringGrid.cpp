/*
 * Shows a (col, row) text grid in a QTableView by mapping its fixed row, fixed column and corner
 * cell onto the horizontal header, vertical header and corner button, with the model holding only
 * the body. StringGridModel stores every cell in one row-major vector and shifts view indexes by
 * the fixed counts. StringGrid sets each cell through the model and then repaints the one header
 * section or the corner by hand, because the model signals only body cells. Column widths and the
 * row height live in the grid and are pushed to the headers by applyLayout after anything that
 * resets the model or changes a size. Mouse releases on the body, the headers and the corner all
 * pass through one event filter that turns the point back into grid coordinates.
 */
#include "app/link/StringGrid.h"

#include "app/link/CellText.h"

#include <QAbstractButton>
#include <QAbstractTableModel>
#include <QHeaderView>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyledItemDelegate>

// The fixed row is drawn by the horizontal header, the fixed column by the vertical header and
// cell (0,0) by the corner button, so they stay put while the body scrolls.
class StringGridModel : public QAbstractTableModel {
  public:
    StringGridModel(int cols, int rows, QObject* parent)
        : QAbstractTableModel(parent),
          cols_(cols),
          rows_(rows),
          cells_(static_cast<std::size_t>(cols * rows)) {}

    int fixedRows = 1;
    int fixedCols = 1;

    int rowCount(const QModelIndex& parent) const override {
        // The body has the rows left after the fixed ones: 10 rows with one fixed row give 9 body
        // rows.
        return parent.isValid() ? 0 : rows_ - fixedRows;
    }
    int columnCount(const QModelIndex& parent) const override {
        return parent.isValid() ? 0 : cols_ - fixedCols;
    }
    QVariant data(const QModelIndex& index, int role) const override {
        if (role != Qt::DisplayRole) return {};
        // A view index becomes a grid cell by adding the fixed counts: body (row 0, col 0) with
        // both fixed is cell (1, 1).
        return at(index.column() + fixedCols, index.row() + fixedRows);
    }
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
        if (role == Qt::TextAlignmentRole) return int(Qt::AlignLeft | Qt::AlignVCenter);
        if (role != Qt::DisplayRole) return {};
        // Horizontal section s is cell (s + fixedCols, 0); with no fixed row the header is hidden
        // but still gets an empty text.
        if (orientation == Qt::Horizontal)
            return fixedRows ? at(section + fixedCols, 0) : QString();
        return fixedCols ? at(0, section + fixedRows) : QString();
    }
    Qt::ItemFlags flags(const QModelIndex& index) const override {
        return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
    }

    const QString& at(int col, int row) const {
        // Row-major: cell (col, row) sits at row * cols_ + col; callers check inside() first.
        return cells_[static_cast<std::size_t>(row * cols_ + col)];
    }
    bool inside(int col, int row) const {
        return col >= 0 && row >= 0 && col < cols_ && row < rows_;
    }

    // Changes a cell and tells the views of a body cell; a fixed cell is the grid's to repaint.
    bool set(int col, int row, const QString& text) {
        QString& cell = cells_[static_cast<std::size_t>(row * cols_ + col)];
        // An unchanged text returns before any signal, so rewriting the same value costs no
        // repaint.
        if (cell == text) return false;
        cell = text;
        // Fixed cells have no model index; StringGrid::setCell repaints their header section or
        // the corner itself.
        if (row >= fixedRows && col >= fixedCols) {
            const QModelIndex i = index(row - fixedRows, col - fixedCols);
            emit dataChanged(i, i, {Qt::DisplayRole});
        }
        return true;
    }
    void clearAll() {
        // A reset is enough for a wholesale clear; the grid reapplies its widths afterwards.
        beginResetModel();
        for (QString& c : cells_) c.clear();
        endResetModel();
    }
    void setFixed(int rows, int cols) {
        // Changing the fixed counts changes rowCount and columnCount, so the views must be reset.
        beginResetModel();
        fixedRows = rows;
        fixedCols = cols;
        endResetModel();
    }

  private:
    int cols_;
    int rows_;
    std::vector<QString> cells_;
};

// Draws a cell's text with a one-pixel margin: the default margins would not leave room for two
// hex digits in the narrow columns of the raw-traffic grids.
class TightCellDelegate : public QStyledItemDelegate {
  public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter* p, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        const bool selected = option.state & QStyle::State_Selected;
        // The selected cell is filled by hand because this paint never calls the base delegate.
        if (selected) p->fillRect(option.rect, option.palette.highlight());
        p->setPen(selected ? option.palette.highlightedText().color()
                           : option.palette.text().color());
        p->setFont(option.font);
        // The rect loses two pixels on the left and one on the right before the text is drawn.
        drawCellText(*p, option.rect.adjusted(2, 0, -1, 0), index.data(Qt::DisplayRole).toString());
    }
};

// Fixed cells drawn plainly (button face, a dark line right and below, the text): the style's own
// header sections are gradients, and the count column repaints with every frame.
class FixedCellsHeader : public QHeaderView {
  public:
    FixedCellsHeader(Qt::Orientation o, QWidget* parent) : QHeaderView(o, parent) {}

    // Sizes are the grid's own, never measured from the texts: a changed count cell must not
    // make the view lay out every section's text again.
    QSize sizeHint() const override {
        // Returning the current size means the view never asks the header to measure its section
        // texts.
        return orientation() == Qt::Horizontal ? QSize(length(), height())
                                               : QSize(width(), length());
    }

  protected:
    QSize sectionSizeFromContents(int logicalIndex) const override {
        // Each section keeps the size applyLayout gave it, whatever its text.
        const int size = sectionSize(logicalIndex);
        return orientation() == Qt::Horizontal ? QSize(size, height()) : QSize(width(), size);
    }

    void paintSection(QPainter* p, const QRect& rect, int logicalIndex) const override {
        // A section scrolled out of sight can arrive with an invalid rect; nothing is drawn then.
        if (!rect.isValid()) return;
        p->fillRect(rect, palette().button());
        p->setPen(palette().dark().color());
        p->drawLine(rect.topRight(), rect.bottomRight());
        p->drawLine(rect.bottomLeft(), rect.bottomRight());
        p->setPen(palette().buttonText().color());
        drawCellText(*p, rect.adjusted(2, 0, -1, 0),
                     model()->headerData(logicalIndex, orientation(), Qt::DisplayRole).toString());
    }
};

StringGrid::StringGrid(int colCount, int rowCount, QWidget* parent)
    : QTableView(parent),
      cols_(colCount),
      rows_(rowCount),
      widths_(static_cast<std::size_t>(colCount), 64),
      model_(new StringGridModel(colCount, rowCount, this)) {
    setHorizontalHeader(new FixedCellsHeader(Qt::Horizontal, this));
    setVerticalHeader(new FixedCellsHeader(Qt::Vertical, this));
    setModel(model_);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setWordWrap(false);
    // Two hex digits must fit a 20-pixel column: clip, never replace them by an ellipsis.
    setTextElideMode(Qt::ElideNone);
    // The item delegate paints every body cell with the tight margins.
    setItemDelegate(new TightCellDelegate(this));
    setCornerButtonEnabled(false);
    // The grid shows no scroll bars, whatever its contents.
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    QFont small = font();
    small.setPixelSize(11);
    setFont(small);
    for (QHeaderView* h : {horizontalHeader(), verticalHeader()}) {
        h->setSectionResizeMode(QHeaderView::Fixed);
        // A minimum of 1 lets applyLayout set columns narrower than the style's default minimum.
        h->setMinimumSectionSize(1);
        h->setHighlightSections(false);
        h->setSectionsClickable(false);
        h->setFont(small);
        h->setTextElideMode(Qt::ElideNone);
        // Filtering the header viewports as well as the body sends mouse releases on fixed cells
        // to OnMouseUp too.
        h->viewport()->installEventFilter(this);
    }
    horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    viewport()->installEventFilter(this);
    // The first QAbstractButton child is taken as the corner button; it stays disabled but is
    // still painted by eventFilter.
    corner_ = findChild<QAbstractButton*>();
    if (corner_) corner_->installEventFilter(this);
    // Pushes the default widths and row height to the headers before the grid is first shown.
    applyLayout();
}

StringGrid::~StringGrid() = default;

QString StringGrid::cell(int col, int row) const {
    return model_->inside(col, row) ? model_->at(col, row) : QString();
}

bool StringGrid::setCell(int col, int row, const QString& text) {
    if (!model_->inside(col, row)) return false;
    // Returns false both for a cell outside the grid and for a write that changes nothing.
    if (!model_->set(col, row, text)) return false;
    // A fixed cell only repaints its section. Told through the model, the view would lay out
    // all its rows again, and a count cell changes with every frame.
    if (row < fixedRows_ && col >= fixedCols_) {
        // Section numbers count body columns, so grid column col is section col - fixedCols_.
        horizontalHeader()->headerDataChanged(Qt::Horizontal, col - fixedCols_, col - fixedCols_);
    } else if (col < fixedCols_ && row >= fixedRows_) {
        verticalHeader()->headerDataChanged(Qt::Vertical, row - fixedRows_, row - fixedRows_);
    } else if (col < fixedCols_ && row < fixedRows_ && corner_) {
        // The update posts a Paint event to the corner, which eventFilter draws from cell (0,0).
        corner_->update();
    }
    return true;
}

void StringGrid::clearCells() {
    model_->clearAll();
    // The model reset rebuilds the header sections at default size, so the stored widths are set
    // again.
    applyLayout();
}

void StringGrid::setFixedRows(int n) {
    // An unchanged count returns early and spares a model reset.
    if (n == fixedRows_) return;
    fixedRows_ = n;
    model_->setFixed(fixedRows_, fixedCols_);
    applyLayout();
}

void StringGrid::setFixedCols(int n) {
    if (n == fixedCols_) return;
    fixedCols_ = n;
    model_->setFixed(fixedRows_, fixedCols_);
    applyLayout();
}

void StringGrid::setColWidth(int col, int width) {
    if (col < 0 || col >= cols_) return;
    widths_[static_cast<std::size_t>(col)] = width;
    // applyLayout sets every section again, not just this column.
    applyLayout();
}

int StringGrid::colWidth(int col) const {
    return col >= 0 && col < cols_ ? widths_[static_cast<std::size_t>(col)] : 0;
}

void StringGrid::setRowHeights(int height) {
    rowHeight_ = height;
    applyLayout();
}

void StringGrid::selectCell(int col, int row) {
    col_ = col;
    row_ = row;
    // A row in the fixed row gives a negative model row and an invalid index, so the selection
    // stays while col_ and row_ still change; a column in the fixed column is clamped to the first
    // body column.
    const QModelIndex i = model_->index(row - fixedRows_, std::max(0, col - fixedCols_));
    if (i.isValid()) {
        setCurrentIndex(i);
        scrollTo(i);
    }
}

void StringGrid::setRowSelect(bool wholeRows) {
    setSelectionBehavior(wholeRows ? QAbstractItemView::SelectRows
                                   : QAbstractItemView::SelectItems);
}

int StringGrid::headerHeight() const {
    // The fixed row is exactly one row high because applyLayout fixes the header's height to
    // rowHeight_.
    return fixedRows_ ? rowHeight_ : 0;
}

void StringGrid::MouseToCell(QPoint pos, int& col, int& row) const {
    const int left = frameWidth();
    const int top = frameWidth();
    const int fixedW = fixedCols_ ? widths_[0] : 0;
    const int fixedH = headerHeight();
    const int x = pos.x() - left;
    const int y = pos.y() - top;
    // Points inside the fixed strip map to row 0 directly; the rest are measured from the top of
    // the body.
    if (fixedRows_ && y >= 0 && y < fixedH) {
        row = 0;
    } else {
        // rowAt takes body coordinates, so the fixed height is taken off first. With a 1-pixel
        // frame, 18-pixel rows, no scrolling and y = 30: 29 - 18 = 11 gives body row 0, grid row
        // 1.
        const int r = rowAt(y - fixedH);
        row = r < 0 ? -1 : r + fixedRows_;
    }
    if (fixedCols_ && x >= 0 && x < fixedW) {
        col = 0;
    } else {
        const int c = columnAt(x - fixedW);
        col = c < 0 ? -1 : c + fixedCols_;
    }
}

void StringGrid::setHint(const QString& hint, bool showHint) {
    hint_ = hint;
    // The hint is kept either way; only the tool-tip depends on showHint.
    setToolTip(showHint ? hint : QString());
}

bool StringGrid::eventFilter(QObject* watched, QEvent* event) {
    if (watched == corner_ && event->type() == QEvent::Paint) {
        QPainter p(corner_);
        p.fillRect(corner_->rect(), palette().button());
        p.setPen(palette().mid().color());
        p.drawRect(corner_->rect().adjusted(0, 0, -1, -1));
        p.setPen(palette().buttonText().color());
        p.setFont(font());
        drawCellText(p, corner_->rect().adjusted(3, 0, 0, 0), model_->at(0, 0));
        // Returning true stops the button from painting its own face over this one.
        return true;
    }
    if (event->type() == QEvent::MouseButtonRelease && OnMouseUp) {
        auto* me = static_cast<QMouseEvent*>(event);
        // Every filtered object is a widget: the body viewport, the two header viewports or the
        // corner button.
        auto* w = static_cast<QWidget*>(watched);
        int col = -1;
        int row = -1;
        // The point is mapped from the watched widget into the grid's own coordinates, which
        // MouseToCell expects.
        MouseToCell(w->mapTo(this, me->position().toPoint()), col, row);
        OnMouseUp(me->button(), col, row);
    }
    // Mouse releases are passed on after OnMouseUp so the view still handles them.
    return QTableView::eventFilter(watched, event);
}

void StringGrid::applyLayout() {
    QHeaderView* h = horizontalHeader();
    QHeaderView* v = verticalHeader();
    h->setVisible(fixedRows_ > 0);
    v->setVisible(fixedCols_ > 0);
    h->setFixedHeight(rowHeight_);
    v->setDefaultSectionSize(rowHeight_);
    v->setMinimumSectionSize(1);
    // The fixed column's width is the first column's width, as MouseToCell assumes.
    if (fixedCols_) v->setFixedWidth(widths_[0]);
    for (int c = fixedCols_; c < cols_; ++c) {
        // Body section s takes the width of grid column s + fixedCols_: with 4 columns and one
        // fixed, sections 0 to 2 get widths 1 to 3.
        h->resizeSection(c - fixedCols_, widths_[static_cast<std::size_t>(c)]);
    }
}
