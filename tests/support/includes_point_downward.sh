#!/usr/bin/env bash
# Fails when a source folder includes a header from a folder above it.
# Layers, lowest first; a folder may include only from itself and lower ones.
# An include counts however it is spelt: "x.h" or <x.h>, resolved as the
# compiler would, next to the including file or from the source root, the
# include folder every target is given.
#
#   includes_point_downward.sh SRC_DIR
#   includes_point_downward.sh --self-test   checks that every spelling of an
#                                            upward include is caught
set -euo pipefail
layers=(filters parameters engine widgets processor editor)

rank() {
    local i
    for i in "${!layers[@]}"; do
        [ "${layers[$i]}" = "$1" ] && { echo "$i"; return; }
    done
    echo -1
}

# The layer of the header an include names, or nothing when it is not one
# of the source tree's own.
included_layer() {
    local src=$1 file=$2 target=$3 candidate resolved relative
    for candidate in "$(dirname "$file")/$target" "$src/$target"; do
        [ -f "$candidate" ] || continue
        resolved=$(realpath "$candidate")
        relative=${resolved#"$src"/}
        [ "$relative" != "$resolved" ] || continue
        echo "${relative%%/*}"
        return
    done
}

check() {
    local src status=0 file layer own line target used
    src=$(realpath "$1")
    for folder in "$src"/*/; do
        layer=$(basename "$folder")
        own=$(rank "$layer")
        [ "$own" -ge 0 ] || { echo "unknown layer '$layer'" >&2; return 1; }
        while IFS= read -r file; do
            while IFS=: read -r line target; do
                used=$(included_layer "$src" "$file" "$target")
                [ -n "$used" ] || continue
                if [ "$(rank "$used")" -gt "$own" ]; then
                    echo "${file#"$src"/}:$line includes $target, a layer above $layer"
                    status=1
                fi
            done < <(grep -noE '^[[:space:]]*#[[:space:]]*include[[:space:]]*["<][^">]+[">]' "$file" \
                         | sed -E 's/^([0-9]+):.*include[[:space:]]*["<]([^">]+)[">]/\1:\2/')
        done < <(find "$folder" -type f \( -name '*.h' -o -name '*.cpp' \))
    done
    return $status
}

self_test() {
    local tree spelling failures=0
    tree=$(mktemp -d)
    trap 'rm -rf "$tree"' RETURN
    mkdir -p "$tree/src/engine/voice" "$tree/src/widgets" "$tree/src/filters"
    echo '#pragma once' > "$tree/src/widgets/pcontroller.h"
    echo '#pragma once' > "$tree/src/filters/Low.h"
    echo '#include "../filters/Low.h"' > "$tree/src/engine/Fine.h"
    check "$tree/src" > /dev/null || { echo "a downward include was refused"; failures=1; }
    for spelling in '#include "../widgets/pcontroller.h"' '#include "widgets/pcontroller.h"' \
                    '#include <widgets/pcontroller.h>' '  #  include "../engine/../widgets/pcontroller.h"' \
                    'VOICE#include "../../widgets/pcontroller.h"'; do
        local header="$tree/src/engine/Bad.h"
        if [[ $spelling == VOICE* ]]; then
            header="$tree/src/engine/voice/Bad.h"
            spelling=${spelling#VOICE}
        fi
        echo "$spelling" > "$header"
        if check "$tree/src" > /dev/null; then
            echo "not caught: $spelling"
            failures=1
        fi
        rm -f "$header"
    done
    return $failures
}

if [ "${1:-}" = "--self-test" ]; then
    self_test
else
    check "${1:?usage: includes_point_downward.sh SRC_DIR | --self-test}"
fi
