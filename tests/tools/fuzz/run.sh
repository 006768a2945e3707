#!/usr/bin/env bash
# Fuzzes the renderer's audio input path with libFuzzer (Debian's clang):
#
#   tests/tools/fuzz/run.sh [SECONDS]     default 300
#
# Builds build/fuzz/sound_input_fuzzer with AddressSanitizer and UBSan, seeds
# its corpus with the example phrase, and stops at the first fault, leaving
# the input that caused it in build/fuzz/.
set -euo pipefail
cd "$(dirname "$0")/../../.."
seconds="${1:-300}"
out=build/fuzz
mkdir -p "$out/corpus"
clang++ -std=c++17 -g -O1 -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined \
    -Itools tools/render/SoundFileInput.cpp tests/tools/fuzz/SoundFileInputFuzzer.cpp \
    $(pkg-config --cflags --libs sndfile) -o "$out/sound_input_fuzzer"
if [ -f build/examples/phrase.wav ]; then
    head -c 4096 build/examples/phrase.wav > "$out/corpus/phrase-start.wav"
fi
"$out/sound_input_fuzzer" -max_total_time="$seconds" -max_len=65536 -timeout=10 \
    -artifact_prefix="$out/" "$out/corpus"
