#!/usr/bin/env bash
# Validates the built bundle's Turtle files against the installed LV2 schemas
# (lv2_validate, on sord_validate from Debian's sordi): no error, and no
# preset without a name.
#
# Usage: lv2_validate.sh BUNDLE_FOLDER
set -euo pipefail
bundle=$1
report=$(lv2_validate "$bundle"/*.ttl 2>&1)
errors=$(grep -c '^error:' <<<"$report" || true)
grep -A3 '^error:' <<<"$report" || true
grep 'Found' <<<"$report"
test "$errors" -eq 0 || { echo "FAILED: $errors errors in the bundle's description"; exit 1; }
! grep -q 'rdfs:label ""' "$bundle"/*.ttl || { echo "FAILED: a resource with an empty label"; exit 1; }
