#!/usr/bin/env bash
# Opens the LV2 bundle's editor in jalv, a real LV2 host, on a dummy JACK
# server, and checks that jalv embeds a 600 x 400 window of the plug-in.
# With a third argument, saves a screenshot of the host's window there; with
# --wheel-blend instead, turns "Blend" by the mouse wheel and checks that the
# plug-in tells the host its state changed (a state:StateChanged event on its
# output, which jalv's dump prints), so that the host marks its session
# unsaved; with --keys-stay, clicks on the panel, a knob and a menu (opened and
# an item chosen) leave the X focus outside the plug-in's window, and Ctrl+Q
# then still reaches jalv and quits it.
set -uo pipefail
lv2_path="$1"
uri="$2"
screenshot=""
mode=""
case "${3:-}" in
    --wheel-blend | --keys-stay) mode="$3" ;;
    *) screenshot="${3:-}" ;;
esac
[ -n "${DISPLAY:-}" ] || { echo "no display: run the tests under Xvfb"; exit 1; }

# Clicks, wheel turns and screenshots go to whatever window is on top there,
# and the X focus is the display's: windows of tests running beside this one
# would get in the way, so the host runs on a display of its own, with a
# window manager as on a desktop.
if [ -z "${QUINTALOOM_OWN_DISPLAY:-}" ]; then
    exec env QUINTALOOM_OWN_DISPLAY=1 xvfb-run -a -s '-screen 0 1280x800x24' \
        sh -c 'openbox >/dev/null 2>&1 & sleep 1; exec bash "$0" "$@"' "$0" "$@"
fi

export JACK_DEFAULT_SERVER="quintaloom-lv2-$$"
export LV2_PATH="$lv2_path"
jack_log=$(mktemp)
host_log=$(mktemp)
jackd -n "$JACK_DEFAULT_SERVER" -d dummy -r 48000 -p 256 >"$jack_log" 2>&1 &
jack_pid=$!
host_pid=""

stop() {
    [ -n "$host_pid" ] && kill "$host_pid" 2>/dev/null && wait "$host_pid" 2>/dev/null
    kill "$jack_pid" 2>/dev/null
    wait "$jack_pid" 2>/dev/null
    rm -f "$jack_log" "$host_log"
}
trap stop EXIT

for _ in $(seq 1 40); do
    jack_lsp >/dev/null 2>&1 && break
    kill -0 "$jack_pid" 2>/dev/null || { cat "$jack_log"; echo "FAILED: the dummy JACK server did not start"; exit 1; }
    sleep 0.25
done

# Line-buffered, so that the dump reaches the log as jalv prints it.
stdbuf -oL jalv.gtk3 --dump "$uri" >"$host_log" 2>&1 &
host_pid=$!

# The host's top-level window is titled after the plug-in; the plug-in's own
# editor is a 600 x 400 child inside it.
frame=""
editor=""
for _ in $(seq 1 60); do
    tree=$(xwininfo -root -tree 2>/dev/null)
    frame=$(echo "$tree" | awk '/"Quintaloom": \("jalv.gtk3"/ { print $1; exit }')
    editor=$(echo "$tree" | awk '/\("jalv.gtk3" "Jalv.gtk3"\)  600x400\+/ { print $1; exit }')
    [ -n "$frame" ] && [ -n "$editor" ] && break
    kill -0 "$host_pid" 2>/dev/null || break
    sleep 0.25
done

if [ -z "$frame" ] || [ -z "$editor" ]; then
    cat "$host_log"
    echo "FAILED: jalv showed no 600 x 400 Quintaloom editor"
    exit 1
fi
if [ -n "$screenshot" ]; then
    # The editor paints after the window maps.
    sleep 1
    mkdir -p "$(dirname "$screenshot")"
    import -window "$frame" "$screenshot" || { echo "FAILED: no screenshot written to $screenshot"; exit 1; }
fi

