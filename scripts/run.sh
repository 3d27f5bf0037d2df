#!/bin/sh
# Installs what is missing, builds the program and starts it.
set -e
cd "$(dirname "$0")/.."
sh scripts/install-deps.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DLUMAVAR_TESTS=OFF
cmake --build build -j "$(nproc)"
exec ./build/bin/lumavar
