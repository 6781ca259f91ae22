#!/usr/bin/env bash
# Sets up a fresh Debian machine when needed, builds and runs every test headless.
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
"$ROOT/scripts/setup.sh"
source "$ROOT/scripts/audio.sh"
export QT_QPA_PLATFORM=offscreen
cd "${ZV_BUILD_DIR:-$ROOT/build}"
ctest --output-on-failure -j"$(nproc)" --timeout 300
