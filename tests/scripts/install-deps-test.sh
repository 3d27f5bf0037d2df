#!/bin/sh
# The install script asks apt for what building and running need, and only with
# --tests for the test tools. apt, dpkg and friends are stand-ins that record.
set -e
script="$(dirname "$0")/../../scripts/install-deps.sh"
fake=$(mktemp -d)
trap 'rm -rf "$fake"' EXIT
cat > "$fake/dpkg-query" <<'FAKE'
#!/bin/sh
exit 1
FAKE
cat > "$fake/apt-get" <<'FAKE'
#!/bin/sh
echo "$*" >> "$LOG"
FAKE
cat > "$fake/sudo" <<'FAKE'
#!/bin/sh
"$@"
FAKE
cat > "$fake/debconf-set-selections" <<'FAKE'
#!/bin/sh
cat > /dev/null
FAKE
cat > "$fake/locale" <<'FAKE'
#!/bin/sh
echo de_DE.utf8
FAKE
chmod +x "$fake"/*
export LOG="$fake/log"

fail() { echo "FAIL: $*" >&2; exit 1; }
installed() { grep "^install" "$LOG" | tr ' ' '\n'; }

PATH="$fake:$PATH" sh "$script" > /dev/null
for p in libwxgtk3.2-dev libfreeimage-dev libopencv-dev libgl1-mesa-dri; do
  installed | grep -qx "$p" || fail "the run needs $p"
done
for p in tshark clang libgtest-dev libbenchmark-dev xvfb openbox locales; do
  installed | grep -qx "$p" && fail "the run does not need $p"
done

rm -f "$LOG"
PATH="$fake:$PATH" sh "$script" --tests > /dev/null
for p in libwxgtk3.2-dev tshark clang libgtest-dev libbenchmark-dev xvfb openbox locales; do
  installed | grep -qx "$p" || fail "the tests need $p"
done
echo "ok"
