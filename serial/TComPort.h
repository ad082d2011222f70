#pragma once
// The serial port component: opens port `ComNumber`, sets the line, runs its reading,
// dispatching and transmitting threads and hands received bytes and modem-line changes to the
// user-interface thread as events.
//
// Threading contract:
//  - Every public member is called on the user-interface thread only (the thread that owns this
//    object). The back end (SerialDevice) is reached from all four threads; see SerialDevice.h.
//  - TComThread waits for line events of the device. Received bytes it reads itself, at once,
//    into ReceiveBuffer, stamping each piece with the moment the read returned
//    (SerialDevice::lastReadTime), then tells TDispThread without waiting for it: while
//    TDispThread waits for a handler on the user-interface thread the reading goes on, so a held-up
//    window changes no byte's time. It wakes TDispThread only for the first bytes since TDispThread
//    last took them, and only when TDispThread would not look anyway (a handler runs, or the pacer
//    holds the next data event back). Any other event it hands to TDispThread as a batch at once
//    and waits until that has been taken in.
//  - TDispThread re-reads the modem lines, takes the line errors, checks the watches and raises
//    the events. It wakes on a batch, when bytes are due to be announced, or after 50 ms of quiet.
//    Data events are paced (EventPacer.h): while bytes flow, the next one goes 20 ms after the
//    one before was raised, never before its handler returned, and announces all that came
//    meanwhile; after a quiet spell, and while the port sends, bytes are announced at once. The
//    stamps travel with the bytes, so the time a handler reads (ReadStamped) is when the byte
//    came, not when the user-interface thread got to it, however long the pacer held them.
//  - TOutThread hands the bytes of TransmitRing to the device, one run at a time.
//  - OnTriggerAvail and OnTriggerModemStatus are raised on the user-interface thread, one at a
//    time: TDispThread posts the event and waits (at most 3000 ms) until the handler returns,
//    and never posts another while one is outstanding. Within the pacer's spacing the return
//    wakes it only when a batch waits; after that, at once. A handler that throws still counts as
//    returned; the failure goes on to the application object.
//  - The receive lock guards ReceiveBuffer and its counters (TComThread fills, ReadByte and
//    DiscardInput consume). The transmit lock guards TransmitRing (WriteBytes, TOutThread). The
//    status lock guards the watches, ModemStatusByte, the line error state, the line settings
//    applied to the device and the record of a vanished device. The hand-over lock guards what
//    the threads hand each other (the batch, the outstanding event, the pacer). No thread holds
//    two of them.
//  - Closing stops the threads and, while waiting for them, runs any event still outstanding on
//    the user-interface thread, so a close never waits on the thread that has to run the handler.
#include "link/arrival.h"
#include "serial/AppError.h"
#include "serial/LineSettings.h"

#include <QByteArray>
#include <QObject>

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

class SerialDevice;

class TComPort : public QObject {
    Q_OBJECT
  public:
    // Makes the device for a port number; the default opens the platform's real device.
    using DeviceFactory = std::function<std::unique_ptr<SerialDevice>(std::uint16_t comNumber)>;
    // Asks the user for a port (a window's "Select Port" dialog); returns 0 when cancelled. Without
    // one, a port that is not set stays not set.
    using PortChooser = std::function<std::uint16_t()>;

    explicit TComPort(QObject* parent = nullptr);
    ~TComPort() override;

    void setDeviceFactory(DeviceFactory factory);
    void setPortChooser(PortChooser chooser);

    // Published settings.
    std::uint16_t ComNumber() const;
    void setComNumber(std::uint16_t n);
    std::int32_t Baud() const;
    void setBaud(std::int32_t baud);
    TParity Parity() const;
    void setParity(TParity p);
    bool DTR() const;
    void setDTR(bool on);
    bool RTS() const;
    void setRTS(bool on);
    bool AutoOpen() const;
    void setAutoOpen(bool on);
    bool PromptForPort() const;
    void setPromptForPort(bool on);
    std::uint16_t InSize() const;
    std::uint16_t OutSize() const;
    std::int16_t DataBits() const;
    std::int16_t StopBits() const;

    bool Open() const;
    void setOpen(bool open);
    // How far apart data events go while bytes flow (20 ms: as often as a window repaints); it
    // takes effect at the next open. A line recorded without a window is woken less often.
    void setEventSpacing(std::chrono::milliseconds spacing);

    // Operations.
    std::uint8_t ReadByte();
    // As ReadByte, with the moment the byte came (estimated from the piece it was read in) and,
    // on the last byte of a piece (its time is the read's), the piece's size.
    struct ReceivedByte {
        std::uint8_t value = 0;
        Arrival at;
        std::uint16_t pieceSize = 0;
    };
    ReceivedByte ReadStamped();
    // When the oldest byte the handler has not read yet came; none when every byte taken from
    // the device has been read, or the port is closed.
    std::optional<Arrival> OldestUnread() const;
    // When the reading thread last read bytes off the device, and whether the device holds bytes
    // it has not read yet (it is held up): bytes still to come are dated no earlier than the
    // former, and while the latter, nothing later than it is known of the line.
    std::optional<Arrival> LastRead() const;
    bool BytesInDevice() const;
    void DiscardInput();
    void WriteBytes(const QByteArray& bytes);
    bool DsrOn();
    bool DsrChanged();
    std::uint16_t AddModemWatch();
    void ArmModemWatch(std::uint16_t handle, std::uint16_t mask, bool arm);

    // State for monitors and tests.
    std::uint8_t ModemStatusByte() const;
    bool ModemWatchArmed(std::uint16_t handle) const;
    struct Stats {
        std::uint64_t received = 0;        // bytes taken from the device since the open
        std::uint64_t handled = 0;         // of those, announced by a data event that returned
        std::uint64_t dataEvents = 0;      // data events whose handler returned
        std::uint64_t modemEvents = 0;     // modem-status events whose handler returned
        std::uint64_t readerWakeups = 0;   // line-event batches the reading thread took
        std::uint64_t dispatchPasses = 0;  // passes of the dispatching thread
        bool eventInFlight = false;        // an event was raised and its handler has not returned
        bool deviceLost = false;           // the device went away while open
    };
    Stats stats() const;
    // Received bytes lost before they could be read since this component was made: the device
    // overran while the reader was held up for longer than its buffers hold.
    std::uint64_t BytesLost() const;

    // Events.
    std::function<void(TComPort* CP, std::uint16_t Count)> OnTriggerAvail;
    std::function<void(TComPort* CP)> OnTriggerModemStatus;

  private:
    friend struct ComPortProbe;  // tests and benchmarks: an event raised as TDispThread raises it
    struct Impl;
    std::unique_ptr<Impl> d;
};
