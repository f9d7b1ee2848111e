// The class work of the page against taille-batch: the exercises the page makes from their
// sources are the build's files byte for byte and start the same vine as `exercise`; the
// handout; two prunings compared give the lines of `compare`.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { readFileSync, writeFileSync, mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { dirname, join } from 'node:path';
import * as h from './hilfen.mjs';

h.ohneSeiteAussetzen();

let browser;
before(async () => { browser = await h.browserStarten(); });
after(async () => { await browser?.close(); });

const uebungOrdner = join(dirname(h.batch), 'exercices');
const namen = execFileSync(h.batch, ['--exercises'], { cwd: dirname(h.batch) }).toString().trim().split('\n');
const titelVon = (name) => readFileSync(join(uebungOrdner, name + '.exercice'), 'utf8').match(/^titre (.*)$/m)[1];

async function menue(page, menueName, befehl) {
  await page.click(`[data-menue="${menueName}"] > button`);
  await page.click(`[data-befehl="${befehl}"]`);
}

async function uebungWaehlen(page, name) {
  await page.click('[data-menue="Klasse1"] > button');
  await page.click(`[data-uebung="${name}"]`);
  await page.waitForFunction(() => /^Exercice : /.test(document.getElementById('statusRechts').textContent),
    { timeout: 60000 });
}

async function speichern(page, downloads) {
  await page.keyboard.down('Control');
  await page.keyboard.press('s');
  await page.keyboard.up('Control');
  return h.download(downloads, 'vigne.kav');
}

test('the menu offers the exercises of the desktop, in its order, with their titles', async () => {
  const { page, fehler } = await h.seiteOeffnen(browser);
  const eintraege = await page.$$eval('#uebungListe button', (l) => l.map((b) => [b.dataset.uebung, b.textContent]));
  assert.deepEqual(eintraege.map((e) => e[0]), namen);
  eintraege.forEach(([name, text], k) => assert.equal(text, `${k + 1} ${titelVon(name)}`));
  assert.deepEqual(fehler, []);
  await page.close();
});

test('the number of an exercise in the open menu starts it, as on the desktop', async () => {
  const { page, fehler } = await h.seiteOeffnen(browser);
  await page.click('[data-menue="Klasse1"] > button');
  await page.keyboard.press('2');
  await page.waitForFunction(() => /^Exercice : /.test(document.getElementById('statusRechts').textContent),
    { timeout: 60000 });
  assert.equal(await page.$eval('#aufgabeTitel', (e) => e.textContent), titelVon(namen[1]));
  assert.equal(await page.$eval('[data-befehl="aufgabe1"]', (e) => e.disabled), false);
  // New ends the exercise: its statement goes, and so does the menu's way back to it.
  await page.click('#Neu');
  assert.equal(await page.$eval('#aufgabeFeld', (e) => e.hidden), true);
  assert.equal(await page.$eval('[data-befehl="aufgabe1"]', (e) => e.disabled), true);
  assert.deepEqual(fehler, []);
  await page.close();
});

test('each exercise the page makes is the build\'s file, byte for byte', async () => {
  const { page, fehler } = await h.seiteOeffnen(browser);
  for (const name of namen) {
    await uebungWaehlen(page, name);
    const text = await page.evaluate((n) => window.taille.uebungDatei(n), name);
    assert.equal(text, readFileSync(join(uebungOrdner, name + '.exercice'), 'utf8'), name);
  }
  assert.deepEqual(fehler, []);
  await page.close();
});

const faelle = [
  { name: 'guyot-simple', system: 'guyot-simple', schritte: [] },
  { name: 'formation-2', system: 'guyot-simple', schritte: [['knopf', 'schneiden', 'cut-tool'], ['zu', 300, 200], ['druecken'], ['loslassen']] },
  { name: 'gobelet', system: 'gobelet', schritte: [['menue', 'Bilan1', 'anwendenAktion', 'propose-apply'], ['knopf', 'wachsen', 'grow']] },
];

