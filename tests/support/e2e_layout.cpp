/*
 * Gives tests the on-screen points of named widgets in the program's main and control windows, so
 * that clicks can be aimed at them. Each Layout builds one set of windows on a scripted line the
 * first time it is queried. main, mainRect and control find a widget by object name and map its
 * centre or rectangle into its top-level window. mainCell finds a grid cell's centre by asking the
 * grid which cell each of its pixels falls in. A name or cell that is not found gives (-1, -1) or
 * an empty rectangle.
 */
#include "tests/support/e2e_layout.h"

#include "app/Zr8a.h"
#include "app/control/Mcnctl.h"
#include "app/control/keydefine.h"
#include "app/link/StringGrid.h"
#include "tests/support/ScriptedDevice.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <memory>

namespace e2e {

// The three windows on a line of their own, as the program builds them at start-up.
struct Layout::Windows {
    // Declared before main because main is built with a path inside it, and members are
    // constructed in declaration order.
    QTemporaryDir dir;
    std::shared_ptr<ScriptedLine> line = std::make_shared<ScriptedLine>();
    Tzr8f main{QStringList{}, dir.filePath(QStringLiteral("quenlar")), scriptedFactory(line)};
    TControl control{main};
    Tdefinekey keys{main, control};

    // The three windows point at one another only through these assignments, made once all of them
    // exist. processEvents lets the pending show events run before any position is read.
    Windows() {
        main.Control = &control;
        main.definekey = &keys;
        control.definekey = &keys;
        main.show();
        control.show();
        QCoreApplication::processEvents();
    }
};

namespace {
QPoint centreIn(QWidget* top, const QString& name) {
    const QWidget* w = top->findChild<QWidget*>(name);
    if (w == nullptr) return {-1, -1};
    return w->mapTo(top, w->rect().center());
}

}  // namespace

Layout::Layout() = default;
Layout::~Layout() = default;

Layout::Windows& Layout::windows() const {
    // Built on first use, so a Layout that is never queried creates no windows and opens no line.
    if (!windows_) windows_ = std::make_unique<Windows>();
    return *windows_;
}

QPoint Layout::main(const QString& name) const {
    return centreIn(&windows().main, name);
}

QRect Layout::mainRect(const QString& name) const {
    Tzr8f& top = windows().main;
    const QWidget* w = top.findChild<QWidget*>(name);
    if (w == nullptr) return {};
    return QRect(w->mapTo(&top, QPoint(0, 0)), w->size());
}

QPoint Layout::control(const QString& name) const {
    return centreIn(&windows().control, name);
}

QPoint Layout::mainCell(const QString& gridName, int col, int row) const {
    Tzr8f& top = windows().main;
    const StringGrid* grid = top.findChild<StringGrid*>(gridName);
    if (grid == nullptr) return {-1, -1};
    // The grid's own cell lookup decides: the middle of the points it gives to the cell.
    long sx = 0;
    long sy = 0;
    long n = 0;
    for (int y = 0; y < grid->height(); ++y) {
        for (int x = 0; x < grid->width(); ++x) {
            int c = -1;
            int r = -1;
            grid->MouseToCell(QPoint(x, y), c, r);
            if (c != col || r != row) continue;
            sx += x;
            sy += y;
            ++n;
        }
    }
    if (n == 0) return {-1, -1};
    return grid->mapTo(&top, QPoint(static_cast<int>(sx / n), static_cast<int>(sy / n)));
}

}  // namespace e2e
