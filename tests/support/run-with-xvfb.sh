#!/bin/sh
# Runs one GUI test program on an X server of its own, so parallel tests never
# share a pointer or focus. Retries when two servers raced for one display number.
for attempt in 1 2 3 4 5; do
  err=$(mktemp)
  xvfb-run -a -e "$err" -s "-screen 0 1600x1200x24 -nolisten tcp" "$@"
  rc=$?
  if [ $rc -ne 0 ] && grep -q -i -E "server already active|failed to start|cannot establish any listening" "$err"; then
    cat "$err" >&2
    rm -f "$err"
    sleep "$attempt"
    continue
  fi
  rm -f "$err"
  exit $rc
done
exit 1
