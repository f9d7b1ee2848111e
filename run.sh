#!/usr/bin/env bash
# Installs what is missing, builds, and starts the program.
#   ./run.sh          the desktop program
#   ./run.sh --web    the page: builds build-web/seite/taille.html and serves its folder on localhost
set -euo pipefail
cd "$(dirname "$0")"
if [ "${1:-}" = --web ]; then
  shift
  TAILLE_PRESET=web tools/einrichten.sh
  echo "Le fichier autonome : $PWD/build-web/seite/taille.html"
  exec node tools/seiteServer.mjs build-web/seite/ordner "${1:-8080}"
fi
tools/einrichten.sh
exec ./build/src/taille "$@"
