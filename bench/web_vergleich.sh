#!/usr/bin/env bash
# The core in WebAssembly under node against the native taille-batch on one processor, in one run:
# growth to year 5 (60 presses of "pousser") and the picture of a year-5 vine in view.
#   bench/web_vergleich.sh [REPEATS]    default 5; the best time of each counts
# Needs build/ (./test.sh) and build-web/ (TAILLE_PRESET=web tools/einrichten.sh).
set -euo pipefail
cd "$(dirname "$0")/.."
wiederholungen=${1:-5}
nativ=$PWD/build/src/taille-batch
web=$PWD/build-web/src/taille-web.js
for p in "$nativ" "$web"; do
  [ -f "$p" ] || { echo "missing $p" >&2; exit 2; }
done
# One processor for the native build: the picture's threads then share it.
kern=$(taskset -pc $$ | sed 's/.*: *//; s/[,-].*//')
ordner=$(mktemp -d)
trap 'rm -rf "$ordner"' EXIT
export NODE_PATH=$PWD/build-web/node_modules

printf 'grow 60\n' > "$ordner/wachsen.txt"
printf '' > "$ordner/leer.txt"
printf 'grow 60\nsave jahr5.kav\n' > "$ordner/machen.txt"
(cd "$ordner" && "$nativ" machen.txt)
printf 'open jahr5.kav\nfit\n' > "$ordner/oeffnen.txt"
printf 'open jahr5.kav\nfit\npaint 20\n' > "$ordner/malen.txt"

# One wall time in seconds of the script in the folder, by build.
zeitVon() {
  local anfang ende
  anfang=$(date +%s.%N)
  if [ "$1" = nativ ]; then
    (cd "$ordner" && taskset -c "$kern" "$nativ" "$2")
  else
    (cd "$ordner" && node "$web" --dir . "$2")
  fi
  ende=$(date +%s.%N)
  awk -v a="$anfang" -v e="$ende" 'BEGIN { printf "%.4f", e - a }'
}

# The best of the repeats, the builds and scripts taken in turn so that a busy moment of the
# machine falls on all of them alike.
declare -A zeit
for ((k = 0; k < wiederholungen; k++)); do
  for skript in leer wachsen oeffnen malen; do
    for wer in nativ web; do
      t=$(zeitVon $wer $skript.txt)
      alt=${zeit[$wer.$skript]:-}
      if [ -z "$alt" ] || awk -v t="$t" -v b="$alt" 'BEGIN { exit !(t < b) }'; then
        zeit[$wer.$skript]=$t
      fi
    done
  done
done

printf '%-34s %10s %10s %7s\n' "" "native" "wasm" "ratio"
zeile() {
  printf '%-34s %9.3fs %9.3fs %6.2fx\n' "$1" "$2" "$3" "$(awk -v n="$2" -v w="$3" 'BEGIN { print w / n }')"
}
differenz() { awk -v a="$1" -v b="$2" -v n="${3:-1}" 'BEGIN { printf "%.4f", (a - b) / n }'; }
zeile "start-up (empty script)" "${zeit[nativ.leer]}" "${zeit[web.leer]}"
zeile "growth to year 5 (60 presses)" "$(differenz "${zeit[nativ.wachsen]}" "${zeit[nativ.leer]}")" \
  "$(differenz "${zeit[web.wachsen]}" "${zeit[web.leer]}")"
zeile "open the year-5 vine and fit" "$(differenz "${zeit[nativ.oeffnen]}" "${zeit[nativ.leer]}")" \
  "$(differenz "${zeit[web.oeffnen]}" "${zeit[web.leer]}")"
zeile "one picture of it (of 20)" "$(differenz "${zeit[nativ.malen]}" "${zeit[nativ.oeffnen]}" 20)" \
  "$(differenz "${zeit[web.malen]}" "${zeit[web.oeffnen]}" 20)"
