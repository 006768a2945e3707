#!/usr/bin/env bash
# Checks what a real LV2 host (lilv's lv2info) reads from the built bundle.
set -euo pipefail
uri="$1"
info=$(lv2info "$uri")
echo "$info"
fail() { echo "FAILED: $*" >&2; exit 1; }
grep -q "Name:[[:space:]]*Quintaloom" <<<"$info" || fail "name"
grep -q "Class:[[:space:]]*Pitch Shifter Plugin" <<<"$info" || fail "pitch plug-in class"
grep -q "Author:[[:space:]]*Marrow Sound" <<<"$info" || fail "author"
grep -q "Author Homepage:[[:space:]]*https://www.marrowsound.com/$" <<<"$info" || fail "maker's homepage"
! grep -q "Author Email" <<<"$info" || fail "an e-mail address that points at the bundle"
grep -q "http://lv2plug.in/ns/ext/atom#AtomPort" <<<"$info" || fail "MIDI input port"
test "$(grep -c 'http://lv2plug.in/ns/lv2core#AudioPort' <<<"$info")" -eq 4 || fail "two audio inputs and two outputs"
grep -q "http://lv2plug.in/ns/extensions/ui#X11UI" <<<"$info" || fail "an X11 editor"