for (const f of faelle) {
  test(`an exercise starts the vine of \`exercise\` and its lesson replays there: ${f.name}`, async () => {
    const { page, fehler, downloads } = await h.seiteOeffnen(browser, { breite: 1040, hoehe: 560 });
    await uebungWaehlen(page, f.name);
    const stand = await page.evaluate(() => window.taille.zustand());
    assert.equal(stand.system, f.system);
    assert.equal(await page.$eval('#systemWahl', (e) => e.value), f.system);
    assert.equal(await page.$eval('#aufgabeTitel', (e) => e.textContent), titelVon(f.name));
    // The history starts at the exercise: nothing to undo, nothing for retour, and the vine is
    // no change.
    assert.equal(stand.kannZurueck, false);
    assert.equal(stand.retour, false);
    assert.equal(await page.$eval('#rueck', (e) => e.disabled), true);
    assert.equal(await page.evaluate(() => window.taille.geaendert()), false);
    const client = `${stand.breite + 95}x${stand.hoehe + 16}`;
    const zeilen = await h.ausfuehren(page, f.schritte);
    const pixel = await h.leinwandPixel(page);
    // Before the save, which the lesson would keep (the next save carries its record's bytes).
    const lektion = await page.evaluate(() => window.taille.lektion());
    const kav = await speichern(page, downloads);

    // The same exercise in taille-batch, at the page's size, with the same clicks.
    const direkt = h.batchLauf(`exercise ${f.name}\n${zeilen.join('\n')}\nsave d.kav\n`, { client });
    assert.equal(direkt.meldungen, '');
    assert.ok(kav.equals(direkt.dateien['d.kav']), 'the vine file of `exercise`');
    // The page's lesson replays in taille-batch to the same file and picture.
    const nach = h.batchLauf(lektion + 'save n.kav\npng n.png\n');
    assert.equal(nach.meldungen, '');
    assert.ok(kav.equals(nach.dateien['n.kav']), 'the vine file of the lesson replayed');
    const erwartet = await h.pngPixel(page, nach.dateien['n.png']);
    assert.equal(h.ersterUnterschied(pixel, erwartet), null, 'the picture');
    assert.deepEqual(fehler, []);
    await page.close();
  });
}

test('the chart keeps the years an exercise grew, as its lesson played in the page gives them', async () => {
  const { page, fehler, downloads } = await h.seiteOeffnen(browser);
  const jahre = async (name) => {
    await menue(page, 'Bilan1', 'bilanAktion');
    await page.click('#reiterJahre');
    await page.click('#diagrammCsv');
    const csv = (await h.download(downloads, name)).toString('utf8');
    await menue(page, 'Bilan1', 'bilanAktion');
    return csv;
  };
  await uebungWaehlen(page, 'guyot-simple');
  const csv = await jahre('annees.csv');
  assert.ok(csv.trim().split('\n').length > 3, csv);
  const ordner = h.batchOrdner();
  const lecon = readFileSync(join(uebungOrdner, 'guyot-simple.exercice'), 'utf8').split('\nlecon\n')[1];
  h.schreiben(join(ordner, 'g.lecon'), lecon);
  await menue(page, 'Datei1', 'leconOeffnen1');
  await (await page.$('#lektionWahl')).uploadFile(join(ordner, 'g.lecon'));
  await page.waitForSelector('#lektionFeld:not([hidden])');
  await page.click('#lektionFin');
  rmSync(join(downloads, 'annees.csv'));
  assert.equal(await jahre('annees.csv'), csv);
  assert.deepEqual(fehler, []);
  await page.close();
  rmSync(ordner, { recursive: true, force: true });
});

