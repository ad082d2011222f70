#pragma once
#include "app/commandline.h"

namespace cli {
// Prints what `options` asks for as the capture is read; 0 for a capture read whole, 1 for a
// damaged one (what came before the damage is printed), 2 for one that cannot be read.
int decode(const commandline::Options& options);
}  // namespace cli
