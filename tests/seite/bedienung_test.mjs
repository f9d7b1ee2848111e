// What the page does around the picture: files opened by the chooser and by a drop, a bad file,
// the question before a changed vine is lost, the keys, the help, touch, the buttons' names and
// a lesson of taille-batch played back.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { execFileSync } from 'node:child_process';
import { dirname, join } from 'node:path';
import * as h from './hilfen.mjs';

h.ohneSeiteAussetzen();

let browser;
before(async () => { browser = await h.browserStarten(); });
after(async () => { await browser?.close(); });

const meldung = (page) => page.$eval('#meldungDialog', (d) => (d.open ? d.querySelector('#meldungText').textContent : null));
async function antworten(page, wert) {
  await page.waitForSelector(`#meldungDialog[open] button[data-wert="${wert}"]`);
  await page.click(`#meldungDialog button[data-wert="${wert}"]`);
}
async function menue(page, menueName, befehl) {
  await page.click(`[data-menue="${menueName}"] > button`);
  await page.click(`[data-befehl="${befehl}"]`);
}
async function dateiWaehlen(page, menueName, befehl, pfad) {
  const [wahl] = await Promise.all([page.waitForFileChooser(), menue(page, menueName, befehl)]);
  await wahl.accept([pfad]);
}
function dateiAblegen(name, bytes) {
  const ordner = h.batchOrdner();
  const pfad = join(ordner, name);
  h.schreiben(pfad, bytes);
  return pfad;
}

// A vine of two years and a half and its picture, made by taille-batch.
const vorlage = () => h.batchLauf('grow 30\nsave reb.kav\npng reb.png\nlesson-save l.lecon\n').dateien;

const oeffnungen = [
  { name: 'the file chooser', wie: 'wahl' },
  { name: 'a drop on the page', wie: 'ablegen' },
];
for (const o of oeffnungen) {
  test(`a vine file opened by ${o.name} shows taille-batch's picture of it`, async () => {
    const v = vorlage();
    const { page, fehler } = await h.seiteOeffnen(browser);
    if (o.wie === 'wahl') {
      await dateiWaehlen(page, 'Datei1', 'laden1', dateiAblegen('reb.kav', v['reb.kav']));
    } else {
      await page.evaluate((b64) => {
        const bytes = Uint8Array.from(atob(b64), (c) => c.charCodeAt(0));
        const dt = new DataTransfer();
        dt.items.add(new File([bytes], 'reb.kav'));
        document.getElementById('client').dispatchEvent(new DragEvent('drop', { dataTransfer: dt, bubbles: true, cancelable: true }));
      }, v['reb.kav'].toString('base64'));
    }
    await page.waitForFunction(() => /reb\.kav$/.test(document.getElementById('statusLinks').textContent));
    const erwartet = h.batchLauf('open reb.kav\npng b.png\n', { dateien: { 'reb.kav': v['reb.kav'] } });
    assert.equal(h.ersterUnterschied(await h.leinwandPixel(page), await h.pngPixel(page, erwartet.dateien['b.png'])), null);
    assert.equal(await page.evaluate(() => taille.geaendert()), false, 'just opened');
    assert.deepEqual(fehler, []);
    await page.close();
  });
}

