#!/usr/bin/env bash
# Installs the build into a temporary prefix, checks the installed tree and its desktop files,
# and starts the installed program from an unrelated working directory: it must find its
# cursors and help text beside itself.
set -euo pipefail
build=$1
ziel=$(mktemp -d)
trap 'rm -rf "$ziel"' EXIT
prefix=$ziel/usr

cmake --install "$build" --prefix "$prefix" >/dev/null

fehler=0
erwartet=(
  bin/taille bin/taille-batch
  share/taille/hand.cur share/taille/wachs.cur share/taille/Cursor1.cur share/taille/Cursor2.cur
  share/taille/Cursor3.cur share/taille/Cursor4.cur share/taille/Cursor5.cur share/taille/hilfe.doc
  share/taille/taille.svg share/taille/exercices/guyot-simple.exercice
  share/applications/fr.vigne.Taille.desktop
  share/metainfo/fr.vigne.Taille.metainfo.xml
  share/icons/hicolor/scalable/apps/fr.vigne.Taille.svg
  share/mime/packages/fr.vigne.Taille.xml
  share/icons/hicolor/scalable/mimetypes/application-x-taille-vigne.svg
)
for datei in "${erwartet[@]}"; do
  if [ ! -f "$prefix/$datei" ]; then echo "missing: $datei"; fehler=1; fi
done
[ -x "$prefix/bin/taille" ] || { echo "bin/taille is not executable"; fehler=1; }

if command -v desktop-file-validate >/dev/null; then
  desktop-file-validate "$prefix/share/applications/fr.vigne.Taille.desktop" || fehler=1
fi
grep -q '^Exec=taille %f$' "$prefix/share/applications/fr.vigne.Taille.desktop" || { echo "no Exec=taille %f"; fehler=1; }
grep -q '^MimeType=application/x-taille-vigne;$' "$prefix/share/applications/fr.vigne.Taille.desktop" ||
  { echo "the desktop entry does not open vine files"; fehler=1; }
grep -q '<glob pattern="\*.kav"/>' "$prefix/share/mime/packages/fr.vigne.Taille.xml" || { echo "no *.kav in the MIME type"; fehler=1; }
if command -v xmllint >/dev/null; then
  xmllint --noout "$prefix/share/mime/packages/fr.vigne.Taille.xml" || fehler=1
fi
if command -v appstreamcli >/dev/null; then
  appstreamcli validate --no-net --pedantic "$prefix/share/metainfo/fr.vigne.Taille.metainfo.xml" \
    >/dev/null || { appstreamcli validate --no-net "$prefix/share/metainfo/fr.vigne.Taille.metainfo.xml"; fehler=1; }
fi

# The file manager hands it a vine file: the command line takes one.
QT_QPA_PLATFORM=offscreen "$prefix/bin/taille" --help 2>/dev/null | grep -q '\[fichier\]' ||
  { echo "taille --help shows no file argument"; fehler=1; }
# Every line of it in French, Qt's own options too.
if QT_QPA_PLATFORM=offscreen "$prefix/bin/taille" --help 2>/dev/null | grep -q 'Displays'; then
  echo "taille --help has English lines"; fehler=1
fi

# The exercises come with the program, found beside it from any working directory.
uebungen=$(cd "$ziel" && QT_QPA_PLATFORM=offscreen "$prefix/bin/taille-batch" --exercises | tr '\n' ' ')
[ "$uebungen" = "formation-1 formation-2 guyot-simple guyot-double royat gobelet reprise " ] ||
  { echo "the installed taille-batch lists the exercises as: $uebungen"; fehler=1; }

# Started from the home folder, as a desktop menu does; it reports on stderr what it misses.
starten() {
  local ausgabe=$1
  (cd "$ziel" && QT_QPA_PLATFORM=offscreen timeout 2 "$prefix/bin/taille" >"$ausgabe" 2>&1) || true
}
starten "$ziel/lauf1.txt"
if grep -q "introuvable" "$ziel/lauf1.txt"; then
  echo "the installed program misses its data:"; cat "$ziel/lauf1.txt"; fehler=1
fi

# The same program without its data folder must say so: the check above can fail.
mv "$prefix/share/taille" "$prefix/share/taille-weg"
starten "$ziel/lauf2.txt"
for name in hilfe.doc hand.cur Cursor5.cur; do
  grep -q "introuvable.*$name" "$ziel/lauf2.txt" || { echo "no note about missing $name"; cat "$ziel/lauf2.txt"; fehler=1; }
done

exit $fehler
