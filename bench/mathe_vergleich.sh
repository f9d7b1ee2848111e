#!/usr/bin/env bash
# The season steps and the picture with the core's own sine and cosine against the C library's, in
# one run: the two programs of the bench preset in turn, ROUNDS times, and the medians' ratios.
#   bench/mathe_vergleich.sh [YEARS [ROUNDS [COMMIT]]]   (after cmake --build --preset bench; the
#   default build's programs with TAILLE_BENCH_ORDNER=build/bench)
# With COMMIT, the two programs of that commit as well (built in build-vergleich-mathe/ with this
# tree's mathe_bench.cpp, as the bench preset builds), all four in turn: the ratios before and now.
# Each program takes the median of nine steps and nine pictures of the vine of that year.
set -euo pipefail
cd "$(dirname "$0")/.."
jahre=${1:-5}
runden=${2:-5}
basis=${3:-}
ordner=${TAILLE_BENCH_ORDNER:-build-bench/bench}
programme=("eigen $ordner/mathe_bench" "system $ordner/mathe_bench_system")

if [ -n "$basis" ]; then
  quelle=build-vergleich-mathe/quelle
  # Unpacked again only for another commit; its files bear their commit's times, so that build
  # goes too.
  if [ "$(cat "$quelle/.commit" 2>/dev/null)" != "$(git rev-parse "$basis")" ]; then
    rm -rf "$quelle" build-vergleich-mathe/alt
    mkdir -p "$quelle"
    git archive "$basis" | tar -x -C "$quelle"
    git rev-parse "$basis" > "$quelle/.commit"
  fi
  cmp -s bench/mathe_bench.cpp "$quelle/bench/mathe_bench.cpp" ||
    cp bench/mathe_bench.cpp "$quelle/bench/"
  cmake -S "$quelle" -B build-vergleich-mathe/alt -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DTAILLE_BENCH=ON -DTAILLE_TESTS=OFF >/dev/null
  cmake --build build-vergleich-mathe/alt -j"${TAILLE_JOBS:-4}" --target mathe_bench \
    mathe_bench_system >/dev/null
  alt=build-vergleich-mathe/alt/bench
  programme=("alt-eigen $alt/mathe_bench" "alt-system $alt/mathe_bench_system" "${programme[@]}")
  echo "before: $(git rev-parse --short "$basis"), now: this tree"
fi

echo "load average before: $(cut -d' ' -f1-3 /proc/loadavg)"
for ((i = 0; i < runden; ++i)); do
  for p in "${programme[@]}"; do
    echo "${p%% *} $(${p#* } "$jahre")"
  done
done | awk -v mit="${basis:+1}" '
  { art = $1; k = ++n[art]; zweige[art] = $3
    wert["summer step", art, k] = $5; wert["bud-break step", art, k] = $17
    wert["picture", art, k] = $8; wert["picture as laid out", art, k] = $11
    wert["press of pousser", art, k] = $14
    wert["bud break, mem. held", art, k] = $20; wert["summer, mem. held", art, k] = $23 }
  function median(was, art, k,   i, j, t, w) {
    for (i = 1; i <= k; ++i) w[i] = wert[was, art, i]
    for (i = 1; i <= k; ++i) for (j = i + 1; j <= k; ++j) if (w[j] < w[i]) { t = w[i]; w[i] = w[j]; w[j] = t }
    return w[int((k + 1) / 2)]
  }
  END {
    printf "branches: %s; medians of %d rounds, ms\n", zweige["eigen"], n["eigen"]
    if (mit) printf "%-20s %9s %9s %6s   %9s %9s %6s\n", "", "own", "C lib", "before", "own", "C lib", "now"
    else printf "%-20s %9s %9s %6s\n", "", "own", "C lib", "ratio"
    split("bud-break step;summer step;bud break, mem. held;summer, mem. held;picture;" \
          "picture as laid out;press of pousser", liste, ";")
    for (i = 1; i <= 7; ++i) {
      was = liste[i]; zeile = sprintf("%-20s", was)
      if (mit) {
        e = median(was, "alt-eigen", n["alt-eigen"]); s = median(was, "alt-system", n["alt-system"])
        zeile = zeile sprintf(" %9.2f %9.2f %6.3f  ", e, s, e / s)
      }
      e = median(was, "eigen", n["eigen"]); s = median(was, "system", n["system"])
      print zeile sprintf(" %9.2f %9.2f %6.3f", e, s, e / s)
    }
  }'
echo "load average after: $(cut -d' ' -f1-3 /proc/loadavg)"
