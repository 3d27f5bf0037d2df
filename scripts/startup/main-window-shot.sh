#!/bin/sh
# A picture of the whole screen once the program's main window has settled, taken the way
# bench-startup.sh starts it (a settings file and the skins beside the executable), to
# compare two builds pixel by pixel. With "first-run" there is no settings file, so the
# configuration dialog is what shows.
# Usage: scripts/startup/main-window-shot.sh <program> <output.png> [first-run]
set -e
PROGRAM=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
OUT=$(cd "$(dirname "$2")" && pwd)/$(basename "$2")
cd "$(dirname "$0")/../.."
DIR=$(mktemp -d)
trap 'rm -rf "$DIR"' EXIT
cp "$PROGRAM" "$DIR/lumavar"
cp -r "$(dirname "$PROGRAM")/img" "$DIR/img"
# The driver beside the executable, or start-up says it is missing.
[ -f "$(dirname "$PROGRAM")/libftd2xx.so" ] && cp "$(dirname "$PROGRAM")/libftd2xx.so" "$DIR/"
if [ "$3" != first-run ]; then
  cp scripts/startup/bwE.ini "$DIR/bwE.ini"  # a settings file: no first-run dialog
  NAME=Lumavar
else
  NAME="Lumavar Config"
fi
# shellcheck disable=SC2016 # expanded by the inner shell
xvfb-run -a -s "-screen 0 1600x1200x24 -nolisten tcp" sh -c '
  NO_AT_BRIDGE=1 "$1/lumavar" >/dev/null 2>&1 &
  pid=$!
  i=0
  until xwininfo -name "$2" >/dev/null 2>&1; do
    i=$((i + 1))
    [ "$i" -gt 300 ] && { echo "no window named $2" >&2; kill "$pid"; exit 1; }
    sleep 0.1
  done
  # Paints, the 3D view included, come after the map; the caret is parked by then.
  sleep 3
  import -window root "$3"
  kill "$pid"
' sh "$DIR" "$NAME" "$OUT"
