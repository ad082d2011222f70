// Speaking on the line: completing and holding frames, the cyclic request, the machine picker's
// select and the time request when DSR comes on.
#include "engine/LineEngine.h"
#include "link/encode.h"

namespace engine {

namespace {
// Ticks between two cyclic requests, less one: the countdown runs 25 .. 0 and the request goes
// out when it drops below zero, so every 26 ticks of 40 ms.
constexpr std::int32_t CyclicReload = 25;
constexpr int GenRow = 7;
constexpr int GenMachine = 255;
constexpr int MachineTallyHeader = 19;
constexpr std::uint16_t DsrMask = 0x20;
}  // namespace

// The frame goes out now, or waits at the transmit gate for the end of the next decoded extended
// tally while a master-position tally has stopped sending.
void LineEngine::sendcmd() {
    // A capture being shown has no line to speak on; a pair heard through a Y-cable only listens.
    if (NoPort || paired()) return;
    // Only the checksum is written into TxFrame; whatever lies past it stays as it was.
    const encode::Frame whole = encode::complete(TxFrame);
    const std::size_t last = whole.size - 1;
    TxFrame[last] = whole.bytes[last];
    Tx.send(frame::toByteArray(whole.view()), *serial);
}

void LineEngine::poll(bool cyclic) {
    if (cyclic) {
        --CyclicCountdown;
        if (CyclicCountdown < 0) {
            CyclicCountdown = CyclicReload;
            TxFrame = encode::cyclicData(true).bytes;
            sendcmd();
            Tx.open();
        }
    } else {
        Tx.open();
    }
}

void LineEngine::monitor(int row) {
    mcnstatinit();
    TextTable& mcngrid = display.table(Table::mcngrid);
    if (row == GenRow) {
        MonMcn = GenMachine;
        mcngrid.setCell(MachineTallyHeader, 0, QStringLiteral("Gen Tally"));
        display.setText(Text::MonMcn, QStringLiteral("G"));
    } else {
        // Row 0 and "below the last row" (-1) are taken as they are: no reply then matches.
        MonMcn = row;
        const QChar letter(static_cast<char16_t>(64 + row));
        mcngrid.setCell(MachineTallyHeader, 0,
                        QStringLiteral("Mcn ") + letter + QStringLiteral(" Tally"));
        display.setText(Text::MonMcn, QString(letter));
    }
}

bool LineEngine::selectmachine(int row) {
    // Only a machine's row selects at the controller: the header row (0) and the space below
    // the rows (-1) would otherwise command machine 0 or, by the low byte, the generator.
    if (row < 1 || row > GenRow) return false;
    TxFrame =
        encode::toMachine(static_cast<std::uint8_t>(MonMcn & 0xFF), proto::key::SelMachine).bytes;
    sendcmd();
    return true;
}

// The port's watches outlive its closing: a line watched before keeps its one watch.
void LineEngine::watchdsr() {
    if (ModemWatch == 0) ModemWatch = serial->AddModemWatch();
    serial->ArmModemWatch(ModemWatch, DsrMask, true);
}

void LineEngine::serialTriggerModemStatus(TComPort* /*CP*/) {
    if (!serial->DsrChanged()) return;
    if (serial->DsrOn()) {
        TxFrame = encode::timeSense(proto::timerequest::Ltc).bytes;
        sendcmd();
    }
    serial->ArmModemWatch(ModemWatch, DsrMask, true);
}

}  // namespace engine
