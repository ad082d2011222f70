#pragma once
// What start-up derives from the command line and the program's path, without any window.
#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>
#include <utility>

namespace startup {

inline constexpr char MainCaption[] = "Quenlar : Extended Protocol Analyser : Version 2.20";
inline constexpr char ApplicationTitle[] = "Quenlar: Extended Protocol Analyser";
inline constexpr char HelpFileName[] = "zr-8.hlp";

// `--open FILE`: the capture FILE is played instead of a port. `--no-port`: no port at all.
inline constexpr char OpenOption[] = "--open";
inline constexpr char NoPortOption[] = "--no-port";
// `--open FILE --line NAME`: of a capture of several lines, the one NAME names.
inline constexpr char LineOption[] = "--line";
// `--pair A B`: the two wires of a point-to-point link, A the controller's, B the machine's.
inline constexpr char PairOption[] = "--pair";

// Whether the parameters start the window without a port.
bool noPort(const QStringList& args);
// The capture `--open FILE` names; empty without it. `--open` without a file raises the failure
// shown at start-up.
QString openArgument(const QStringList& args);
// The line `--line NAME` names after `--open FILE`; empty without it. `--line` without a name
// raises the failure shown at start-up.
QString lineArgument(const QStringList& args);

// The ports `--pair A B` names, when the parameters begin so; raises the failure shown at start-up
// for a pair without both numbers.
std::optional<std::pair<std::uint16_t, std::uint16_t>> pairArgument(const QStringList& args);

// The port number given as the first command-line parameter, written in decimal. Anything else
// (hex, a word, a number no port can have) raises the failure shown at start-up.
std::uint16_t portNumberArgument(const QString& text);

// The folder part of the program file's path with its trailing separator; `currentDir` (as the
// platform reports it, without a trailing separator) when the path has no folder part.
QString programFolder(const QString& programPath, const QString& currentDir);

// The caption of the port button: "Com" and the port number; a pair's two: "Com3+4".
QString portCaption(std::uint16_t comNumber, std::uint16_t machineWire = 0);

}  // namespace startup
