// The browser build's cut-down fonts hold every character the game can draw: printable ASCII,
// every character of its texts (assets/AllLanguageText.json, keys and values, and the
// catalogue), every non-ASCII character in a string of the game's C++ sources (written out
// or as a \u escape) and U+FFFD, which broken UTF-8 draws as. The fonts' own character maps
// are read here, without the tool that cut them, so a character the cut left out fails with
// its code point and where it is used. tests/scripts/fixtures/font-fault is a tree whose text
// has a character no face has: the check on it must name that character.
//
// Usage: node web-font-subset-test.js FONT_DIR SOURCE_DIR
'use strict';
const fs = require('fs');
const path = require('path');

const [fontDir, source] = process.argv.slice(2);
const faces = ['DejaVuSans', 'DejaVuSans-Bold', 'DejaVuSans-Oblique', 'DejaVuSans-BoldOblique'];

// The code points a TrueType font maps to a glyph other than .notdef (cmap format 4 or 12).
function mappedCodePoints(file) {
  const b = fs.readFileSync(file);
  const tables = b.readUInt16BE(4);
  let cmap = -1;
  for (let i = 0; i < tables; ++i) {
    const rec = 12 + 16 * i;
    if (b.toString('latin1', rec, rec + 4) === 'cmap') cmap = b.readUInt32BE(rec + 8);
  }
  if (cmap < 0) throw new Error(file + ': no cmap table');
  let best = -1, bestFormat = 0;
  for (let i = 0, n = b.readUInt16BE(cmap + 2); i < n; ++i) {
    const rec = cmap + 4 + 8 * i;
    const platform = b.readUInt16BE(rec), encoding = b.readUInt16BE(rec + 2);
    const at = cmap + b.readUInt32BE(rec + 4);
    const format = b.readUInt16BE(at);
    const unicode = platform === 0 || (platform === 3 && (encoding === 1 || encoding === 10));
    if (unicode && (format === 12 || (format === 4 && bestFormat !== 12))) {
      best = at;
      bestFormat = format;
    }
  }
  if (best < 0) throw new Error(file + ': no Unicode character map');
  const mapped = new Set();
  if (bestFormat === 12) {
    for (let g = 0, n = b.readUInt32BE(best + 12); g < n; ++g) {
      const at = best + 16 + 12 * g;
      const first = b.readUInt32BE(at), last = b.readUInt32BE(at + 4), glyph = b.readUInt32BE(at + 8);
      for (let c = first; c <= last; ++c) if (glyph + (c - first) !== 0) mapped.add(c);
    }
    return mapped;
  }
  const segments = b.readUInt16BE(best + 6) / 2;
  const ends = best + 14, starts = ends + 2 * segments + 2;
  const deltas = starts + 2 * segments, ranges = deltas + 2 * segments;
  for (let s = 0; s < segments; ++s) {
    const end = b.readUInt16BE(ends + 2 * s), start = b.readUInt16BE(starts + 2 * s);
    const delta = b.readUInt16BE(deltas + 2 * s), range = b.readUInt16BE(ranges + 2 * s);
    for (let c = start; c <= end && c !== 0xFFFF; ++c) {
      let glyph;
      if (range === 0) glyph = (c + delta) & 0xFFFF;
      else {
        glyph = b.readUInt16BE(ranges + 2 * s + range + 2 * (c - start));
        if (glyph !== 0) glyph = (glyph + delta) & 0xFFFF;
      }
      if (glyph !== 0) mapped.add(c);
    }
  }
  return mapped;
}

// The string literals of C++ source, comments and character literals left out.
function literals(text) {
  const out = [];
  for (let i = 0; i < text.length;) {
    if (text.startsWith('//', i)) {
      const j = text.indexOf('\n', i);
      i = j < 0 ? text.length : j;
    } else if (text.startsWith('/*', i)) {
      const j = text.indexOf('*/', i + 2);
      i = j < 0 ? text.length : j + 2;
    } else if (text[i] === 'R' && text[i + 1] === '"' && !/\w/.test(text[i - 1] || '')) {
      const open = text.indexOf('(', i);
      const close = ')' + text.slice(i + 2, open) + '"';
      const j = text.indexOf(close, open);
      out.push(text.slice(open + 1, j < 0 ? text.length : j));
      i = j < 0 ? text.length : j + close.length;
    } else if (text[i] === '"' || text[i] === "'") {
      let j = i + 1;
      while (j < text.length && text[j] !== text[i] && text[j] !== '\n') j += text[j] === '\\' ? 2 : 1;
      if (text[i] === '"') out.push(text.slice(i + 1, j));
      i = j + 1;
    } else {
      ++i;
    }
  }
  return out;
}

// code point -> where it is used (the first place seen)
const wanted = new Map();
function want(c, where) {
  if (!wanted.has(c)) wanted.set(c, where);
}
for (let c = 0x20; c < 0x7F; ++c) want(c, 'printable ASCII');
want(0xFFFD, 'broken UTF-8 in a label');
function strings(value, out) {
  if (typeof value === 'string') out.push(value);
  else if (Array.isArray(value)) value.forEach((v) => strings(v, out));
  else if (value && typeof value === 'object')
    for (const [k, v] of Object.entries(value)) { out.push(k); strings(v, out); }
  return out;
}
for (const name of ['AllLanguageText.json', 'Catalogue.json']) {
  const file = path.join(source, 'assets', name);
  for (const s of strings(JSON.parse(fs.readFileSync(file, 'utf8')), []))
    for (const ch of s) if (ch.codePointAt(0) >= 0x20) want(ch.codePointAt(0), 'assets/' + name);
}
function walk(dir) {
  for (const e of fs.readdirSync(dir, {withFileTypes: true})) {
    const p = path.join(dir, e.name);
    if (e.isDirectory()) walk(p);
    else if (/\.(cpp|h)$/.test(e.name)) {
      const where = path.relative(source, p);
      for (const lit of literals(fs.readFileSync(p, 'utf8'))) {
        for (const ch of lit) if (ch.codePointAt(0) > 0x7E) want(ch.codePointAt(0), where);
        for (const m of lit.matchAll(/\\u([0-9a-fA-F]{4})|\\U([0-9a-fA-F]{8})/g))
          want(parseInt(m[1] || m[2], 16), where);
      }
    }
  }
}
for (const dir of ['engine', 'game', 'app'])
  if (fs.existsSync(path.join(source, dir))) walk(path.join(source, dir));

const hex = (c) => 'U+' + c.toString(16).toUpperCase().padStart(4, '0');
let failures = 0;
for (const face of faces) {
  const mapped = mappedCodePoints(path.join(fontDir, face + '.ttf'));
  const missing = [...wanted.keys()].filter((c) => !mapped.has(c)).sort((a, b) => a - b);
  for (const c of missing) console.log(face + ': no glyph for ' + hex(c) + ' (' + String.fromCodePoint(c) +
                                        '), used in ' + wanted.get(c));
  failures += missing.length;
  console.log(face + ': ' + (wanted.size - missing.length) + ' of ' + wanted.size + ' characters, ' +
              mapped.size + ' mapped in all');
}
if (failures) {
  console.log('font subset: ' + failures + ' missing; add each to scripts/web-font-chars.txt');
  process.exit(1);
}
console.log('font subset: every character the game draws is in all four faces');
