#!/usr/bin/env bash
# Sets Quintaloom up on Debian 12: installs the Debian packages that are
# missing, builds everything, installs the VST3 and LV2 bundles and the
# renderer (with its man page) for the current user and renders the example
# phrase.
#
#   ./setup.sh          set up (about 300 MB of packages, 5-10 minutes)
#   ./setup.sh --test   set up, then build and run the whole test suite, with
#                       the hosts and tools the tests use (about 900 MB more
#                       of packages, Ardour the largest; 15-20 minutes)
set -euo pipefail
cd "$(dirname "$0")"

run_tests=0
case "${1:-}" in
    "") ;;
    --test) run_tests=1 ;;
    *) echo "usage: ./setup.sh [--test]" >&2; exit 2 ;;
esac

# What building and running need: compilers, JUCE's sources (which bring the
# X11, ALSA and font libraries), LV2's headers, libsndfile for the renderer,
# JACK's headers for the Standalone, and the font the panel art is drawn in.
packages=(
    build-essential cmake pkg-config
    juce-modules-source lv2-dev
    libsndfile1-dev
    libjack-jackd2-dev
    fonts-dejavu-core
)

# What the tests add: GoogleTest and Google Benchmark, a virtual display with
# a window manager and the tools that click and take screenshots in it, the
# LV2 tools and hosts (lilv, jalv, Ardour, a JACK server), and the audio
# tools the tests measure with.
test_packages=(
    libgtest-dev libbenchmark-dev
    xvfb xauth openbox x11-utils xdotool imagemagick libx11-dev libxtst-dev
    lilv-utils liblilv-dev sordi
    jackd2 jalv ardour
    sox aubio-tools ffmpeg
    locales
)

sudo_if_needed() {
    if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi
}

install_missing_packages() {
    local missing=()
    local wanted=("${packages[@]}")
    [ "$run_tests" -eq 1 ] && wanted+=("${test_packages[@]}")
    for package in "${wanted[@]}"; do
        dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" \
            || missing+=("$package")
    done
    [ ${#missing[@]} -eq 0 ] && return
    echo "Installing Debian packages: ${missing[*]}"
    sudo_if_needed apt-get update -qq
    sudo_if_needed env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${missing[@]}" >/dev/null
}

# The state text must not follow the process locale; the tests check that
# under a locale with a decimal comma, so one is generated.
ensure_comma_locale() {
    locale -a 2>/dev/null | grep -qi '^de_DE\.utf-\?8$' && return
    echo "Generating the de_DE.UTF-8 locale for the tests"
    sudo_if_needed localedef -i de_DE -f UTF-8 de_DE.UTF-8
}

build() {
    local with_tests=OFF
    [ "$run_tests" -eq 1 ] && with_tests=ON
    cmake -S . -B build -DCMAKE_BUILD_TYPE=Release \
          -DQUINTALOOM_TESTS=$with_tests -DQUINTALOOM_BENCHMARKS=$with_tests >/dev/null
    cmake --build build -j"$(nproc)"
}

install_bundles() {
    local artefacts=build/Quintaloom_artefacts/Release
    mkdir -p "$HOME/.vst3" "$HOME/.lv2"
    rm -rf "$HOME/.vst3/Quintaloom.vst3" "$HOME/.lv2/Quintaloom.lv2"
    cp -r "$artefacts/VST3/Quintaloom.vst3" "$HOME/.vst3/"
    cp -r "$artefacts/LV2/Quintaloom.lv2" "$HOME/.lv2/"
    echo
    echo "Installed the VST3 plug-in: $HOME/.vst3/Quintaloom.vst3"
    echo "Installed the LV2 plug-in:  $HOME/.lv2/Quintaloom.lv2"
    echo "Standalone app:             $PWD/$artefacts/Standalone/Quintaloom"
}

# The renderer goes where Debian's login shells look for a user's programs;
# its man page beside it, where man finds it from there.
install_renderer() {
    local bin=$HOME/.local/bin man1=$HOME/.local/share/man/man1
    mkdir -p "$bin" "$man1"
    install -m 755 build/tools/quintaloom-render "$bin/quintaloom-render"
    install -m 644 build/man/man1/quintaloom-render.1 "$man1/quintaloom-render.1"
    echo "Installed the renderer:     $bin/quintaloom-render (man quintaloom-render)"
    case ":$PATH:" in
        *":$bin:"*) ;;
        *) echo "  $bin is not on your PATH yet: log in again, or run  export PATH=\"$bin:\$PATH\"" ;;
    esac
}

# The build renders the example phrase with the default settings.
show_example() {
    echo "Example phrase:             $PWD/build/examples/phrase.wav"
    echo "Rendered through Quintaloom: $PWD/build/examples/phrase-harmonised.wav"
}

# Tests that open windows run inside a virtual display with a window manager.
run_test_suite() {
    xvfb-run -a -s '-screen 0 1280x800x24' \
        sh -c 'openbox >/dev/null 2>&1 & sleep 1; ctest --test-dir build --output-on-failure --no-tests=error -j2'
}

install_missing_packages
[ "$run_tests" -eq 1 ] && ensure_comma_locale
build
install_bundles
install_renderer
show_example
if [ "$run_tests" -eq 1 ]; then
    run_test_suite
fi
