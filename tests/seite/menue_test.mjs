// The page's menus and keys against the command table the window's come from: every entry the
// page offers, in the table's order, with its underlined letter, its key and its tick, and every
// key of the table doing its command.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import * as h from './hilfen.mjs';

h.ohneSeiteAussetzen();

let browser;
before(async () => { browser = await h.browserStarten(); });
after(async () => { await browser?.close(); });

// A table text as a menu shows it: the text without its "&", the letter after it underlined.
function gezeigt(text) {
  let ohne = '';
  const unter = [];
  for (let k = 0; k < text.length; ++k) {
    if (text[k] === '&' && text[k + 1] === '&') { ohne += '&'; ++k; continue; }
    if (text[k] === '&') { unter.push(text[k + 1]); continue; }
    ohne += text[k];
  }
  return { text: ohne, unter };
}

// What the menu bar shows, read from the page: each menu's name, its head, and its items with
// a separator before them or not; the exercises of the page are not the table's.
const leisteLesen = (page) => page.$$eval('#menueLeiste > .menue', (menues) => menues.map((m) => {
  const kopf = m.firstElementChild;
  const punkte = [];
  let trenner = false;
  for (const kind of m.querySelector('.aufklapp').children) {
    if (kind.tagName === 'HR') { trenner = true; continue; }
    if (kind.id === 'uebungListe') continue;
    punkte.push({
      name: kind.dataset.befehl,
      text: kind.querySelector('span').textContent,
      unter: [...kind.querySelectorAll('span u')].map((u) => u.textContent),
      taste: kind.querySelector('kbd').textContent,
      rolle: kind.getAttribute('role'),
      haekchen: kind.getAttribute('aria-checked'),
      trenner,
    });
    trenner = false;
  }
  return {
    name: m.dataset.menue,
    text: kopf.textContent,
    unter: [...kopf.querySelectorAll('u')].map((u) => u.textContent),
    rolle: kopf.getAttribute('role'),
    popup: kopf.getAttribute('aria-haspopup'),
    punkte,
  };
}));

test("the menu bar is the command table's: its entries in order, letters, keys and ticks", async () => {
  const { page, fehler } = await h.seiteOeffnen(browser);
  const tafel = await page.evaluate(() => taille.menues());
  // The ticks the page starts with: the marks of the check are shown, nothing else.
  const anfangs = { markenAktion: 'true' };
  const erwartet = tafel.koepfe.map((k) => {
    const punkte = [];
    let trenner = false;
    for (const e of tafel.eintraege.filter((e) => e.menue === k.name)) {
      // An entry the page leaves out hands its separator on; the menu's top has none.
      trenner = trenner || e.trennerDavor;
      if (!e.seite) continue;
      const erstes = punkte.length === 0 && k.name !== 'Klasse1';
      punkte.push({
        name: e.name, ...gezeigt(e.text), taste: e.tastenText,
        rolle: e.umschaltbar ? 'menuitemcheckbox' : 'menuitem',
        haekchen: e.umschaltbar ? (anfangs[e.name] || 'false') : null,
        trenner: trenner && !erstes,
      });
      trenner = false;
    }
    return { name: k.name, ...gezeigt(k.text), rolle: 'menuitem', popup: 'true', punkte };
  });
  assert.deepEqual(await leisteLesen(page), erwartet);
  // Each entry of the table is in the page once, or not at all where the table says so.
  for (const e of tafel.eintraege) {
    const anzahl = await page.$$eval(`[data-befehl="${e.name}"]`, (l) => l.length);
    assert.equal(anzahl, e.seite && e.menue ? 1 : 0, e.name);
  }
  assert.deepEqual(fehler, []);
  await page.close();
});

// A key of the table (Qt's portable form) as a browser reports it.
const browserNamen = { Up: 'ArrowUp', Down: 'ArrowDown', Left: 'ArrowLeft', Right: 'ArrowRight', Esc: 'Escape' };
function tasteAlsEreignis(text) {
  const m = /^((?:(?:Ctrl|Shift|Alt|Num)\+)*)(.+)$/.exec(text);
  const mit = m[1].split('+').filter(Boolean);
  const umschalt = mit.includes('Shift');
  let key = browserNamen[m[2]] || m[2];
  if (key.length === 1) key = umschalt ? key.toUpperCase() : key.toLowerCase();
  return {
    key, ctrlKey: mit.includes('Ctrl'), shiftKey: umschalt, altKey: mit.includes('Alt'),
    location: mit.includes('Num') ? 3 : 0,
  };
}
async function druecken(page, ereignis) {
  await page.evaluate((e) => {
    const ziel = document.activeElement || document.body;
    ziel.dispatchEvent(new KeyboardEvent('keydown', { ...e, bubbles: true, cancelable: true }));
  }, ereignis);
  await page.evaluate(() => new Promise((r) => requestAnimationFrame(() => setTimeout(r, 0))));
}

