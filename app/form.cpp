// Start-up, views, resize rule, keyboard shortcuts and shut-down of the main window.
#include "app/Application.h"
#include "app/Zr8a.h"
#include "app/appfolders.h"
#include "app/link/StringGrid.h"
#include "app/startup.h"
#include "app/views.h"
#include "engine/LineEngine.h"
#include "engine/StreamSource.h"
#include "serial/FailureEdge.h"
#include "serial/TComPort.h"

#include <QCloseEvent>
#include <QDir>
#include <QFrame>
#include <QPushButton>
#include <QTimer>

namespace {

// The raw-traffic panel is anchored to the left, top and bottom edges.
void followBottomEdge(Tzr8f& w) {
    w.RawComms->resize(w.RawComms->width(), views::rawCommsHeight(w.height()));
}

// A hidden window gets its resize event only when it is shown; the rule applies at once anyway.
void setFormHeight(Tzr8f& w, int height) {
    w.resize(w.width(), height);
    if (!w.isVisible()) {
        followBottomEdge(w);
        w.FormResize();
    }
}

appfolders::Folders foldersFor(const QString& programFolder) {
    return appfolders::choose({programFolder, appfolders::writable(programFolder),
                               qEnvironmentVariable("XDG_DATA_HOME"),
                               qEnvironmentVariable("HOME")});
}

}  // namespace

void Tzr8f::FormCreate(const QStringList& args, const QString& programPath) {
    Application* app = Application::instance();
    setFormHeight(*this, views::CompactHeight);
    Engine->Parsed.traceDue = false;
    Engine->NoPort = startup::noPort(args);
    ReplayPath = startup::openArgument(args);
    ReplayLine = startup::lineArgument(args);
    const auto pair = startup::pairArgument(args);
    if (pair) {
        serial->setComNumber(pair->first);
    } else if (!args.isEmpty() && !Engine->NoPort) {
        serial->setComNumber(startup::portNumberArgument(args.first()));
    }
    Button1->setText(startup::portCaption(serial->ComNumber()));
    if (!Engine->NoPort) serial->setOpen(true);
    if (pair) pairchange(pair->second);
    setAcceptDrops(true);
    Engine->MonMcn = 1;
    const QString programFolder = startup::programFolder(programPath, QDir::currentPath());
    const appfolders::Folders folders = foldersFor(programFolder);
    AppDir = folders.appDir;
    Engine->Folder = AppDir;
    DocumentsDir = folders.documents;
    // The user's own folder is made on the first run. Should that fail, the first trace or key
    // file says why, as it would for any folder it cannot write to.
    if (AppDir != programFolder) QDir().mkpath(AppDir);
    if (app) app->HelpFile = AppDir + QLatin1String(startup::HelpFileName);
    clear();
    if (!Engine->NoPort) Engine->watchdsr();
    if (app) app->HintDelay = 50;
    if (!ReplayPath.isEmpty()) {
        captureShown();
        // Played once the window is up, so that a damaged capture's box has a window to show in.
        QTimer::singleShot(0, this, edge::guarded([this] { opencapture(ReplayPath); }));
    }
}

void Tzr8f::FormActivate() {
    move(x(), 0);
}

void Tzr8f::FormResize() {
    const views::RawGridHeights h = views::rawGridHeights(height());
    mcngrid->resize(mcngrid->width(), h.mcngrid);
    grid1->resize(grid1->width(), h.grid1);
}

void Tzr8f::FormClose() {
    capturestop();
    Stream.reset();
    serial->setOpen(false);
    if (Engine->serial2 != nullptr) Engine->serial2->setOpen(false);
    if (Application* app = Application::instance()) {
        app->Terminate();
    } else {
        QCoreApplication::quit();
    }
}

// Acts only when the key-down just before was Ctrl or Alt; which modifiers are held is not
// looked at, so Ctrl, Shift, L does nothing.
void Tzr8f::mykeydown(int key) {
    if (LastKey == Qt::Key_Control || LastKey == Qt::Key_Alt) {
        switch (key) {
            case Qt::Key_A:
                tall();
                break;
            case Qt::Key_C:
                cmdenab();
                break;
            case Qt::Key_E:
                editfname();
                break;
            case Qt::Key_G:
                charttoggle();
                break;
            case Qt::Key_I:
                timingtoggle();
                break;
            case Qt::Key_L:
                clear();
                timingreset();
                break;
            case Qt::Key_O:
                openclick();
                break;
            case Qt::Key_P:
                editprotocol();
                break;
            case Qt::Key_R:
                capturetoggle();
                break;
            case Qt::Key_T:
                tcmd();
                break;
            case Qt::Key_X:
                close();
                break;
            default:
                break;
        }
    }
    LastKey = key;
}

void Tzr8f::DetailsClick() {
    const bool details = ledComms->isHidden();
    ledComms->setVisible(details);
    RawComms->setVisible(details);
    setFormHeight(*this, details ? views::DetailsHeight : views::CompactHeight);
}

// A port chosen here ends the capture's replay: the window goes live again.
void Tzr8f::Button1Click() {
    portchange(0);
    pairchange(MachineWireChosen);
    if (!Engine->NoPort) return;
    Engine->NoPort = false;
    ReplayPath.clear();
    Stream.reset();
    Engine->watchdsr();
    captureShown();
}

void Tzr8f::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    edge::atEdge([this] {
        followBottomEdge(*this);
        FormResize();
    });
}

// A failure while closing leaves the window open.
void Tzr8f::closeEvent(QCloseEvent* event) {
    event->ignore();
    if (edge::atEdge([this] { FormClose(); })) event->accept();
}

bool Tzr8f::event(QEvent* event) {
    if (event->type() == QEvent::WindowActivate) edge::atEdge([this] { FormActivate(); });
    if (event->type() == QEvent::UpdateRequest) {
        // Updates asked for since the last repaint wait for the timer, which asks again.
        if (lastRepaint_.isValid() && lastRepaint_.elapsed() < RepaintIntervalMs - RepaintEarlyMs) {
            if (!repaintTimer_->isActive()) {
                repaintTimer_->start(RepaintIntervalMs - static_cast<int>(lastRepaint_.elapsed()));
            }
            return true;
        }
        lastRepaint_.start();
    }
    return QWidget::event(event);
}
