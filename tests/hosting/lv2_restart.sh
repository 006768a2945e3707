#!/usr/bin/env bash
# A host that stops and restarts the LV2 plug-in (deactivate, activate) after
# a second of tone (86 blocks of 512) and then feeds silence must hear
# silence: nothing queued before the stop may play after it (the filters'
# alternating offset against denormals stays far below -120 dB).
#
# Usage: lv2_restart.sh LV2_HOST URI
set -euo pipefail
host=$1
uri=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

sox -n -r 44100 -c 1 -b 32 -e floating-point "$work/tone.wav" synth 44032s sine 440 vol 0.5
sox -n -r 44100 -c 1 -b 32 -e floating-point "$work/silence.wav" trim 0 1
sox "$work/tone.wav" "$work/silence.wav" "$work/input.wav"

"$host" "$uri" 512 "$work/input.wav" "$work/output.wav" 44032

before=$(sox "$work/output.wav" -n trim 0 44032s stat 2>&1 | awk '/Maximum amplitude/ { print $3 }')
after=$(sox "$work/output.wav" -n trim 44032s stat 2>&1 | awk '/Maximum amplitude/ { print $3 }')
echo "peak before the restart: $before, after it: $after"
awk -v b="$before" 'BEGIN { exit !(b > 0.2) }' || { echo "the tone did not come through before the restart"; exit 1; }
awk -v a="$after" 'BEGIN { exit !(a < 0.000001) }' || { echo "audio from before the restart played after it"; exit 1; }
