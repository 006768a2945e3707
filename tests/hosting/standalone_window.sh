#!/usr/bin/env bash
# Starts the Standalone app with no sound card and waits for its window.
set -uo pipefail
app="$1"
[ -n "${DISPLAY:-}" ] || { echo "no display: run the tests under Xvfb"; exit 1; }
log=$(mktemp)
"$app" >"$log" 2>&1 &
pid=$!
found=0
for _ in $(seq 1 40); do
    if xwininfo -root -tree 2>/dev/null | grep -q '"Quintaloom"'; then found=1; break; fi
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.25
done
kill "$pid" 2>/dev/null
wait "$pid" 2>/dev/null
cat "$log"; rm -f "$log"
[ "$found" -eq 1 ] || { echo "FAILED: no Quintaloom window appeared"; exit 1; }
echo "window shown"
