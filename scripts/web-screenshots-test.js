// The README's screenshots run (scripts/screenshots.txt) in the page, in headless Chromium,
// against the same run of the native window under Xvfb: the traces must agree line for line
// (up to the window's teardown, below), and each picture must match the native one at a
// PSNR of at least kMinPsnr dB. The rasterisers (SwiftShader, Mesa) differ at edges, which
// kept every picture here at 35 dB or more; another screen in its place scores about 9 dB.
// That the bar catches a wrong picture is checked too: the first picture against the second
// must fall under it.
//
// Usage: node --experimental-websocket web-screenshots-test.js WWW NATIVE_GAME SOURCE_DIR OUT
'use strict';
const {spawnSync} = require('child_process');
const fs = require('fs');
const path = require('path');
const zlib = require('zlib');
const chromium = require('./web-chromium');

const kMinPsnr = 28;
const [www, nativeGame, source, out] = process.argv.slice(2).map((p) => path.resolve(p));
const script = path.join(source, 'scripts', 'screenshots.txt');
const options = ['--screen', '1920x1080', '--system-language', 'English', '--now',
  '2026-03-02T10:00:00', '--seed', '7', '--set', 'ads.close-after=1'];

// An 8-bit RGB or RGBA PNG without interlacing (what the game writes) as RGBA.
function readPng(file) {
  const b = fs.readFileSync(file);
  let at = 8, width = 0, height = 0, channels = 0;
  const idat = [];
  while (at < b.length) {
    const len = b.readUInt32BE(at), type = b.toString('latin1', at + 4, at + 8);
    const data = b.subarray(at + 8, at + 8 + len);
    if (type === 'IHDR') {
      width = data.readUInt32BE(0);
      height = data.readUInt32BE(4);
      if (data[8] !== 8 || (data[9] !== 2 && data[9] !== 6) || data[12] !== 0)
        throw new Error(file + ': not an 8-bit RGB(A) PNG without interlacing');
      channels = data[9] === 6 ? 4 : 3;
    } else if (type === 'IDAT') idat.push(data);
    at += 12 + len;
  }
  const raw = zlib.inflateSync(Buffer.concat(idat));
  const stride = width * channels, rgba = Buffer.alloc(width * height * 4);
  let prev = Buffer.alloc(stride);
  for (let y = 0; y < height; ++y) {
    const filter = raw[y * (stride + 1)], row = Buffer.from(raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1)));
    for (let i = 0; i < stride; ++i) {
      const a = i >= channels ? row[i - channels] : 0, up = prev[i], c = i >= channels ? prev[i - channels] : 0;
      let add = 0;
      if (filter === 1) add = a;
      else if (filter === 2) add = up;
      else if (filter === 3) add = (a + up) >> 1;
      else if (filter === 4) {
        const p = a + up - c, pa = Math.abs(p - a), pb = Math.abs(p - up), pc = Math.abs(p - c);
        add = pa <= pb && pa <= pc ? a : pb <= pc ? up : c;
      }
      row[i] = (row[i] + add) & 255;
    }
    for (let x = 0; x < width; ++x)
      for (let k = 0; k < 4; ++k)
        rgba[(y * width + x) * 4 + k] = k < channels ? row[x * channels + k] : 255;
    prev = row;
  }
  return {width, height, rgba};
}

// PSNR over the colour channels, in dB (Infinity when equal).
function psnr(a, b) {
  if (a.width !== b.width || a.height !== b.height) return -Infinity;
  let sum = 0;
  for (let i = 0; i < a.rgba.length; ++i) {
    if (i % 4 === 3) continue;
    const d = a.rgba[i] - b.rgba[i];
    sum += d * d;
  }
  const mse = sum / (a.width * a.height * 3);
  return mse === 0 ? Infinity : 10 * Math.log10(255 * 255 / mse);
}

// The trace's lines, without what only the page prints to its console.
const traced = (line) => line.startsWith('{"frame":');

