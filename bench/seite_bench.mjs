// The page in headless chromium against the native taille-batch on one processor: the picture of
// a year-5 vine with its canopy in view, a press of "pousser" at year 5, and a bend move at year 5
// (command and picture, what one frame of a drag does; goal 16 ms).
//   NODE_PATH=build-web/node_modules node bench/seite_bench.mjs [REPEATS]
// Needs build/ (./test.sh) and build-web/ (TAILLE_PRESET=web tools/einrichten.sh).
import { execFileSync } from 'node:child_process';
import { mkdtempSync, writeFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join, dirname, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { createRequire } from 'node:module';

const wurzel = resolve(dirname(fileURLToPath(import.meta.url)), '..');
const puppeteer = createRequire(import.meta.url)('puppeteer-core');
const nativ = join(wurzel, 'build/src/taille-batch');
const seite = join(wurzel, 'build-web/seite/taille.html');
const wiederholungen = Number(process.argv[2] || 5);
const ordner = mkdtempSync(join(tmpdir(), 'taille-bench-'));
const kern = execFileSync('sh', ['-c', "taskset -pc $$ | sed 's/.*: *//; s/[,-].*//'"]).toString().trim();

// Best wall time in ms of a native script on one processor.
function nativZeit(skript) {
  writeFileSync(join(ordner, 's.txt'), skript);
  let best = Infinity;
  for (let k = 0; k < wiederholungen; ++k) {
    const t = process.hrtime.bigint();
    execFileSync('taskset', ['-c', kern, nativ, 's.txt'], { cwd: ordner });
    best = Math.min(best, Number(process.hrtime.bigint() - t) / 1e6);
  }
  return best;
}

writeFileSync(join(ordner, 'm.txt'), 'grow 48\nsave jahr5.kav\ngrow 3\nsave sommer5.kav\n');
execFileSync(nativ, ['m.txt'], { cwd: ordner });
const bilder = 20, zuege = 50;
const auf = 'open sommer5.kav\nfit\n';
const nativBild = (nativZeit(auf + `paint ${bilder}\n`) - nativZeit(auf)) / bilder;
const nativDruck = nativZeit('open jahr5.kav\nfit\ngrow\npaint\n') - nativZeit('open jahr5.kav\nfit\n');
let biege = 'open sommer5.kav\nfit\nbend-tool\npress 300 300\n';
let biegeZuege = biege;
for (let k = 0; k < zuege; ++k) biegeZuege += `move ${300 + (k % 10)} ${300 + k}\npaint\n`;
const nativZug = (nativZeit(biegeZuege) - nativZeit(biege)) / zuege;

const browser = await puppeteer.launch({ executablePath: '/usr/bin/chromium', headless: true,
  args: ['--no-sandbox', '--allow-file-access-from-files'] });
const page = await browser.newPage();
await page.setViewport({ width: 697, height: 512 });
await page.goto('file://' + seite);
await page.waitForSelector('body[data-bereit]');
async function oeffnen(name) {
  await page.click('[data-menue="Datei1"] > button');
  const wahl = page.waitForFileChooser();
  await page.click('[data-befehl="laden1"]');
  await new Promise((r) => setTimeout(r, 200));
  const frage = await page.$('#meldungDialog[open] button[data-wert="non"]');
  if (frage) await frage.click();
  await (await wahl).accept([join(ordner, name)]);
  await page.waitForFunction((n) => document.getElementById('statusLinks').textContent.endsWith(n), {}, name);
  await page.evaluate(() => taille.zeitVon('fit', true));
}
let seiteBild = Infinity, seiteDruck = Infinity, seiteZug = Infinity, seiteZugMax = 0;
for (let k = 0; k < wiederholungen; ++k) {
  await oeffnen('sommer5.kav');
  const t = await page.evaluate((n) => { let s = 0; for (let j = 0; j < n; ++j) s += taille.zeitVon('paint', true); return s / n; }, bilder);
  seiteBild = Math.min(seiteBild, t);
  await oeffnen('jahr5.kav');
  seiteDruck = Math.min(seiteDruck, await page.evaluate(() => taille.zeitVon('grow', true)));
  await oeffnen('sommer5.kav');
  const [mittel, spitze] = await page.evaluate((n) => {
    taille.zeitVon('bend-tool', true);
    taille.zeitVon('press 300 300', true);
    const zeiten = [];
    for (let j = 0; j < n; ++j) zeiten.push(taille.zeitVon(`move ${300 + (j % 10)} ${300 + j}`, true));
    taille.zeitVon(`release 300 ${300 + n}`, true);
    zeiten.sort((a, b) => a - b);
    return [zeiten.reduce((a, b) => a + b, 0) / n, zeiten[Math.floor(n * 0.95)]];
  }, zuege);
  seiteZug = Math.min(seiteZug, mittel);
  seiteZugMax = Math.max(seiteZugMax, spitze);
}
await browser.close();
rmSync(ordner, { recursive: true, force: true });

const zeile = (was, n, s) => console.log(`${was.padEnd(44)} native ${n.toFixed(1).padStart(7)} ms   page ${s.toFixed(1).padStart(7)} ms   ${(s / n).toFixed(2)}x`);
zeile('picture of a year-5 vine, canopy in view', nativBild, seiteBild);
zeile('"pousser" at year 5, with its picture', nativDruck, seiteDruck);
zeile('bend move at year 5, with its picture', nativZug, seiteZug);
console.log(`bend move in the page: 95th percentile ${seiteZugMax.toFixed(1)} ms (goal 16 ms)`);
