// Sessions clicked on the page: the paint box shows the pixels of taille-batch's png for the
// same clicks, the vine file downloaded is the batch driver's, and the page's lesson replays
// in taille-batch to the same file and picture.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import * as h from './hilfen.mjs';

h.ohneSeiteAussetzen();

let browser;
before(async () => { browser = await h.browserStarten(); });
after(async () => { await browser?.close(); });

// Points in the paint box of the default window: the stock's young shoots, the wire handles.
const sitzungen = [
  { name: 'two years of growth', schritte: Array(24).fill(['knopf', 'wachsen', 'grow']) },
  {
    name: 'growth, then the middle cane cut back',
    schritte: [...Array(24).fill(['knopf', 'wachsen', 'grow']), ['knopf', 'schneiden', 'cut-tool'],
      ['zu', 385, 200], ['zu', 386, 201], ['druecken'], ['loslassen'], ['zu', 296, 318],
      ['druecken'], ['loslassen'], ['knopf', 'rueck', 'undo']],
    verlauf: /taille, printemps, année 3,taille, printemps, année 3,retour/,
  },
  {
    name: 'a shoot bent with a drag, then undone and redone by keys',
    schritte: [...Array(14).fill(['knopf', 'wachsen', 'grow']), ['knopf', 'biegen', 'bend-tool'],
      ['zu', 300, 330], ['druecken'], ['zu', 320, 335], ['zu', 350, 340], ['zu', 380, 350],
      ['loslassen'], ['taste', 'Control+z', 'history-back 1'], ['taste', 'Control+y', 'history-forward 1']],
    verlauf: /courbure, printemps, année 2$/,
  },
  {
    name: 'a wire dragged by its handle',
    schritte: [['knopf', 'wachsen', 'grow'], ['knopf', 'biegen', 'bend-tool'], ['zu', 10, 4],
      ['druecken'], ['zu', 10, 60], ['zu', 11, 100], ['loslassen']],
    verlauf: /fil de fer/,
  },
  {
    name: 'pan and zoom by buttons, keys and the wheel',
    schritte: [...Array(6).fill(['knopf', 'wachsen', 'grow']), ['knopf', 'hoch', 'pan up'],
      ['knopf', 'links', 'pan left'], ['knopf', 'gross', 'zoom in'], ['taste', 'ArrowDown', 'pan down'],
      // The wheel at the paint box's centre zooms as + and - do, without a pan.
      ['taste', 'ArrowRight', 'pan right'], ['taste', '-', 'zoom out'], ['zu', 301, 225],
      ['rad', -100, ['zoom in']], ['rad', 200, ['zoom out', 'zoom out']], ['taste', 'Control+0', 'fit']],
  },
  {
    name: 'a resize, New, and growth again',
    schritte: [...Array(13).fill(['knopf', 'wachsen', 'grow']), ['groesse', 800, 520],
      ['knopf', 'gross', 'zoom in'], ['knopf', 'Neu', 'new'], ['knopf', 'wachsen', 'grow'],
      ['groesse', 697, 466]],
  },
];

for (const s of sitzungen) {
  test(`page and taille-batch: ${s.name}`, async () => {
    const { page, fehler, downloads } = await h.seiteOeffnen(browser);
    // New on a changed vine asks first; this session does not keep it.
    page.on('dialog', (d) => d.accept());
    if (s.schritte.some((x) => x[1] === 'Neu')) {
      await page.evaluate(() => {
        new MutationObserver(() => {
          const b = document.querySelector('#meldungKnoepfe button[data-wert="non"]');
          if (b && document.getElementById('meldungDialog').open) b.click();
        }).observe(document.getElementById('meldungKnoepfe'), { childList: true });
      });
    }
    const zeilen = await h.ausfuehren(page, s.schritte);
    const seite = await h.leinwandPixel(page);
    // The clicks hit what they aimed at: the actions are in the history.
    if (s.verlauf) assert.match((await page.evaluate(() => taille.zustand().verlauf)).join(), s.verlauf);

    // The lesson, then the vine file, each downloaded through its menu item or key.
    await page.click('[data-menue="Datei1"] > button');
    await page.click('[data-befehl="leconSpeichern1"]');
    const lecon = await h.download(downloads, 'lecon.lecon');
    await page.keyboard.down('Control'); await page.keyboard.down('Shift');
    await page.keyboard.press('s');
    await page.keyboard.up('Shift'); await page.keyboard.up('Control');
    const kav = await h.download(downloads, 'vigne.kav');

    const direkt = h.batchLauf(zeilen.join('\n') + '\nsave v.kav\npng v.png\n');
    assert.equal(direkt.meldungen, '');
    const erwartet = await h.pngPixel(page, direkt.dateien['v.png']);
    assert.equal(h.ersterUnterschied(seite, erwartet), null, 'the picture of the same clicks');
    assert.ok(kav.equals(direkt.dateien['v.kav']), 'the vine file of the same clicks');

    // The lesson is the one taille-batch writes for the same clicks, byte for byte.
    const batchLektion = h.batchLauf(zeilen.join('\n') + '\nlesson-save l.lecon\n');
    assert.ok(lecon.equals(batchLektion.dateien['l.lecon']), lecon.toString());
    const wieder = h.batchLauf(lecon.toString('latin1') + 'save w.kav\npng w.png\n');
    assert.equal(wieder.meldungen, '');
    assert.ok(kav.equals(wieder.dateien['w.kav']), 'the lesson replays to the same file');
    const wiederBild = await h.pngPixel(page, wieder.dateien['w.png']);
    assert.equal(h.ersterUnterschied(seite, wiederBild), null, 'the lesson replays to the same picture');
    assert.deepEqual(fehler, []);
    await page.close();
  });
}

test('the wheel off the centre zooms about the pointer: the point under it stays within a pan', async () => {
  const { page } = await h.seiteOeffnen(browser);
  await h.ausfuehren(page, [...Array(14).fill(['knopf', 'wachsen', 'grow']), ['zu', 120, 80]]);
  const welt = () => page.evaluate(() => {
    const z = taille.zustand();
    return [(120 - z.mitteX) / z.massstab - z.versatzX, (80 - z.mitteY) / z.massstab - z.versatzY, z.massstab];
  });
  const vorher = await welt();
  await h.ausfuehren(page, [['rad', -100, []], ['rad', -100, []], ['rad', 100, []], ['rad', -100, []]]);
  const nachher = await welt();
  assert.ok(nachher[2] > vorher[2] * 1.4, 'two notches in');
  // Pans of 10 pixels: the point is within 5 of them away, in world units at the new scale.
  assert.ok(Math.abs(nachher[0] - vorher[0]) * nachher[2] <= 5 + 1e-9, String(nachher[0] - vorher[0]));
  assert.ok(Math.abs(nachher[1] - vorher[1]) * nachher[2] <= 5 + 1e-9, String(nachher[1] - vorher[1]));
  const lektion = await page.evaluate(() => taille.lektion());
  assert.match(lektion, /zoom in\n(pan (left|right|up|down)\n)+/);
  // And the lesson replays to the page's picture.
  const lauf = h.batchLauf(lektion + 'png b.png\n');
  assert.equal(h.ersterUnterschied(await h.leinwandPixel(page), await h.pngPixel(page, lauf.dateien['b.png'])), null);
  await page.close();
});