async function main() {
  fs.rmSync(out, {recursive: true, force: true});
  const nativeDir = path.join(out, 'native');
  fs.mkdirSync(path.join(nativeDir, 'data'), {recursive: true});
  fs.mkdirSync(path.join(nativeDir, 'docs', 'screenshots'), {recursive: true});
  // The native window, from a folder of its own so the pictures land there.
  const native = spawnSync('xvfb-run', ['-a', '-s', '-screen 0 1920x1080x24', path.resolve(nativeGame),
    ...options, '--assets', path.join(source, 'assets'), '--script', script, '--data-dir',
    path.join(nativeDir, 'data'), '--trace', path.join(nativeDir, 'trace.jsonl')],
  {cwd: nativeDir, stdio: ['ignore', 'ignore', 'pipe'], timeout: 400000,
    // No sound card under Xvfb: SDL's dummy driver, so the mixer opens as the page's does.
    env: {...process.env, SDL_AUDIODRIVER: 'dummy'}});
  if (native.status !== 0) throw new Error('the native run failed: ' + native.stderr.toString().slice(-800));
  const nativeTrace = fs.readFileSync(path.join(nativeDir, 'trace.jsonl'), 'utf8').split('\n').filter(traced);

  const server = await chromium.serve(www);
  const browser = await chromium.launch();
  let webTrace, shots;
  try {
    const args = [...options, '--script', '/screenshots.txt', '--trace', '-'].map(encodeURIComponent).join('%20');
    const page = await browser.open(server.url + '?args=' + args,
                                     {width: 1920, height: 1080, files: {'/screenshots.txt': fs.readFileSync(script, 'utf8')}});
    const over = await page.waitLine('grinder-safety: over', 400000);
    if (over !== 'grinder-safety: over 0') throw new Error('the page ended with "' + over + '"');
    webTrace = page.lines.filter(traced);
    fs.writeFileSync(path.join(out, 'page-trace.jsonl'), webTrace.join('\n') + '\n');
    shots = await page.eval(`(() => {
      const all = {};
      const walk = (dir) => { for (const n of FS.readdir(dir)) { if (n === '.' || n === '..') continue;
        const p = dir + '/' + n; if (FS.isDir(FS.stat(p).mode)) walk(p);
        else if (p.endsWith('.png')) { const b = FS.readFile(p); let s = '';
          for (let i = 0; i < b.length; i += 8192) s += String.fromCharCode.apply(null, b.subarray(i, i + 8192));
          all[p.slice(1)] = btoa(s); } } };
      walk('/docs');
      return all; })()`);
  } finally {
    await browser.close();
    await server.close();
  }

  let failures = 0;
  // The page's trace is the native one up to the engine's teardown, which only the window
  // runs (the page keeps its engine): what the native trace has beyond the page's end must
  // hold no step of the script.
  const n = Math.min(nativeTrace.length, webTrace.length);
  let same = 0;
  while (same < n && nativeTrace[same] === webTrace[same]) ++same;
  const rest = nativeTrace.slice(same);
  if (same < webTrace.length || rest.some((l) => l.includes('"kind":"script"'))) {
    ++failures;
    console.log('trace: the page differs from line ' + (same + 1) + ' of ' + nativeTrace.length + ':');
    console.log('  native: ' + nativeTrace[same]);
    console.log('  page:   ' + webTrace[same]);
  } else {
    console.log('trace: the page\'s ' + same + ' lines are the native ones; the native run then ' +
                'tears down (' + rest.length + ' lines)');
  }

  const names = fs.readdirSync(path.join(nativeDir, 'docs', 'screenshots')).sort();
  const webDir = path.join(out, 'page');
  fs.mkdirSync(webDir, {recursive: true});
  const pictures = [];
  for (const name of names) {
    const key = 'docs/screenshots/' + name;
    if (!shots[key]) {
      ++failures;
      console.log(name + ': the page did not save it');
      continue;
    }
    fs.writeFileSync(path.join(webDir, name), Buffer.from(shots[key], 'base64'));
    const a = readPng(path.join(nativeDir, key)), b = readPng(path.join(webDir, name));
    const db = psnr(a, b);
    pictures.push(a);
    const ok = db >= kMinPsnr;
    if (!ok) ++failures;
    console.log(name + ': PSNR ' + db.toFixed(1) + ' dB ' + (ok ? 'ok' : 'BELOW ' + kMinPsnr));
  }
  if (names.length < 2) {
    ++failures;
    console.log('the native run saved ' + names.length + ' pictures');
  } else {
    const wrong = psnr(pictures[0], pictures[1]);
    const ok = wrong < kMinPsnr;
    if (!ok) ++failures;
    console.log('a wrong picture (' + names[0] + ' against ' + names[1] + '): PSNR ' + wrong.toFixed(1) +
                ' dB ' + (ok ? 'caught' : 'NOT CAUGHT'));
  }
  console.log(failures ? 'screenshots in the page: ' + failures + ' failed' :
                         'screenshots in the page: the trace and all ' + names.length + ' pictures match');
  process.exitCode = failures ? 1 : 0;
}
main().catch((e) => {
  console.error('screenshots in the page: ' + e.message);
  process.exit(1);
});
