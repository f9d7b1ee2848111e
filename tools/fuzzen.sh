#!/usr/bin/env bash
# Builds the fuzz targets (preset fuzz) and runs each for SECONDS, all at once, on its corpus.
#   tools/fuzzen.sh [SECONDS]     default 30
# The committed seeds under fuzz/corpus are only read; what the fuzzers add goes to
# build-fuzz/korpus/TARGET, a finding to build-fuzz/funde/TARGET/, the log to
# build-fuzz/logs/TARGET.log. Fails when any target finds a crash, a hang, a leak or a
# sanitizer report.
set -euo pipefail
cd "$(dirname "$0")/.."
sekunden=${1:-30}
export QT_QPA_PLATFORM=offscreen

TAILLE_PRESET=fuzz tools/einrichten.sh

ziele=(kavdatei skript hilfetext cursor)
declare -A prozess
for ziel in "${ziele[@]}"; do
  mkdir -p "build-fuzz/korpus/$ziel" "build-fuzz/funde/$ziel" build-fuzz/logs
  "build-fuzz/fuzz/${ziel}_fuzz" -max_total_time="$sekunden" -timeout=10 -print_final_stats=1 \
    -artifact_prefix="build-fuzz/funde/$ziel/" "build-fuzz/korpus/$ziel" "fuzz/corpus/$ziel" \
    >"build-fuzz/logs/$ziel.log" 2>&1 &
  prozess[$ziel]=$!
done

status=0
for ziel in "${ziele[@]}"; do
  if wait "${prozess[$ziel]}"; then
    laeufe=$(sed -n 's/^stat::number_of_executed_units: *//p' "build-fuzz/logs/$ziel.log")
    abdeckung=$(grep -o 'cov: [0-9]*' "build-fuzz/logs/$ziel.log" | tail -1)
    echo "$ziel: $laeufe runs, $abdeckung, nothing found"
  else
    status=1
    echo "$ziel: FOUND SOMETHING, see build-fuzz/logs/$ziel.log and build-fuzz/funde/$ziel/"
    { grep -E -B2 -A30 'ERROR|runtime error' "build-fuzz/logs/$ziel.log" || tail -40 "build-fuzz/logs/$ziel.log"; } | head -60 || true
  fi
done
exit $status
