/*
 * Reads the steady and wall clocks back to back, so both halves of an Arrival name nearly one
 * moment.
 */
#include "link/arrival.h"

#include <chrono>

Arrival arrival::now() {
    using namespace std::chrono;
    const auto mono = duration_cast<microseconds>(steady_clock::now().time_since_epoch());
    const auto wall = duration_cast<microseconds>(system_clock::now().time_since_epoch());
    return {mono.count(), wall.count()};
}
