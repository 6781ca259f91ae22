#!/usr/bin/env bash
# Runs one fuzz target for a while: fuzz/run.sh TARGET SECONDS [libFuzzer options...]
# Configures and builds the fuzz build (build-fuzz/, or $ZV_FUZZ_BUILD_DIR) when
# needed. The working corpus grows in build-fuzz/fuzz/corpus/TARGET (seeds and
# regression inputs are read, never written); a crash, leak, sanitizer report or
# input slower than a second is saved as build-fuzz/fuzz/findings/TARGET/... .
# Mend the fault, then copy the input into fuzz/regressions/TARGET/ so that the
# test command replays it for good.
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
if [ $# -lt 2 ]; then
  echo "usage: $0 TARGET SECONDS [libFuzzer options...]" >&2
  exit 2
fi
target=$1 seconds=$2
shift 2
BUILD="${ZV_FUZZ_BUILD_DIR:-$ROOT/build-fuzz}"
if [ ! -f "$BUILD/CMakeCache.txt" ]; then
  CC=clang CXX=clang++ cmake -S "$ROOT" -B "$BUILD" -DZV_FUZZ=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
fi
cmake --build "$BUILD" -j"${ZV_FUZZ_JOBS:-8}" --target "fuzz_$target" >/dev/null
corpus="$BUILD/fuzz/corpus/$target"
findings="$BUILD/fuzz/findings/$target"
mkdir -p "$corpus" "$findings"
inputs=("$corpus" "$BUILD/fuzz/seeds/$target")
if [ -d "$ROOT/fuzz/regressions/$target" ]; then inputs+=("$ROOT/fuzz/regressions/$target"); fi
case "$target" in
  saved_game|preferences|plist_value|xml_query|xml_dictionary) set -- -dict="$ROOT/fuzz/xml.dict" "$@" ;;
esac
export QT_QPA_PLATFORM=offscreen
# What the system font library keeps for good is no leak of ours (see lsan.supp).
export LSAN_OPTIONS="suppressions=$ROOT/fuzz/lsan.supp${LSAN_OPTIONS:+:$LSAN_OPTIONS}"
exec "$BUILD/bin/fuzz_$target" -max_total_time="$seconds" -timeout=1 -rss_limit_mb=2048 \
  -max_len="${ZV_FUZZ_MAX_LEN:-131072}" -artifact_prefix="$findings/" -print_final_stats=1 "$@" "${inputs[@]}"
