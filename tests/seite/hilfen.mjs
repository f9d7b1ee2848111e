// What the browser tests share: the browser, the page opened and clicked, and taille-batch run
// on the same clicks.
import { execFileSync } from 'node:child_process';
import { mkdtempSync, readFileSync, writeFileSync, existsSync, readdirSync, rmSync } from 'node:fs';
import { createServer } from 'node:http';
import { tmpdir } from 'node:os';
import { join, extname } from 'node:path';
import { createRequire } from 'node:module';

const require = createRequire(import.meta.url);
let geladen = null;
try { geladen = require('puppeteer-core'); } catch (e) { geladen = null; }
export const puppeteer = geladen;

export const batch = process.env.TAILLE_BATCH;
export const seiteOrdner = process.env.TAILLE_SEITE; // build-web/seite
export const datenOrdner = process.env.TAILLE_DATEN;
export const chromium = process.env.TAILLE_CHROMIUM || '/usr/bin/chromium';
export const seiteDatei = () => join(seiteOrdner, 'taille.html');

export function bereit() {
  return Boolean(puppeteer && batch && seiteOrdner && existsSync(seiteDatei()) && existsSync(chromium));
}

// Without the page, chromium or puppeteer-core the file skips, for CTest (status 77).
export function ohneSeiteAussetzen() {
  if (bereit()) return;
  console.log(`SKIP: no page under "${seiteOrdner}" or no ${chromium} (tools/einrichten.sh with TAILLE_PRESET=web)`);
  process.exit(77);
}

export async function browserStarten() {
  return puppeteer.launch({
    executablePath: chromium,
    headless: true,
    // No --allow-file-access-from-files: the page from a file must run as a learner's browser runs it.
    args: ['--no-sandbox', '--disable-gpu'],
  });
}

// The window's default client area is 697 x 466; the page's menu bar and status bar take 24 and
// 22 pixels of the viewport.
export const leisten = 46;

// vorStart runs in the page before its scripts, to stand in for what a browser does itself.
export async function seiteOeffnen(browser, { breite = 697, hoehe = 466, url, ohneFsa = true, vorStart } = {}) {
  const page = await browser.newPage();
  const fehler = [];
  page.on('pageerror', (e) => fehler.push(e.message));
  page.on('console', (m) => { if (m.type() === 'error') fehler.push(m.text()); });
  // Nothing leaves the machine: the page asks only for its own files.
  page.on('request', (r) => {
    const u = r.url();
    if (!/^(file|data|blob):/.test(u) && !u.startsWith('http://127.0.0.1:')) fehler.push('request ' + u);
  });
  if (ohneFsa) await page.evaluateOnNewDocument(() => { window.TAILLE_OHNE_FSA = true; });
  if (vorStart) await page.evaluateOnNewDocument(vorStart);
  await page.setViewport({ width: breite, height: hoehe + leisten });
  const ordner = mkdtempSync(join(tmpdir(), 'taille-seite-'));
  const cdp = await page.createCDPSession();
  await cdp.send('Browser.setDownloadBehavior', { behavior: 'allow', downloadPath: ordner });
  await page.goto(url || 'file://' + seiteDatei());
  await page.waitForSelector('body[data-bereit]', { timeout: 30000 });
  const stand = await page.evaluate(() => document.body.dataset.bereit);
  if (stand !== '1') throw new Error('the page did not start: ' + fehler.join('; '));
  return { page, fehler, downloads: ordner };
}

// Where paint-box pixel (x, y) lies on the page.
export async function bildUrsprung(page) {
  return page.evaluate(() => {
    const r = document.getElementById('PaintBox1').getBoundingClientRect();
    return { x: r.left, y: r.top };
  });
}

