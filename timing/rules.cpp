/*
 * Names each timing rule as the violation lists and CSV files show it; a value outside the five
 * enumerators yields an empty string.
 */
#include "timing/rules.h"

QString timing::ruleText(Rule rule) {
    switch (rule) {
        case Rule::LateReply:
            return QStringLiteral("reply late");
        case Rule::NoReply:
            return QStringLiteral("no reply");
        case Rule::GapInFrame:
            return QStringLiteral("gap in frame");
        case Rule::TooSoonAfterNak:
            return QStringLiteral("command too soon after NAK");
        case Rule::WrongWire:
            return QStringLiteral("frame on the wrong wire");
    }
    return {};
}
