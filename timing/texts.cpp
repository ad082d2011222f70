/*
 * Formats timing figures: a wall-clock moment as local time of day, cut down to whole
 * milliseconds, and milliseconds with one decimal.
 */
#include "timing/texts.h"

#include <QDateTime>

#include <cmath>

namespace timing {

QString timeOfDay(std::int64_t wallUs) {
    return QDateTime::fromMSecsSinceEpoch(wallUs / 1000, Qt::LocalTime)
        .toString(QStringLiteral("HH:mm:ss.zzz"));
}

QString msText(double ms) {
    return std::isnan(ms) ? QString() : QString::number(ms, 'f', 1);
}

}  // namespace timing