// A session as a list of steps; each step acts on the page and names its batch line(s).
//   ['knopf', id, zeile]     a click of a button
//   ['zu', x, y]             the pointer moves to paint-box pixel (x, y)
//   ['druecken'] ['loslassen']  the button of the mouse at the pointer
//   ['taste', key, zeile]    a key, with modifiers as "Control+z"
//   ['rad', deltaY, zeilen]  the wheel over the paint box
//   ['groesse', b, h]        the viewport so that the client area is b x h
//   ['menue', menu, item, zeile]  a menu item
export async function ausfuehren(page, schritte) {
  const o = await bildUrsprung(page);
  const zeilen = [];
  let zeiger = { x: 0, y: 0 };
  const client = async () => page.evaluate(() => {
    const z = window.taille.zustand();
    return [z.breite + 95, z.hoehe + 16];
  });
  let vorher = await client();
  for (const s of schritte) {
    switch (s[0]) {
      case 'knopf':
        await page.click('#' + s[1]);
        zeilen.push(s[2]);
        break;
      case 'zu':
        zeiger = { x: s[1], y: s[2] };
        await page.mouse.move(o.x + s[1], o.y + s[2]);
        zeilen.push(`move ${s[1]} ${s[2]}`);
        break;
      case 'druecken':
        await page.mouse.down();
        zeilen.push(`press ${zeiger.x} ${zeiger.y}`);
        break;
      case 'loslassen':
        await page.mouse.up();
        zeilen.push(`release ${zeiger.x} ${zeiger.y}`);
        break;
      case 'taste': {
        const teile = s[1].match(/^((?:Control|Shift|Alt|Meta)\+)*/)[0].split('+').filter(Boolean);
        const taste = s[1].slice(teile.reduce((n, t) => n + t.length + 1, 0));
        for (const t of teile) await page.keyboard.down(t);
        await page.keyboard.press(taste);
        for (const t of teile.reverse()) await page.keyboard.up(t);
        if (s[2]) zeilen.push(s[2]);
        break;
      }
      case 'rad':
        await page.mouse.wheel({ deltaY: s[1] });
        await page.evaluate(() => new Promise((r) => requestAnimationFrame(() => r())));
        zeilen.push(...s[2]);
        break;
      case 'groesse':
        await page.setViewport({ width: s[1], height: s[2] + leisten });
        await page.waitForFunction((b, h) => {
          const z = window.taille.zustand();
          return z.breite === b - 95 && z.hoehe === h - 16;
        }, {}, s[1], s[2]);
        zeilen.push(`resize ${s[1]} ${s[2]}`);
        break;
      case 'menue':
        await page.click(`[data-menue="${s[1]}"] > button`);
        await page.click(`[data-befehl="${s[2]}"]`);
        if (s[3]) zeilen.push(s[3]);
        break;
      default:
        throw new Error('unknown step ' + s[0]);
    }
    // A side panel opened or closed takes its room from the client area, as a dock does.
    const jetzt = await client();
    if (s[0] !== 'groesse' && (jetzt[0] !== vorher[0] || jetzt[1] !== vorher[1]))
      zeilen.push(`resize ${jetzt[0]} ${jetzt[1]}`);
    vorher = jetzt;
  }
  await page.evaluate(() => new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(() => r()))));
  return zeilen;
}

// The paint box's pixels as R G B bytes.
export async function leinwandPixel(page, id = 'PaintBox1') {
  const b64 = await page.evaluate((id) => {
    const c = document.getElementById(id);
    const d = c.getContext('2d').getImageData(0, 0, c.width, c.height).data;
    let roh = '';
    for (let k = 0; k < d.length; k += 4) roh += String.fromCharCode(d[k], d[k + 1], d[k + 2]);
    return JSON.stringify({ b: c.width, h: c.height, p: btoa(roh) });
  }, id);
  const { b, h, p } = JSON.parse(b64);
  return { breite: b, hoehe: h, pixel: Buffer.from(p, 'base64') };
}