const schlechteDateien = [
  { name: 'a file that is no vine', datei: 'faux.kav',
    bytes: () => Buffer.from("ceci n'est pas une vigne, seulement du texte\n".repeat(12)),
    erste: "« faux.kav » n'est pas un fichier de vigne de ce programme." },
  { name: 'a lesson opened as a vine', datei: 'l.kav', bytes: () => vorlage()['l.lecon'],
    erste: '« l.kav » est une leçon, pas une vigne : ouvrez-la avec « ouvrir une leçon… » du menu « fich. ».' },
];
for (const f of schlechteDateien) {
  test(`${f.name}: the desktop's French message over taille-batch's, and the vine kept`, async () => {
    const { page } = await h.seiteOeffnen(browser);
    await h.ausfuehren(page, Array(14).fill(['knopf', 'wachsen', 'grow']));
    const vorher = await h.leinwandPixel(page);
    const stand = await page.evaluate(() => taille.zustand().stand);
    const bytes = f.bytes();
    // The question first, as the vine changed; then the chooser.
    const [wahl] = await Promise.all([page.waitForFileChooser(),
      (async () => { await menue(page, 'Datei1', 'laden1'); await antworten(page, 'non'); })()]);
    await wahl.accept([dateiAblegen(f.datei, bytes)]);
    await page.waitForFunction(() => document.getElementById('meldungDialog').open);
    assert.equal(await meldung(page), f.erste);
    const batch = h.batchLauf(`grow 14\nopen ${f.datei}\n`, { dateien: { [f.datei]: bytes } });
    assert.equal(await page.$eval('#meldungInfo', (e) => e.textContent), batch.meldungen.trim());
    assert.equal(await page.$eval('#statusRechts', (e) => e.textContent), f.erste);
    await antworten(page, 'ok');
    assert.equal(await page.evaluate(() => taille.zustand().stand), stand);
    assert.equal(h.ersterUnterschied(await h.leinwandPixel(page), vorher), null);
    await page.close();
  });
}

test('the file name goes with the history: undo before an open names the vine of before', async () => {
  const v = vorlage();
  const { page } = await h.seiteOeffnen(browser);
  const status = () => page.$eval('#statusLinks', (e) => e.textContent);
  await dateiWaehlen(page, 'Datei1', 'laden1', dateiAblegen('reb.kav', v['reb.kav']));
  await page.waitForFunction(() => /reb\.kav$/.test(document.getElementById('statusLinks').textContent));
  assert.equal(await page.$eval('#statusRechts', (e) => e.textContent), 'Vigne ouverte : « reb.kav ».');
  await h.ausfuehren(page, [['knopf', 'wachsen', 'grow'], ['taste', 'Control+z', 'history-back 1']]);
  assert.equal(await page.evaluate(() => taille.geaendert()), false, 'back at the file as opened');
  await h.ausfuehren(page, [['taste', 'Control+z', 'history-back 1']]);
  assert.match(await status(), /nouvelle vigne$/);
  await h.ausfuehren(page, [['taste', 'Control+y', 'history-forward 1']]);
  assert.match(await status(), /reb\.kav$/);
  await page.close();
});

test('a changed vine asks before New and before leaving the page', async () => {
  const { page, downloads } = await h.seiteOeffnen(browser);
  await page.click('#Neu');
  assert.equal(await meldung(page), null, 'nothing to lose at the start');
  await h.ausfuehren(page, Array(3).fill(['knopf', 'wachsen', 'grow']));
  const jahr = () => page.evaluate(() => taille.zustand().monat);
  await page.click('#Neu');
  assert.equal(await meldung(page), 'Enregistrer les modifications de la vigne ?');
  await antworten(page, 'annuler');
  assert.equal(await jahr(), 8, 'cancelled: the vine stays');
  await page.click('#Neu');
  await antworten(page, 'enregistrer');
  await h.download(downloads, 'vigne.kav');
  await page.waitForFunction(() => taille.zustand().monat === 5);
  await h.ausfuehren(page, [['knopf', 'wachsen', 'grow']]);
  await page.click('#Neu');
  await antworten(page, 'non');
  await page.waitForFunction(() => taille.zustand().monat === 5);
  assert.equal(await page.evaluate(() => taille.geaendert()), false);

  await h.ausfuehren(page, [['knopf', 'wachsen', 'grow']]);
  let gefragt = null;
  page.once('dialog', async (d) => { gefragt = d.type(); await d.dismiss(); });
  await page.goto('about:blank').catch(() => {});
  assert.equal(gefragt, 'beforeunload');
  await page.close({ runBeforeUnload: false });
});

