// Puts the page together: one self-contained taille.html (the module, the script, the style,
// the help text, the cursors and the sources of the exercises inlined) and the same as a folder
// of static files. The page makes each exercise from its source with the core, as the build
// makes the desktop's.
//   node tools/seiteBauen.mjs MODUL.js QUELLORDNER DATENORDNER ZIELORDNER
import { readFileSync, writeFileSync, mkdirSync, existsSync, readdirSync } from 'node:fs';
import { join } from 'node:path';

const [modulPfad, quelle, datenOrdner, ziel] = process.argv.slice(2);
if (!ziel) {
  console.error('usage: node seiteBauen.mjs MODUL.js QUELLORDNER DATENORDNER ZIELORDNER');
  process.exit(2);
}
const lesen = (p) => readFileSync(p, 'utf8');
const modul = lesen(modulPfad);
const seite = lesen(join(quelle, 'seite.js'));
const rechner = lesen(join(quelle, 'rechner.js'));
const stil = lesen(join(quelle, 'seite.css'));
const vorlage = lesen(join(quelle, 'index.html'));

const cursor = {};
for (const name of ['hand.cur', 'wachs.cur', 'Cursor1.cur', 'Cursor2.cur', 'Cursor3.cur',
  'Cursor4.cur', 'Cursor5.cur']) {
  const pfad = join(datenOrdner, name);
  if (existsSync(pfad)) cursor[name] = readFileSync(pfad).toString('base64');
}
const hilfePfad = join(datenOrdner, 'hilfe.doc');
const hilfe = existsSync(hilfePfad) ? readFileSync(hilfePfad).toString('base64') : '';
const uebungOrdner = join(datenOrdner, 'exercices');
const uebungen = {};
if (existsSync(uebungOrdner))
  for (const name of readdirSync(uebungOrdner).sort())
    if (name.endsWith('.exercice.in'))
      uebungen[name.slice(0, -'.exercice.in'.length)] = lesen(join(uebungOrdner, name));

// Inline text must not end its own element early.
function inline(text, was) {
  if (/<\/script/i.test(text) || /<!--/.test(text))
    throw new Error(`${was} holds "</script" or "<!--" and cannot be inlined`);
  return text;
}
const ersetzen = (html, teile) => Object.entries(teile).reduce(
  (h, [marke, text]) => h.replace(`<!--${marke}-->`, () => text), html);

const datenEinzeln = { hilfe, cursor, uebungen, rechner };
const einzeln = ersetzen(vorlage, {
  STIL: `<style>\n${stil}</style>`,
  DATEN: `<script>window.TAILLE_DATEN = ${inline(JSON.stringify(datenEinzeln), 'the data')};</script>`,
  MODUL: `<script type="text/plain" id="modulQuelle">${inline(modul, 'the module')}</script>`,
  SKRIPT: `<script>\n${inline(seite, 'the page script')}</script>`,
});
mkdirSync(ziel, { recursive: true });
writeFileSync(join(ziel, 'taille.html'), einzeln);

const ordner = join(ziel, 'ordner');
mkdirSync(ordner, { recursive: true });
writeFileSync(join(ordner, 'index.html'), ersetzen(vorlage, {
  STIL: '<link rel="stylesheet" href="seite.css">',
  DATEN: '<script src="daten.js"></script>',
  MODUL: '<script src="taille-seite.js"></script>',
  SKRIPT: '<script src="seite.js"></script>',
}));
writeFileSync(join(ordner, 'seite.css'), stil);
writeFileSync(join(ordner, 'daten.js'), `window.TAILLE_DATEN = ${JSON.stringify({ hilfe, cursor, uebungen })};\n`);
writeFileSync(join(ordner, 'taille-seite.js'), modul);
writeFileSync(join(ordner, 'seite.js'), seite);
writeFileSync(join(ordner, 'rechner.js'), rechner);
