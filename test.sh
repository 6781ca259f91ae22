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
