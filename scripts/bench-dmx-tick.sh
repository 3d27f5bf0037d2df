#!/bin/sh
# Mean period and jitter of the whitepoint dialog's DMX output tick: the real dialog and
# its timer for 30 s (or the given seconds) with the fake FTDI driver, on a private X server.
# Usage: scripts/bench-dmx-tick.sh [seconds] [build folder]
# Builds the benchmark (RelWithDebInfo, no tests) into the build folder, or brings it up
# to date there; a folder configured without the benchmarks, as the start-up benchmark
# leaves build-bench, gets them switched on.
set -e
cd "$(dirname "$0")/.."
SECONDS_TO_RUN=${1:-30}
BUILD=${2:-build-bench}
if [ ! -f "$BUILD/CMakeCache.txt" ]; then
  cmake -S . -B "$BUILD" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DLUMAVAR_BENCH=ON -DLUMAVAR_TESTS=OFF >/dev/null
elif ! grep -q '^LUMAVAR_BENCH:BOOL=ON$' "$BUILD/CMakeCache.txt"; then
  cmake -S . -B "$BUILD" -DLUMAVAR_BENCH=ON >/dev/null
fi
cmake --build "$BUILD" -j4 --target DmxTickBench >/dev/null
# The fake drivers are built where the tests have them.
FAKE=$(cd "$BUILD/tests/whitepoint/fakeftd2xx" && pwd)
LUMAVAR_FAKE_FTD2XX_DIR="$FAKE" LUMAVAR_TICK_SECONDS="$SECONDS_TO_RUN" \
  xvfb-run -a -s "-screen 0 1600x1200x24 -nolisten tcp" "$BUILD/bin/DmxTickBench"
