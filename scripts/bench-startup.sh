#!/bin/sh
# Time from launch to the shown main window, over several runs, with a real settings
# file and the program's own driver beside the executable (no DMX interface attached).
# Usage: scripts/bench-startup.sh [runs] [build folder]
# Builds the program (RelWithDebInfo, no tests) into the build folder unless it is there.
set -e
cd "$(dirname "$0")/.."
RUNS=${1:-10}
BUILD=${2:-build-bench}
if [ ! -x "$BUILD/bin/lumavar" ]; then
  cmake -S . -B "$BUILD" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DLUMAVAR_TESTS=OFF >/dev/null
  cmake --build "$BUILD" -j8 >/dev/null
fi

# A folder of its own: the program reads bwE.ini and img/ from its executable's folder.
DIR=$(mktemp -d)
trap 'rm -rf "$DIR"' EXIT
cp "$BUILD/bin/lumavar" "$DIR/"
cp -r "$BUILD/bin/img" "$DIR/img"
[ -f "$BUILD/bin/libftd2xx.so" ] && cp "$BUILD/bin/libftd2xx.so" "$DIR/"
printf 'sIBLDir = /tmp\r\nplugDir = \r\nArtnetIP = \r\nArtnetUni = 0\r\nArtnetSub = 0\r\nCinputfg = 230,230,230\r\nCinputbg = 79,79,79\r\nCinputsel = 240,170,30\r\nCbg = 62,62,62\r\nCfg = 180,180,180\r\nCE1bg = 72,72,72\r\nCE1fg = 200,200,200\r\nCE2bg = 90,90,90\r\nCE2fg = 200,200,200\r\nCbut = 30,30,30\r\nCOk = 23,23,23\r\n\r\n' >"$DIR/bwE.ini"

cat >"$DIR/runs.sh" <<'INNER'
#!/bin/sh
# Inside the X session: launch, wait until the window named "Lumavar" is viewable.
DIR=$1; RUNS=$2
i=0
while [ "$i" -lt "$RUNS" ]; do
  start=$(date +%s%N)
  "$DIR/lumavar" >/dev/null 2>"$DIR/err" &
  pid=$!
  until xwininfo -name Lumavar 2>/dev/null | grep -q IsViewable; do
    kill -0 "$pid" 2>/dev/null || { echo "the program ended before its window showed:" >&2; cat "$DIR/err" >&2; exit 1; }
  done
  end=$(date +%s%N)
  kill "$pid"; wait "$pid" 2>/dev/null || true
  echo $(( (end - start) / 1000000 ))
  i=$((i + 1))
done
INNER
chmod +x "$DIR/runs.sh"
# The first run warms the file cache and is not counted. Another X server starting at
# the same moment can take the display number; then the session is tried again.
for attempt in 1 2 3; do
  if xvfb-run -a -s "-screen 0 1600x1200x24 -nolisten tcp" "$DIR/runs.sh" "$DIR" $((RUNS + 1)) >"$DIR/times"; then
    break
  fi
  [ "$attempt" = 3 ] && exit 1
  sleep 1
done
tail -n +2 "$DIR/times" | sort -n | awk '
  { t[NR] = $1; sum += $1 }
  END {
    printf "start-up to shown window over %d runs: median %d ms, mean %.1f ms, min %d ms, max %d ms\n",
           NR, (NR % 2 ? t[(NR + 1) / 2] : (t[NR / 2] + t[NR / 2 + 1]) / 2), sum / NR, t[1], t[NR]
  }'
