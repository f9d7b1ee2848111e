// Screenshots of the page in headless chromium: winter with the report and the marks, summer,
// the look ahead, the history, the help, and the class work (the menu of the exercises, an
// exercise's statement, a handout on screen and printed, two prunings compared; the files
// compared are made by build/src/taille-batch).
//   NODE_PATH=build-web/node_modules node tools/seiteBildschirmfotos.mjs ZIELORDNER
import { mkdirSync, mkdtempSync } from 'node:fs';
import { execFileSync } from 'node:child_process';
import { tmpdir } from 'node:os';
import { join, dirname, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { createRequire } from 'node:module';

const wurzel = resolve(dirname(fileURLToPath(import.meta.url)), '..');
const puppeteer = createRequire(import.meta.url)('puppeteer-core');
const ziel = resolve(process.argv[2] || 'build-web/bilder');
mkdirSync(ziel, { recursive: true });

const browser = await puppeteer.launch({ executablePath: '/usr/bin/chromium', headless: true,
  args: ['--no-sandbox', '--allow-file-access-from-files'] });
async function seite(breite, hoehe) {
  const page = await browser.newPage();
  await page.setViewport({ width: breite, height: hoehe });
  await page.goto('file://' + join(wurzel, 'build-web/seite/taille.html'));
  await page.waitForSelector('body[data-bereit]');
  return page;
}
const druecken = async (page, n) => { for (let k = 0; k < n; ++k) await page.click('#wachsen'); };
async function menue(page, m, b) {
  await page.click(`[data-menue="${m}"] > button`);
  await page.click(`[data-befehl="${b}"]`);
}
const fertig = (page) => page.waitForFunction(() =>
  document.getElementById('vorschauKnopf').textContent === 'calculer' || document.getElementById('vorschauFeld').hidden,
  { timeout: 120000 });

// Winter of year 3, pruned in part, with the report and the marks.
let page = await seite(1040, 560);
await druecken(page, 21 + 12);
await page.click('#schneiden');
const o = await page.evaluate(() => { const r = document.getElementById('PaintBox1').getBoundingClientRect(); return [r.left, r.top]; });
await page.mouse.click(o[0] + 385, o[1] + 200);
await menue(page, 'Bilan1', 'bilanAktion');
await page.waitForSelector('#berichtZeilen', { timeout: 120000 });
await page.screenshot({ path: join(ziel, 'hiver-bilan.png') });
await page.close();

// Summer of year 2.
page = await seite(697, 512);
await druecken(page, 15);
await page.screenshot({ path: join(ziel, 'ete.png') });
// The look ahead beside it.
await page.setViewport({ width: 1040, height: 560 });
await menue(page, 'Bilan1', 'vorschauAktion');
await fertig(page);
await page.screenshot({ path: join(ziel, 'an-prochain.png') });
// The history.
await menue(page, 'Bilan1', 'vorschauAktion');
await menue(page, 'Edition1', 'historique1');
await page.screenshot({ path: join(ziel, 'historique.png') });
// The menu "fich." open.
await page.click('[data-menue="Datei1"] > button');
await page.screenshot({ path: join(ziel, 'menu-fichier.png') });
await page.keyboard.press('Escape');
await page.close();

// The help.
page = await seite(697, 512);
await page.keyboard.press('F1');
await page.waitForSelector('#hilfeDialog[open]');
await page.screenshot({ path: join(ziel, 'aide.png') });
await page.close();

// The class work: the menu of the exercises, an exercise's statement beside its vine.
page = await seite(1040, 600);
await page.click('[data-menue="Klasse1"] > button');
await page.screenshot({ path: join(ziel, 'menu-exercices.png') });
await page.click('[data-uebung="guyot-simple"]');
await page.waitForFunction(() => /^Exercice : /.test(document.getElementById('statusRechts').textContent));
await page.screenshot({ path: join(ziel, 'exercice-enonce.png') });
// The handout: its name asked, then the pages on screen, then as the print gives them.
await menue(page, 'Klasse1', 'fiche1');
await page.type('#schuelerName', 'Camille');
await page.click('#schuelerOk');
await page.waitForSelector('#ficheDialog[open]', { timeout: 120000 });
await page.setViewport({ width: 1040, height: 1400 });
await page.screenshot({ path: join(ziel, 'fiche-ecran.png') });
await page.click('#ficheZu');
await page.evaluate(() => document.body.classList.add('ficheDruck'));
await page.emulateMediaType('print');
await page.setViewport({ width: 794, height: 1123 });
await page.screenshot({ path: join(ziel, 'fiche-impression.png'), fullPage: true });
await page.emulateMediaType('screen');
await page.close();
// Two prunings of that exercise compared: the exercise as given, and the proposal applied.
const dateien = mkdtempSync(join(tmpdir(), 'taille-fotos-'));
execFileSync(join(wurzel, 'build/src/taille-batch'), [], { cwd: dateien,
  input: 'exercise guyot-simple\nsave eleve-1.kav\npropose-apply\nsave eleve-2.kav\n' });
page = await seite(1200, 900);
await menue(page, 'Klasse1', 'vergleichen1');
await (await page.$('#vergleichErste')).uploadFile(join(dateien, 'eleve-1.kav'));
await (await page.$('#vergleichZweite')).uploadFile(join(dateien, 'eleve-2.kav'));
await page.click('#vergleichOk');
await page.waitForSelector('#vergleichDialog[open]', { timeout: 120000 });
await page.screenshot({ path: join(ziel, 'comparer.png') });
await browser.close();
console.log('screenshots in ' + ziel);
