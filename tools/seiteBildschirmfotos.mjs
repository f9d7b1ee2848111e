// Screenshots of the page in headless chromium: winter with the report and the marks, summer,
// the look ahead, the history and the help.
//   NODE_PATH=build-web/node_modules node tools/seiteBildschirmfotos.mjs ZIELORDNER
import { mkdirSync } from 'node:fs';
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
await menue(page, 'bilan', 'bilan');
await page.waitForSelector('#berichtZeilen', { timeout: 120000 });
await page.screenshot({ path: join(ziel, 'hiver-bilan.png') });
await page.close();

// Summer of year 2.
page = await seite(697, 512);
await druecken(page, 15);
await page.screenshot({ path: join(ziel, 'ete.png') });
// The look ahead beside it.
await page.setViewport({ width: 1040, height: 560 });
await menue(page, 'bilan', 'anProchain');
await fertig(page);
await page.screenshot({ path: join(ziel, 'an-prochain.png') });
// The history.
await menue(page, 'bilan', 'anProchain');
await menue(page, 'edition', 'historique');
await page.screenshot({ path: join(ziel, 'historique.png') });
// The menu "fich." open.
await page.click('[data-menue="fichier"] > button');
await page.screenshot({ path: join(ziel, 'menu-fichier.png') });
await page.keyboard.press('Escape');
await page.close();

// The help.
page = await seite(697, 512);
await page.keyboard.press('F1');
await page.waitForSelector('#hilfeDialog[open]');
await page.screenshot({ path: join(ziel, 'aide.png') });
await browser.close();
console.log('screenshots in ' + ziel);
