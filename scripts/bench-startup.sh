#!/bin/sh
# Time from launch to the main window's map event, over several runs, with a real settings
# file and the program's own driver beside the executable (no DMX interface attached),
# next to a bare wxWidgets frame timed the same way; the ratio is what the program adds.
# The runs alternate between the two, so a busy machine slows both alike.
# Usage: scripts/bench-startup.sh [runs] [build folder]
# Builds the program (RelWithDebInfo, no tests) into the build folder, or brings it up to
# date there.
set -e
cd "$(dirname "$0")/.."
RUNS=${1:-10}
BUILD=${2:-build-bench}
if [ ! -f "$BUILD/CMakeCache.txt" ]; then
  cmake -S . -B "$BUILD" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DLUMAVAR_TESTS=OFF >/dev/null
fi
cmake --build "$BUILD" -j4 --target lumavar skins ftd2xx >/dev/null

# A folder of its own: the program reads bwE.ini and img/ from its executable's folder.
DIR=$(mktemp -d)
trap 'rm -rf "$DIR"' EXIT
cp "$BUILD/bin/lumavar" "$DIR/"
cp -r "$BUILD/bin/img" "$DIR/img"
[ -f "$BUILD/bin/libftd2xx.so" ] && cp "$BUILD/bin/libftd2xx.so" "$DIR/"
cp scripts/startup/bwE.ini "$DIR/bwE.ini"  # a settings file: no first-run dialog

# The map-event timer and the bare frame, built with the same compiler and options.
cc -O2 -o "$DIR/mapwait" scripts/startup/MapWait.c -lX11
# shellcheck disable=SC2046
c++ -O2 -o "$DIR/bareframe" scripts/startup/BareFrame.cpp $(wx-config --cxxflags --libs core,base)

cat >"$DIR/runs.sh" <<'INNER'
#!/bin/sh
# Inside the X session: each run prints "program <ms> <cpu ms>" or "bare <ms> <cpu ms>".
DIR=$1; RUNS=$2
program() {
  t=$("$DIR/mapwait" Lumavar "$DIR/lumavar" 2>"$DIR/err") || { echo "the program's window did not show:" >&2; cat "$DIR/err" >&2; exit 1; }
  echo "program $t"
}
bare() {
  t=$("$DIR/mapwait" Bare "$DIR/bareframe" Bare 2>"$DIR/err") || { echo "the bare frame did not show:" >&2; cat "$DIR/err" >&2; exit 1; }
  echo "bare $t"
}
# Which one goes first swaps every round, so neither always finds the other's leftovers.
i=0
while [ "$i" -lt "$RUNS" ]; do
  if [ $((i % 2)) -eq 0 ]; then program; bare; else bare; program; fi
  i=$((i + 1))
done
INNER
chmod +x "$DIR/runs.sh"
# The first round warms the file cache and is not counted. Another X server starting at
# the same moment can take the display number; then the session is tried again.
for attempt in 1 2 3; do
  if xvfb-run -a -s "-screen 0 1600x1200x24 -nolisten tcp" "$DIR/runs.sh" "$DIR" $((RUNS + 1)) >"$DIR/times"; then
    break
  fi
  [ "$attempt" = 3 ] && exit 1
  sleep 1
done
echo "shared libraries: program $(ldd "$DIR/lumavar" | wc -l), bare frame $(ldd "$DIR/bareframe" | wc -l)"
tail -n +3 "$DIR/times" | awk '
  function median(a, n,    i, j, t) {
    for (i = 2; i <= n; i++) for (j = i; j > 1 && a[j - 1] > a[j]; j--) { t = a[j]; a[j] = a[j - 1]; a[j - 1] = t }
    return n % 2 ? a[(n + 1) / 2] : (a[n / 2] + a[n / 2 + 1]) / 2
  }
  $1 == "program" { p[++np] = $2; ps += $2; pc[np] = $3 }
  $1 == "bare" { b[++nb] = $2; bs += $2; bc[nb] = $3 }
  END {
    mp = median(p, np); mb = median(b, nb)
    printf "start-up to mapped window over %d runs each (median, mean, min, max):\n", np
    printf "  program     %7.1f ms %7.1f ms %7.1f ms %7.1f ms\n", mp, ps / np, p[1], p[np]
    printf "  bare frame  %7.1f ms %7.1f ms %7.1f ms %7.1f ms\n", mb, bs / nb, b[1], b[nb]
    printf "  ratio of medians: %.2f\n", mp / mb
    # Processor time is less at the mercy of other work on the machine than the clock.
    mpc = median(pc, np); mbc = median(bc, nb)
    printf "processor time of the process until then (median): program %.1f ms, bare frame %.1f ms, ratio %.2f\n", mpc, mbc, mpc / mbc
  }'