test('the keys of the desktop: help, zoom, pan, fit, undo and redo', async () => {
  const { page } = await h.seiteOeffnen(browser);
  await page.keyboard.press('F1');
  await page.waitForSelector('#hilfeDialog[open]');
  // The help text is hilfe.doc's, its lines ended by CR, read as Windows-1252.
  const roh = readFileSync(join(h.datenOrdner, 'hilfe.doc'));
  const ende = roh.indexOf(26);
  // Node's decoder takes windows-1252 for Latin-1: the bytes 0x80 to 0x9f by hand.
  const oben = '€\u0081‚ƒ„…†‡ˆ‰Š‹Œ\u008dŽ\u008f\u0090‘’“”•–—˜™š›œ\u009džŸ';
  const erwartet = [...(ende >= 0 ? roh.subarray(0, ende) : roh)]
    .map((b) => (b >= 0x80 && b < 0xa0 ? oben[b - 0x80] : String.fromCharCode(b))).join('')
    .split('\r').map((z, k) => (k ? z.replace(/^\n/, '') : z)).join('\n').replace(/\n$/, '');
  assert.equal(await page.$eval('#Textfeld', (t) => t.value), erwartet);
  await page.click('#hilfeOk');
  assert.equal(await page.$eval('#hilfeDialog', (d) => d.open), false);

  const zeilen = await h.ausfuehren(page, [['knopf', 'wachsen', 'grow'], ['taste', '+', 'zoom in'],
    ['taste', '=', 'zoom in'], ['taste', 'Control+-', 'zoom out'], ['taste', 'ArrowUp', 'pan up'],
    ['taste', 'ArrowLeft', 'pan left'], ['taste', 'Control+0', 'fit'], ['knopf', 'wachsen', 'grow'],
    ['taste', 'Control+z', 'history-back 1'], ['taste', 'Control+Shift+Z', 'history-forward 1'],
    ['taste', 'Control+z', 'history-back 1']]);
  const lauf = h.batchLauf(zeilen.join('\n') + '\npng b.png\n');
  assert.equal(h.ersterUnterschied(await h.leinwandPixel(page), await h.pngPixel(page, lauf.dateien['b.png'])), null);
  assert.deepEqual(await page.evaluate(() => [taille.zustand().position, taille.zustand().kannVor]), [1, true]);
  await page.close();
});

test('a finger prunes and bends as the mouse does', async () => {
  const { page } = await h.seiteOeffnen(browser);
  const o = await h.bildUrsprung(page);
  const zeilen = await h.ausfuehren(page, [...Array(24).fill(['knopf', 'wachsen', 'grow']), ['knopf', 'schneiden', 'cut-tool']]);
  await page.touchscreen.tap(o.x + 385, o.y + 200);
  zeilen.push('press 385 200', 'release 385 200');
  await h.ausfuehren(page, [['knopf', 'biegen', 'bend-tool']]);
  zeilen.push('bend-tool');
  await page.touchscreen.touchStart(o.x + 296, o.y + 318);
  await page.touchscreen.touchMove(o.x + 320, o.y + 330);
  await page.touchscreen.touchEnd();
  zeilen.push('press 296 318', 'move 320 330', 'release 320 330');
  await page.evaluate(() => new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(r))));
  assert.match((await page.evaluate(() => taille.zustand().verlauf)).join(), /taille, printemps, année 3,courbure/);
  const lauf = h.batchLauf(zeilen.join('\n') + '\npng b.png\n');
  assert.equal(h.ersterUnterschied(await h.leinwandPixel(page), await h.pngPixel(page, lauf.dateien['b.png'])), null);
  await page.close();
});

// The titles of the exercises of the build, in the order of --exercises.
function uebungsTitel() {
  const ordner = dirname(h.batch);
  return execFileSync(h.batch, ['--exercises'], { cwd: ordner }).toString().trim().split('\n').map((n) =>
    readFileSync(join(ordner, 'exercices', n + '.exercice'), 'utf8').match(/^titre (.*)$/m)[1]);
}

