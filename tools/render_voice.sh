#!/bin/sh
# Records one voice file: render_voice.sh <espeak-ng> <ffmpeg> <line file> <out>
# The line file holds the espeak-ng voice, speed and pitch on its first three
# lines and the words to say after them. The result is AAC in an MP4 container
# whatever the file's extension, since the game opens every voice file as M4A.
set -eu
espeak="$1"; ffmpeg="$2"; in="$3"; out="$4"
voice=$(sed -n 1p "$in")
speed=$(sed -n 2p "$in")
pitch=$(sed -n 3p "$in")
part="$out.part"
mkdir -p "$(dirname "$out")"
trap 'rm -f "$part" "$part.wav"' EXIT
tail -n +4 "$in" | "$espeak" -v "$voice" -s "$speed" -p "$pitch" --stdin -w "$part.wav"
"$ffmpeg" -nostdin -hide_banner -loglevel error -y -i "$part.wav" -ac 1 -ar 22050 \
  -c:a aac -b:a 48k -map_metadata -1 -fflags +bitexact -flags:a +bitexact -f mp4 "$part"
mv -f "$part" "$out"
