#!/usr/bin/env bash
# Installs what is missing, builds, and runs the whole test suite headless.
#   ./test.sh              the suite
#   ./test.sh --sanitize   the suite again under AddressSanitizer and UndefinedBehaviorSanitizer
set -euo pipefail
cd "$(dirname "$0")"
export QT_QPA_PLATFORM=offscreen

preset=default
for arg in "$@"; do
  case "$arg" in
    --sanitize) preset=sanitize ;;
    -h|--help) sed -n '2,4p' "$0"; exit 0 ;;
    *) echo "unknown option: $arg" >&2; exit 2 ;;
  esac
done

TAILLE_PRESET=$preset tools/einrichten.sh
ctest --preset "$preset" -j"$(nproc)"
