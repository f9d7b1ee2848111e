// Serves the page's folder of static files on this machine only, as a school's web space would,
// and prints its address.   node tools/seiteServer.mjs FOLDER [PORT]
import { createServer } from 'node:http';
import { existsSync, readFileSync, statSync } from 'node:fs';
import { join, extname, resolve, sep } from 'node:path';

const ordner = resolve(process.argv[2] || '.');
const port = Number(process.argv[3] || 8080);
const typen = { '.html': 'text/html; charset=utf-8', '.js': 'text/javascript; charset=utf-8',
  '.css': 'text/css; charset=utf-8' };
createServer((anfrage, antwort) => {
  let name;
  try {
    name = decodeURIComponent(new URL(anfrage.url, 'http://localhost').pathname);
  } catch (e) {
    antwort.writeHead(400);
    antwort.end();
    return;
  }
  const pfad = resolve(join(ordner, name.endsWith('/') ? name + 'index.html' : name));
  if (!pfad.startsWith(ordner + sep) || !existsSync(pfad) || !statSync(pfad).isFile()) {
    antwort.writeHead(404);
    antwort.end();
    return;
  }
  antwort.writeHead(200, { 'Content-Type': typen[extname(pfad)] || 'application/octet-stream' });
  antwort.end(readFileSync(pfad));
}).listen(port, '127.0.0.1', function () {
  console.log(`La page est servie sur http://127.0.0.1:${this.address().port}/ (Ctrl+C pour arrêter)`);
});
