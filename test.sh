#!/usr/bin/env bash
# Installs what is missing, builds, and runs the whole test suite headless.
#   ./test.sh              the suite
#   ./test.sh --sanitize   the suite again under AddressSanitizer and UndefinedBehaviorSanitizer
#   ./test.sh --system-mathe  the suite with the C library's sin and cos (the expected files of old)
#   ./test.sh --tsan       the suite again under ThreadSanitizer
#   ./test.sh --fuzz N     instead of the suite, every fuzz target for N seconds (tools/fuzzen.sh)
set -euo pipefail
cd "$(dirname "$0")"
export QT_QPA_PLATFORM=offscreen

preset=default
fuzzen=
while (($#)); do
  case "$1" in
    --sanitize) preset=sanitize ;;
    --system-mathe) preset=systemmathe ;;
    --tsan) preset=tsan ;;
    --fuzz)
      if [[ ! ${2:-} =~ ^[0-9]+$ ]]; then echo "--fuzz needs SECONDS" >&2; exit 2; fi
      fuzzen=$2
      shift ;;
    -h|--help) sed -n '2,7p' "$0"; exit 0 ;;
    *) echo "unknown option: $1" >&2; exit 2 ;;
  esac
  shift
done

if [ -n "$fuzzen" ]; then
  exec tools/fuzzen.sh "$fuzzen"
fi

TAILLE_PRESET=$preset tools/einrichten.sh
# The core in WebAssembly, which the suite compares with the native build.
TAILLE_PRESET=web tools/einrichten.sh
ctest --preset "$preset" -j"$(nproc)"
