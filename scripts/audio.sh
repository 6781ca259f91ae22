# Sourced: makes sure a sound server runs, so that playback and text-to-speech
# really run in tests. Starts a PulseAudio daemon with a null sink when none answers.
if ! pactl info >/dev/null 2>&1; then
  if [ -z "${XDG_RUNTIME_DIR:-}" ] || [ ! -w "${XDG_RUNTIME_DIR}" ]; then
    export XDG_RUNTIME_DIR="$(mktemp -d /tmp/zv-runtime.XXXXXX)"
    chmod 700 "$XDG_RUNTIME_DIR"
  fi
  pulseaudio -D -n --exit-idle-time=-1 --system=false \
    --load=module-null-sink --load=module-native-protocol-unix >/dev/null 2>&1 || true
  for _ in $(seq 1 50); do pactl info >/dev/null 2>&1 && break; sleep 0.1; done
  pactl info >/dev/null 2>&1 || echo "warning: no sound server; audio tests run silent" >&2
fi
