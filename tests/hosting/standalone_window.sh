#!/usr/bin/env bash
# Starts the Standalone app with no sound card and waits for its window.
# With a second argument, saves a screenshot of the window there.
set -uo pipefail
app="$1"
screenshot="${2:-}"
[ -n "${DISPLAY:-}" ] || { echo "no display: run the tests under Xvfb"; exit 1; }

# The screenshot is taken from the screen, where windows of tests running
# beside this one would cover the app's; so it is taken on a display of its
# own, with a window manager for the title bar.
if [ -n "$screenshot" ] && [ -z "${QUINTALOOM_OWN_DISPLAY:-}" ]; then
    exec env QUINTALOOM_OWN_DISPLAY=1 xvfb-run -a -s '-screen 0 1024x768x24' \
        sh -c 'openbox >/dev/null 2>&1 & sleep 1; exec bash "$0" "$@"' "$0" "$@"
fi
log=$(mktemp)
"$app" >"$log" 2>&1 &
pid=$!
window=""
for _ in $(seq 1 40); do
    window=$(xwininfo -root -tree 2>/dev/null | awk '/"Quintaloom": \("Quintaloom"/ { print $1; exit }')
    [ -n "$window" ] && break
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.25
done
shot_status=0
if [ -n "$window" ] && [ -n "$screenshot" ]; then
    # The editor paints after the window maps.
    sleep 1
    mkdir -p "$(dirname "$screenshot")"
    import -window "$window" "$screenshot" || shot_status=1
fi
kill "$pid" 2>/dev/null
wait "$pid" 2>/dev/null
cat "$log"; rm -f "$log"
[ -n "$window" ] || { echo "FAILED: no Quintaloom window appeared"; exit 1; }
[ "$shot_status" -eq 0 ] || { echo "FAILED: no screenshot written to $screenshot"; exit 1; }
echo "window shown${screenshot:+, screenshot in $screenshot}"