editor_origin() {
    eval "$(xwininfo -id "$editor" | awk '/Absolute upper-left X/ { print "ex=" $NF } /Absolute upper-left Y/ { print "ey=" $NF }')"
}

# The focus is the plug-in's when it is the editor window or one inside it.
focus_in_editor() {
    local focus
    focus=$(xdotool getwindowfocus -f 2>/dev/null) || return 1
    [ "$((focus))" -eq "$((editor))" ] && return 0
    xwininfo -children -id "$editor" 2>/dev/null | grep -qi "$(printf '0x%x' "$focus")"
}

if [ "$mode" = --keys-stay ]; then
    sleep 1
    editor_origin
    menus_before=$(xwininfo -root -children | grep -c '"menu"')
    # (x, y) in the editor: the empty plate under the title, the Blend knob
    # (dragged up), the Key menu, then the item three rows under it.
    xdotool mousemove "$((ex + 300))" "$((ey + 160))" click 1
    sleep 0.3
    focus_in_editor && { echo "FAILED: a click on the empty panel took the X focus"; exit 1; }
    xdotool mousemove "$((ex + 137))" "$((ey + 84))" mousedown 1 mousemove "$((ex + 137))" "$((ey + 60))" mouseup 1
    sleep 0.3
    focus_in_editor && { echo "FAILED: a drag on the Blend knob took the X focus"; exit 1; }
    xdotool mousemove "$((ex + 470))" "$((ey + 207))" click 1
    sleep 0.8
    menus_open=$(xwininfo -root -children | grep -c '"menu"')
    [ "$menus_open" -gt "$menus_before" ] || { echo "FAILED: the Key menu did not open, or closed at once"; exit 1; }
    focus_in_editor && { echo "FAILED: opening the Key menu took the X focus"; exit 1; }
    xdotool mousemove "$((ex + 470))" "$((ey + 270))" click 1
    # The menu goes once the editor's message loop gets to it, which on a
    # busy machine (tests running beside this one) takes a moment longer.
    for _ in $(seq 1 20); do
        sleep 0.25
        [ "$(xwininfo -root -children | grep -c '"menu"')" -le "$menus_before" ] && break
    done
    [ "$(xwininfo -root -children | grep -c '"menu"')" -le "$menus_before" ] || { echo "FAILED: the Key menu stayed open after a choice"; exit 1; }
    focus_in_editor && { echo "FAILED: choosing from the Key menu took the X focus"; exit 1; }
    # The pointer stays over the panel: the keys are still the host's.
    xdotool mousemove "$((ex + 300))" "$((ey + 160))" key ctrl+q
    for _ in $(seq 1 40); do
        kill -0 "$host_pid" 2>/dev/null || break
        sleep 0.25
    done
    if kill -0 "$host_pid" 2>/dev/null; then
        cat "$host_log"
        echo "FAILED: after the clicks, Ctrl+Q did not reach jalv"
        exit 1
    fi
    host_pid=""
    echo "after clicks on the panel, a knob and a menu the keys stayed with jalv"
    exit 0
fi

if [ "$mode" = --wheel-blend ]; then
    # The editor paints and takes events once mapped; the Blend knob's 60 x 60
    # square has its top-left corner at (107, 54) in the editor.
    sleep 1
    if grep -q "StateChanged" "$host_log"; then
        cat "$host_log"
        echo "FAILED: the plug-in said its state changed before anything was changed"
        exit 1
    fi
    editor_origin
    xdotool mousemove "$((ex + 137))" "$((ey + 84))" click 4 click 4
    for _ in $(seq 1 40); do
        grep -q "StateChanged" "$host_log" && break
        sleep 0.25
    done
    if ! grep -q "StateChanged" "$host_log"; then
        cat "$host_log"
        echo "FAILED: after Blend was turned, the host was not told that the plug-in's state changed"
        exit 1
    fi
    echo "turning Blend in the editor told jalv that the state changed"
    exit 0
fi
echo "jalv shows the editor${screenshot:+, screenshot in $screenshot}"
