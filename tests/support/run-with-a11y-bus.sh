#!/bin/sh
# Runs a program with an accessibility bus of its own, as a desktop session provides one:
# GTK then loads its bridge to assistive technology, and the program can read its own
# tree over the bus. Needs no session bus (CI runs as root without one).
conf=/usr/share/defaults/at-spi2/accessibility.conf
if [ ! -f "$conf" ]; then
  echo "at-spi2-core is needed: scripts/install-deps.sh --tests" >&2
  exit 1
fi
out=$(dbus-daemon --config-file="$conf" --fork --print-address=1 --print-pid=1) || exit 1
pid=$(echo "$out" | sed -n 2p)
AT_SPI_BUS_ADDRESS=$(echo "$out" | sed -n 1p)
export AT_SPI_BUS_ADDRESS
# The other tests keep the bridge off.
unset NO_AT_BRIDGE GTK_A11Y
"$@"
rc=$?
kill "$pid" 2>/dev/null
exit $rc
