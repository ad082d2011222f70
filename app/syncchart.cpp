// The sync chart of the main window: its history fed from every good frame, and the window,
// opened and closed with Ctrl+G (the shortcut rule of mykeydown) or a double-click on the sync
// error label.
#include "app/Zr8a.h"
#include "chart/SyncChartWindow.h"
#include "chart/SyncHistory.h"

#include <QEvent>
#include <QLabel>

#include <algorithm>
#include <functional>

namespace {

// Calls back on a double-click of the object it watches.
class DoubleClickWatch : public QObject {
  public:
    DoubleClickWatch(QObject* watched, std::function<void()> onDoubleClick)
        : QObject(watched), onDoubleClick_(std::move(onDoubleClick)) {
        watched->installEventFilter(this);
    }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::MouseButtonDblClick) onDoubleClick_();
        return QObject::eventFilter(watched, event);
    }

  private:
    std::function<void()> onDoubleClick_;
};

}  // namespace

void Tzr8f::buildSyncChart() {
    SyncHistory = std::make_unique<chart::SyncHistory>();
    SyncStart = arrival::now();
    FrameTaps.emplace_back(
        [this](const ReceivedFrame& f, const decode::DecodedFrame& d) { chartfeed(f, d); });
    new DoubleClickWatch(SyncError, [this] { chartshow(); });
}

// A store into a ring that was sized at start-up; the sample's time is when the frame's last
// byte came, in milliseconds since start (bytes dated back from the first read count as at start).
void Tzr8f::chartfeed(const ReceivedFrame& f, const decode::DecodedFrame& d) {
    if (!d.sync) return;
    SyncHistory->take(*d.sync,
                      std::max<std::int64_t>(0, (f.last.monoUs - SyncStart.monoUs) / 1000));
}

void Tzr8f::chartshow() {
    if (SyncChart == nullptr) SyncChart = new chart::SyncChartWindow(*SyncHistory, this);
    SyncChart->show();
    SyncChart->raise();
    SyncChart->activateWindow();
}

void Tzr8f::charttoggle() {
    if (SyncChart != nullptr && SyncChart->isVisible()) {
        SyncChart->hide();
    } else {
        chartshow();
    }
}
