// The page: the window of the desktop program around the core in WebAssembly. Every action of
// the user becomes a line of taille-batch's language performed by the core's session, and the
// paint box shows the pixels the core's raster canvas drew, so that the page grows, draws and
// writes what the desktop program does.
'use strict';

(function () {
  const $ = (id) => document.getElementById(id);
  const daten = window.TAILLE_DATEN;
  const fsZugriff = typeof window.showSaveFilePicker === 'function' && !window.TAILLE_OHNE_FSA;

  // The help text and the cursors travel in the page as base 64.
  function bytesAusBase64(text) {
    const roh = atob(text);
    const bytes = new Uint8Array(roh.length);
    for (let k = 0; k < roh.length; ++k) bytes[k] = roh.charCodeAt(k);
    return bytes;
  }
  function base64AusBytes(bytes) {
    let roh = '';
    for (let k = 0; k < bytes.length; k += 0x8000)
      roh += String.fromCharCode.apply(null, bytes.subarray(k, k + 0x8000));
    return btoa(roh);
  }

  // The module: inlined in the single file as text (the worker needs the same text), or a
  // script of its own beside the page.
  function modulLaden() {
    const quelle = $('modulQuelle');
    if (!quelle) return Promise.resolve({ fabrik: window.TailleModul, text: null });
    const text = quelle.textContent;
    return new Promise((fertig, fehler) => {
      const url = URL.createObjectURL(new Blob([text], { type: 'text/javascript' }));
      const s = document.createElement('script');
      s.src = url;
      s.onload = () => fertig({ fabrik: window.TailleModul, text });
      s.onerror = fehler;
      document.head.appendChild(s);
    });
  }

  let M = null;
  let sitz = null;
  let modulText = null;
  let z = {};                 // the state as the core reports it after each command
  let gesicherterStand = '';  // the vine's figure when last saved, opened or made anew
  let aktuelleDatei = '';
  let dateiGriff = null;      // the file system's handle for "enregistrer" again
  let letzteMeldung = '';
  let markenAn = true;
  let zeigerImBild = false;
  let letzterZeiger = { x: 0, y: 0 };
  const leinwand = $('PaintBox1');
  const marken = $('marken');
  const ctx = leinwand.getContext('2d');
  const markenCtx = marken.getContext('2d');

  // Commands.

  // Performs one line; shows what the core answered, as the desktop's message box does.
  function zeile(text) {
    const meldung = sitz.zeile(text);
    z = JSON.parse(sitz.zustand());
    if (meldung) zeigeMeldung(meldung);
    return meldung;
  }

  let malenGeplant = false;
  // The commands draw into the paint box's image themselves; the page shows it, and asks for a
  // whole picture only when the image does not fit the paint box (at the start, after a
  // resize), as the window's paint box does.
  function malen() {
    malenGeplant = false;
    z = JSON.parse(sitz.zustand());
    if (sitz.bildBreite() !== z.breite || sitz.bildHoehe() !== z.hoehe || !sitz.bildBreite()) {
      sitz.zeile('paint');
      z = JSON.parse(sitz.zustand());
    }
    $('client').style.width = z.breite + 95 + 'px';
    $('client').style.height = z.hoehe + 16 + 'px';
    const b = sitz.bildBreite(), h = sitz.bildHoehe();
    if (leinwand.width !== b || leinwand.height !== h) {
      leinwand.width = marken.width = Math.max(b, 0);
      leinwand.height = marken.height = Math.max(h, 0);
      leinwand.style.width = marken.style.width = b + 'px';
      leinwand.style.height = marken.style.height = h + 'px';
    }
    if (b > 0 && h > 0) {
      const pixel = sitz.bild();
      ctx.putImageData(new ImageData(new Uint8ClampedArray(pixel), b, h), 0, 0);
    }
    zeigeZustand();
  }
  function malenBald() {
    if (malenGeplant) return;
    malenGeplant = true;
    requestAnimationFrame(malen);
  }
  // A command of a button, a menu or a key: done, then painted at once.
  function tun(text) {
    if (!sitz || modalOffen()) return '';
    const vorher = z.position;
    const m = zeile(text);
    dateiFolgen(text, vorher);
    malen();
    nachAenderung();
    return m;
  }

  // What the window shows beside the picture.
  const zahlFormat = new Intl.NumberFormat('fr-FR');
  function zeigeZustand() {
    $('Monatl').textContent = z.saison;
    $('BMod').textContent = z.modus;
    $('rueck').disabled = !z.retour;
    menuePunkt('annuler1').disabled = !z.kannZurueck;
    menuePunkt('retablir1').disabled = !z.kannVor;
    leinwand.style.cursor = cursorFuer(z.cursor);
    const zweige = z.zweige === 1 ? '1 branche' : zahlFormat.format(z.zweige) + ' branches';
    $('statusLinks').textContent =
      `${z.monatsName}, année ${z.jahr} · ${zweige} · ${aktuelleDatei || 'nouvelle vigne'}`;
    $('statusRechts').textContent = letzteMeldung;
    verlaufZeigen();
    markenZeigen();
  }

  // Cursors: the program's .cur files as pictures with their hotspots.
  const cursorTafel = {};
  function cursorAusDatei(bytes) {
    const d = new DataView(bytes.buffer, bytes.byteOffset, bytes.byteLength);
    if (d.getUint16(2, true) !== 2 || d.getUint16(4, true) < 1) return null;
    const hx = d.getUint16(10, true), hy = d.getUint16(12, true);
    const ort = d.getUint32(18, true);
    const kopf = d.getUint32(ort, true);
    const breite = d.getInt32(ort + 4, true);
    const hoehe = d.getInt32(ort + 8, true) / 2;
    const tiefe = d.getUint16(ort + 14, true);
    if (tiefe !== 32 || breite <= 0 || hoehe <= 0) return null;
    const farben = ort + kopf;
    const maske = farben + breite * hoehe * 4;
    const maskeZeile = Math.ceil(breite / 32) * 4;
    const c = document.createElement('canvas');
    c.width = breite; c.height = hoehe;
    const bild = c.getContext('2d').createImageData(breite, hoehe);
    let mitAlpha = false;
    for (let k = 0; k < breite * hoehe; ++k) if (bytes[farben + 4 * k + 3]) mitAlpha = true;
    for (let y = 0; y < hoehe; ++y) {
      const quelle = hoehe - 1 - y; // rows from the bottom up
      for (let x = 0; x < breite; ++x) {
        const p = farben + 4 * (quelle * breite + x);
        const durch = (bytes[maske + quelle * maskeZeile + (x >> 3)] >> (7 - (x & 7))) & 1;
        const ziel = 4 * (y * breite + x);
        bild.data[ziel] = bytes[p + 2];
        bild.data[ziel + 1] = bytes[p + 1];
        bild.data[ziel + 2] = bytes[p];
        let alpha = mitAlpha ? bytes[p + 3] : (durch ? 0 : 255);
        // An inverting pixel (transparent in the mask, coloured) shows dark on a light box.
        if (!mitAlpha && durch && (bytes[p] | bytes[p + 1] | bytes[p + 2])) {
          bild.data[ziel] = bild.data[ziel + 1] = bild.data[ziel + 2] = 0;
          alpha = 255;
        }
        bild.data[ziel + 3] = alpha;
      }
    }
    c.getContext('2d').putImageData(bild, 0, 0);
    return `url(${c.toDataURL('image/png')}) ${hx} ${hy}, default`;
  }
  function cursorLaden() {
    const dateien = { 31: 'Cursor1.cur', 32: 'Cursor2.cur', 33: 'Cursor3.cur', 34: 'Cursor4.cur',
      35: 'Cursor5.cur', 30: 'wachs.cur', 29: 'hand.cur' };
    for (const [nummer, name] of Object.entries(dateien)) {
      const b64 = daten.cursor[name];
      if (!b64) continue;
      try {
        const c = cursorAusDatei(bytesAusBase64(b64));
        if (c) cursorTafel[nummer] = c;
      } catch (e) { /* a cursor that cannot be read leaves the arrow, as on the desktop */ }
    }
  }
  function cursorFuer(nummer) { return cursorTafel[nummer] || 'default'; }

  // Messages and questions, as the desktop's message boxes.

  const meldungDialog = $('meldungDialog');
  function modalOffen() { return !!document.querySelector('dialog[open]'); }
  function frage(text, info, knoepfe) {
    return new Promise((fertig) => {
      $('meldungText').textContent = text;
      $('meldungInfo').textContent = info || '';
      const leiste = $('meldungKnoepfe');
      leiste.textContent = '';
      let gewaehlt = knoepfe.find((k) => k.abbrechen)?.wert;
      for (const k of knoepfe) {
        const b = document.createElement('button');
        b.textContent = k.text;
        b.dataset.wert = k.wert;
        b.addEventListener('click', () => { gewaehlt = k.wert; meldungDialog.close(); });
        leiste.appendChild(b);
        if (k.vorgabe) setTimeout(() => b.focus(), 0);
      }
      meldungDialog.onclose = () => { meldungDialog.onclose = null; fertig(gewaehlt); };
      meldungDialog.showModal();
    });
  }
  function zeigeMeldung(text) {
    letzteMeldung = text.split('\n')[0];
    $('statusRechts').textContent = letzteMeldung;
    frage(text, '', [{ text: 'OK', wert: 'ok', vorgabe: true, abbrechen: true }]);
  }

  function geaendert() { return !!sitz && z.stand !== gesicherterStand; }
  // The file and its saved state go with the history, as on the desktop: undo back before an
  // open names the vine from before it again.
  const dateiVerlauf = new Map(); // history position -> { name, stand, griff }
  function dateiBei(pos) {
    let best = -1;
    for (const k of dateiVerlauf.keys()) if (k <= pos && k > best) best = k;
    return best;
  }
  function gesichertMerken(name, griff) {
    gesicherterStand = z.stand;
    aktuelleDatei = name;
    dateiGriff = griff || null;
    dateiVerlauf.set(z.position, { name, stand: z.stand, griff: dateiGriff });
    zeigeZustand();
  }
  function gesichertGespeichert(name, griff) {
    // Saving names the vine's file from where it began, not a new one.
    gesicherterStand = z.stand;
    aktuelleDatei = name;
    dateiGriff = griff || null;
    const von = dateiBei(z.position);
    dateiVerlauf.set(von >= 0 ? von : z.position, { name, stand: z.stand, griff: dateiGriff });
    letzteMeldung = `Vigne enregistrée : « ${name} ».`;
    zeigeZustand();
  }
  function dateiFolgen(text, vorher) {
    const weg = /^history-(back|forward|go)\b/.test(text);
    if (!weg && z.position !== vorher) {
      // A new action drops what undo had left to redo, the files opened there with it.
      for (const k of [...dateiVerlauf.keys()]) if (k >= z.position) dateiVerlauf.delete(k);
      if (!dateiVerlauf.size) dateiVerlauf.set(z.position, { name: aktuelleDatei, stand: gesicherterStand, griff: dateiGriff });
      return;
    }
    if (!weg) return;
    const k = dateiBei(z.position);
    if (k < 0) return;
    const d = dateiVerlauf.get(k);
    aktuelleDatei = d.name;
    gesicherterStand = d.stand;
    dateiGriff = d.griff;
  }
  // Before the vine is replaced: true when the user may go on.
  async function aenderungenSichern() {
    if (!geaendert()) return true;
    const a = await frage('Enregistrer les modifications de la vigne ?',
      "La vigne a changé depuis qu'elle a été enregistrée ou ouverte pour la dernière fois.",
      [{ text: 'Enregistrer', wert: 'enregistrer', vorgabe: true },
        { text: 'Ne pas enregistrer', wert: 'non' },
        { text: 'Annuler', wert: 'annuler', abbrechen: true }]);
    if (a === 'enregistrer') return vigneEnregistrer(false);
    return a === 'non';
  }
  window.addEventListener('beforeunload', (e) => {
    if (geaendert()) { e.preventDefault(); e.returnValue = ''; }
  });

  // Files.

  function herunterladen(bytes, name, typ) {
    const url = URL.createObjectURL(new Blob([bytes], { type: typ }));
    const a = document.createElement('a');
    a.href = url;
    a.download = name;
    document.body.appendChild(a);
    a.click();
    a.remove();
    setTimeout(() => URL.revokeObjectURL(url), 60000);
  }
  const internName = 'enregistrement.kav';
  // The vine file's bytes as the core writes them, or null after a message.
  function vigneBytes() {
    if (zeile('save ' + internName)) return null;
    malen();
    const b = sitz.datei(internName);
    return b ? new Uint8Array(b) : null;
  }
  async function vigneEnregistrer(unterNeuemNamen) {
    if (fsZugriff && (unterNeuemNamen || !dateiGriff)) {
      let griff;
      try {
        griff = await window.showSaveFilePicker({ suggestedName: aktuelleDatei || 'vigne.kav',
          types: [{ description: 'Vignes', accept: { 'application/x-taille-vigne': ['.kav'] } }] });
      } catch (e) { return false; }
      return inGriffSchreiben(griff);
    }
    if (fsZugriff && dateiGriff) return inGriffSchreiben(dateiGriff);
    const bytes = vigneBytes();
    if (!bytes) return false;
    const name = aktuelleDatei || 'vigne.kav';
    herunterladen(bytes, name, 'application/octet-stream');
    gesichertGespeichert(name, null);
    return true;
  }
  async function inGriffSchreiben(griff) {
    const bytes = vigneBytes();
    if (!bytes) return false;
    try {
      const w = await griff.createWritable();
      await w.write(bytes);
      await w.close();
    } catch (e) {
      zeigeMeldung(`Impossible d'enregistrer « ${griff.name} » : ${e.message || e}.`);
      return false;
    }
    gesichertGespeichert(griff.name, griff);
    return true;
  }
  // A vine's bytes opened: through the data lines of a lesson, so the message names the file.
  function vigneOeffnen(name, bytes, griff) {
    const teil = 3072;
    for (let von = 0; von < bytes.length; von += teil)
      sitz.zeile('data ' + base64AusBytes(bytes.subarray(von, von + teil)));
    const sauber = name.replace(/[\r\n]/g, ' ');
    const vorher = z.position;
    const m = sitz.zeile('open-bytes ' + sauber);
    z = JSON.parse(sitz.zustand());
    dateiFolgen('open-bytes', vorher);
    malen();
    if (!m) {
      letzteMeldung = `Vigne ouverte : « ${sauber} ».`;
      gesichertMerken(sauber, griff);
      lektionSchliessen();
      uebungVergessen();
    } else {
      dateiMeldung(sauber, m);
    }
    nachAenderung();
  }
  // An open that failed, in the desktop's words: what it means first, the core's reason below.
  function dateiMeldung(name, text) {
    const n = `« ${name} »`;
    const erste = text.includes("c'est une leçon de taille, pas une vigne")
      ? `${n} est une leçon, pas une vigne : ouvrez-la avec « ouvrir une leçon… » du menu « fich. ».`
      : /mémoire/.test(text) ? `${n} est trop grand pour la mémoire de cet ordinateur.`
        : `${n} n'est pas un fichier de vigne de ce programme.`;
    letzteMeldung = erste;
    $('statusRechts').textContent = erste;
    frage(erste, text, [{ text: 'OK', wert: 'ok', vorgabe: true, abbrechen: true }]);
  }
  async function ouvrir() {
    if (!(await aenderungenSichern())) return;
    $('dateiWahl').value = '';
    $('dateiWahl').click();
  }
  $('dateiWahl').addEventListener('change', async () => {
    const f = $('dateiWahl').files[0];
    if (f) vigneOeffnen(f.name, new Uint8Array(await f.arrayBuffer()), null);
  });
  async function dateiGeworfen(f) {
    const bytes = new Uint8Array(await f.arrayBuffer());
    if (/\.exercice$/i.test(f.name)) {
      uebungAusDatei(f.name, bytes);
    } else if (/\.lecon$/i.test(f.name)) {
      if (await aenderungenSichern()) lektionOeffnen(f.name, bytes);
    } else if (await aenderungenSichern()) {
      vigneOeffnen(f.name, bytes, null);
    }
  }
  document.addEventListener('dragover', (e) => {
    if (e.dataTransfer && [...e.dataTransfer.types].includes('Files')) {
      e.preventDefault();
      document.body.classList.add('ziehen');
    }
  });
  document.addEventListener('dragleave', () => document.body.classList.remove('ziehen'));
  document.addEventListener('drop', (e) => {
    document.body.classList.remove('ziehen');
    if (!e.dataTransfer || !e.dataTransfer.files.length) return;
    e.preventDefault();
    dateiGeworfen(e.dataTransfer.files[0]);
  });

  // The picture for handouts: the paint box's pixels, at 2x and 4x each pixel a square.
  function exportieren() {
    const d = $('exportDialog');
    d.querySelectorAll('button').forEach((b) => {
      b.onclick = () => {
        d.close();
        const f = Number(b.dataset.faktor);
        if (!f) return;
        const c = document.createElement('canvas');
        c.width = leinwand.width * f;
        c.height = leinwand.height * f;
        const g = c.getContext('2d');
        g.imageSmoothingEnabled = false;
        g.drawImage(leinwand, 0, 0, c.width, c.height);
        const name = f === 1 ? 'vigne.png' : `vigne-${f}x.png`;
        c.toBlob((blob) => {
          herunterladen(blob, name, 'image/png');
          letzteMeldung = `Image enregistrée : « ${name} ».`;
          zeigeZustand();
        });
      };
    });
    d.showModal();
  }
  function drucken() {
    $('druckBild').src = leinwand.toDataURL('image/png');
    $('druckText').textContent = `${z.monatsName}, année ${z.jahr}`;
    window.print();
  }

  // The history: undo, redo and the list of the steps.

  function verlaufZeigen() {
    const liste = $('verlaufListe');
    if ($('verlaufFeld').hidden) return;
    const texte = ['début'].concat(z.verlauf);
    liste.textContent = '';
    texte.forEach((t, k) => {
      const li = document.createElement('li');
      li.textContent = k === 0 ? t : `${k}. ${t}`;
      li.setAttribute('role', 'option');
      li.setAttribute('aria-selected', k === z.position ? 'true' : 'false');
      if (k > z.position) li.className = 'spaeter';
      li.addEventListener('click', () => tun('history-go ' + k));
      liste.appendChild(li);
    });
  }

  // Lessons.

  let lektionStellen = [];
  function lektionOeffnen(name, bytes) {
    const a = sitz.lektionOeffnen(bytes);
    if (a.startsWith('!')) { zeigeMeldung(a.slice(1)); return; }
    lektionStellen = JSON.parse(a);
    $('lektionTitel').textContent = 'Leçon : ' + name;
    const liste = $('lektionListe');
    liste.textContent = '';
    lektionStellen.forEach((t, k) => {
      const li = document.createElement('li');
      li.textContent = k === 0 ? 'début de la leçon' : `${k}. ${t}`;
      li.setAttribute('role', 'option');
      li.addEventListener('click', () => lektionGehe(k));
      liste.appendChild(li);
    });
    uebungVergessen();
    feldZeigen('lektionFeld', true);
    lektionGehe(0);
    gesichertMerken('', null);
  }
  function lektionGehe(k) {
    const m = sitz.lektionGehe(k);
    z = JSON.parse(sitz.zustand());
    malen();
    const pos = sitz.lektionStelle();
    [...$('lektionListe').children].forEach((li, j) =>
      li.setAttribute('aria-selected', j === pos ? 'true' : 'false'));
    $('lektionStand').textContent = `étape ${pos} sur ${lektionStellen.length - 1}`;
    if (m) zeigeMeldung(m);
    nachAenderung();
  }
  $('lektionDebut').addEventListener('click', () => lektionGehe(0));
  $('lektionZurueck').addEventListener('click', () => lektionGehe(Math.max(0, sitz.lektionStelle() - 1)));
  $('lektionVor').addEventListener('click', () => lektionGehe(sitz.lektionStelle() + 1));
  $('lektionFin').addEventListener('click', () => lektionGehe(lektionStellen.length - 1));
  function lektionSchliessen() { feldZeigen('lektionFeld', false); }
  function lektionEnregistrer() {
    const text = sitz.lektion();
    if (!text) {
      zeigeMeldung("La leçon ne peut pas être enregistrée : la mémoire a manqué pour la noter en entier.");
      return;
    }
    herunterladen(new TextEncoder().encode(text), 'lecon.lecon', 'text/plain');
  }

  // The side panels.

  function feldZeigen(id, an) {
    $(id).hidden = !an;
    $('seitenLeiste').hidden = ![...$('seitenLeiste').children].some((f) => !f.hidden);
    haekchenZeigen();
    groesseFolgen();
    verlaufZeigen();
    rechnenBald();
  }

  // The look ahead and the report: computed in a worker on a replay of the lesson, so that the
  // page stays responsive; a change calls off the one under way.
  let rechner = null;
  let rechnerLaeuft = false;
  let rechnenUhr = 0;
  function rechnerMachen() {
    if (modulText) {
      const text = modulText + '\n;\n' + daten.rechner;
      return new Worker(URL.createObjectURL(new Blob([text], { type: 'text/javascript' })));
    }
    return new Worker('rechner.js');
  }
  function rechnenAbbrechen() {
    if (rechner && rechnerLaeuft) { rechner.terminate(); rechner = null; }
    rechnerLaeuft = false;
  }
  function rechnenBald() {
    clearTimeout(rechnenUhr);
    rechnenAbbrechen();
    if ($('vorschauFeld').hidden && $('bilanFeld').hidden) return;
    $('vorschauKnopf').textContent = 'annuler';
    rechnenUhr = setTimeout(rechnen, 250);
  }
  function rechnen() {
    if (z.biegeZug) { rechnenUhr = setTimeout(rechnen, 250); return; }
    const lektion = sitz.lektion();
    if (!lektion) return;
    if (!rechner) rechner = rechnerMachen();
    rechnerLaeuft = true;
    const fortschritt = $('vorschauFortschritt');
    fortschritt.removeAttribute('value');
    $('vorschauText').textContent = 'Calcul en cours…';
    rechner.onmessage = (e) => {
      const m = e.data;
      if (m.art === 'fortschritt') {
        fortschritt.max = m.n; fortschritt.value = m.k;
      } else if (m.art === 'bild') {
        const c = $('vorschauBild');
        c.width = m.breite; c.height = m.hoehe;
        c.getContext('2d').putImageData(new ImageData(new Uint8ClampedArray(m.pixel), m.breite, m.hoehe), 0, 0);
        $('vorschauTitel').textContent = m.titel;
        $('vorschauText').textContent = '';
      } else if (m.art === 'fehler') {
        $('vorschauText').textContent = m.text;
      } else if (m.art === 'bilanz') {
        berichtZeigen(JSON.parse(m.json));
      } else if (m.art === 'fertig') {
        rechnerLaeuft = false;
        $('vorschauKnopf').textContent = 'calculer';
      }
    };
    rechner.postMessage({ lektion, system: $('systemWahl').value || 'guyot-simple',
      horizont: $('horizontWahl').value, vorschau: !$('vorschauFeld').hidden,
      bilanz: !$('bilanFeld').hidden });
  }
  $('vorschauKnopf').addEventListener('click', () => {
    if (rechnerLaeuft) {
      rechnenAbbrechen();
      $('vorschauKnopf').textContent = 'calculer';
      $('vorschauText').textContent = 'Calcul annulé : cliquez sur « calculer » pour le reprendre.';
      $('vorschauFortschritt').value = 0;
    } else {
      $('vorschauKnopf').textContent = 'annuler';
      rechnen();
    }
  });
  $('horizontWahl').addEventListener('change', rechnenBald);
  $('systemWahl').addEventListener('change', () => { sitz.zeile('system ' + $('systemWahl').value); nachAenderung(); });

  function berichtZeigen(b) {
    const ziel = $('bericht');
    ziel.textContent = '';
    const kopf = document.createElement('p');
    kopf.textContent = b.formJahr;
    ziel.appendChild(kopf);
    for (const p of b.punkte) {
      const d = document.createElement('div');
      d.className = p.passt ? 'passt' : 'weicht';
      d.textContent = (p.passt ? '✓ ' : '✗ ') + p.text;
      ziel.appendChild(d);
    }
    const pre = document.createElement('pre');
    pre.id = 'berichtZeilen';
    pre.textContent = b.zeilen;
    ziel.appendChild(pre);
    diagrammZeigen();
  }

  // The marks of the check in the picture, in winter, read again after each command (a hover
  // changes nothing of them); and in cut mode the mark of what a press would cut.
  let markenStand = null;
  let vorschlagAn = false;
  let vorschlagStand = null;
  function markenZeigen() {
    markenCtx.clearRect(0, 0, marken.width, marken.height);
    if (z.modusNummer === 2 && zeigerImBild && !modalOffen()) schnittMarkeMalen();
    vorschlagZeigen();
    if (!markenAn || !(z.monat >= 1 && z.monat <= 4) || z.biegeZug) return;
    if (!markenStand) markenStand = JSON.parse(sitz.bilanz(false));
    stueckeMalen(markenCtx, markenStand.stuecke);
  }
  // The pieces of the check over a picture: their wood, their buds and their label, green where
  // they keep to the system, red where they part from it.
  function stueckeMalen(g, stuecke) {
    g.save();
    g.font = 'bold 11px system-ui, sans-serif';
    for (const s of stuecke) {
      const farbe = s.urteil < 0 ? 'rgb(200,30,30)' : s.urteil > 0 ? 'rgb(20,140,40)' : 'rgb(90,90,90)';
      const hinten = s.urteil < 0 ? 'rgba(200,30,30,.35)' : s.urteil > 0 ? 'rgba(20,140,40,.35)' : 'rgba(90,90,90,.35)';
      if (s.weg.length < 2) continue;
      g.strokeStyle = hinten; g.lineWidth = 7; g.lineCap = 'round'; g.lineJoin = 'round';
      g.beginPath();
      for (let j = 0; j < s.weg.length; j += 2) (j ? g.lineTo : g.moveTo).call(g, s.weg[j] + 0.5, s.weg[j + 1] + 0.5);
      g.stroke();
      g.lineWidth = 1.5; g.strokeStyle = farbe; g.fillStyle = 'rgba(255,255,255,.8)';
      for (let j = 0; j < s.augenOrte.length; j += 2) {
        g.beginPath(); g.arc(s.augenOrte[j] + 0.5, s.augenOrte[j + 1] + 0.5, 2.5, 0, 2 * Math.PI);
        g.fill(); g.stroke();
      }
      const text = `${s.marke} · ${s.augen}`;
      const x = s.weg[s.weg.length - 2] + 4, y = s.weg[s.weg.length - 1] - 16;
      const w = g.measureText(text).width + 8;
      g.fillStyle = 'rgba(255,255,255,.8)'; g.fillRect(x, y, w, 14);
      g.fillStyle = farbe; g.textBaseline = 'middle'; g.fillText(text, x + 4, y + 7);
    }
    g.restore();
  }

  // The proposed cuts (circles) and bends (squares), numbered in their order, and their list.
  function vorschlagZeigen() {
    const liste = $('vorschlagListe');
    if (!vorschlagAn || z.biegeZug) { liste.hidden = true; return; }
    if (!vorschlagStand) vorschlagStand = JSON.parse(sitz.vorschlag());
    const v = vorschlagStand;
    liste.hidden = false;
    liste.textContent = '';
    const kopf = document.createElement('b');
    kopf.textContent = 'Taille proposée';
    liste.appendChild(kopf);
    if (!v.schritte.length) {
      const p = document.createElement('p');
      p.textContent = v.hinweis;
      liste.appendChild(p);
      return;
    }
    const ol = document.createElement('ol');
    for (const s of v.schritte) {
      const li = document.createElement('li');
      li.textContent = `${s.schnitt ? 'couper' : 'plier'} ${s.stueck} : ${s.grund}`;
      ol.appendChild(li);
    }
    liste.appendChild(ol);
    const g = markenCtx;
    g.save();
    g.font = 'bold 11px system-ui, sans-serif';
    g.textAlign = 'center'; g.textBaseline = 'middle';
    v.schritte.forEach((s, k) => {
      const text = String(k + 1);
      const r = Math.max(7, g.measureText(text).width / 2 + 3);
      g.strokeStyle = s.schnitt ? 'rgb(215,110,0)' : 'rgb(30,90,200)';
      g.lineWidth = 2; g.fillStyle = 'rgba(255,255,255,.9)';
      g.beginPath();
      if (s.schnitt) g.arc(s.x, s.y, r, 0, 2 * Math.PI); else g.rect(s.x - r, s.y - r, 2 * r, 2 * r);
      g.fill(); g.stroke();
      g.fillStyle = g.strokeStyle; g.fillText(text, s.x, s.y + 0.5);
    });
    g.restore();
  }

  // The figures of the check, as the desktop's settings dialog has them; kept in the lesson.
  function regelnZeigen() {
    const r = JSON.parse(sitz.regeln());
    $('regelnText').textContent = `Les chiffres du contrôle et de la taille proposée pour le ${r.system}. ` +
      "Les valeurs du manuel conviennent à la plupart des vignes ; une appellation ou une région peut en demander d'autres. Ils sont gardés dans la leçon.";
    const felder = $('regelnFelder');
    felder.textContent = '';
    for (const f of r.felder) {
      const l = document.createElement('label');
      l.textContent = f.text;
      l.htmlFor = 'regel-' + f.schluessel;
      const e = document.createElement('input');
      e.type = 'number'; e.id = 'regel-' + f.schluessel; e.min = f.min; e.max = f.max; e.value = f.wert;
      e.dataset.schluessel = f.schluessel; e.dataset.wert = f.wert; e.dataset.lehrbuch = f.lehrbuch;
      felder.append(l, e);
    }
    $('regelnLehrbuch').onclick = () => felder.querySelectorAll('input').forEach((e) => { e.value = e.dataset.lehrbuch; });
    const d = $('regelnDialog');
    d.onclose = () => {
      d.onclose = null;
      if (d.returnValue !== 'ok') return;
      const zeilen = [];
      for (const e of felder.querySelectorAll('input')) {
        const wert = Math.round(Number(e.value));
        if (String(wert) !== e.dataset.wert) zeilen.push(`${r.kennung}.${e.dataset.schluessel} ${wert}`);
      }
      if (!zeilen.length) return;
      const m = sitz.regelnSetzen(zeilen.join('\n'));
      z = JSON.parse(sitz.zustand());
      if (m) zeigeMeldung(m);
      nachAenderung();
    };
    d.returnValue = '';
    d.showModal();
  }

  function schnittMarkeMalen() {
    const m = JSON.parse(sitz.schnittMarke(letzterZeiger.x, letzterZeiger.y));
    if (!m.vorhanden) return;
    const g = markenCtx;
    g.save();
    g.translate(0.5, 0.5);
    g.strokeStyle = 'rgba(230,40,40,.59)'; g.lineWidth = 5; g.lineCap = 'round'; g.lineJoin = 'round';
    for (const l of m.linien) {
      g.beginPath();
      for (let j = 0; j < l.length; j += 2) (j ? g.lineTo : g.moveTo).call(g, l[j], l[j + 1]);
      g.stroke();
    }
    g.strokeStyle = 'rgb(200,0,0)'; g.lineWidth = 2; g.fillStyle = 'rgba(255,255,255,.63)';
    g.beginPath(); g.arc(m.knoten[0], m.knoten[1], 5, 0, 2 * Math.PI); g.fill(); g.stroke();
    if (m.augen >= 0) {
      const text = m.augen === 1 ? 'garde 1 œil' : `garde ${m.augen} yeux`;
      g.font = 'bold 12px system-ui, sans-serif';
      const w = g.measureText(text).width + 8;
      const x = m.knoten[0] + 10, y = m.knoten[1] - 10 - 16;
      g.fillStyle = 'rgba(255,255,255,.86)'; g.fillRect(x, y, w, 16);
      g.fillStyle = 'rgb(160,0,0)'; g.textBaseline = 'middle'; g.fillText(text, x + 4, y + 8);
    }
    g.restore();
  }

  // The chart of the years, drawn as SVG from the session's figures.
  function diagrammZeigen() {
    const zeilen = sitz.jahreCsv().trim().split('\n').slice(1).filter(Boolean).map((l) => l.split(','));
    const ziel = $('diagramm');
    const reihen = [['grappes', 1, '#7b3294'], ['pousses', 2, '#1b9e77'], ['yeux', 3, '#d95f02']];
    const W = 320, H = 200, L = 34, B = 24;
    let max = 1;
    for (const r of zeilen) for (const [, i] of reihen) if (r[i]) max = Math.max(max, Number(r[i]));
    const jahre = zeilen.map((r) => Number(r[0]));
    const x = (k) => L + (zeilen.length <= 1 ? (W - L) / 2 : (k * (W - L - 10)) / (zeilen.length - 1));
    const y = (v) => H - B - (v / max) * (H - B - 20);
    let svg = `<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 ${W} ${H + 16}" role="img" aria-label="Les années de la vigne">`;
    svg += `<text x="${W / 2}" y="12" text-anchor="middle" font-size="11">Les années de la vigne</text>`;
    svg += `<line x1="${L}" y1="${H - B}" x2="${W}" y2="${H - B}" stroke="#888"/><line x1="${L}" y1="20" x2="${L}" y2="${H - B}" stroke="#888"/>`;
    svg += `<text x="${L - 4}" y="${y(max) + 4}" text-anchor="end" font-size="9">${max}</text><text x="${L - 4}" y="${H - B}" text-anchor="end" font-size="9">0</text>`;
    jahre.forEach((j, k) => { svg += `<text x="${x(k)}" y="${H - B + 12}" text-anchor="middle" font-size="9">${j}</text>`; });
    reihen.forEach(([name, i, farbe], n) => {
      const punkte = zeilen.map((r, k) => (r[i] ? `${x(k)},${y(Number(r[i]))}` : null)).filter(Boolean);
      if (punkte.length) svg += `<polyline fill="none" stroke="${farbe}" stroke-width="2" points="${punkte.join(' ')}"/>`;
      zeilen.forEach((r, k) => { if (r[i]) svg += `<circle cx="${x(k)}" cy="${y(Number(r[i]))}" r="2.5" fill="${farbe}"><title>${name} ${r[0]} : ${r[i]}</title></circle>`; });
      svg += `<rect x="${L + n * 90}" y="${H + 4}" width="10" height="8" fill="${farbe}"/><text x="${L + n * 90 + 14}" y="${H + 12}" font-size="10">${name}</text>`;
    });
    svg += '</svg>';
    ziel.innerHTML = svg;
  }
  $('diagrammCsv').addEventListener('click', () => herunterladen(new TextEncoder().encode(sitz.jahreCsv()), 'annees.csv', 'text/csv'));
  $('diagrammSvg').addEventListener('click', () => herunterladen(new TextEncoder().encode($('diagramm').innerHTML), 'annees.svg', 'image/svg+xml'));
  $('reiterBilan').addEventListener('click', () => reiter(false));
  $('reiterJahre').addEventListener('click', () => reiter(true));
  function reiter(jahre) {
    $('bilanSeite').hidden = jahre; $('jahreSeite').hidden = !jahre;
    $('reiterBilan').setAttribute('aria-selected', String(!jahre));
    $('reiterJahre').setAttribute('aria-selected', String(jahre));
    if (jahre) diagrammZeigen();
  }

  // Whatever changed the vine or the view: the panels follow.
  function nachAenderung() {
    markenStand = null;
    vorschlagStand = null;
    markenZeigen();
    if (!$('bilanFeld').hidden && !$('jahreSeite').hidden) diagrammZeigen();
    rechnenBald();
  }

  // The paint box's size follows the page's, as the window's client area does.
  let clientJetzt = null;
  // The room the page gives the client area; the client area itself has the session's size,
  // which a lesson played back may set otherwise (the page then scrolls).
  function clientMessen() {
    const r = $('mitte').getBoundingClientRect();
    const leiste = $('seitenLeiste');
    const breite = r.width - (leiste.hidden ? 0 : leiste.getBoundingClientRect().width);
    return { b: Math.max(320, Math.min(32767, Math.floor(breite))), h: Math.max(441, Math.min(32767, Math.floor(r.height))) };
  }
  function groesseFolgen() {
    if (!sitz) return;
    const c = clientMessen();
    if (clientJetzt && c.b === clientJetzt.b && c.h === clientJetzt.h) return;
    clientJetzt = c;
    if (z.biegeZug) return;
    zeile(`resize-only ${c.b} ${c.h}`);
    malen();
    nachAenderung();
  }
  window.addEventListener('resize', groesseFolgen);

  // Mouse, pen and touch: press, move and release of the paint box; the middle button pans.
  const aktiveZeiger = new Map();
  let schiebeStart = null;
  let pinch = null;
  let radRest = 0;
  function bildPunkt(e) {
    const r = leinwand.getBoundingClientRect();
    return { x: Math.floor(e.clientX - r.left), y: Math.floor(e.clientY - r.top) };
  }
  leinwand.addEventListener('pointerdown', (e) => {
    if (!sitz || modalOffen()) return;
    e.preventDefault();
    leinwand.focus({ preventScroll: true });
    leinwand.setPointerCapture(e.pointerId);
    const p = bildPunkt(e);
    aktiveZeiger.set(e.pointerId, p);
    if (e.pointerType === 'touch' && aktiveZeiger.size === 2) {
      const [a, b] = [...aktiveZeiger.values()];
      pinch = { abstand: Math.hypot(a.x - b.x, a.y - b.y) || 1, mitte: { x: (a.x + b.x) / 2, y: (a.y + b.y) / 2 } };
      return;
    }
    if (aktiveZeiger.size > 1) return;
    if (e.button === 1) { schiebeStart = p; return; }
    zeile(`press ${p.x} ${p.y}`);
    malen();
    nachAenderung();
  });
  leinwand.addEventListener('pointermove', (e) => {
    if (!sitz || modalOffen()) return;
    const p = bildPunkt(e);
    letzterZeiger = p;
    zeigerImBild = true;
    if (aktiveZeiger.has(e.pointerId)) aktiveZeiger.set(e.pointerId, p);
    if (pinch) { pinchFolgen(); return; }
    if (schiebeStart) { schieben(p); return; }
    // The browser hands several moves of one frame over as one; each is a command, as the
    // desktop's are.
    const alle = typeof e.getCoalescedEvents === 'function' ? e.getCoalescedEvents() : [];
    for (const q of alle.length ? alle.map(bildPunkt) : [p]) sitz.zeile(`move ${q.x} ${q.y}`);
    malenBald();
  });
  function loslassen(e) {
    if (!aktiveZeiger.has(e.pointerId)) return;
    const p = bildPunkt(e);
    const erster = aktiveZeiger.keys().next().value === e.pointerId;
    aktiveZeiger.delete(e.pointerId);
    if (pinch) { if (aktiveZeiger.size === 0) pinch = null; if (!erster) return; }
    if (schiebeStart) { schiebeStart = null; return; }
    if (!erster && aktiveZeiger.size) return;
    zeile(`release ${p.x} ${p.y}`);
    malen();
    nachAenderung();
  }
  leinwand.addEventListener('pointerup', loslassen);
  leinwand.addEventListener('pointercancel', loslassen);
  leinwand.addEventListener('pointerleave', () => { zeigerImBild = false; markenZeigen(); });
  leinwand.addEventListener('contextmenu', (e) => e.preventDefault());
  function schieben(p) {
    // In the navigation buttons' steps of 10 pixels, so a saved view is one they could make.
    while (p.x - schiebeStart.x >= 10) { schiebeStart.x += 10; tun('pan left'); }
    while (schiebeStart.x - p.x >= 10) { schiebeStart.x -= 10; tun('pan right'); }
    while (p.y - schiebeStart.y >= 10) { schiebeStart.y += 10; tun('pan up'); }
    while (schiebeStart.y - p.y >= 10) { schiebeStart.y -= 10; tun('pan down'); }
  }
  function pinchFolgen() {
    const [a, b] = [...aktiveZeiger.values()];
    if (!a || !b) return;
    const abstand = Math.hypot(a.x - b.x, a.y - b.y) || 1;
    while (abstand / pinch.abstand >= 1.2) { pinch.abstand *= 1.2; tun('zoom in'); }
    while (pinch.abstand / abstand >= 1.2) { pinch.abstand /= 1.2; tun('zoom out'); }
  }
  // One notch of a wheel is 120 eighths of a degree on the desktop; a browser says 100 pixels.
  leinwand.addEventListener('wheel', (e) => {
    e.preventDefault();
    if (!sitz || modalOffen() || z.biegeZug) return;
    const pixel = e.deltaMode === 1 ? e.deltaY * 33.3333 : e.deltaMode === 2 ? e.deltaY * 100 : e.deltaY;
    const p = bildPunkt(e);
    radRest -= pixel;
    while (radRest >= 100) { radRest -= 100; radZoom(true, p.x, p.y); }
    while (radRest <= -100) { radRest += 100; radZoom(false, p.x, p.y); }
  }, { passive: false });
  // The wheel zooms about the pointer as the desktop's does: "+" or "-", then the pans of 10
  // pixels that bring the world point under the pointer closest to where it was, so that the
  // view stays one the buttons can make. Over several notches at one place the point stays
  // the one of the first.
  let radAnker = null;
  const rundenWieC = (v) => Math.sign(v) * Math.round(Math.abs(v)); // halves away from zero
  function radZoom(hinein, x, y) {
    if (z.biegeZug) return;
    const v = { versatzX: z.versatzX, versatzY: z.versatzY, massstab: z.massstab, mitteX: z.mitteX, mitteY: z.mitteY };
    const weiter = radAnker && radAnker.ansicht && radAnker.x === x && radAnker.y === y &&
      ['versatzX', 'versatzY', 'massstab', 'mitteX', 'mitteY'].every((k) => radAnker.ansicht[k] === v[k]);
    if (!weiter) {
      radAnker = { x, y, weltX: (x - v.mitteX) / v.massstab - v.versatzX, weltY: (y - v.mitteY) / v.massstab - v.versatzY };
    }
    tun(hinein ? 'zoom in' : 'zoom out');
    if (z.massstab === v.massstab) return;
    const wegX = (z.versatzX + radAnker.weltX) * z.massstab + z.mitteX - x;
    const wegY = (z.versatzY + radAnker.weltY) * z.massstab + z.mitteY - y;
    if (!Number.isFinite(wegX) || !Number.isFinite(wegY)) return;
    // Never more pans than the paint box is wide: the point was in it.
    const schritte = (weg, grenze) => Math.min(grenze, Math.max(-grenze, rundenWieC(weg / 10)));
    const nachX = schritte(wegX, Math.max(1, Math.trunc(z.breite / 10) + 1));
    const nachY = schritte(wegY, Math.max(1, Math.trunc(z.hoehe / 10) + 1));
    for (let k = 0; k < Math.abs(nachX); ++k) tun(nachX > 0 ? 'pan right' : 'pan left');
    for (let k = 0; k < Math.abs(nachY); ++k) tun(nachY > 0 ? 'pan down' : 'pan up');
    radAnker.ansicht = { versatzX: z.versatzX, versatzY: z.versatzY, massstab: z.massstab, mitteX: z.mitteX, mitteY: z.mitteY };
  }

  // Buttons, menus and keys.

  // What each entry of the menus does, by the command table's object names; the page offers the
  // table's entries through these.
  const befehle = {
    laden1: ouvrir, enregistrer1: () => vigneEnregistrer(false), speichern1: () => vigneEnregistrer(true),
    exporter1: exportieren, imprimer1: drucken,
    leconOeffnen1: async () => { if (await aenderungenSichern()) { $('lektionWahl').value = ''; $('lektionWahl').click(); } },
    leconSpeichern1: lektionEnregistrer,
    ende1: async () => {
      if (!(await aenderungenSichern())) return;
      gesicherterStand = z.stand;
      window.close();
      zeigeMeldung("Vous pouvez fermer l'onglet de la page.");
    },
    annuler1: () => { if (!z.biegeZug) tun('history-back 1'); },
    retablir1: () => { if (!z.biegeZug) tun('history-forward 1'); },
    historique1: () => feldZeigen('verlaufFeld', $('verlaufFeld').hidden),
    ajuster1: () => ansicht('fit'), agrandir1: () => ansicht('zoom in'), reduire1: () => ansicht('zoom out'),
    haut1: () => ansicht('pan up'), bas1: () => ansicht('pan down'),
    gauche1: () => ansicht('pan left'), droite1: () => ansicht('pan right'),
    panneauxAktion: panneauxUmschalten,
    vorschauAktion: () => feldZeigen('vorschauFeld', $('vorschauFeld').hidden),
    bilanAktion: () => feldZeigen('bilanFeld', $('bilanFeld').hidden),
    markenAktion: () => { markenAn = !markenAn; haekchenZeigen(); markenStand = null; markenZeigen(); },
    anwendenAktion: () => { if (!z.biegeZug) tun('propose-apply'); },
    vorschlagAktion: () => {
      vorschlagAn = !vorschlagAn;
      haekchenZeigen();
      markenStand = null;
      markenZeigen();
    },
    regelnAktion: regelnZeigen,
    Anleitung1: hilfeZeigen,
    nouvelle1: async () => {
      if (z.biegeZug || !(await aenderungenSichern())) return;
      tun('new');
      gesichertMerken('', null);
      lektionSchliessen();
      uebungVergessen();
    },
  };
  // The ticks of the entries turned on and off: the page's own state.
  const haekchen = {
    vorschauAktion: () => !$('vorschauFeld').hidden,
    bilanAktion: () => !$('bilanFeld').hidden,
    markenAktion: () => markenAn,
    vorschlagAktion: () => vorschlagAn,
  };
  function haekchenZeigen() {
    for (const b of document.querySelectorAll('#menueLeiste [role="menuitemcheckbox"]'))
      b.setAttribute('aria-checked', String(Boolean(haekchen[b.dataset.befehl]())));
  }
  // The look ahead and the report out of the picture's way and back, as the window's key does:
  // those shown go; with none shown, those it took away return (both the first time).
  let panneauxWeg = [];
  function panneauxUmschalten() {
    const felder = ['vorschauFeld', 'bilanFeld'];
    const sichtbar = felder.filter((f) => !$(f).hidden);
    if (sichtbar.length) {
      panneauxWeg = sichtbar;
      for (const f of sichtbar) feldZeigen(f, false);
      return;
    }
    for (const f of panneauxWeg.length ? panneauxWeg : felder) feldZeigen(f, true);
  }
  function ansicht(text) { if (!z.biegeZug) tun(text); }
  $('lektionWahl').addEventListener('change', async () => {
    const f = $('lektionWahl').files[0];
    if (f) lektionOeffnen(f.name, new Uint8Array(await f.arrayBuffer()));
  });
  function menuePunkt(befehl) { return $('menueLeiste').querySelector(`[data-befehl="${befehl}"]`); }
  document.querySelectorAll('[data-zu]').forEach((b) => b.addEventListener('click', () => {
    const was = b.dataset.zu;
    if (was === 'lecon') lektionSchliessen();
    else if (was === 'enonce') feldZeigen('aufgabeFeld', false);
    else if (was === 'historique') feldZeigen('verlaufFeld', false);
    else if (was === 'vorschau') feldZeigen('vorschauFeld', false);
    else if (was === 'bilan') feldZeigen('bilanFeld', false);
  }));

  // The menus and their keys, as the command table gives them: a text's "&" underlines the
  // letter after it, the keys are in Qt's portable form ("Ctrl+Shift+S", "Num++").
  function menueText(text) {
    const teile = document.createDocumentFragment();
    let taste = '';
    let k = 0;
    let roh = '';
    while (k < text.length) {
      if (text[k] === '&' && k + 1 < text.length && text[k + 1] !== '&') {
        if (roh) teile.append(roh);
        roh = '';
        const u = document.createElement('u');
        u.textContent = text[k + 1];
        teile.append(u);
        if (!taste) taste = text[k + 1].toLowerCase();
        k += 2;
        continue;
      }
      roh += text[k];
      k += text[k] === '&' ? 2 : 1; // "&&" is an ampersand
    }
    if (roh) teile.append(roh);
    return { teile, taste };
  }
  // Qt's names of keys against the browser's.
  const tastenNamen = {
    Up: 'ArrowUp', Down: 'ArrowDown', Left: 'ArrowLeft', Right: 'ArrowRight', Esc: 'Escape',
    Del: 'Delete', Ins: 'Insert', Home: 'Home', End: 'End', PgUp: 'PageUp', PgDown: 'PageDown',
    Return: 'Enter', Space: ' ', Backspace: 'Backspace', Tab: 'Tab',
  };
  // One spelling for a key of the table and for a key pressed: modifiers in one order, a letter
  // in capitals; Shift does not count for a character that is not a letter (it is how "+" is
  // typed on many keyboards), as the window's shortcuts take it.
  function tastenSchluessel(strg, alt, umschalt, num, taste) {
    const zeichen = taste.length === 1;
    const buchstabe = zeichen && taste.toLowerCase() !== taste.toUpperCase();
    if (zeichen && !buchstabe) umschalt = false;
    return (strg ? 'Ctrl+' : '') + (alt ? 'Alt+' : '') + (umschalt ? 'Shift+' : '') + (num ? 'Num+' : '') +
      (buchstabe ? taste.toUpperCase() : taste);
  }
  // A key of the table, or null where the page has no such key.
  function tafelTaste(text) {
    const m = /^((?:(?:Ctrl|Shift|Alt|Num)\+)*)(.+)$/.exec(text);
    if (!m) return null;
    const mit = m[1].split('+').filter(Boolean);
    let taste = m[2];
    if (taste.length !== 1) {
      if (tastenNamen[taste]) taste = tastenNamen[taste];
      else if (!/^F([1-9]|1[0-9]|2[0-4])$/.test(taste)) return null;
    }
    return tastenSchluessel(mit.includes('Ctrl'), mit.includes('Alt'), mit.includes('Shift'), mit.includes('Num'), taste);
  }
  // Ctrl stands for the command key on a Mac, as in the window's shortcuts there.
  function gedrueckt(e, num) {
    return tastenSchluessel(e.ctrlKey || e.metaKey, e.altKey, e.shiftKey, num, e.key);
  }

  const tastenBefehl = new Map(); // a key as tastenSchluessel spells it -> the entry's name
  const menueTasten = {};         // the underlined letter of a menu -> the menu's name
  function menuesAnlegen() {
    const tafel = JSON.parse(M.menues());
    const leiste = $('menueLeiste');
    leiste.textContent = '';
    for (const k of tafel.koepfe) {
      const m = document.createElement('div');
      m.className = 'menue';
      m.dataset.menue = k.name;
      const kopf = document.createElement('button');
      kopf.setAttribute('role', 'menuitem');
      kopf.setAttribute('aria-haspopup', 'true');
      kopf.setAttribute('aria-expanded', 'false');
      const { teile, taste } = menueText(k.text);
      kopf.append(teile);
      if (taste) menueTasten[taste] = k.name;
      const auf = document.createElement('div');
      auf.className = 'aufklapp';
      auf.setAttribute('role', 'menu');
      // The exercises that come with the page open their menu, before the table's entries.
      if (k.name === 'Klasse1') {
        const liste = document.createElement('div');
        liste.id = 'uebungListe';
        liste.setAttribute('role', 'none');
        auf.append(liste);
      }
      m.append(kopf, auf);
      leiste.append(m);
    }
    // An entry left out hands its separator on to the next of its menu.
    const trennerOffen = new Set();
    for (const e of tafel.eintraege) {
      if (e.trennerDavor) trennerOffen.add(e.menue);
      if (!e.seite) continue;
      if (!befehle[e.name]) { console.error(`the page has nothing to do for the menu entry "${e.name}"`); continue; }
      if (e.umschaltbar && !haekchen[e.name]) { console.error(`the page has no tick for "${e.name}"`); continue; }
      for (const t of e.tasten.concat(e.seitenTasten)) {
        const schluessel = tafelTaste(t);
        if (schluessel) tastenBefehl.set(schluessel, e.name);
        else console.error(`the page cannot take the key "${t}" of "${e.name}"`);
      }
      if (!e.menue) continue;
      const auf = leiste.querySelector(`[data-menue="${e.menue}"] > .aufklapp`);
      if (trennerOffen.delete(e.menue) && auf.childElementCount) auf.append(document.createElement('hr'));
      const b = document.createElement('button');
      b.setAttribute('role', e.umschaltbar ? 'menuitemcheckbox' : 'menuitem');
      b.dataset.befehl = e.name;
      const text = document.createElement('span');
      text.append(menueText(e.text).teile);
      const kbd = document.createElement('kbd');
      kbd.textContent = e.tastenText;
      b.append(text, kbd);
      auf.append(b);
    }
    menuesVerbinden();
    haekchenZeigen();
    menuePunkt('aufgabe1').disabled = true;
  }

  function menuesSchliessen() {
    document.querySelectorAll('.menue.offen').forEach((m) => {
      m.classList.remove('offen');
      m.firstElementChild.setAttribute('aria-expanded', 'false');
    });
  }
  function menueOeffnen(m) {
    menuesSchliessen();
    m.classList.add('offen');
    m.firstElementChild.setAttribute('aria-expanded', 'true');
    m.querySelector('.aufklapp button:not(:disabled)')?.focus();
  }
  function menuesVerbinden() {
    const alle = [...document.querySelectorAll('#menueLeiste > .menue')];
    alle.forEach((m, nummer) => {
      const kopf = m.firstElementChild;
      kopf.addEventListener('click', (e) => {
        e.stopPropagation();
        if (m.classList.contains('offen')) menuesSchliessen();
        else menueOeffnen(m);
      });
      kopf.addEventListener('mouseenter', () => {
        if (document.querySelector('.menue.offen') && !m.classList.contains('offen')) { menuesSchliessen(); m.classList.add('offen'); }
      });
      m.querySelectorAll('.aufklapp button[data-befehl]').forEach((b) => b.addEventListener('click', (e) => {
        e.stopPropagation();
        menuesSchliessen();
        if (!b.disabled) befehle[b.dataset.befehl]();
      }));
      m.addEventListener('keydown', (e) => {
        const punkte = [...m.querySelectorAll('.aufklapp button:not(:disabled)')];
        const k = punkte.indexOf(document.activeElement);
        if (e.key === 'ArrowDown') { e.preventDefault(); e.stopPropagation(); punkte[(k + 1) % punkte.length]?.focus(); }
        if (e.key === 'ArrowUp') { e.preventDefault(); e.stopPropagation(); punkte[(k - 1 + punkte.length) % punkte.length]?.focus(); }
        if (e.key === 'Escape') { e.stopPropagation(); menuesSchliessen(); kopf.focus(); }
        // Left and right go to the next menu of the bar, as in a desktop's menu bar.
        if ((e.key === 'ArrowLeft' || e.key === 'ArrowRight') && m.classList.contains('offen')) {
          e.preventDefault();
          e.stopPropagation();
          const weiter = e.key === 'ArrowRight' ? 1 : alle.length - 1;
          menueOeffnen(alle[(nummer + weiter) % alle.length]);
        }
        // The underlined letter of an entry chooses it while its menu is open.
        if (m.classList.contains('offen') && e.key.length === 1 && !e.ctrlKey && !e.metaKey && !e.altKey) {
          const b = punkte.find((p) => p.dataset.befehl && p.querySelector('u')?.textContent.toLowerCase() === e.key.toLowerCase());
          if (!b) return;
          e.preventDefault();
          e.stopPropagation();
          b.click();
        }
      });
    });
  }
  document.addEventListener('click', menuesSchliessen);

  $('wachsen').addEventListener('click', () => { if (!z.biegeZug) tun('grow'); });
  $('schneiden').addEventListener('click', () => tun('cut-tool'));
  $('biegen').addEventListener('click', () => tun('bend-tool'));
  $('Neu').addEventListener('click', () => befehle.nouvelle1());
  $('rueck').addEventListener('click', () => { if (!z.biegeZug) tun('undo'); });
  $('hoch').addEventListener('click', befehle.haut1);
  $('runter').addEventListener('click', befehle.bas1);
  $('links').addEventListener('click', befehle.gauche1);
  $('rechts').addEventListener('click', befehle.droite1);
  $('gross').addEventListener('click', befehle.agrandir1);
  $('klein').addEventListener('click', befehle.reduire1);

  // The table's keys, wherever the focus is; a key without Ctrl or Alt is the field's while one
  // has the focus. A key of the number pad is first looked for as such, then as the same key
  // elsewhere, as the window's shortcuts are.
  document.addEventListener('keydown', (e) => {
    if (!sitz) return;
    if (modalOffen()) return;
    const ziel = e.target;
    const imFeld = ziel && (ziel.tagName === 'SELECT' || ziel.tagName === 'INPUT' || ziel.tagName === 'TEXTAREA');
    const strg = e.ctrlKey || e.metaKey;
    if (!strg && !e.altKey && imFeld) return;
    const num = e.location === KeyboardEvent.DOM_KEY_LOCATION_NUMPAD;
    const befehl = (num && tastenBefehl.get(gedrueckt(e, true))) || tastenBefehl.get(gedrueckt(e, false));
    if (befehl) {
      e.preventDefault();
      menuesSchliessen();
      befehle[befehl]();
      return;
    }
    const buchstabe = e.key.length === 1 ? e.key.toLowerCase() : '';
    if (e.altKey && !strg && menueTasten[buchstabe]) {
      // The underlined letter opens its menu, as on the desktop.
      e.preventDefault();
      menueOeffnen(document.querySelector(`#menueLeiste > [data-menue="${menueTasten[buchstabe]}"]`));
      return;
    }
    if (e.key === 'Escape' && !strg && !e.altKey) menuesSchliessen();
  });

  // The class work: the exercises that come with the page, the handout and two prunings
  // compared. The exercises' sources travel in the page; the core makes each the first time it
  // is asked for, as the desktop's build makes them, so that both give the same vine.

  let aktuelleUebung = null;
  let letzterSchueler = '';
  let letzterVergleich = null;
  function uebungenAnlegen() {
    for (const [name, text] of Object.entries(daten.uebungen || {})) M.uebungQuelleAblegen(name, text);
    const liste = $('uebungListe');
    const alle = JSON.parse(M.uebungen());
    alle.forEach((u, k) => {
      const b = document.createElement('button');
      b.setAttribute('role', 'menuitem');
      b.dataset.uebung = u.name;
      const text = document.createElement('span');
      // Numbered, so that each has a key of its own, as in the desktop's menu.
      if (k < 9) {
        const n = document.createElement('u');
        n.textContent = String(k + 1);
        text.append(n, ' ' + u.titel);
      } else {
        text.textContent = u.titel;
      }
      b.append(text, document.createElement('kbd'));
      b.addEventListener('click', (e) => {
        e.stopPropagation();
        menuesSchliessen();
        uebungBeginnen(u.name, () => sitz.uebungStarten(u.name), u.titel);
      });
      liste.appendChild(b);
    });
    // The number of an exercise chooses it while the menu is open, as its underline says.
    liste.closest('.menue').addEventListener('keydown', (e) => {
      const k = /^[1-9]$/.test(e.key) ? Number(e.key) - 1 : -1;
      const b = k >= 0 ? liste.querySelectorAll('button[data-uebung]')[k] : null;
      if (!b) return;
      e.preventDefault();
      e.stopPropagation();
      b.click();
    });
    if (!alle.length) {
      const b = document.createElement('button');
      b.setAttribute('role', 'menuitem');
      b.disabled = true;
      b.innerHTML = '<span><u>a</u>ucun exercice trouvé</span><kbd></kbd>';
      liste.appendChild(b);
    }
    for (const s of JSON.parse(M.systeme())) {
      const o = document.createElement('option');
      o.value = s.kennung; o.textContent = s.name;
      $('uebungSystem').appendChild(o);
    }
  }
  // Starts an exercise as the desktop's menu does: the question about unsaved work first, the
  // statement beside the picture (it takes its room before the exercise is laid out for the
  // paint box), the history from there, the exercise's system for the check.
  async function uebungBeginnen(name, starten, titel) {
    if (!sitz || z.biegeZug || modalOffen()) return;
    if (!(await aenderungenSichern())) return;
    lektionSchliessen();
    $('aufgabeTitel').textContent = titel || name;
    $('aufgabeText').textContent = "Préparation de l'exercice…";
    $('aufgabeSystem').textContent = '';
    feldZeigen('aufgabeFeld', true);
    letzteMeldung = "Préparation de l'exercice…";
    $('statusRechts').textContent = letzteMeldung;
    await new Promise((r) => requestAnimationFrame(() => setTimeout(r, 0)));
    const vorher = z.position;
    const a = starten();
    z = JSON.parse(sitz.zustand());
    if (a.startsWith('!')) {
      if (!aktuelleUebung) feldZeigen('aufgabeFeld', false);
      else aufgabeFuellen(aktuelleUebung);
      dateiFolgen('exercise', vorher);
      malen();
      zeigeMeldung(a.slice(1));
      nachAenderung();
      return;
    }
    const u = JSON.parse(a);
    aktuelleUebung = u;
    aufgabeFuellen(u);
    menuePunkt('aufgabe1').disabled = false;
    $('systemWahl').value = u.system;
    dateiVerlauf.clear();
    malen();
    gesichertMerken('', null);
    letzteMeldung = `Exercice : ${u.titel}`;
    zeigeZustand();
    if (u.meldung) zeigeMeldung(u.meldung);
    nachAenderung();
  }
  function aufgabeFuellen(u) {
    $('aufgabeTitel').textContent = u.titel;
    $('aufgabeText').textContent = u.aufgabe;
    $('aufgabeSystem').textContent = `Système de conduite : ${u.systemName}`;
  }
  function uebungVergessen() {
    aktuelleUebung = null;
    menuePunkt('aufgabe1').disabled = true;
    if (!$('aufgabeFeld').hidden) feldZeigen('aufgabeFeld', false);
  }
  function uebungAusDatei(name, bytes) {
    uebungBeginnen(name, () => sitz.uebungOeffnen(name.replace(/[\r\n]/g, ' '), bytes), name);
  }
  $('uebungWahl').addEventListener('change', async () => {
    const f = $('uebungWahl').files[0];
    if (f) uebungAusDatei(f.name, new Uint8Array(await f.arrayBuffer()));
  });
  $('aufgabeCommencer').addEventListener('click', () => feldZeigen('aufgabeFeld', false));

  // The session so far as an exercise to hand out: title, statement and system asked.
  function uebungEnregistrer() {
    if (z.biegeZug) return;
    $('uebungTitel').value = aktuelleUebung ? aktuelleUebung.titel : '';
    $('uebungAufgabe').value = aktuelleUebung ? aktuelleUebung.aufgabe : '';
    $('uebungSystem').value = $('systemWahl').value || 'guyot-simple';
    const ok = $('uebungOk');
    // Without a title the exercise cannot be offered in a menu.
    const pruefen = () => { ok.disabled = !$('uebungTitel').value.trim(); };
    $('uebungTitel').oninput = pruefen;
    pruefen();
    const d = $('uebungDialog');
    d.returnValue = '';
    d.onclose = () => {
      d.onclose = null;
      if (d.returnValue !== 'ok') return;
      // One line each: the file keeps the title on one line and the statement line by line.
      const einfach = (t) => t.replace(/\s+/g, ' ').trim();
      const titel = einfach($('uebungTitel').value);
      const zeilen = $('uebungAufgabe').value.replace(/\r/g, '').split('\n').map(einfach);
      while (zeilen.length && !zeilen[zeilen.length - 1]) zeilen.pop();
      const text = sitz.uebungAlsText(titel, zeilen.join('\n'), $('uebungSystem').value);
      if (text.startsWith('!')) { zeigeMeldung(text.slice(1)); return; }
      const name = (titel.normalize('NFD').replace(/[\u0300-\u036f]/g, '').toLowerCase()
        .replace(/[^a-z0-9]+/g, '-').replace(/^-+|-+$/g, '') || 'exercice') + '.exercice';
      herunterladen(new TextEncoder().encode(text), name, 'text/plain');
      letzteMeldung = `Exercice enregistré : « ${name} ».`;
      zeigeZustand();
    };
    d.showModal();
    $('uebungTitel').focus();
  }

  // Work on a copy of the session in a worker of its own: the handout, the comparison.
  function nebenbei(auftrag, meldung, was) {
    return new Promise((fertig) => {
      const lektion = sitz.lektion();
      if (!lektion) {
        zeigeMeldung(`Impossible de préparer ${was} : la mémoire a manqué pour noter la séance en entier.`);
        fertig(null);
        return;
      }
      letzteMeldung = meldung;
      $('statusRechts').textContent = meldung;
      const w = rechnerMachen();
      w.onmessage = (e) => {
        if (e.data.art !== auftrag.art) return;
        w.terminate();
        letzteMeldung = '';
        $('statusRechts').textContent = '';
        fertig(e.data);
      };
      w.onerror = (e) => { w.terminate(); zeigeMeldung(String(e.message || e)); fertig(null); };
      w.postMessage(Object.assign({ lektion, system: $('systemWahl').value || 'guyot-simple' }, auftrag));
    });
  }
  // A picture of the worker's as an image, with the marks of the pieces when given.
  function bildAlsUrl(bild, stuecke) {
    if (!bild) return null;
    const c = document.createElement('canvas');
    c.width = bild.breite; c.height = bild.hoehe;
    const g = c.getContext('2d');
    g.putImageData(new ImageData(new Uint8ClampedArray(bild.pixel), bild.breite, bild.hoehe), 0, 0);
    if (stuecke) stueckeMalen(g, stuecke);
    return c.toDataURL('image/png');
  }
  function element(tag, text, klasse) {
    const e = document.createElement(tag);
    if (text !== undefined) e.textContent = text;
    if (klasse) e.className = klasse;
    return e;
  }
  function saetzeAnhaengen(ziel, saetze, titelTag) {
    for (const s of saetze) {
      if (s.art === 'titel') ziel.appendChild(element(titelTag, s.text, 'satzTitel'));
      else if (s.art === 'passt') ziel.appendChild(element('p', '✔ ' + s.text, 'passtSatz'));
      else if (s.art === 'weicht') ziel.appendChild(element('p', '✘ ' + s.text, 'weichtSatz'));
      else ziel.appendChild(element('p', s.text));
    }
  }

  // The handout: the learner's name asked, then the pages the desktop prints, through the
  // browser's print (whose "save as PDF" gives the file).
  function schuelerFragen() {
    return new Promise((fertig) => {
      const d = $('schuelerDialog');
      $('schuelerName').value = letzterSchueler;
      d.returnValue = '';
      d.onclose = () => { d.onclose = null; fertig(d.returnValue === 'ok' ? $('schuelerName').value.trim() : null); };
      d.showModal();
      $('schuelerName').select();
    });
  }
  async function ficheMachen() {
    if (!sitz || z.biegeZug || modalOffen()) return null;
    const schueler = await schuelerFragen();
    if (schueler === null) return null;
    letzterSchueler = schueler;
    const antwort = await nebenbei({ art: 'fiche' }, 'Préparation de la fiche…', 'la fiche');
    if (!antwort) return null;
    const f = JSON.parse(antwort.json);
    const jetzt = new Date();
    const zwei = (n) => String(n).padStart(2, '0');
    const seite = element('div', undefined, 'ficheSeite');
    seite.appendChild(element('h1', aktuelleUebung ? aktuelleUebung.titel : 'Taille de la vigne'));
    seite.appendChild(element('p', `Élève : ${schueler || '……………………………………'}`, 'ficheKopf'));
    seite.appendChild(element('p', `Date : ${zwei(jetzt.getDate())}/${zwei(jetzt.getMonth() + 1)}/${jetzt.getFullYear()}`, 'ficheKopf'));
    if (aktuelleUebung && aktuelleUebung.aufgabe) seite.appendChild(element('p', aktuelleUebung.aufgabe, 'ficheAufgabe'));
    const bild = bildAlsUrl(antwort.bilder[0], f.winter ? f.stuecke : null);
    if (bild) {
      const img = element('img'); img.src = bild; img.alt = 'la vigne'; seite.appendChild(img);
      seite.appendChild(element('p', `${f.jetzt} — les pièces gardées, marquées comme dans le bilan`, 'ficheUnter'));
    }
    saetzeAnhaengen(seite, f.saetze, 'h2');
    const spaeter = f.spaeter ? bildAlsUrl(antwort.bilder[1], null) : null;
    if (spaeter) {
      const teil = element('div', undefined, 'ficheSpaeter');
      teil.appendChild(element('h2', "Dans un an, si rien d'autre n'est taillé"));
      const img = element('img'); img.src = spaeter; img.alt = 'la vigne dans un an'; teil.appendChild(img);
      teil.appendChild(element('p', f.spaeter, 'ficheUnter'));
      seite.appendChild(teil);
    } else {
      seite.appendChild(element('p', "La vigne dans un an n'a pas pu être calculée."));
    }
    $('ficheSeiten').replaceChildren(seite);
    return seite;
  }
  function ficheDruckenJetzt() {
    document.body.classList.add('ficheDruck');
    const zurueck = () => { document.body.classList.remove('ficheDruck'); window.removeEventListener('afterprint', zurueck); };
    window.addEventListener('afterprint', zurueck);
    window.print();
    // Where the print is not modal, the class goes with the next print of the picture.
    setTimeout(zurueck, 0);
  }
  async function ficheZeigen() {
    const seite = await ficheMachen();
    if (!seite) return;
    $('ficheVorschau').replaceChildren(seite.cloneNode(true));
    $('ficheDialog').showModal();
  }
  $('ficheDrucken').addEventListener('click', () => { $('ficheDialog').close(); ficheDruckenJetzt(); });
  $('ficheZu').addEventListener('click', () => $('ficheDialog').close());

  // Two prunings side by side, as `compare` reads them, with both pictures and looks ahead.
  function vergleichWaehlen() {
    if (!sitz || z.biegeZug || modalOffen()) return;
    const d = $('vergleichWahl');
    const a = $('vergleichErste'), b = $('vergleichZweite');
    a.value = ''; b.value = '';
    const pruefen = () => { $('vergleichOk').disabled = !(a.files.length && b.files.length); };
    a.onchange = b.onchange = pruefen;
    pruefen();
    d.returnValue = '';
    d.onclose = () => {
      d.onclose = null;
      if (d.returnValue === 'ok') vergleichen(a.files[0], b.files[0]);
    };
    d.showModal();
  }
  async function vergleichen(erste, zweite) {
    const namen = [erste.name, zweite.name].map((n) => n.replace(/[\r\n]/g, ' '));
    // Two learners' files often share a name: the store keeps them apart.
    const ablage = namen[0] === namen[1] ? ['1/' + namen[0], '2/' + namen[1]] : namen;
    const dateien = [];
    for (const [k, f] of [erste, zweite].entries())
      dateien.push({ name: namen[k], ablage: ablage[k], bytes: new Uint8Array(await f.arrayBuffer()) });
    const antwort = await nebenbei({ art: 'vergleich', dateien }, 'Comparaison des deux tailles…', 'la comparaison');
    if (!antwort) return;
    if (antwort.json.startsWith('!')) { zeigeMeldung(antwort.json.slice(1)); return; }
    const v = JSON.parse(antwort.json);
    letzterVergleich = v;
    const inhalt = $('vergleichInhalt');
    inhalt.textContent = '';
    v.seiten.forEach((s, k) => {
      const spalte = element('div', undefined, 'vergleichSeite');
      spalte.appendChild(element('h3', s.name));
      const bilder = antwort.bilder.slice(3 * k, 3 * k + 3);
      const bildOderText = (bild, stuecke, alt) => {
        const url = bildAlsUrl(bild, stuecke);
        if (!url) return element('p', "(pas d'image)");
        const img = element('img'); img.src = url; img.alt = alt; return img;
      };
      spalte.appendChild(bildOderText(bilder[0], s.stuecke, s.name));
      const bericht = element('div', undefined, 'vergleichBericht');
      saetzeAnhaengen(bericht, s.saetze, 'p');
      spalte.appendChild(bericht);
      const voraus = element('div', undefined, 'vergleichVoraus');
      voraus.append(element('div', 'Au débourrement'), element('div', 'À la vendange'),
        bildOderText(bilder[1], null, 'au débourrement'), bildOderText(bilder[2], null, 'à la vendange'));
      spalte.appendChild(voraus);
      inhalt.appendChild(spalte);
    });
    const liste = $('vergleichUnterschiede');
    liste.textContent = '';
    liste.appendChild(element('b', 'Ce que la seconde taille fait autrement :'));
    const ul = element('ul');
    for (const u of v.unterschiede) ul.appendChild(element('li', u));
    if (!v.unterschiede.length) ul.appendChild(element('li', 'rien : les deux tailles se valent.'));
    liste.appendChild(ul);
    $('vergleichDialog').showModal();
  }
  $('vergleichZu').addEventListener('click', () => $('vergleichDialog').close());

  Object.assign(befehle, {
    uebungOeffnen1: () => { $('uebungWahl').value = ''; $('uebungWahl').click(); },
    uebungSpeichern1: uebungEnregistrer,
    aufgabe1: () => { if (aktuelleUebung) { aufgabeFuellen(aktuelleUebung); feldZeigen('aufgabeFeld', true); } },
    fiche1: ficheZeigen,
    ficheDrucken1: async () => { if (await ficheMachen()) ficheDruckenJetzt(); },
    vergleichen1: vergleichWaehlen,
  });

  // Help.

  let hilfeText = null;
  function hilfeZeigen() {
    if (hilfeText === null) hilfeText = daten.hilfe ? M.hilfe(bytesAusBase64(daten.hilfe)) : '';
    $('Textfeld').value = hilfeText.replace(/\n$/, '');
    $('hilfeDialog').showModal();
    $('hilfeOk').focus();
  }
  $('hilfeOk').addEventListener('click', () => $('hilfeDialog').close());

  // Start.

  modulLaden().then(async ({ fabrik, text }) => {
    modulText = text;
    M = await fabrik();
    for (const s of JSON.parse(M.systeme())) {
      const o = document.createElement('option');
      o.value = s.kennung; o.textContent = s.name;
      $('systemWahl').appendChild(o);
    }
    menuesAnlegen();
    cursorLaden();
    uebungenAnlegen();
    const c = clientMessen();
    clientJetzt = c;
    sitz = new M.Sitzung(c.b, c.h);
    sitz.bildBehalten(true);
    sitz.ersteBild();
    z = JSON.parse(sitz.zustand());
    gesichertMerken('', null);
    malen();
    document.body.dataset.bereit = '1';
  }).catch((e) => {
    document.body.dataset.bereit = 'fehler';
    $('statusRechts').textContent = 'La page ne peut pas démarrer : ' + (e && e.message ? e.message : e);
  });

  // For the tests and for the curious: what the page performs, read only.
  window.taille = {
    lektion: () => sitz.lektion(),
    zustand: () => JSON.parse(sitz.zustand()),
    bilanz: () => JSON.parse(sitz.bilanz(true)),
    // The command table's menus and keys, as the page takes them.
    menues: () => JSON.parse(M.menues()),
    geaendert,
    // The exercise the page made from its source, as its file holds it.
    uebungDatei: (name) => {
      const b = sitz.datei(`exercices/${name}.exercice`);
      return b ? new TextDecoder().decode(new Uint8Array(b)) : null;
    },
    vergleichZeilen: () => letzterVergleich && letzterVergleich.zeilen,
    // For the benchmark: one line done as a click does it, with its picture when asked; the
    // milliseconds it took.
    zeitVon: (text, mitBild) => {
      const t = performance.now();
      zeile(text);
      if (mitBild) malen();
      return performance.now() - t;
    },
  };
})();