// What a command leaves behind where a test sees it: the lesson's last line, the dialogs open,
// the file choosers, saves, prints and side panels.
const lesen = (page) => page.evaluate(() => {
  const zeilen = taille.lektion().trim().split('\n');
  return {
    letzte: zeilen[zeilen.length - 1],
    position: taille.zustand().position,
    dialoge: [...document.querySelectorAll('dialog[open]')].map((d) => d.id),
    meldung: document.getElementById('meldungText').textContent,
    gewaehlt: window.gewaehlt.slice(),
    namen: window.namenGefragt,
    geschrieben: window.geschrieben,
    gedruckt: window.gedruckt,
    geschlossen: window.geschlossen,
    bilan: !document.getElementById('bilanFeld').hidden,
    vorschau: !document.getElementById('vorschauFeld').hidden,
  };
});
const klick = async (page, id) => { await page.click('#' + id); };
const menue = async (page, kopf, name) => {
  await page.click(`[data-menue="${kopf}"] > button`);
  await page.click(`[data-befehl="${name}"]`);
};
// Pressed twice: "enregistrer" asks for a name only the first time, "enregistrer sous" each time.
const zweimal = true;

// What each entry's keys must do, by the table's name: what comes first, and what is seen after.
const wirkungen = {
  laden1: { dann: (v, n) => assert.deepEqual(n.gewaehlt, [...v.gewaehlt, 'dateiWahl']) },
  enregistrer1: { zweimal, dann: (v, n) => assert.deepEqual([n.namen, n.geschrieben], [v.namen + 1, v.geschrieben + 2]) },
  speichern1: { zweimal, dann: (v, n) => assert.deepEqual([n.namen, n.geschrieben], [v.namen + 2, v.geschrieben + 2]) },
  imprimer1: { dann: (v, n) => assert.equal(n.gedruckt, v.gedruckt + 1) },
  ende1: { dann: (v, n) => assert.deepEqual([n.geschlossen, n.meldung], [v.geschlossen + 1, "Vous pouvez fermer l'onglet de la page."]) },
  annuler1: {
    vorher: async (p) => { await klick(p, 'wachsen'); await klick(p, 'wachsen'); },
    dann: (v, n) => assert.deepEqual([n.letzte, n.position], ['history-back 1', v.position - 1]),
  },
  retablir1: {
    vorher: async (p) => { await klick(p, 'wachsen'); await menue(p, 'Edition1', 'annuler1'); },
    dann: (v, n) => assert.deepEqual([n.letzte, n.position], ['history-forward 1', v.position + 1]),
  },
  ajuster1: { vorher: (p) => klick(p, 'gross'), dann: (v, n) => assert.equal(n.letzte, 'fit') },
  agrandir1: { dann: (v, n) => assert.equal(n.letzte, 'zoom in') },
  reduire1: { dann: (v, n) => assert.equal(n.letzte, 'zoom out') },
  haut1: { dann: (v, n) => assert.equal(n.letzte, 'pan up') },
  bas1: { dann: (v, n) => assert.equal(n.letzte, 'pan down') },
  gauche1: { dann: (v, n) => assert.equal(n.letzte, 'pan left') },
  droite1: { dann: (v, n) => assert.equal(n.letzte, 'pan right') },
  panneauxAktion: {
    vorher: (p) => menue(p, 'Bilan1', 'bilanAktion'),
    dann: (v, n) => assert.deepEqual([v.bilan, n.bilan, n.vorschau], [true, false, false]),
  },
  Anleitung1: { dann: (v, n) => assert.deepEqual(n.dialoge, ['hilfeDialog']) },
  nouvelle1: { dann: (v, n) => assert.deepEqual([n.letzte, n.position], ['new', v.position + 1]) },
};

// The browser's own doings, counted instead of done: choosers, file names asked, files written,
// prints, the tab closed.
function browserZaehlen() {
  window.gewaehlt = [];
  document.addEventListener('click', (k) => {
    if (k.target.type === 'file') { window.gewaehlt.push(k.target.id); k.preventDefault(); }
  }, true);
  window.namenGefragt = 0;
  window.geschrieben = 0;
  window.showSaveFilePicker = async () => {
    window.namenGefragt += 1;
    return { name: 'v.kav', createWritable: async () => ({ write: async () => {}, close: async () => { window.geschrieben += 1; } }) };
  };
  window.gedruckt = 0;
  window.print = () => { window.gedruckt += 1; };
  window.geschlossen = 0;
  window.close = () => { window.geschlossen += 1; };
}