test('an exercise saved from the page opens from its file or a drop as the menu starts one; a bad one is refused', async () => {
  const { page, fehler, downloads } = await h.seiteOeffnen(browser);
  const ordner = h.batchOrdner();
  // A teacher's exercise: a session of a few steps.
  await h.ausfuehren(page, [...Array(9).fill(['knopf', 'wachsen', 'grow'])]);
  await menue(page, 'Klasse1', 'uebungSpeichern1');
  await page.type('#uebungTitel', '  Ma   vigne ');
  await page.type('#uebungAufgabe', 'Taillez   court.\nDeux yeux.\n\n');
  await page.select('#uebungSystem', 'gobelet');
  await page.click('#uebungOk');
  const text = (await h.download(downloads, 'ma-vigne.exercice')).toString('utf8');
  const lektion = await page.evaluate(() => window.taille.lektion());
  assert.equal(text, '# Exercice de taille : Ma vigne\nexercice\ntitre Ma vigne\nsysteme gobelet\n' +
    'enonce Taillez court.\nenonce Deux yeux.\nlecon\n' + lektion);
  const pfad = join(ordner, 'ma-vigne.exercice');
  h.schreiben(pfad, text);

  await page.click('#Neu');
  await page.waitForSelector('#meldungDialog[open]');
  await page.click('#meldungKnoepfe button[data-wert="non"]');
  const wahl = await page.$('#uebungWahl');
  await menue(page, 'Klasse1', 'uebungOeffnen1');
  await wahl.uploadFile(pfad);
  await page.waitForFunction(() => /^Exercice : Ma vigne/.test(document.getElementById('statusRechts').textContent));
  assert.equal(await page.$eval('#aufgabeText', (e) => e.textContent), 'Taillez court.\nDeux yeux.');
  const stand = await page.evaluate(() => window.taille.zustand());
  assert.equal(stand.system, 'gobelet');
  assert.equal(stand.kannZurueck, false);
  // The exercise's lesson first, then the page's size and the whole vine in view.
  const danach = await page.evaluate(() => window.taille.lektion());
  assert.ok(danach.startsWith(lektion), 'the exercise replays its lesson');
  assert.match(danach.slice(lektion.length), /^(resize \d+ \d+\n)?fit\nforget-undo\n$/);
  const direkt = h.batchLauf(`${danach}save a.kav\n`);
  const kav = await speichern(page, downloads);
  assert.ok(kav.equals(direkt.dateien['a.kav']), 'the vine of the exercise file');

  // A file that is no exercise: the desktop's message, the vine kept.
  h.schreiben(join(ordner, 'faux.exercice'), 'titre sans en-tête\n');
  await menue(page, 'Klasse1', 'uebungOeffnen1');
  await wahl.uploadFile(join(ordner, 'faux.exercice'));
  await page.waitForSelector('#meldungDialog[open]');
  assert.match(await page.$eval('#meldungText', (e) => e.textContent),
    /^L'exercice « faux\.exercice » est illisible, ligne 1 : ce n'est pas un exercice/);
  assert.equal((await page.evaluate(() => window.taille.zustand())).stand, stand.stand);
  await page.click('#meldungKnoepfe button');

  // Dropped on the page, the exercise starts again from its file: the same lesson.
  await page.click('#Neu');
  await page.evaluate((b64) => {
    const bytes = Uint8Array.from(atob(b64), (c) => c.charCodeAt(0));
    const dt = new DataTransfer();
    dt.items.add(new File([bytes], 'ma-vigne.exercice'));
    document.getElementById('client').dispatchEvent(new DragEvent('drop', { dataTransfer: dt, bubbles: true, cancelable: true }));
  }, Buffer.from(text).toString('base64'));
  await page.waitForFunction(() => /^Exercice : Ma vigne/.test(document.getElementById('statusRechts').textContent));
  assert.equal(await page.evaluate(() => window.taille.lektion()), danach);
  assert.deepEqual(fehler, []);
  await page.close();
  rmSync(ordner, { recursive: true, force: true });
});

