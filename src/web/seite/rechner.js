// The page's worker: the look ahead and the report, the handout and the comparison, on a session
// of its own brought to the page's state by replaying the page's lesson, so the page stays
// responsive meanwhile. The page stops it by ending the worker.
'use strict';
if (typeof TailleModul === 'undefined') importScripts('taille-seite.js');

const modulBereit = TailleModul();

onmessage = async (e) => {
  const M = await modulBereit;
  const auftrag = e.data;
  const s = new M.Sitzung(697, 466);
  try {
    for (const zeile of auftrag.lektion.split('\n')) s.zeile(zeile);
    s.zeile('system ' + auftrag.system);
    if (auftrag.art === 'fiche' || auftrag.art === 'vergleich') {
      let json;
      if (auftrag.art === 'fiche') {
        json = s.fiche();
      } else {
        for (const d of auftrag.dateien) s.dateiAblegen(d.ablage, d.bytes);
        const [a, b] = auftrag.dateien;
        json = s.vergleich(a.ablage, a.name, b.ablage, b.name);
      }
      const bilder = [];
      const uebergabe = [];
      for (let k = 0; !json.startsWith('!') && k < 6; ++k) {
        const bild = s.ergebnisBild(k);
        if (!bild) { bilder.push(null); continue; }
        const pixel = new Uint8ClampedArray(bild).buffer;
        bilder.push({ breite: s.ergebnisBreite(k), hoehe: s.ergebnisHoehe(k), pixel });
        uebergabe.push(pixel);
      }
      postMessage({ art: auftrag.art, json, bilder }, uebergabe);
      return;
    }
    s.zeile('horizon ' + auftrag.horizont);
    if (auftrag.vorschau) {
      const n = s.vorschauBeginnen();
      let fehler = n < 0 ? s.vorschauSchritt() : '';
      for (let k = 0; k < n && !fehler; ++k) {
        fehler = s.vorschauSchritt();
        postMessage({ art: 'fortschritt', k: k + 1, n });
      }
      const bild = fehler ? null : s.vorschauBild();
      if (fehler || !bild) {
        postMessage({ art: 'fehler', text: fehler || "L'image ne peut pas être dessinée : la mémoire manque." });
      } else {
        const pixel = new Uint8ClampedArray(bild).buffer;
        postMessage({ art: 'bild', breite: s.vorschauBreite(), hoehe: s.vorschauHoehe(), pixel,
          titel: s.vorschauTitel() }, [pixel]);
      }
    }
    if (auftrag.bilanz) postMessage({ art: 'bilanz', json: s.bilanz(true) });
  } finally {
    s.delete();
    postMessage({ art: 'fertig' });
  }
};