test('each key of the table does its command in the page', async () => {
  const { page: erste } = await h.seiteOeffnen(browser);
  const tafel = await erste.evaluate(() => taille.menues());
  await erste.close();
  const mitTasten = tafel.eintraege.filter((e) => e.seite && e.tasten.length + e.seitenTasten.length);
  assert.ok(mitTasten.length > 0);
  for (const e of mitTasten) {
    const w = wirkungen[e.name];
    assert.ok(w, `no check of what the keys of "${e.name}" do`);
    for (const taste of e.tasten.concat(e.seitenTasten)) {
      const { page, fehler } = await h.seiteOeffnen(browser, { ohneFsa: false, vorStart: browserZaehlen });
      await page.focus('#PaintBox1');
      if (w.vorher) await w.vorher(page);
      await page.focus('#PaintBox1');
      const vorher = await lesen(page);
      const ereignis = tasteAlsEreignis(taste);
      await druecken(page, ereignis);
      if (w.zweimal) {
        // Once the first is written, so that "enregistrer" has the file it names.
        await page.waitForFunction((n) => window.geschrieben > n, { timeout: 5000 }, vorher.geschrieben);
        await druecken(page, ereignis);
      }
      // The saves and the help finish in their own time.
      await new Promise((r) => setTimeout(r, 50));
      const nachher = await lesen(page);
      try {
        w.dann(vorher, nachher);
      } catch (f) {
        f.message = `${e.name}, key ${taste}: ${f.message}`;
        throw f;
      }
      assert.deepEqual(fehler, [], `${e.name}, key ${taste}`);
      await page.close();
    }
  }
});

test("Alt and each menu's underlined letter open it; in it an entry's letter chooses it, the arrows walk the bar", async () => {
  const { page } = await h.seiteOeffnen(browser);
  const tafel = await page.evaluate(() => taille.menues());
  const offen = () => page.$$eval('.menue.offen', (l) => l.map((m) => m.dataset.menue));
  for (const k of tafel.koepfe) {
    const buchstabe = gezeigt(k.text).unter[0].toLowerCase();
    await page.keyboard.down('Alt'); await page.keyboard.press(buchstabe); await page.keyboard.up('Alt');
    assert.deepEqual(await offen(), [k.name], `Alt+${buchstabe}`);
    await page.keyboard.press('Escape');
    assert.deepEqual(await offen(), []);
  }
  // Right from the first menu is the second, left from it the last.
  const [a, b] = tafel.koepfe;
  const letzter = tafel.koepfe[tafel.koepfe.length - 1];
  const alt = async (t) => { await page.keyboard.down('Alt'); await page.keyboard.press(t); await page.keyboard.up('Alt'); };
  await alt(gezeigt(a.text).unter[0].toLowerCase());
  await page.keyboard.press('ArrowRight');
  assert.deepEqual(await offen(), [b.name]);
  await page.keyboard.press('ArrowLeft');
  await page.keyboard.press('ArrowLeft');
  assert.deepEqual(await offen(), [letzter.name]);
  await page.keyboard.press('Escape');
  // The letter of "agrandir" in its menu zooms in and closes the menu.
  const agrandir = tafel.eintraege.find((e) => e.name === 'agrandir1');
  const kopf = tafel.koepfe.find((k) => k.name === agrandir.menue);
  await alt(gezeigt(kopf.text).unter[0].toLowerCase());
  await page.keyboard.press(gezeigt(agrandir.text).unter[0]);
  assert.deepEqual(await offen(), []);
  assert.match(await page.evaluate(() => taille.lektion()), /zoom in\n$/);
  await page.close();
});

test('F9 takes the look ahead and the report away and brings back those it took', async () => {
  const { page } = await h.seiteOeffnen(browser);
  const gezeigte = () => page.evaluate(() => ['vorschauFeld', 'bilanFeld'].filter((f) => !document.getElementById(f).hidden));
  const haekchen = () => page.$$eval('[data-befehl="vorschauAktion"], [data-befehl="bilanAktion"]', (l) => l.map((b) => b.getAttribute('aria-checked')));
  // With none shown the key brings both.
  await page.keyboard.press('F9');
  assert.deepEqual(await gezeigte(), ['vorschauFeld', 'bilanFeld']);
  assert.deepEqual(await haekchen(), ['true', 'true']);
  await page.click('#vorschauFeld .zu');
  await page.keyboard.press('F9');
  assert.deepEqual(await gezeigte(), []);
  assert.deepEqual(await haekchen(), ['false', 'false']);
  // Only the report was shown: only the report comes back.
  await page.keyboard.press('F9');
  assert.deepEqual(await gezeigte(), ['bilanFeld']);
  assert.deepEqual(await haekchen(), ['false', 'true']);
  await page.close();
});