test('the handout: the learner, the date, the exercise, the vine marked and a year ahead', async () => {
  const { page, fehler } = await h.seiteOeffnen(browser, { breite: 1040, hoehe: 560 });
  await uebungWaehlen(page, 'guyot-simple');
  await menue(page, 'Klasse1', 'fiche1');
  await page.waitForSelector('#schuelerDialog[open]');
  await page.type('#schuelerName', 'Camille');
  await page.click('#schuelerOk');
  await page.waitForSelector('#ficheDialog[open]', { timeout: 60000 });
  const fiche = await page.$eval('#ficheVorschau .ficheSeite', (e) => ({
    text: e.innerText, bilder: [...e.querySelectorAll('img')].map((i) => i.naturalWidth),
    unter: [...e.querySelectorAll('.ficheUnter')].map((p) => p.textContent),
    saetze: e.querySelectorAll('.passtSatz, .weichtSatz').length }));
  const heute = new Date();
  const zwei = (n) => String(n).padStart(2, '0');
  assert.match(fiche.text, /^Guyot simple : une année de production\n/);
  assert.match(fiche.text, /Élève : Camille\n/);
  assert.ok(fiche.text.includes(`Date : ${zwei(heute.getDate())}/${zwei(heute.getMonth() + 1)}/${heute.getFullYear()}`));
  assert.ok(fiche.text.includes('Ce cep formé en Guyot simple entre dans son quatrième hiver.'));
  assert.equal(fiche.bilder.length, 2);
  assert.ok(fiche.bilder.every((b) => b > 0));
  assert.ok(fiche.saetze > 0, 'the findings of the check');
  // The vine a year ahead is the same month one year on.
  const [jetzt, spaeter] = fiche.unter.map((t) => t.match(/^(\S+), année (\d+)/));
  assert.equal(spaeter[1], jetzt[1]);
  assert.equal(Number(spaeter[2]), Number(jetzt[2]) + 1);
  // Its findings are those of the report panel for that vine.
  const bericht = await page.evaluate(() => window.taille.bilanz());
  assert.ok(bericht.punkte.length > 0);
  for (const p of bericht.punkte) assert.ok(fiche.text.includes(p.text), p.text);
  // In print the handout's page shows, not the picture alone.
  await page.click('#ficheZu');
  await page.emulateMediaType('print');
  assert.equal(await page.$eval('#ficheSeiten', (e) => getComputedStyle(e).display), 'none');
  await page.evaluate(() => document.body.classList.add('ficheDruck'));
  assert.equal(await page.$eval('#ficheSeiten', (e) => getComputedStyle(e).display), 'block');
  assert.equal(await page.$eval('#druckSeite', (e) => getComputedStyle(e).display), 'none');
  assert.deepEqual(fehler, []);
  await page.close();
});

test('two prunings compared give the lines of `compare`, whatever their names', async () => {
  const ordner = mkdtempSync(join(tmpdir(), 'taille-vergleich-'));
  const andere = mkdtempSync(join(tmpdir(), 'taille-vergleich-'));
  const lauf = h.batchLauf('exercise guyot-simple\nsave a.kav\npropose-apply\nlesson-save b.lecon\n' +
    'compare a.kav b.lecon c.txt\n');
  assert.equal(lauf.meldungen, '');
  for (const n of ['a.kav', 'b.lecon']) writeFileSync(join(ordner, n), lauf.dateien[n]);
  const { page, fehler } = await h.seiteOeffnen(browser);
  const erste = await page.$('#vergleichErste');
  const zweite = await page.$('#vergleichZweite');
  await menue(page, 'Klasse1', 'vergleichen1');
  await erste.uploadFile(join(ordner, 'a.kav'));
  await zweite.uploadFile(join(ordner, 'b.lecon'));
  await page.click('#vergleichOk');
  await page.waitForSelector('#vergleichDialog[open]', { timeout: 60000 });
  const erwartet = lauf.dateien['c.txt'].toString('utf8');
  assert.equal(await page.evaluate(() => window.taille.vergleichZeilen()), erwartet);
  const unterschiede = erwartet.split('\n').filter((l) => l.startsWith('difference: ')).map((l) => l.slice(12));
  assert.ok(unterschiede.length > 0);
  assert.deepEqual(await page.$$eval('#vergleichUnterschiede li', (l) => l.map((e) => e.textContent)), unterschiede);
  assert.equal(await page.$$eval('#vergleichInhalt img', (l) => l.length), 6);
  assert.deepEqual(await page.$$eval('#vergleichInhalt h3', (l) => l.map((e) => e.textContent)), ['a.kav', 'b.lecon']);
  await page.click('#vergleichZu');

  // Two learners' files of one name are still two files.
  writeFileSync(join(andere, 'a.kav'), lauf.dateien['b.lecon']);
  await menue(page, 'Klasse1', 'vergleichen1');
  await erste.uploadFile(join(ordner, 'a.kav'));
  await zweite.uploadFile(join(andere, 'a.kav'));
  await page.click('#vergleichOk');
  await page.waitForSelector('#vergleichDialog[open]', { timeout: 60000 });
  assert.equal(await page.evaluate(() => window.taille.vergleichZeilen()),
    erwartet.replace('seconde: b.lecon', 'seconde: a.kav'));
  assert.deepEqual(fehler, []);
  await page.close();
  rmSync(ordner, { recursive: true, force: true });
  rmSync(andere, { recursive: true, force: true });
});
