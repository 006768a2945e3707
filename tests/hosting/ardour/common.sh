# Sourced by the Ardour tests: a scratch HOME in which Ardour 7 (Debian's
# package "ardour") knows the built VST3. Exits 77 (skipped) without Ardour.
#
# Ardour reads VST3 plug-ins only from its scan cache, and takes a cache file
# as valid only when it is at least a second newer than the module, so the
# copied module is dated back before Ardour's scanner runs.

ardour_lib=/usr/lib/ardour7
for tool in ardour7-lua ardour7-export; do
    command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed (Debian package ardour)"; exit 77; }
done
[ -x "$ardour_lib/ardour-vst3-scanner" ] || { echo "SKIP: no $ardour_lib/ardour-vst3-scanner"; exit 77; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export HOME=$work/home

# install_vst3 BUNDLE: copies the bundle to ~/.vst3 and prints its class ID.
install_vst3() {
    local bundle
    bundle=$HOME/.vst3/$(basename "$1")
    mkdir -p "$HOME/.vst3"
    cp -r "$1" "$bundle"
    find "$bundle" -type f -exec touch -d "@$(( $(date +%s) - 60 ))" {} +
    LD_LIBRARY_PATH=$ardour_lib "$ardour_lib/ardour-vst3-scanner" -q -f "$bundle" >&2
    sed -n 's/.*<VST3Info uid="\([0-9A-F]\{32\}\)".*/\1/p' "$HOME"/.cache/ardour7/vst/*.v3i
}

# ardour_tool SECONDS COMMAND...: runs one of Ardour's tools with a time
# limit, its output in $work/tool.log and its status in tool_status. The
# output, mostly Ardour's own, is shown only when the tool fails.
ardour_tool() {
    local limit=$1
    shift
    tool_status=0
    timeout -k 5 "$limit" "$@" >"$work/tool.log" 2>&1 || tool_status=$?
    if [ "$tool_status" -eq 124 ]; then
        echo "FROZEN: $(basename "$1") did not end within $limit s. Its last words:"
    elif [ "$tool_status" -ne 0 ] || grep -q '^Error:' "$work/tool.log"; then
        echo "FAILED: $(basename "$1") (status $tool_status):"
    else
        return 0
    fi
    grep -v 'midnam\|parser error\|^ *^\?$' "$work/tool.log" | tail -15
    return 1
}

# ardour_export SESSION_DIR NAME OUTPUT: renders the session through the
# master bus. Ardour 7.3's export now and then fails by itself, with any
# plug-in or none: it deadlocks (start_audio_export waits for the butler while
# it holds the engine's process lock, which the butler may be waiting for), or
# aborts or crashes in its own export teardown ("free(): invalid next size",
# "munmap_chunk(): invalid pointer"; status 134 or 139). Such a run is tried
# again, and its file, which may be cut short, is never kept.
ardour_export() {
    local try
    for try in 1 2 3 4 5; do
        rm -f "$3"
        ardour_tool 20 ardour7-export -b float -o "$3" "$1" "$2" && return 0
        rm -f "$3"
        case "$tool_status" in
            124) echo "(try $try froze; Ardour's export is tried again)" ;;
            134 | 139) echo "(try $try aborted with status $tool_status in Ardour's export; tried again)" ;;
            *) return 1 ;;
        esac
    done
    return 1
}
