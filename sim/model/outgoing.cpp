/*
 * Builds the sender tag used in the timing log: the sender's name, then each applicable timing
 * mark in a fixed order.
 */
#include "sim/model/outgoing.h"

namespace sim {

QString Outgoing::tag() const {
    QString t;
    switch (from) {
        case Sender::Controller:
            t = QStringLiteral("ctl");
            break;
        case Sender::Machine:
            // Machines are numbered from 1, so machine 1 gives A and 6 gives F.
            t = QChar(QLatin1Char(static_cast<char>('A' + machine - 1)));
            break;
        case Sender::Synchroniser:
            t = QStringLiteral("sync");
            break;
    }
    if (late) t += QStringLiteral("+late");
    if (gap > Delay(0)) t += QStringLiteral("+gap");
    if (nak) t += QStringLiteral("+nak");
    if (soon) t += QStringLiteral("+soon");
    return t;
}

}  // namespace sim
