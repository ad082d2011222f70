#pragma once
// The main window `Tzr8f`: a view of one line's engine (engine/LineEngine.h), which holds the
// analysis and its state. The window's methods of the analyser's names write its widgets from the
// engine's values; they are grouped by what they show:
//   app/          start-up, layout, views, shortcuts, the port, capture, timing and chart windows
//   app/link/     the receive handler and the raw-traffic grids
//   app/decode/   the status panels
//   app/trace/    the trace switches and the outside viewers
//   app/control/  sending, polling, the machine control and key definition windows
#include "capture/record.h"
#include "capture/ringlimits.h"
#include "engine/Display.h"
#include "serial/TComPort.h"

#include <QElapsedTimer>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace chart {
class SyncChartWindow;
}  // namespace chart
namespace engine {
class LineEngine;
class Recorder;
class StreamSource;
}  // namespace engine
namespace timing {
class TimingWindow;
}  // namespace timing
class QDragEnterEvent;
class QDropEvent;
class QFrame;
class QLabel;
class QPushButton;
class QTimer;
class StringGrid;
class TControl;
class Tdefinekey;

class Tzr8f : public QWidget {
    Q_OBJECT
  public:
    // `args` are the command-line parameters after the program name; `programPath` is the full
    // path of the program file. The constructor builds the window and runs FormCreate. Tests
    // pass a device factory (a scripted line); the program uses the platform's serial devices.
    Tzr8f(const QStringList& args, const QString& programPath, TComPort::DeviceFactory devices = {},
          QWidget* parent = nullptr);
    ~Tzr8f() override;

    // The other two windows, created after this one (start-up order).
    TControl* Control = nullptr;
    Tdefinekey* definekey = nullptr;

    // ---- Components (objectName = member name) ----------------------------------------------
    TComPort* serial = nullptr;
    QTimer* Timer1 = nullptr;

    QFrame* Buttons = nullptr;
    QFrame* MachineStatusInfo = nullptr;
    QFrame* SystemStatusInfo = nullptr;
    QFrame* LogiRecTrks = nullptr;
    QFrame* Misc = nullptr;
    QFrame* RawComms = nullptr;

    QPushButton* Traceall = nullptr;
    QPushButton* Editall = nullptr;
    QPushButton* Trace = nullptr;
    QPushButton* editcmd = nullptr;
    QPushButton* Parity = nullptr;
    QPushButton* Button1 = nullptr;
    QPushButton* Details = nullptr;
    QPushButton* clearkey = nullptr;
    QPushButton* cmds = nullptr;
    QPushButton* Protocol = nullptr;
    QLabel* Image1 = nullptr;

    QFrame* ledta = nullptr;
    QFrame* ledt = nullptr;
    QFrame* ledComms = nullptr;
    QFrame* ledCmds = nullptr;
    QLabel* tracecount = nullptr;

    // The label named "MonMcn" on screen; the member `MonMcn` below is the monitored machine.
    QLabel* MonMcnLabel = nullptr;
    QLabel* mcnid = nullptr;
    QLabel* SonyID = nullptr;
    QLabel* Mcnpos = nullptr;
    QLabel* tally = nullptr;
    QLabel* mcnoff = nullptr;
    QLabel* mcnsuboff = nullptr;
    QLabel* RecTrks = nullptr;
    QLabel* SyncError = nullptr;
    QLabel* Position = nullptr;
    QLabel* MastMcn = nullptr;
    QLabel* CurrMcn = nullptr;
    QLabel* command = nullptr;
    QLabel* ErrorMsg = nullptr;
    QLabel* acia = nullptr;
    QLabel* aciaerr = nullptr;
    QLabel* LLastCmd = nullptr;
    QLabel* Label16 = nullptr;

    StringGrid* grid1 = nullptr;
    StringGrid* grid2 = nullptr;
    StringGrid* mcngrid = nullptr;
    StringGrid* Grid4 = nullptr;
    StringGrid* statgrid = nullptr;
    StringGrid* statbitsno = nullptr;
    StringGrid* SysStatSGrid = nullptr;
    StringGrid* edpreset = nullptr;

    // ---- The line ---------------------------------------------------------------------------
    // The engine the window shows, and its port (`serial`, as the component was always named).
    engine::LineEngine* Engine = nullptr;

    // ---- The window's own state -------------------------------------------------------------
    QString AppDir;
    QString DocumentsDir;  // extend.txt and Extended.pdf: AppDir, or the installed share folder
    int LastKey = 0;

    // Sync chart and Timing window (app/syncchart.cpp, app/timing.cpp): made when first opened.
    chart::SyncChartWindow* SyncChart = nullptr;
    timing::TimingWindow* TimingWin = nullptr;

    // Capture (app/capture.cpp): the recorder of Ctrl+R, none when no capture runs.
    std::unique_ptr<engine::Recorder> Capture;
    capture::RingLimits CaptureRing;  // none: one file however long

    // Replay (app/replay.cpp): the capture shown instead of a port (empty when none), the line
    // --line names, and which line is shown once the first record has come.
    QString ReplayPath;
    QString ReplayLine;
    bool ReplayChosen = false;
    std::optional<int> ReplayShown;
    std::unique_ptr<engine::StreamSource> Stream;  // standard input being played

