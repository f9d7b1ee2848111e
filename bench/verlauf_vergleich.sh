#!/usr/bin/env bash
# The history's costs (verlauf_bench) and the window's figures (fenster_bench) of an earlier
# commit and of this tree, in one run, the two builds in turn:
#   bench/verlauf_vergleich.sh [COMMIT [YEAR]]
# COMMIT (default: where this branch left main) is built in build-vergleich/ with this tree's
# two benchmark sources, as the default preset builds this tree in build/ (release with debug
# information, where the benchmarks are built too).
# YEAR (default 6) is the last year measured; TAILLE_JOBS (default 4) the build's jobs.
set -euo pipefail
cd "$(dirname "$0")/.."
basis=${1:-$(git merge-base HEAD main)}
jahr=${2:-6}
jobs=${TAILLE_JOBS:-4}

quelle=build-vergleich/quelle
# Unpacked again only for another commit, so that a second run builds nothing.
if [ "$(cat "$quelle/.commit" 2>/dev/null)" != "$(git rev-parse "$basis")" ]; then
  # The unpacked files bear their commit's times, older than the objects of another commit:
  # that build goes too.
  rm -rf "$quelle" build-vergleich/alt
  mkdir -p "$quelle"
  git archive "$basis" | tar -x -C "$quelle"
  git rev-parse "$basis" > "$quelle/.commit"
fi
for datei in verlauf_bench.cpp fenster_bench.cpp; do
  cmp -s "bench/$datei" "$quelle/bench/$datei" || cp "bench/$datei" "$quelle/bench/"
done
if ! grep -q verlauf_bench "$quelle/bench/CMakeLists.txt"; then
  cat >> "$quelle/bench/CMakeLists.txt" <<'EOF'
add_executable(verlauf_bench verlauf_bench.cpp)
target_link_libraries(verlauf_bench PRIVATE taille_bilan)
add_executable(fenster_bench fenster_bench.cpp)
target_link_libraries(fenster_bench PRIVATE taille_fenster)
EOF
fi
cmake -S "$quelle" -B build-vergleich/alt -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DTAILLE_BENCH=ON -DTAILLE_TESTS=OFF >/dev/null
cmake --build build-vergleich/alt -j"$jobs" --target verlauf_bench fenster_bench
[ -f build/build.ninja ] || cmake --preset default >/dev/null
cmake --build build -j"$jobs" --target verlauf_bench fenster_bench

alt=$PWD/build-vergleich/alt/bench
neu=$PWD/build/bench
jahre=$(seq 3 "$jahr")
echo "== history, before ($(git rev-parse --short "$basis"))"
"$alt/verlauf_bench" "$jahr"
echo "== history, now"
"$neu/verlauf_bench" "$jahr"
# The window reads its cursor files from the working directory.
cd data
echo "== window, before"
"$alt/fenster_bench" $jahre 2>/dev/null
echo "== window, now"
"$neu/fenster_bench" $jahre 2>/dev/null
