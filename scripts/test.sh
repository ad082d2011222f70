#!/usr/bin/env bash
# Builds everything and runs the whole test suite, warnings as errors:
#   scripts/test.sh [build type]
# The default, RelWithDebInfo, builds in build/ (where scripts/run.sh builds too); another type
# builds in its own folder (Release in build-release/), so that neither rebuilds the other.
set -euo pipefail
cd "$(dirname "$0")/.."
type=${1:-RelWithDebInfo}
build=build
[ "$type" = RelWithDebInfo ] || build=build-$(tr '[:upper:]' '[:lower:]' <<<"$type")
scripts/deps.sh
launcher=()
if command -v ccache >/dev/null; then launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache); fi
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE="$type" -DQUENLAR_WERROR=ON "${launcher[@]}"
cmake --build "$build" -j"$(nproc)"
# One test more than there are cores: most of the run is whole-program tests waiting on the
# simulator's line, one at a time (tests/CMakeLists.txt), beside which the short tests take turns.
ctest --test-dir "$build" --output-on-failure -j"$(($(nproc) + 1))"
