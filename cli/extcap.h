#pragma once
// quenlar-cli as one of Wireshark's extcap programs (extcap(4)): the ports as capture interfaces,
// each capture recorded as `--capture - PORT` records it, into the fifo Wireshark reads.
#include <QStringList>

namespace cli {
// Answers the call `args` (the parameters after the program's name): 0 once answered or once the
// capture is closed whole; 2 with the reason on standard error, which Wireshark shows, when the
// call is wrong or the port cannot be opened.
int extcap(const QStringList& args);
}  // namespace cli
