#!/usr/bin/env bash
# Sets Quintaloom up on Debian 12: installs the Debian packages that are
# missing, builds everything, installs the VST3 and LV2 bundles for the
# current user and renders the example phrase.
#
#   ./setup.sh          set up
#   ./setup.sh --test   set up, then run the whole test suite
set -euo pipefail
cd "$(dirname "$0")"

run_tests=0
case "${1:-}" in
    "") ;;
    --test) run_tests=1 ;;
    *) echo "usage: ./setup.sh [--test]" >&2; exit 2 ;;
esac

packages=(
    build-essential cmake pkg-config
    juce-modules-source lv2-dev
    libgtest-dev libbenchmark-dev
    xvfb xauth openbox x11-utils
    lilv-utils liblilv-dev sordi
    sox aubio-tools ffmpeg
    locales
    libsndfile1-dev
    libjack-jackd2-dev jackd2 jalv
    ardour
    fonts-dejavu-core imagemagick
)

sudo_if_needed() {
    if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi
}

install_missing_packages() {
    local missing=()
    for package in "${packages[@]}"; do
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
    cmake -S . -B build -DCMAKE_BUILD_TYPE=Release >/dev/null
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
ensure_comma_locale
build
install_bundles
show_example
if [ "$run_tests" -eq 1 ]; then
    run_test_suite
fi
