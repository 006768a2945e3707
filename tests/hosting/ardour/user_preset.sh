#!/usr/bin/env bash
# Ardour 7.3 loads a VST3 preset holding a lock that its restartComponent
# takes again; JUCE's wrapper used to call restartComponent from inside the
# load, and Ardour froze. Loading a user preset through Ardour must end in
# time, and the plug-in must hold the preset's settings afterwards.
#
# Usage: user_preset.sh VST3_BUNDLE
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/common.sh"

vst3_id=$(install_vst3 "$1")
[ -n "$vst3_id" ] || { echo "Ardour's scanner found no VST3 in $1"; exit 1; }

# The plug-in's state text at its defaults, and the settings the preset gets.
defaults="0.500,0.500,0.033,0.000,1.000,0.000,0.000,0.000"
preset="0.250,0.750,0.600,0.636,0.000,1.000,1.000,0.500"

session=$work/session
ardour_tool 30 ardour7-lua "$here/user_preset.lua" "$session" preset "$vst3_id" "$defaults" "$preset" || exit 1
grep -q "preset loaded" "$work/tool.log" || { echo "the preset did not load"; exit 1; }

chunk=$(sed -n 's/.*<chunk>\([^<]*\)<\/chunk>.*/\1/p' "$session/preset.ardour" | base64 -d | tr -d '\0')
case $chunk in
    *"$preset"*) echo "Ardour loaded the preset; the plug-in holds $preset" ;;
    *) echo "the plug-in did not take the preset's settings"; exit 1 ;;
esac
