#pragma once
// The analysis of one line, without a window: its source (a port, or a capture being played), the
// receive ring and the cutting of frames, dispatch and reply supervision, the decoders' state, the
// tables and texts the windows show (as data), the traces, the timing model, the sync history and
// the capture. Sending goes through its port.
//
// It hands every good frame on once, in the order the line gave them, as a value: its bytes and
// times, what the decoders made of it, and what changed of the tables and texts. The main window
// is one listener (a view of one engine); the program without a window has none and reads the
// traces, the timing model and the capture.
//
// The operations keep the names the analyser's windows always gave them (parseinput, buildgrid1,
// mcnstatus, ...); the main window's methods of those names write its widgets from the values
// these leave behind. An engine and its listeners run on one thread; only the serial component
// has threads of its own.
#include "capture/captureerror.h"
#include "capture/record.h"
#include "decode/decodedframe.h"
#include "decode/tallyreference.h"
#include "engine/Display.h"
#include "engine/TxGate.h"
#include "link/frame.h"
#include "link/parsedframe.h"
#include "link/receivedframe.h"
#include "link/ring.h"
#include "serial/TComPort.h"
#include "trace/TraceSession.h"

#include <QObject>
#include <QString>

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <vector>

class AppError;
class QTimer;
namespace chart {
class SyncHistory;
}
namespace timing {
class Model;
}

namespace engine {

class Recorder;

// A good frame as the engine hands it on.
struct FrameSeen {
    const ReceivedFrame& frame;           // bytes and times
    const decode::DecodedFrame& decoded;  // its name and what it says of a machine's sync
    const Changes& changed;               // of the tables and texts, since a view last looked
};

// What an engine keeps beyond the receive ring and the capture. A window keeps everything; a
// line recorded without one keeps what its capture needs, so that it runs for days in flat memory.
struct Keeps {
    bool decoding = true;  // dispatch, tables, texts and traces
    bool timing = true;    // the timing model
    bool syncHistory = true;
    // The timing model's log of recent commands (an hour of a busy line, 90 MB), which only the
    // Timing window's CSV export reads.
    bool commandLog = true;
};

class LineEngine : public QObject {
    Q_OBJECT
  public:
    // `devices` makes the port's device (tests pass a scripted line; by default the platform's).
    explicit LineEngine(TComPort::DeviceFactory devices = {}, Keeps keeps = {},
                        QObject* parent = nullptr);
    ~LineEngine() override;

    // ---- The source -----------------------------------------------------------------------------
    TComPort* serial = nullptr;  // the line's port; closed while a capture is played
    bool NoPort = false;         // a capture is the source: nothing is opened or sent
    // The machine's wire of a point-to-point link heard through a Y-cable (pair.cpp); `serial` is
    // then the controller's wire. Made by pairWith(); none for a line heard on one wire.
    TComPort* serial2 = nullptr;
    void pairWith(std::uint16_t machinePort);
    // Both wires are open: the analyser only listens, and merges them.
    bool paired() const;
    // Frames merged once a wire had to wait for the other, outside a data event.
    std::function<void()> onLateMerge;
    // Where the traces go (their "temp" folder inside it) and the window's captures.
    QString Folder;

    // ---- Listeners: every good frame once, every byte the ring dropped, every piece read --------
    std::vector<std::function<void(const FrameSeen&)>> FrameTaps;
    std::vector<std::function<void(std::uint8_t byte, const Arrival& at)>> DroppedTaps;
    std::vector<std::function<void(std::uint16_t size, const Arrival& readAt)>> PieceTaps;
    // A trace was switched on or off, or stopped by its file's failure.
    std::function<void()> onTraces;

    Display display;

    // ---- Receive ring (receive.cpp) -------------------------------------------------------------
    ring::Receiver Rx;         // the controller's wire, or the only one; the frame in hand
    ring::Receiver RxMachine;  // the machine's wire of a pair
    void serialTriggerAvail(TComPort* CP, std::uint16_t Count);
    // A byte a ring threw away.
    void takedropped(std::uint8_t byte, const Arrival& at, Wire wire = Wire::Both);
    void notelost();  // the driver's lost bytes on the error count's hint
    void dispatchframe(const ReceivedFrame& f);
    void clearrx();
    // Bytes the port's driver lost before they could be read, or the capture's.
    std::uint64_t bytesLost() const;

    // ---- Dispatch and raw-traffic tables (dispatch.cpp, grids.cpp) ------------------------------
    ParsedFrame Parsed;
    void parseinput();
    void buildgrid1();
    void buildgrid2();
    void buildmcngrid();
    void grid1init();
    void grid2init();
    void mcngridinit();
    void grid4init();
    void clear();  // every table and panel, and the monitored machine back to A

    // ---- Command naming (naming.cpp) ------------------------------------------------------------
    void lastcmd0();
    void lastcmd1();
    void lastcmd2();
    void lastcmd4();
    void lastcmd6();
    void extcmd();

    // ---- Status decoders (tallies.cpp, machinepanel.cpp, systempanel.cpp) -----------------------
    // The reference copies remember which bytes they hold, so that a reset (which forgets them)
    // and a short tally both lead to a redraw; a forgotten machine number is NoMachine.
    static constexpr std::int32_t NoMachine = -1;
    int MonMcn = 0;  // the monitored machine: 1..6 for A..F, 255 the generator
    decode::TallyReference LastMcnStatus;
    std::int32_t MasterMcnNo = 0;
    std::int32_t SelectMcnNo = 0;
    decode::TallyReference LastMasterPoz;
    void exttally();
    void mcnstatus();
    void Masterpoz();
    void mcnoffset();
    void mcndetails();
    void SystemAscii();
    void Lrecenab(int kind);
    void updposition();
    void statgridinit();
    void mcnstatinit();
    void SysStatSGridInit();
    void sysstatinit();
    void edpresetinit();
    // The time of day at which the frame in hand came.
    QString gettime() const;

