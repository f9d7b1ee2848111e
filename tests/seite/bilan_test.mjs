// The look ahead and the report of the page, computed in its worker, against taille-batch's
// preview-png and report for the same vine; the marks of the check in winter; the page from a
// file and from a web server alike.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import * as h from './hilfen.mjs';

h.ohneSeiteAussetzen();

let browser;
before(async () => { browser = await h.browserStarten(); });
after(async () => { await browser?.close(); });

async function menue(page, menueName, befehl) {
  await page.click(`[data-menue="${menueName}"] > button`);
  await page.click(`[data-befehl="${befehl}"]`);
}

async function vorschauAbwarten(page) {
  await page.waitForFunction(() => {
    const c = document.getElementById('vorschauBild');
    return c.width > 1 && document.getElementById('vorschauKnopf').textContent === 'calculer';
  }, { timeout: 60000 });
}

const faelle = [
  { name: 'winter of year 2, Guyot simple, a year ahead', grow: 21, horizont: 'year', system: 'guyot-simple' },
  { name: 'winter of year 2, Guyot double, to the next spring', grow: 21, horizont: 'spring', system: 'guyot-double' },
  { name: 'summer of year 1, gobelet, to the harvest', grow: 3, horizont: 'harvest', system: 'gobelet' },
];

for (const f of faelle) {
  test(`look ahead and report as taille-batch's: ${f.name}`, async () => {
    const { page, fehler } = await h.seiteOeffnen(browser);
    const zeilen = await h.ausfuehren(page, [...Array(f.grow).fill(['knopf', 'wachsen', 'grow']),
      ['menue', 'Bilan1', 'vorschauAktion'], ['menue', 'Bilan1', 'bilanAktion']]);
    await page.select('#systemWahl', f.system);
    await page.select('#horizontWahl', f.horizont);
    await vorschauAbwarten(page);
    const vorschau = await h.leinwandPixel(page, 'vorschauBild');
    await page.waitForSelector('#berichtZeilen', { timeout: 60000 });
    const bericht = await page.$eval('#berichtZeilen', (e) => e.textContent);

    const lauf = h.batchLauf(`${zeilen.join('\n')}\nsystem ${f.system}\nhorizon ${f.horizont}\n` +
      'preview-png p.png\nreport r.txt\n');
    assert.equal(lauf.meldungen, '');
    const erwartet = await h.pngPixel(page, lauf.dateien['p.png']);
    assert.equal(h.ersterUnterschied(vorschau, erwartet), null, 'the look ahead picture');
    assert.equal(bericht, lauf.dateien['r.txt'].toString('utf8'));
    // The progress counted the presses to the horizon.
    const fortschritt = await page.$eval('#vorschauFortschritt', (e) => [e.value, e.max]);
    assert.ok(fortschritt[0] === fortschritt[1] && fortschritt[1] >= 1, String(fortschritt));
    assert.deepEqual(fehler, []);
    await page.close();
  });
}

test('the look ahead stops when cancelled and computes again on request', async () => {
  const { page } = await h.seiteOeffnen(browser);
  await h.ausfuehren(page, Array(36).fill(['knopf', 'wachsen', 'grow']));
  await page.select('#horizontWahl', 'two-years');
  await menue(page, 'Bilan1', 'vorschauAktion');
  await page.waitForFunction(() => document.getElementById('vorschauText').textContent === 'Calcul en cours…');
  await page.click('#vorschauKnopf');
  assert.match(await page.$eval('#vorschauText', (e) => e.textContent), /^Calcul annulé/);
  assert.equal(await page.$eval('#vorschauKnopf', (e) => e.textContent), 'calculer');
  await page.click('#vorschauKnopf');
  await page.waitForFunction(() => document.getElementById('vorschauText').textContent === '' &&
    document.getElementById('vorschauKnopf').textContent === 'calculer', { timeout: 90000 });
  assert.ok((await page.$eval('#vorschauBild', (e) => e.width)) > 1);
  await page.close();
});

test('winter shows the marks of the check, summer and the unticked menu item do not', async () => {
  const { page } = await h.seiteOeffnen(browser);
  const gefuellt = () => page.evaluate(() => {
    const c = document.getElementById('marken');
    const d = c.getContext('2d').getImageData(0, 0, c.width, c.height).data;
    let n = 0;
    for (let k = 3; k < d.length; k += 4) if (d[k]) ++n;
    return n;
  });
  await h.ausfuehren(page, Array(5).fill(['knopf', 'wachsen', 'grow']));
  assert.equal(await gefuellt(), 0, 'autumn');
  await h.ausfuehren(page, Array(4).fill(['knopf', 'wachsen', 'grow']));
  assert.ok((await gefuellt()) > 100, 'winter');
  await menue(page, 'Bilan1', 'markenAktion');
  assert.equal(await gefuellt(), 0, 'unticked');
  await page.close();
});

test('the folder of static files on a local server is the same page as the file', async () => {
  const server = await h.serverStarten(h.seiteOrdner + '/ordner');
  try {
    const adresse = `http://127.0.0.1:${server.address().port}/`;
    const bilder = [];
    for (const url of [adresse, 'file://' + h.seiteDatei()]) {
      const { page, fehler } = await h.seiteOeffnen(browser, { url });
      await h.ausfuehren(page, Array(21).fill(['knopf', 'wachsen', 'grow']));
      await menue(page, 'Bilan1', 'vorschauAktion');
      await vorschauAbwarten(page);
      bilder.push(await h.leinwandPixel(page), await h.leinwandPixel(page, 'vorschauBild'));
      assert.deepEqual(fehler, [], url);
      await page.close();
    }
    assert.equal(h.ersterUnterschied(bilder[0], bilder[2]), null);
    assert.equal(h.ersterUnterschied(bilder[1], bilder[3]), null);
  } finally {
    server.close();
  }
});

