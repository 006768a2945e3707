#!/usr/bin/env bash
# A mono track with strict I/O in Ardour 7, the default for a new track, gives
# its plug-in one channel in and one out. Ardour 7.3 sets the VST3 a mono
# arrangement but hands it two-channel buses, which JUCE's wrapper used to
# answer with silence, dry signal included. A tone played through the LV2 on
# one such track (panned left) and through the VST3 on another (panned right)
# must come out of both sides of the export alike, sample for sample.
#
# Usage: mono_strict_io.sh VST3_BUNDLE LV2_FOLDER LV2_URI
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/common.sh"
export LV2_PATH=$(cd "$2" && pwd):/usr/lib/lv2

vst3_id=$(install_vst3 "$1")
[ -n "$vst3_id" ] || { echo "Ardour's scanner found no VST3 in $1"; exit 1; }

session=$work/session
ardour_tool 60 ardour7-lua "$here/mono_tracks.lua" "$session" voice LV2 "$3" VST3 "$vst3_id" || exit 1
for format in LV2 VST3; do
    grep -q "^$format pins: 1 in, 1 out" "$work/tool.log" || {
        echo "the $format plug-in is not on one channel in and out: $(grep pins "$work/tool.log")"
        exit 1
    }
done

# A 440 Hz tone at half scale in place of each take.
for take in "$session"/interchange/*/audiofiles/*.wav; do
    sox -n -r 48000 -c 1 -b 32 -e floating-point "$work/tone.wav" synth "$(soxi -s "$take" 2>/dev/null)s" sine 440 vol 0.5
    mv "$work/tone.wav" "$take"
done
ardour_export "$session" voice "$work/export.wav" || exit 1

peak() { sox "$work/export.wav" -n remix "$1" stat 2>&1 | awk '/Maximum amplitude/ { print $3 }'; }
lv2=$(peak 1)
vst3=$(peak 2)
difference=$(peak 1,2v-1)
echo "peak through the LV2 (left): $lv2, through the VST3 (right): $vst3; largest difference: $difference"

awk -v p="$lv2" 'BEGIN { exit !(p > 0.3) }' || { echo "the tone did not come through the LV2"; exit 1; }
awk -v p="$vst3" 'BEGIN { exit !(p > 0.3) }' || { echo "the VST3 on a mono strict-I/O track is silent"; exit 1; }
awk -v d="$difference" 'BEGIN { exit !(d < 0.000001) }' || { echo "the VST3 sounds unlike the LV2"; exit 1; }
