// Serves the browser build's folder on 127.0.0.1 only, compressed where the browser takes it
// (gzip, made once per file and kept while the file is unchanged), and prints the address.
// Usage: node scripts/web-serve.js FOLDER [PORT]   (PORT 0: any free port)
'use strict';
const http = require('http');
const fs = require('fs');
const path = require('path');
const zlib = require('zlib');

const root = path.resolve(process.argv[2] || 'build-web/www');
const port = Number(process.argv[3] || 8765);
const types = {
  '.html': 'text/html; charset=utf-8', '.js': 'text/javascript; charset=utf-8',
  '.wasm': 'application/wasm', '.data': 'application/octet-stream', '.png': 'image/png',
};
const packed = new Map();  // file -> {mtime, size, gz}

function gzipped(file, stat) {
  const hit = packed.get(file);
  if (hit && hit.mtime === stat.mtimeMs && hit.size === stat.size) return hit.gz;
  const gz = zlib.gzipSync(fs.readFileSync(file), {level: 9});
  packed.set(file, {mtime: stat.mtimeMs, size: stat.size, gz});
  return gz;
}

const server = http.createServer((req, res) => {
  let name;
  try {
    name = decodeURIComponent(new URL(req.url, 'http://localhost').pathname);
  } catch (e) {
    res.writeHead(400).end();
    return;
  }
  if (name.endsWith('/')) name += 'index.html';
  const file = path.join(root, path.normalize(name));
  // Nothing outside the folder, whatever the address says.
  if (!file.startsWith(root + path.sep)) {
    res.writeHead(403).end();
    return;
  }
  fs.stat(file, (err, stat) => {
    if (err || !stat.isFile()) {
      res.writeHead(404, {'Content-Type': 'text/plain'}).end('not found');
      return;
    }
    const headers = {
      'Content-Type': types[path.extname(file)] || 'application/octet-stream',
      'Cache-Control': 'no-cache',
      // One address, two bodies: a cache between must keep them apart.
      'Vary': 'Accept-Encoding',
    };
    if (/\bgzip\b/.test(req.headers['accept-encoding'] || '')) {
      const body = gzipped(file, stat);
      headers['Content-Encoding'] = 'gzip';
      headers['Content-Length'] = body.length;
      res.writeHead(200, headers).end(req.method === 'HEAD' ? undefined : body);
    } else {
      headers['Content-Length'] = stat.size;
      res.writeHead(200, headers);
      if (req.method === 'HEAD') res.end(); else fs.createReadStream(file).pipe(res);
    }
  });
});
server.listen(port, '127.0.0.1', () => {
  console.log('Grinder Safety: open http://127.0.0.1:' + server.address().port + '/');
});
