#!/usr/bin/env bash
# Sets up a fresh Debian machine when needed, builds and starts the game.
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
"$ROOT/scripts/setup.sh"
exec "${ZV_BUILD_DIR:-$ROOT/build}/bin/zorvath2" "$@"