// A PNG's pixels as R G B bytes, decoded by the browser, which keeps them exact.
export async function pngPixel(page, bytes) {
  const b64 = await page.evaluate(async (png) => {
    const bild = await createImageBitmap(await (await fetch('data:image/png;base64,' + png)).blob(),
      { colorSpaceConversion: 'none', premultiplyAlpha: 'none' });
    const c = new OffscreenCanvas(bild.width, bild.height);
    const g = c.getContext('2d');
    g.drawImage(bild, 0, 0);
    const d = g.getImageData(0, 0, bild.width, bild.height).data;
    let roh = '';
    for (let k = 0; k < d.length; k += 4) roh += String.fromCharCode(d[k], d[k + 1], d[k + 2]);
    return JSON.stringify({ b: bild.width, h: bild.height, p: btoa(roh) });
  }, Buffer.from(bytes).toString('base64'));
  const { b, h, p } = JSON.parse(b64);
  return { breite: b, hoehe: h, pixel: Buffer.from(p, 'base64') };
}

// taille-batch on a script in a folder of its own: the files it wrote by name, its messages.
export function batchLauf(skript, { client = '697x466', dateien = {} } = {}) {
  const ordner = mkdtempSync(join(tmpdir(), 'taille-batch-'));
  for (const [name, bytes] of Object.entries(dateien)) writeFileSync(join(ordner, name), bytes);
  writeFileSync(join(ordner, 'skript.txt'), skript);
  let meldungen = '';
  try {
    execFileSync(batch, ['--client', client, 'skript.txt'], { cwd: ordner, stdio: ['ignore', 'pipe', 'pipe'] });
  } catch (e) {
    meldungen = String(e.stderr || '');
  }
  const aus = {};
  for (const name of readdirSync(ordner)) aus[name] = readFileSync(join(ordner, name));
  rmSync(ordner, { recursive: true, force: true });
  return { dateien: aus, meldungen };
}

// The first file a download put into the folder, once it is whole.
export async function download(ordner, name, zeit = 10000) {
  const ende = Date.now() + zeit;
  while (Date.now() < ende) {
    const pfad = join(ordner, name);
    if (existsSync(pfad) && !readdirSync(ordner).some((n) => n.endsWith('.crdownload')))
      return readFileSync(pfad);
    await new Promise((r) => setTimeout(r, 50));
  }
  throw new Error(`no download "${name}" in ${ordner}: ${readdirSync(ordner).join(', ')}`);
}

// The first pixel where two pictures differ, or null.
export function ersterUnterschied(a, b) {
  if (a.breite !== b.breite || a.hoehe !== b.hoehe) return `size ${a.breite}x${a.hoehe} vs ${b.breite}x${b.hoehe}`;
  for (let k = 0; k < a.pixel.length; ++k)
    if (a.pixel[k] !== b.pixel[k]) {
      const p = Math.floor(k / 3);
      return `pixel (${p % a.breite}, ${Math.floor(p / a.breite)})`;
    }
  return null;
}

// The folder of static files served on localhost, as a school's web space would.
export function serverStarten(ordner) {
  const typen = { '.html': 'text/html', '.js': 'text/javascript', '.css': 'text/css' };
  const server = createServer((anfrage, antwort) => {
    const name = decodeURIComponent(new URL(anfrage.url, 'http://x').pathname).replace(/^\/+/, '') || 'index.html';
    const pfad = join(ordner, name);
    if (name.includes('..') || !existsSync(pfad)) { antwort.writeHead(404); antwort.end(); return; }
    antwort.writeHead(200, { 'Content-Type': typen[extname(pfad)] || 'application/octet-stream' });
    antwort.end(readFileSync(pfad));
  });
  return new Promise((fertig) => server.listen(0, '127.0.0.1', () => fertig(server)));
}

// A folder of its own for the files a test hands to the page.
export function batchOrdner() { return mkdtempSync(join(tmpdir(), 'taille-dateien-')); }
export function schreiben(pfad, bytes) { writeFileSync(pfad, bytes); }
