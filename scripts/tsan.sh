#!/usr/bin/env bash
# Builds the serial component's test suites with ThreadSanitizer and runs them: the component's
# threads carry every received byte, so a data race there would lose or corrupt frames.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
# The programs that hold those suites, and the suites: the back-end conformance suite, the
# component over the scripted line, the modem watches, the window's receive pile and a pair's two
# ports.
programs=(unit_serial window_link)
suites='SerialBackEnd/*:ScriptedPort.*:*ModemStatusUpdate.*:ModemWatch.*:ReceivePile.*:*PileSize.*:*EventSplits.*:ReceivePair.*'
launcher=()
if command -v ccache >/dev/null; then launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache); fi
cmake -S . -B build-tsan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DQUENLAR_BENCH=OFF -DQUENLAR_WERROR=ON \
  -DCMAKE_CXX_FLAGS="-fsanitize=thread -fno-omit-frame-pointer" \
  -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=thread" "${launcher[@]}"
cmake --build build-tsan -j"$(nproc)" --target "${programs[@]}"
export TSAN_OPTIONS="halt_on_error=1:second_deadlock_stack=1"
export QT_QPA_PLATFORM=offscreen QUENLAR_OPEN=true
for program in "${programs[@]}"; do
  echo "== $program under ThreadSanitizer"
  build-tsan/tests/"$program" --gtest_filter="$suites"
done
