#pragma once
// How the timing figures read, in the window and in the CSV files alike.
#include <QString>

#include <cstdint>

namespace timing {

// The local time of day of a moment, HH:MM:SS.mmm, as the command trace writes it.
QString timeOfDay(std::int64_t wallUs);
// Milliseconds with one decimal; empty for NaN (nothing measured).
QString msText(double ms);

}  // namespace timing
