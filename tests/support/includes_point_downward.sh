#!/usr/bin/env bash
# Fails when a source folder includes a header from a folder above it.
# Layers, lowest first; a folder may include only from itself and lower ones.
set -euo pipefail
src="${1:?usage: includes_point_downward.sh SRC_DIR}"
layers=(filters parameters engine widgets processor editor)

rank() {
    local i
    for i in "${!layers[@]}"; do
        [ "${layers[$i]}" = "$1" ] && { echo "$i"; return; }
    done
    echo "unknown layer '$1'" >&2
    exit 1
}

status=0
for folder in "$src"/*/; do
    layer=$(basename "$folder")
    own=$(rank "$layer")
    while IFS=: read -r file line target; do
        used=$(basename "$(dirname "$target")")
        if [ "$(rank "$used")" -gt "$own" ]; then
            echo "${file#"$src"/}:$line includes $target, a layer above $layer"
            status=1
        fi
    done < <(grep -HnoE '#include "\.\./[a-z]+/[^"]+"' "$folder"* | sed -E 's/#include "\.\.\/([^"]+)"/\1/')
done
exit $status