test('every control is a real button with its name, every menu item with its key', async () => {
  const { page } = await h.seiteOeffnen(browser);
  for (const name of ['pousser', 'tailler', 'courbe', 'nouvelle vigne', 'retour', 'vers le haut',
    'vers le bas', 'vers la gauche', 'vers la droite', 'agrandir', 'réduire']) {
    const knopf = await page.$(`aria/${name}[role="button"]`);
    assert.ok(knopf, name);
  }
  assert.ok(await page.$('aria/image de la vigne'), 'the picture');
  const punkte = await page.$$eval('.aufklapp button', (l) => l.map((b) => [b.querySelector('span').textContent, b.querySelector('kbd').textContent]));
  const erwartet = [['ouvr.', 'Ctrl+O'], ['enregistrer', 'Ctrl+S'], ['enreg.   ', 'Ctrl+Maj+S'],
    ['ouvrir une leçon…', ''], ['enregistrer la leçon…', ''], ["exporter l'image…", ''],
    ['imprimer…', 'Ctrl+P'], ['fin ', 'Ctrl+Q'], ['annuler', 'Ctrl+Z'], ['rétablir', 'Ctrl+Y'],
    ['historique…', ''], ['ajuster', 'Ctrl+0'], ['agrandir', '+'], ['réduire', '-'],
    ['vers le haut', 'Haut'], ['vers le bas', 'Bas'], ['vers la gauche', 'Gauche'], ['vers la droite', 'Droite'],
    ['masquer ou montrer les panneaux', 'F9'],
    ...uebungsTitel().map((t, k) => [`${k + 1} ${t}`, '']),
    ['ouvrir un exercice…', ''], ['enregistrer comme exercice…', ''], ["énoncé de l'exercice", ''],
    ['fiche…', ''], ['imprimer la fiche…', ''], ['comparer…', ''],
    ["l'an prochain", ''], ['bilan', ''], ["marquer la taille dans l'image", ''],
    ['montrer la taille proposée', ''], ['appliquer la taille proposée', ''],
    ['réglages de la taille…', ''], ['manual   ', 'F1']];
  assert.deepEqual(punkte, erwartet);
  await page.close();
});

test('a lesson of taille-batch plays in the page to its picture and file, step by step', async () => {
  const skript = 'grow 13\ncut-tool\npress 296 318\nrelease 296 318\ngrow 2\n';
  const l = h.batchLauf(skript + 'lesson-save l.lecon\npng b.png\n');
  const { page, downloads } = await h.seiteOeffnen(browser);
  await dateiWaehlen(page, 'Datei1', 'leconOeffnen1', dateiAblegen('l.lecon', l.dateien['l.lecon']));
  await page.waitForSelector('#lektionFeld:not([hidden])');
  const schritte = await page.$$eval('#lektionListe li', (l) => l.map((li) => li.textContent));
  assert.equal(schritte[0], 'début de la leçon');
  assert.equal(schritte.length, 17, schritte.join('|'));
  // The panel takes room: the player's picture is compared at the size it has then.
  const client = await page.evaluate(() => [taille.zustand().breite + 95, taille.zustand().hoehe + 16]);
  await page.click('#lektionFin');
  const ende = h.batchLauf(`${skript}resize ${client[0]} ${client[1]}\npng b.png\nsave b.kav\n`);
  assert.equal(h.ersterUnterschied(await h.leinwandPixel(page), await h.pngPixel(page, ende.dateien['b.png'])), null);
  await page.click('#lektionZurueck');
  await page.click('#lektionZurueck');
  await page.click('#lektionVor');
  await page.click('#lektionVor');
  assert.equal(await page.$eval('#lektionStand', (e) => e.textContent), 'étape 16 sur 16');
  await page.keyboard.down('Control'); await page.keyboard.press('s'); await page.keyboard.up('Control');
  const kav = await h.download(downloads, 'vigne.kav');
  const wieder = h.batchLauf(`${skript}resize ${client[0]} ${client[1]}\nsave b.kav\n`);
  assert.ok(kav.equals(wieder.dateien['b.kav']), 'the file at the end of the lesson');
  await page.close();
});

