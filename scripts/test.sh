#!/bin/sh
# Installs what is missing, builds with AddressSanitizer and UndefinedBehaviorSanitizer
# and runs every test; window tests each get an Xvfb server of their own. Then builds the
# picture tests alone without sanitizers, as the program ships, and runs them there too:
# a damaged or hostile picture must be refused (or loaded) alike in both builds.
set -e
cd "$(dirname "$0")/.."
sh scripts/install-deps.sh --tests
cmake -S . -B build-test -DCMAKE_BUILD_TYPE=Debug -DLUMAVAR_SANITIZE=ON -DLUMAVAR_TESTS=ON \
  -DLUMAVAR_SHARED_CHECK=ON
cmake --build build-test -j "$(nproc)"
(cd build-test && ctest --output-on-failure -j "$(nproc)" "$@")
cmake -S . -B build-plain -DCMAKE_BUILD_TYPE=RelWithDebInfo -DLUMAVAR_SANITIZE=OFF \
  -DLUMAVAR_TESTS=ON
cmake --build build-plain -j "$(nproc)" --target picture_tests
cd build-plain
ctest --output-on-failure -j "$(nproc)" -L pictures
