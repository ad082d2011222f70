#pragma once
// The command line Wireshark gives an extcap program (extcap(4)): which step it asks for, the
// interface, the fifo, and the options of this program's capture dialog. Wireshark writes an
// option's value as "--name=value" or as the next parameter; both are read.
#include <QString>
#include <QStringList>

#include <cstdint>

namespace extcap {

enum class Step { Interfaces, Version, Dlts, Config, Capture, Wrong };

struct Args {
    Step step = Step::Wrong;
    std::uint16_t port = 0;   // of --extcap-interface quenlar-comN
    QString fifo;             // --fifo: where the capture goes, also when the call is wrong
    bool parityNone = false;  // --parity none (odd by default)
    // --pair-with B: port B hears the machine's wire of the link whose controller's wire the
    // interface's port hears; 0 for a bus.
    std::uint16_t pairWith = 0;
    QString message;  // what is wrong
};

// Whether `args` (the parameters after the program's name) are a call of Wireshark's: they hold
// one of the options only extcap gives.
bool isCall(const QStringList& args);
Args parse(const QStringList& args);

// The interface of port `port`, and the port of an interface (0 for none of this program's).
QString interfaceOf(std::uint16_t port);
std::uint16_t portOf(const QString& interface);

}  // namespace extcap
