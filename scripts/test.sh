#!/bin/sh
# Installs what is missing, builds with AddressSanitizer and UndefinedBehaviorSanitizer
# and runs every test; window tests each get an Xvfb server of their own.
set -e
cd "$(dirname "$0")/.."
sh scripts/install-deps.sh --tests
cmake -S . -B build-test -DCMAKE_BUILD_TYPE=Debug -DLUMAVAR_SANITIZE=ON -DLUMAVAR_TESTS=ON \
  -DLUMAVAR_SHARED_CHECK=ON
cmake --build build-test -j "$(nproc)"
cd build-test
ctest --output-on-failure -j "$(nproc)" "$@"
