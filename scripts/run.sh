#!/bin/sh
# Installs what building and running needs, builds the program and starts it.
# The program opens windows: it needs a graphical session (an X display).
set -e
cd "$(dirname "$0")/.."
sh scripts/install-deps.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DLUMAVAR_TESTS=OFF
cmake --build build -j "$(nproc)"
exec ./build/bin/lumavar
