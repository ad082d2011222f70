#pragma once
// The lines of a capture, as users name them: by the device the line was captured on
// ("/dev/ttyUSB0"), or by its port ("COM33", as the capture's description begins).
#include "capture/record.h"

#include <QString>

#include <optional>
#include <span>

namespace engine {

// The device; a line without one is named by its number from 1 ("line 2").
QString lineName(const capture::Interface& line, int index);
// "COM33" when the description names the port, else empty.
QString portName(const capture::Interface& line);
// The line `name` names (its device or its port, the port's letters in any case), or nothing.
std::optional<int> findLine(std::span<const capture::Interface> lines, const QString& name);

}  // namespace engine
