#!/usr/bin/env bash
# Installs the Debian packages the build needs (only those missing), then
# configures and builds into ./build. play.sh and test.sh run it as a command
# before they start the game or the tests; it can also be run by itself:
#   scripts/setup.sh
# ZV_BUILD_DIR chooses another build folder, ZV_BUILD_TYPE another CMake
# build type (RelWithDebInfo by default).
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"

PACKAGES=(build-essential cmake pkg-config git
  qt6-base-dev qt6-multimedia-dev qt6-speech-dev qt6-speech-flite-plugin
  qt6-declarative-dev qt6-svg-dev gstreamer1.0-libav gstreamer1.0-plugins-good
  libgcrypt20-dev zlib1g-dev libcurl4-openssl-dev ca-certificates libgtest-dev libgmock-dev googletest espeak-ng ffmpeg openssl
  libxcb1-dev xvfb xauth openbox pulseaudio pulseaudio-utils fonts-dejavu-core desktop-file-utils shared-mime-info
  clang libclang-rt-14-dev)

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
if ((${#missing[@]})); then
  SUDO=""
  if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
  echo "Installing: ${missing[*]}"
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

BUILD="${ZV_BUILD_DIR:-$ROOT/build}"
cmake -S "$ROOT" -B "$BUILD" -DCMAKE_BUILD_TYPE="${ZV_BUILD_TYPE:-RelWithDebInfo}" >/dev/null
cmake --build "$BUILD" -j"$(nproc)"
