#!/usr/bin/env bash
# The season step and the picture with the core's own sine and cosine against the C library's, in
# one run: the two programs of the bench preset in turn, ROUNDS times, and the medians' ratios.
#   bench/mathe_vergleich.sh [YEARS [ROUNDS]]     (after cmake --build --preset bench; the
#   default build's programs with TAILLE_BENCH_ORDNER=build/bench)
# Each program takes the median of nine steps and nine pictures of the vine of that year.
set -euo pipefail
cd "$(dirname "$0")/.."
jahre=${1:-5}
runden=${2:-5}
ordner=${TAILLE_BENCH_ORDNER:-build-bench/bench}
for ((i = 0; i < runden; ++i)); do
  echo "eigen $("$ordner/mathe_bench" "$jahre")"
  echo "system $("$ordner/mathe_bench_system" "$jahre")"
done | awk '
  { art = $1; jahr[art, ++n[art]] = $5; bild[art, n[art]] = $8; gelegt[art, n[art]] = $11
    druck[art, n[art]] = $14; zweige[art] = $3 }
  function median(feld, art, k,   i, j, t, w) {
    for (i = 1; i <= k; ++i) w[i] = feld[art, i]
    for (i = 1; i <= k; ++i) for (j = i + 1; j <= k; ++j) if (w[j] < w[i]) { t = w[i]; w[i] = w[j]; w[j] = t }
    return w[int((k + 1) / 2)]
  }
  END {
    for (a in n) {
      j[a] = median(jahr, a, n[a]); b[a] = median(bild, a, n[a])
      g[a] = median(gelegt, a, n[a]); d[a] = median(druck, a, n[a])
    }
    printf "branches: own %s, C library %s\n", zweige["eigen"], zweige["system"]
    printf "summer step: own %.1f ms, C library %.1f ms, ratio %.3f\n", j["eigen"], j["system"], j["eigen"] / j["system"]
    printf "picture: own %.2f ms, C library %.2f ms, ratio %.3f\n", b["eigen"], b["system"], b["eigen"] / b["system"]
    printf "picture of the vine as laid out: own %.2f ms, C library %.2f ms, ratio %.3f\n", g["eigen"], g["system"], g["eigen"] / g["system"]
    printf "press of pousser (step and picture): own %.1f ms, C library %.1f ms, ratio %.3f\n", d["eigen"], d["system"], d["eigen"] / d["system"]
  }'