test('the proposed pruning: shown with its steps, applied as taille-batch applies it', async () => {
  const { page } = await h.seiteOeffnen(browser);
  const zeilen = await h.ausfuehren(page, [...Array(21).fill(['knopf', 'wachsen', 'grow']),
    ['menue', 'Bilan1', 'vorschlagAktion']]);
  const vorschlag = h.batchLauf(zeilen.join('\n') + '\npropose v.txt\n').dateien['v.txt'].toString('utf8');
  const gezeigt = await page.$$eval('#vorschlagListe li', (l) => l.length);
  assert.ok(gezeigt > 0);
  assert.equal(gezeigt, vorschlag.trim().split('\n').length, vorschlag);
  zeilen.push(...await h.ausfuehren(page, [['menue', 'Bilan1', 'anwendenAktion', 'propose-apply']]));
  const lauf = h.batchLauf(zeilen.join('\n') + '\npng b.png\n');
  assert.equal(lauf.meldungen, '');
  assert.equal(h.ersterUnterschied(await h.leinwandPixel(page), await h.pngPixel(page, lauf.dateien['b.png'])), null);
  assert.match((await page.evaluate(() => taille.zustand().verlauf)).join(), /taille proposée/);
  await page.close();
});

test('settings of the pruning change the check as rules do in taille-batch, and go into the lesson', async () => {
  const { page } = await h.seiteOeffnen(browser);
  const zeilen = await h.ausfuehren(page, [...Array(21).fill(['knopf', 'wachsen', 'grow']),
    ['menue', 'Bilan1', 'regelnAktion']]);
  const feld = await page.$eval('#regelnFelder input', (e) => [e.dataset.schluessel, Number(e.value), Number(e.max)]);
  const neu = Math.min(feld[1] + 2, feld[2]);
  await page.$eval('#regelnFelder input', (e, v) => { e.value = String(v); }, neu);
  await page.click('#regelnOk');
  // The dialog's close comes after the click.
  await page.waitForFunction(() => !document.getElementById('regelnDialog').open && /\nrules /.test(taille.lektion()));
  assert.match(await page.evaluate(() => taille.lektion()), new RegExp(`^rules guyot-simple\\.${feld[0]} ${neu}$`, 'm'));
  zeilen.push(...await h.ausfuehren(page, [['menue', 'Bilan1', 'bilanAktion']]));
  await page.waitForSelector('#berichtZeilen', { timeout: 60000 });
  const lauf = h.batchLauf(`${zeilen.join('\n')}\nrules guyot-simple.${feld[0]} ${neu}\nreport r.txt\n`);
  assert.equal(await page.$eval('#berichtZeilen', (e) => e.textContent), lauf.dateien['r.txt'].toString('utf8'));
  await page.close();
});

test('in cut mode the node a press would cut is marked under the pointer', async () => {
  const { page } = await h.seiteOeffnen(browser);
  const rot = () => page.evaluate(() => {
    const c = document.getElementById('marken');
    const d = c.getContext('2d').getImageData(0, 0, c.width, c.height).data;
    let n = 0;
    for (let k = 0; k < d.length; k += 4) if (d[k + 3] && d[k] > 150 && d[k + 1] < 80) ++n;
    return n;
  });
  await h.ausfuehren(page, [...Array(14).fill(['knopf', 'wachsen', 'grow']), ['knopf', 'schneiden', 'cut-tool'], ['zu', 300, 330]]);
  assert.ok((await rot()) > 20);
  await page.mouse.move(5, 5);
  assert.equal(await rot(), 0);
  await page.close();
});

test('the chart of the years follows the steps, and undo and redo take it back and forth', async () => {
  const { page, downloads } = await h.seiteOeffnen(browser);
  const fs = await import('node:fs');
  const { join } = await import('node:path');
  let nummer = 0;
  const csv = async () => {
    // Each download gets a name of its own once the last one is moved away.
    const pfad = join(downloads, 'annees.csv');
    if (fs.existsSync(pfad)) fs.renameSync(pfad, join(downloads, `alt${++nummer}.csv`));
    await page.click('#diagrammCsv');
    return (await h.download(downloads, 'annees.csv')).toString('utf8');
  };
  await h.ausfuehren(page, [['menue', 'Bilan1', 'bilanAktion']]);
  await page.click('#reiterJahre');
  const anfang = await csv();
  await h.ausfuehren(page, Array(15).fill(['knopf', 'wachsen', 'grow']));
  const spaeter = await csv();
  assert.notEqual(spaeter, anfang);
  assert.match(spaeter, /^1,\d+,/m, 'the harvest of year 1');
  assert.ok((await page.$$eval('#diagramm circle', (l) => l.length)) > 0);
  for (let k = 0; k < 15; ++k) await page.keyboard.down('Control'), await page.keyboard.press('z'), await page.keyboard.up('Control');
  assert.equal(await csv(), anfang);
  for (let k = 0; k < 15; ++k) await page.keyboard.down('Control'), await page.keyboard.press('y'), await page.keyboard.up('Control');
  assert.equal(await csv(), spaeter);
  await page.close();
});