// bureau.lecon was saved by the desktop program (taille, in a window under Xvfb): grown, cut,
// and a shoot bent with the mouse.
test("a lesson saved by the desktop program plays in the page to taille-batch's replay of it", async () => {
  const lecon = readFileSync(new URL('./bureau.lecon', import.meta.url));
  const { page, downloads } = await h.seiteOeffnen(browser);
  await dateiWaehlen(page, 'Datei1', 'leconOeffnen1', dateiAblegen('bureau.lecon', lecon));
  await page.waitForSelector('#lektionFeld:not([hidden])');
  await page.click('#lektionFin');
  assert.match(await page.$eval('#lektionStand', (e) => e.textContent), /^étape (\d+) sur \1$/);
  await page.keyboard.down('Control'); await page.keyboard.press('s'); await page.keyboard.up('Control');
  const kav = await h.download(downloads, 'vigne.kav');
  const lauf = h.batchLauf(lecon.toString('latin1') + 'png b.png\nsave b.kav\n');
  assert.equal(lauf.meldungen, '');
  assert.equal(h.ersterUnterschied(await h.leinwandPixel(page), await h.pngPixel(page, lauf.dateien['b.png'])), null);
  assert.ok(kav.equals(lauf.dateien['b.kav']));
  assert.match((await page.evaluate(() => taille.zustand().verlauf)).join(), /taille.*courbure/);
  await page.close();
});

test('export at 1x, 2x and 4x and the print page show the paint box', async () => {
  const { page, downloads } = await h.seiteOeffnen(browser);
  await page.evaluate(() => { window.print = () => { window.gedruckt = (window.gedruckt || 0) + 1; }; });
  await h.ausfuehren(page, Array(15).fill(['knopf', 'wachsen', 'grow']));
  const bild = await h.leinwandPixel(page);
  for (const [faktor, name] of [[1, 'vigne.png'], [2, 'vigne-2x.png'], [4, 'vigne-4x.png']]) {
    await page.click('[data-menue="Datei1"] > button');
    await page.click('[data-befehl="exporter1"]');
    await page.click(`#exportDialog button[data-faktor="${faktor}"]`);
    const png = await h.pngPixel(page, await h.download(downloads, name));
    assert.equal(png.breite, bild.breite * faktor);
    assert.equal(png.hoehe, bild.hoehe * faktor);
    // Each pixel of the picture a square of faktor x faktor.
    const klein = { breite: bild.breite, hoehe: bild.hoehe, pixel: Buffer.alloc(bild.pixel.length) };
    for (let y = 0; y < bild.hoehe; ++y)
      for (let x = 0; x < bild.breite; ++x)
        png.pixel.copy(klein.pixel, 3 * (y * bild.breite + x), 3 * ((y * faktor + faktor - 1) * png.breite + x * faktor), 3 * ((y * faktor + faktor - 1) * png.breite + x * faktor) + 3);
    assert.equal(h.ersterUnterschied(klein, bild), null, name);
  }
  await page.keyboard.down('Control'); await page.keyboard.press('p'); await page.keyboard.up('Control');
  assert.equal(await page.evaluate(() => window.gedruckt), 1);
  await page.emulateMediaType('print');
  const druck = await page.evaluate(() => [getComputedStyle(document.getElementById('druckSeite')).display,
    getComputedStyle(document.getElementById('menueLeiste')).display,
    document.getElementById('druckText').textContent,
    document.getElementById('druckBild').src === document.getElementById('PaintBox1').toDataURL('image/png')]);
  assert.deepEqual(druck, ['block', 'none', 'juillet, année 2', true]);
  await page.close();
});