    // ---- Start-up and main window (app/) ----------------------------------------------------
    void FormCreate(const QStringList& args, const QString& programPath);
    void FormActivate();
    void FormResize();
    void FormClose();
    void mykeydown(int key);
    void DetailsClick();
    void Button1Click();

    // ---- Port handlers (app/port.cpp) -------------------------------------------------------
    void ParityClick();
    std::uint16_t portchange(std::uint16_t n);
    void pairchange(std::uint16_t machineWire);
    // The machine's wire the port chooser gave with the port; 0 for none.
    std::uint16_t MachineWireChosen = 0;

    // ---- The frames the engine hands on (app/link/receive.cpp) ------------------------------
    // The port's data event: the engine reads and dispatches, the window shows what changed.
    void serialTriggerAvail(TComPort* CP, std::uint16_t Count);
    // Writes the widgets of every table and text that changed: each adapter below its part.
    void parseinput(const engine::Changes& changed);
    // Shows whatever changed since the window last looked.
    void refresh();
    void notelost(const engine::Changes& changed);  // the dropped bytes' count and its hint

    // ---- Raw-traffic grids (app/link/grids.cpp) ---------------------------------------------
    void buildgrid1(const engine::Changes& changed);
    void buildgrid2(const engine::Changes& changed);
    void buildmcngrid(const engine::Changes& changed);
    void clear();  // every table reset
    void clearkeyClick();

    // ---- Status panels (app/decode/panels.cpp) ----------------------------------------------
    void updposition(const engine::Changes& changed);
    void mcnstatus(const engine::Changes& changed);
    void mcnoffset(const engine::Changes& changed);
    void mcndetails(const engine::Changes& changed);
    void Masterpoz(const engine::Changes& changed);
    void SystemAscii(const engine::Changes& changed);
    void Lrecenab(const engine::Changes& changed);
    void extcmd(const engine::Changes& changed);
    void mcnstatinit();  // the machine panel reset
    void sysstatinit();  // the system panel reset

    // ---- Traces and viewers (app/trace/) ----------------------------------------------------
    void tall();
    void tcmd();
    void tracecmd(const engine::Changes& changed);  // the line count
    void showtraces();                              // the LEDs as the traces stand
    void TraceallClick();
    void TraceClick();
    void EditallClick();
    void editcmdClick();
    void editfname();
    void editprotocol();
    void ProtocolClick();
    bool traceAllOn() const;
    bool traceCmdOn() const;

    // ---- Sync chart (app/syncchart.cpp) -----------------------------------------------------
    void chartshow();    // opens the chart window
    void charttoggle();  // opens it, or closes it when it is shown

    // ---- Capture (app/capture.cpp) ----------------------------------------------------------
    void capturestart();   // records from now into a new file beside the traces
    void capturestop();    // closes the file whole
    void capturetoggle();  // Ctrl+R
    bool capturing() const;

    // ---- Replay (app/replay.cpp) ------------------------------------------------------------
    // --open, Ctrl+O, a dropped file: the port closed, the capture played; "-" is standard input,
    // played as it comes.
    void opencapture(const QString& path);
    void openclick();  // Ctrl+O: the file dialog
    // Picks one of a capture's lines (its texts); -1 for none. The file dialog's list by default.
    std::function<int(const QStringList& lines)> LineChooser;

    // ---- Timing window (app/timing.cpp) -----------------------------------------------------
    void timingshow();    // opens the Timing window
    void timingtoggle();  // opens it, or closes it when it is shown
    void timingreset();   // clears the timing figures

    // ---- Sending, polling, picking the machine (app/control/sending.cpp) --------------------
    void sendcmd();
    void cmdenab();
    void cmdsClick();
    void Timer1Timer();
    void Grid4MouseUp(Qt::MouseButton button, int col, int row);

  protected:
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool event(QEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

  private:
    void buildButtonBar();
    void buildMachineStatus();
    void buildSystemStatus();
    void buildRecordTracks();
    void buildMisc();
    void buildRawComms();
    void buildLabels();
    void buildSyncChart();
    // A grid as the engine reset its table: its look, every cell, its selection, and the labels
    // reset with it.
    void showrawreset(engine::Table t);
    void showpanelreset(engine::Table t);
    void captureShown();
    std::optional<int> chooseline(const std::vector<capture::Interface>& lines);
    int askline(const QStringList& items);
    void playrecord(const capture::Record& r, const std::vector<capture::Interface>& lines);
    void openstream();

    // The screen is brought up to date at most once per RepaintIntervalMs, however fast frames
    // arrive, so a saturated line costs the user-interface thread its decoding and little else.
    static constexpr int RepaintIntervalMs = 20;
    // The serial component's data events come one interval apart, give or take how long each
    // handler took: a repaint asked for that little early goes at once rather than waking the
    // thread again a few milliseconds later.
    static constexpr int RepaintEarlyMs = 4;
    QElapsedTimer lastRepaint_;
    QTimer* repaintTimer_ = nullptr;
};
