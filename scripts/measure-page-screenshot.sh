#!/bin/sh
# Pictures of the Measurement page for a person to look at: empty, with four channels of
# every sort, and those four scrolled down. Each kind runs on an X server of its own.
# Usage: scripts/measure-page-screenshot.sh [output folder] [build folder]
# (default: measure-page-shots in the build folder, build-test)
set -e
cd "$(dirname "$0")/.."
BUILD=${2:-build-test}
OUT=${1:-$BUILD/measure-page-shots}
if [ ! -f "$BUILD/CMakeCache.txt" ]; then
  cmake -S . -B "$BUILD" -DCMAKE_BUILD_TYPE=Debug -DLUMAVAR_TESTS=ON >/dev/null
fi
cmake --build "$BUILD" -j4 --target MeasurePageShot >/dev/null
mkdir -p "$OUT"
OUT=$(cd "$OUT" && pwd)
SRC=$(pwd)

for kind in empty four scrolled; do
  # Inside the X session: start the page, wait for its "ready", take the picture.
  xvfb-run -a -s "-screen 0 640x800x24 -nolisten tcp" sh -c '
    fifo=$(mktemp -u); mkfifo "$fifo"
    ASAN_OPTIONS=detect_leaks=0 NO_AT_BRIDGE=1 "$1" "$2" "$3" >"$fifo" &
    pid=$!
    read -r line <"$fifo"
    rm -f "$fifo"
    if [ "$line" = ready ]; then import -window root "$4"; fi
    kill "$pid"
    [ "$line" = ready ]
  ' sh "$BUILD/bin/MeasurePageShot" "$SRC" "$kind" "$OUT/measure-$kind.png"
  echo "$OUT/measure-$kind.png"
done
