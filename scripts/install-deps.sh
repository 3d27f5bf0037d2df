#!/bin/sh
# Installs the Debian packages that are missing: what building and running the program
# needs, and with --tests also what the tests, benchmarks and screenshots need.
set -e
RUN_PACKAGES="build-essential cmake git pkg-config libwxgtk3.2-dev libfreeimage-dev libopencv-dev
libftdi1-dev libgtk-3-dev libgl1-mesa-dev libglu1-mesa-dev libgl1-mesa-dri
libopenexr-dev libexif-dev"
# One package a line, so additions merge.
TEST_PACKAGES="
xvfb
xauth
x11-apps
imagemagick
libgtest-dev
googletest
libbenchmark-dev
locales
iproute2
tshark
clang
libclang-rt-dev
assimp-utils
openbox
libimage-exiftool-perl
libxtst-dev
dbus-daemon
at-spi2-core
"
PACKAGES="$RUN_PACKAGES"
[ "$1" = "--tests" ] && PACKAGES="$RUN_PACKAGES $TEST_PACKAGES"
missing=""
for p in $PACKAGES; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing="$missing $p"
done
if [ -n "$missing" ]; then
  SUDO=""
  [ "$(id -u)" -ne 0 ] && SUDO="sudo"
  echo "Installing:$missing"
  $SUDO apt-get update -q
  echo "wireshark-common wireshark-common/install-setuid boolean false" | $SUDO debconf-set-selections
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -q --no-install-recommends $missing
fi
[ "$1" = "--tests" ] || exit 0
# A comma locale lets the tests prove numbers never follow LC_NUMERIC.
if ! locale -a 2>/dev/null | grep -q -i '^de_DE\.utf-\?8$'; then
  if [ -f /etc/locale.gen ] && [ "$(id -u)" -eq 0 ]; then
    sed -i 's/^# *de_DE.UTF-8 UTF-8/de_DE.UTF-8 UTF-8/' /etc/locale.gen
    grep -q '^de_DE.UTF-8 UTF-8' /etc/locale.gen || echo 'de_DE.UTF-8 UTF-8' >> /etc/locale.gen
    locale-gen >/dev/null 2>&1 || true
  fi
fi
