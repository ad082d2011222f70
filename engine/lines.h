#pragma once
// The lines of a capture, as users name them: by the device the line was captured on
// ("/dev/ttyUSB0"), or by its port ("COM33", as the capture's description begins). Each interface
// is a line of its own, but for the two wires of a pair heard through a Y-cable: the controller's
// wire and the machine's wire after it are one line, named by both ("/dev/ttyUSB0+/dev/ttyUSB1").
#include "capture/record.h"

#include <QString>

#include <optional>
#include <span>

namespace engine {

// The line an interface belongs to: the index of its line's first interface.
int lineOf(std::span<const capture::Interface> interfaces, int interface);
// Whether an interface begins a line (it is no pair's machine's wire).
bool beginsLine(std::span<const capture::Interface> interfaces, int interface);
// The line beginning at `interface`: its device, or a pair's two; a line without one is named by
// its number from 1 ("line 2").
QString lineName(std::span<const capture::Interface> interfaces, int interface);
// "COM33" when the description names the port, else empty.
QString portName(const capture::Interface& line);
// The line `name` names (its device or its port, the port's letters in any case; for a pair either
// wire's, or both joined by "+"), or nothing.
std::optional<int> findLine(std::span<const capture::Interface> interfaces, const QString& name);

}  // namespace engine