test('Alt and the underlined letter open a menu, the arrows walk it, Escape closes it', async () => {
  const { page } = await h.seiteOeffnen(browser);
  await page.keyboard.down('Alt'); await page.keyboard.press('d'); await page.keyboard.up('Alt');
  assert.equal(await page.$eval('[data-menue="Edition1"]', (m) => m.classList.contains('offen')), true);
  assert.equal(await page.evaluate(() => document.activeElement.dataset.befehl), 'historique1',
    'the first item that can be chosen: nothing to undo yet');
  await page.keyboard.press('Escape');
  assert.equal(await page.$$eval('.menue.offen', (l) => l.length), 0);
  await page.close();
});

test("the tools' cursors are the program's .cur files with their hotspots", async () => {
  const { page } = await h.seiteOeffnen(browser);
  const hotspot = (name) => {
    const b = readFileSync(join(h.datenOrdner, name));
    return `${b.readUInt16LE(10)} ${b.readUInt16LE(12)}`;
  };
  const cursor = () => page.$eval('#PaintBox1', (c) => c.style.cursor);
  assert.match(await cursor(), /^default|^auto|^$/);
  await h.ausfuehren(page, [['knopf', 'wachsen', 'grow']]);
  assert.match(await cursor(), new RegExp(`^url\\("data:image/png;base64,[^"]+"\\) ${hotspot('wachs.cur')}, default$`));
  await h.ausfuehren(page, [['knopf', 'biegen', 'bend-tool']]);
  assert.match(await cursor(), new RegExp(`^url\\("data:image/png;base64,[^"]+"\\) ${hotspot('hand.cur')}, default$`));
  // The cut tool's cursor follows the branch under the pointer: one of its five.
  await h.ausfuehren(page, [['knopf', 'schneiden', 'cut-tool'], ['zu', 300, 420]]);
  const schnitt = await cursor();
  assert.ok(['Cursor1.cur', 'Cursor2.cur', 'Cursor3.cur', 'Cursor4.cur', 'Cursor5.cur']
    .some((n) => schnitt.endsWith(`) ${hotspot(n)}, default`)), schnitt.slice(-20));
  await page.close();
});

test('two fingers spread apart zoom in as the wheel does, one step for each factor of 1.2', async () => {
  const { page } = await h.seiteOeffnen(browser);
  const o = await h.bildUrsprung(page);
  const zeilen = await h.ausfuehren(page, Array(14).fill(['knopf', 'wachsen', 'grow']));
  const cdp = await page.createCDPSession();
  const punkte = (a, b) => [{ x: o.x + a[0], y: o.y + a[1], id: 1 }, { x: o.x + b[0], y: o.y + b[1], id: 2 }];
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: punkte([280, 300], [280, 300]).slice(0, 1) });
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: punkte([280, 300], [320, 300]) });
  // From 40 to 90 pixels apart: 2.25 times, four steps (1.2^4 = 2.07).
  for (const d of [50, 60, 70, 80, 90])
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchMove', touchPoints: punkte([280, 300], [280 + d, 300]) });
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: punkte([280, 300], [370, 300]).slice(0, 1) });
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
  await page.evaluate(() => new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(r))));
  zeilen.push('press 280 300', 'zoom in', 'zoom in', 'zoom in', 'zoom in', 'release 280 300');
  const lauf = h.batchLauf(zeilen.join('\n') + '\npng b.png\n');
  assert.equal(h.ersterUnterschied(await h.leinwandPixel(page), await h.pngPixel(page, lauf.dateien['b.png'])), null);
  // The lesson keeps no release that does nothing.
  assert.match(await page.evaluate(() => taille.lektion()), /press 280 300\n(zoom in\n){4}$/);
  await page.close();
});
