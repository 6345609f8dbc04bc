// The local server of the browser build (scripts/web-serve.js) sends the page's files
// compressed where the browser takes gzip, with the headers a browser needs for them: the
// wasm as application/wasm (or it will not compile while downloading), Content-Encoding and
// Vary, and a body that unpacks to the file byte for byte; a client without gzip gets the
// file as it is; nothing outside the folder is served.
//
// Usage: node web-serve-test.js WWW_FOLDER SOURCE_DIR
'use strict';
const {spawn} = require('child_process');
const fs = require('fs');
const http = require('http');
const path = require('path');
const zlib = require('zlib');

const [www, source] = process.argv.slice(2);
const server = spawn(process.execPath, [path.join(source, 'scripts', 'web-serve.js'), www, '0'],
                     {stdio: ['ignore', 'pipe', 'inherit']});
const deadline = setTimeout(() => done('timed out'), 30000);
let failures = 0;
function done(why) {
  clearTimeout(deadline);
  if (why) console.log('web serve: ' + why);
  // Not before the server is gone, or it outlives the test.
  server.once('exit', () => process.exit(why || failures ? 1 : 0));
  server.kill();
}
function get(port, name, gzip) {
  return new Promise((resolve, reject) => {
    const headers = gzip ? {'Accept-Encoding': 'gzip, deflate'} : {};
    http.get({host: '127.0.0.1', port, path: name, headers}, (res) => {
      const parts = [];
      res.on('data', (d) => parts.push(d));
      res.on('end', () => resolve({status: res.statusCode, headers: res.headers, body: Buffer.concat(parts)}));
    }).on('error', reject);
  });
}
function expect(ok, what) {
  console.log((ok ? 'ok   ' : 'FAIL ') + what);
  if (!ok) ++failures;
}

const cases = [
  ['/grinder-safety.wasm', 'application/wasm'],
  ['/grinder-safety.data', 'application/octet-stream'],
  ['/grinder-safety.js', 'text/javascript; charset=utf-8'],
  ['/', 'text/html; charset=utf-8'],
];
let out = '';
server.stdout.on('data', async (chunk) => {
  out += chunk;
  const m = /open http:\/\/127\.0\.0\.1:(\d+)\//.exec(out);
  if (!m || out === null) return;
  out = null;
  const port = Number(m[1]);
  try {
    for (const [name, type] of cases) {
      const file = fs.readFileSync(path.join(www, name === '/' ? 'index.html' : name));
      const packed = await get(port, name, true);
      expect(packed.status === 200 && packed.headers['content-type'] === type, name + ': 200, ' + type);
      expect(packed.headers['content-encoding'] === 'gzip', name + ': Content-Encoding gzip');
      expect(/\baccept-encoding\b/i.test(packed.headers['vary'] || ''), name + ': Vary: Accept-Encoding');
      expect(Number(packed.headers['content-length']) === packed.body.length, name + ': Content-Length');
      expect(zlib.gunzipSync(packed.body).equals(file), name + ': unpacks to the file');
      if (file.length > 100000)
        expect(packed.body.length < file.length, name + ': ' + file.length + ' bytes sent as ' + packed.body.length);
      const plain = await get(port, name, false);
      expect(plain.headers['content-encoding'] === undefined && plain.body.equals(file),
             name + ': without gzip, the file as it is');
    }
    for (const name of ['/../CMakeCache.txt', '/%2e%2e/CMakeCache.txt', '/no-such-file'])
      expect([403, 404].includes((await get(port, name, true)).status), name + ': refused');
    done();
  } catch (e) {
    done(e.message);
  }
});
