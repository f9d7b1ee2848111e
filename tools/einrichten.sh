#!/usr/bin/env bash
# Shared set-up of run.sh and test.sh: install what is missing, configure, build.
# Quick when nothing changed: no apt call when every package is there, an incremental build.
set -euo pipefail

# Qt Charts' CMake files need Qt OpenGL's, which its package does not pull in. MPFR is the tests'
# reference for the core's sine and cosine.
pakete=(qt6-base-dev qt6-svg-dev libqt6svg6 qt6-charts-dev libqt6opengl6-dev cmake ninja-build g++
        libgtest-dev libmpfr-dev fonts-comic-neue qt6-translations-l10n desktop-file-utils appstream
        poppler-utils fonts-dejavu-core
        ${TAILLE_ZUSATZPAKETE:-})
# The fuzz targets need clang with libFuzzer and its sanitizer run times.
if [ "${TAILLE_PRESET:-default}" = fuzz ]; then
  pakete+=(clang-14 libclang-rt-14-dev)
fi
# The core in WebAssembly needs emscripten and node with npm (a node from elsewhere, such as
# NodeSource's, counts too: its package brings npm itself).
if [ "${TAILLE_PRESET:-default}" = web ]; then
  # The page's tests drive Debian's chromium headless.
  pakete+=(emscripten chromium)
  command -v node >/dev/null || pakete+=(nodejs)
  command -v npm >/dev/null || pakete+=(npm)
fi
# The benchmarks need Google Benchmark; the default build builds them too, so that they cannot rot.
if [ "${TAILLE_PRESET:-default}" = bench ] || [ "${TAILLE_PRESET:-default}" = default ]; then
  pakete+=(libbenchmark-dev)
fi

fehlend=()
for p in "${pakete[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    fehlend+=("$p")
  fi
done

if ((${#fehlend[@]})); then
  echo "Installing: ${fehlend[*]}"
  als_root=()
  if [ "$(id -u)" -ne 0 ]; then als_root=(sudo); fi
  "${als_root[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${als_root[@]}" apt-get install -y -qq --no-install-recommends "${fehlend[@]}"
fi

preset=${TAILLE_PRESET:-default}
ordner=build
[ "$preset" = default ] || ordner="build-$preset"
# emscripten's optimiser needs acorn, which Debian's emscripten expects from a Debian package
# that this node may not see, and the page's tests puppeteer-core: both are kept in the build
# folder (the preset sets NODE_PATH).
if [ "$preset" = web ] && { [ ! -f "$ordner/node_modules/acorn/package.json" ] ||
                           [ ! -f "$ordner/node_modules/puppeteer-core/package.json" ]; }; then
  mkdir -p "$ordner"
  npm install --prefix "$ordner" --no-save --no-package-lock --no-audit --no-fund acorn@8 \
    puppeteer-core@25
fi
# TAILLE_STRENG=1 (the CI build): every warning is an error.
if [ -n "${TAILLE_STRENG:-}" ]; then
  cmake --preset "$preset" -DCMAKE_COMPILE_WARNING_AS_ERROR=ON
elif [ ! -f "$ordner/build.ninja" ]; then
  cmake --preset "$preset"
fi
cmake --build --preset "$preset"
