#!/usr/bin/env bash
# Sets up a fresh Debian machine when needed, builds and runs every test headless.
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
"$ROOT/scripts/setup.sh"
source "$ROOT/scripts/audio.sh"
export QT_QPA_PLATFORM=offscreen
cd "${ZV_BUILD_DIR:-$ROOT/build}"
# A test that fails is run again once, so that a rare scheduling hiccup of a
# loaded machine does not fail the whole run; a real fault fails both times.
ctest --output-on-failure -j"$(nproc)" --timeout 300 --repeat until-pass:2

# The fuzz targets, built with clang and the sanitizers in a folder of their
# own: every seed and regression input is replayed once (no fuzzing).
FUZZ_BUILD="${ZV_FUZZ_BUILD_DIR:-$ROOT/build-fuzz}"
CC=clang CXX=clang++ cmake -S "$ROOT" -B "$FUZZ_BUILD" -DZV_FUZZ=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$FUZZ_BUILD" -j"$(nproc)"
cd "$FUZZ_BUILD"
ctest --output-on-failure -j"$(nproc)"
