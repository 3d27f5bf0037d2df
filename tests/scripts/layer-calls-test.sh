#!/bin/sh
# Checks that each shared library of the program calls into no other program library it
# does not link itself: --no-undefined passes a call into one that arrives through a third's
# PUBLIC link, so this compares each library's undefined symbols with what the others
# define.
# sh layer-calls-test.sh <build>/layers.txt <target>=<file>...
set -eu
layers=$1
shift
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

for pair in "$@"; do
  name=${pair%%=*}
  file=${pair#*=}
  nm -D --undefined-only "$file" | awk '{print $NF}' | sort -u >"$work/$name.undef"
  # Strong definitions only: inline functions and templates are defined weakly wherever used.
  nm -D --defined-only "$file" | awk '$2 ~ /^[TDBR]$/ {print $3}' | sort -u >"$work/$name.def"
done

status=0
for pair in "$@"; do
  name=${pair%%=*}
  uses=$(awk -v t="$name" '$2 == t {print $4}' "$layers" | tr ',' ' ')
  for other in "$@"; do
    other=${other%%=*}
    [ "$other" = "$name" ] && continue
    case " $uses " in *" $other "*) continue ;; esac
    comm -12 "$work/$name.undef" "$work/$other.def" >"$work/hits"
    if [ -s "$work/hits" ]; then
      echo "$name calls into $other, which it does not link:"
      head -n 5 "$work/hits" | c++filt | sed 's/^/  /'
      status=1
    fi
  done
done
[ "$status" = 0 ] && echo "No library calls into one it does not link ($# libraries)"
exit "$status"
