#!/bin/sh
# Start-up benchmark: installs the build into a temporary prefix, starts a
# virtual X server and compares the installed game with a bare Qt window that
# shows the title picture (time to the first frame, memory at the title).
#   bench/startup.sh [build folder] [launches]
# The game runs with its own temporary settings and data folders.
set -eu
here=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$here/build}" && pwd)
launches=${2:-11}
cmake --build "$build" --target zorvath2 zorvath2-bare-window zorvath2-startup-bench >/dev/null
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# The layout a player installs (README): stripped.
cmake --install "$build" --strip --prefix "$work/prefix" >/dev/null 2>&1
mkdir -p "$work/config" "$work/data" "$work/state" "$work/cache"
export XDG_CONFIG_HOME="$work/config" XDG_DATA_HOME="$work/data" XDG_STATE_HOME="$work/state" XDG_CACHE_HOME="$work/cache"
echo "installed layout: $work/prefix ($(du -sh "$work/prefix/bin/zorvath2" | cut -f1) program)"
# With a sound server the title's narration starts the media back end; say which case this is.
if pactl info >/dev/null 2>&1; then echo "sound server: yes"; else echo "sound server: none"; fi
xvfb-run -a -s "-screen 0 1280x1024x24" \
  "$build/bin/zorvath2-startup-bench" "$work/prefix/bin/zorvath2" "$build/bin/zorvath2-bare-window" \
  "$work/prefix/share/zorvath2/Scenes/imgSceneID2.png" "$launches"