    // ---- Traces (traces.cpp) --------------------------------------------------------------------
    TraceSession Traces;
    bool traceAllOn() const { return trace_ == Trace::All; }
    bool traceCmdOn() const { return trace_ == Trace::Commands; }
    // Switch the trace-all or the command trace; true when it was switched off (its file is then
    // complete). Switching one on switches the other off.
    bool tall();
    bool tcmd();
    // The command trace's line count shows from the moment it starts until it is switched off
    // (switching the trace-all on leaves it shown).
    bool traceCountShown = false;
    void tracecmd();
    void incnoreply();
    // The traces go to `out` instead of the trace files, each line after `prefix`: the program
    // without a window writes them to standard output as they come.
    void traceTo(TraceFile& out, const QString& prefix);
    // The trace-all marks each frame's wire ("> " the controller's, "< " the machine's); off, its
    // lines are as ever.
    bool traceWires = false;

    // ---- Sending, polling, reply supervision (sending.cpp) --------------------------------------
    frame::Bytes TxFrame{};
    TxGate Tx;
    std::int32_t CyclicCountdown = 0;
    bool AwaitReply = false;
    void sendcmd();
    // A tick of the 40 ms polling timer: the cyclic request while `cyclic` is on, and the
    // transmit gate opened again.
    void poll(bool cyclic);
    // The machine of `row` of the cyclic tallies (7 the generator) becomes the monitored one.
    void monitor(int row);
    // Asks the controller to select the monitored machine, picked in `row`; false (nothing sent)
    // for a row that is no machine's.
    bool selectmachine(int row);
    // DSR coming on asks for the line's current time: the port's modem watch on DSR, armed.
    std::uint16_t ModemWatch = 0;
    void watchdsr();
    void serialTriggerModemStatus(TComPort* CP);

    // ---- Timing and sync history (taps.cpp) -----------------------------------------------------
    std::unique_ptr<timing::Model> Timing;
    std::unique_ptr<chart::SyncHistory> SyncHistory;
    Arrival SyncStart;  // the sync history's times count from here
    void timingreset();
    // The line as far as the analysis has seen it: bytes still unread, in the port or the ring,
    // have not reached it; a capture is known up to its last record.
    Arrival lineSeenUpTo() const;

    // ---- Capture (record.cpp) -------------------------------------------------------------------
    // Records every good frame and dropped byte from now into `recorder` as its line `line`, until
    // stopped; the recorder is the caller's (several lines may share one file).
    void recordInto(Recorder* recorder, int line);
    // Returns the bytes the driver lost while recording, for the capture's statistics.
    std::uint64_t stopRecording();
    Recorder* recorder() const { return recorder_; }
    // The line as a capture names it: its device, its port and line settings; a pair's two wires.
    std::vector<capture::Interface> captureInterfaces() const;

    // ---- Playing a capture (replay.cpp) ---------------------------------------------------------
    // Every record of one line, in order, as the receive path hands them on: dropped bytes,
    // frames, pieces (a record that came right after another in one read counts in its piece).
    void play(const capture::Record& r);
    // Every record that came has been played: the last one, held to see whether the next came in
    // its piece, is played as its piece's end (at the capture's end, or while a stream pauses).
    void endPlay();
    void startPlay();   // a capture is the source from now, its times those of the records
    Arrival ReplayEnd;  // the last record's time
    std::uint64_t ReplayLost = 0;

  private:
    // A frame or a dropped byte a wire's ring decided, waiting to be merged with the other wire's.
    struct Arriving {
        ReceivedFrame frame;
        std::uint8_t byte = 0;
        Arrival at;
        Wire wire = Wire::Both;
        bool dropped = false;
    };
    void receive(TComPort& port, ring::Receiver& rx, Wire wire, std::uint16_t Count);
    void arrived(const Arriving& a);
    void mergedue();
    Arrival wireSeenUpTo(const TComPort& port) const;

    enum class Trace { Off, All, Commands };
    void openTrace(Trace which, const QString& relativePath);
    void closeTrace();
    void stopTraceAfterFailure();
    void traceLine(const QString& line);
    void feedTaps(const ReceivedFrame& f, const decode::DecodedFrame& d);
    void recordFrame(const ReceivedFrame& f);
    void recordDropped(std::uint8_t byte, const Arrival& at, Wire wire);
    QString marked(const QString& traceAllLine, Wire wire) const;
    std::uint64_t lostSinceLastRecord();
    void playHeld(bool endsPiece);

    Keeps keeps_;
    Wire wireInHand_ = Wire::Both;  // the wire of the frame being dispatched
    TComPort::DeviceFactory devices_;
    std::deque<Arriving> waitingController_;
    std::deque<Arriving> waitingMachine_;
    QTimer* mergeTimer_ = nullptr;
    Trace trace_ = Trace::Off;
    TraceFile* traceOut_ = nullptr;  // Traces.file unless the traces go elsewhere
    QString tracePrefix_;
    Recorder* recorder_ = nullptr;
    int recorderLine_ = 0;
    std::uint64_t recordLostSeen_ = 0;             // the bytes lost at the last packet
    std::uint64_t recordLostStart_ = 0;            // and when recording began
    std::unique_ptr<capture::Record> heldRecord_;  // waits to show whether its piece ended
    std::size_t pieceBytes_ = 0;
};

}  // namespace engine
