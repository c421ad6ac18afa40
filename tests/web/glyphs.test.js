// The browser build's fonts are cut down to a set of characters; every text the game can show
// must still have its glyphs there: each string in the data folder and each string literal in
// the program's sources (labels are built from them and from numbers), in both faces. Reads the
// fonts the build cut (build-web/fonts/).
'use strict';
const test = require('node:test');
const assert = require('node:assert/strict');
const fs = require('fs');
const path = require('path');
const { root, buildDir } = require('./harness.js');

// The code points a TrueType font maps (cmap formats 4 and 12).
function mappedCodepoints(bytes) {
  const tables = bytes.readUInt16BE(4);
  let cmap = -1;
  for (let i = 0; i < tables; ++i)
    if (bytes.toString('ascii', 12 + 16 * i, 16 + 16 * i) === 'cmap') cmap = bytes.readUInt32BE(12 + 16 * i + 8);
  if (cmap < 0) throw new Error('no cmap table');
  const out = new Set();
  const subtables = bytes.readUInt16BE(cmap + 2);
  for (let i = 0; i < subtables; ++i) {
    const at = cmap + bytes.readUInt32BE(cmap + 4 + 8 * i + 4);
    const format = bytes.readUInt16BE(at);
    if (format === 4) {
      const segments = bytes.readUInt16BE(at + 6) / 2;
      const ends = at + 14, starts = ends + 2 * segments + 2, deltas = starts + 2 * segments, offsets = deltas + 2 * segments;
      for (let s = 0; s < segments; ++s) {
        const end = bytes.readUInt16BE(ends + 2 * s), start = bytes.readUInt16BE(starts + 2 * s);
        const delta = bytes.readInt16BE(deltas + 2 * s), offset = bytes.readUInt16BE(offsets + 2 * s);
        for (let c = start; c <= end && c !== 0xffff; ++c) {
          let glyph;
          if (offset === 0) glyph = (c + delta) & 0xffff;
          else {
            glyph = bytes.readUInt16BE(offsets + 2 * s + offset + 2 * (c - start));
            if (glyph) glyph = (glyph + delta) & 0xffff;
          }
          if (glyph) out.add(c);
        }
      }
    } else if (format === 12) {
      const groups = bytes.readUInt32BE(at + 12);
      for (let g = 0; g < groups; ++g) {
        const start = bytes.readUInt32BE(at + 16 + 12 * g), end = bytes.readUInt32BE(at + 20 + 12 * g);
        for (let c = start; c <= end; ++c) out.add(c);
      }
    }
  }
  return out;
}

function filesUnder(dir, suffixes) {
  const out = [];
  for (const entry of fs.readdirSync(dir, { withFileTypes: true })) {
    const full = path.join(dir, entry.name);
    if (entry.isDirectory()) out.push(...filesUnder(full, suffixes));
    else if (suffixes.some(s => entry.name.endsWith(s))) out.push(full);
  }
  return out;
}

// Every string in a JSON document, keys included.
function jsonStrings(value, out) {
  if (typeof value === 'string') out.push(value);
  else if (Array.isArray(value)) value.forEach(v => jsonStrings(v, out));
  else if (value && typeof value === 'object')
    for (const [k, v] of Object.entries(value)) { out.push(k); jsonStrings(v, out); }
  return out;
}

// The decoded string literals of a C++ source (comments and character literals skipped; escapes,
// UTF-8 byte escapes and raw strings understood).
function cppStrings(text) {
  const out = [];
  let i = 0;
  const n = text.length;
  while (i < n) {
    const c = text[i];
    if (c === '/' && text[i + 1] === '/') { i = text.indexOf('\n', i); if (i < 0) break; continue; }
    if (c === '/' && text[i + 1] === '*') { i = text.indexOf('*/', i + 2); if (i < 0) break; i += 2; continue; }
    if (c === "'" && !/[0-9a-fA-F]/.test(text[i - 1] || '')) {  // not a digit separator
      ++i;
      while (i < n && text[i] !== "'") i += text[i] === '\\' ? 2 : 1;
      ++i;
      continue;
    }
    if (c === '"') {
      if (/(?:^|\W)(?:u8|[uUL])?R$/.test(text.slice(Math.max(0, i - 4), i))) {
        const open = text.indexOf('(', i);
        const delimiter = ')' + text.slice(i + 1, open) + '"';
        const close = text.indexOf(delimiter, open);
        out.push(text.slice(open + 1, close));
        i = close + delimiter.length;
        continue;
      }
      const bytes = [];
      ++i;
      const push = s => bytes.push(...Buffer.from(s, 'utf8'));
      while (i < n && text[i] !== '"') {
        if (text[i] !== '\\') { push(text[i]); ++i; continue; }
        const e = text[i + 1];
        let m;
        if (e === 'x' && (m = /^[0-9a-fA-F]+/.exec(text.slice(i + 2)))) { bytes.push(parseInt(m[0], 16) & 255); i += 2 + m[0].length; }
        else if (e === 'u') { push(String.fromCodePoint(parseInt(text.slice(i + 2, i + 6), 16))); i += 6; }
        else if (e === 'U') { push(String.fromCodePoint(parseInt(text.slice(i + 2, i + 10), 16))); i += 10; }
        else if ((m = /^[0-7]{1,3}/.exec(text.slice(i + 1)))) { bytes.push(parseInt(m[0], 8) & 255); i += 1 + m[0].length; }
        else { push({ n: '\n', t: '\t', r: '\r', 0: '\0' }[e] || e); i += 2; }
      }
      ++i;
      out.push(Buffer.from(bytes).toString('utf8'));
      continue;
    }
    ++i;
  }
  return out;
}

test('the parser reads the literals a label is made of', () => {
  const source = String.raw`
    // "in a comment \u00e9"
    /* "also a comment" */
    label->text = fmt::format("shot every {:.2f} s -> {:.2f} s", a, b);
    const char c = '"'; int big = 1'000'000;
    auto t = "Level \u2014 " "\xe2\x86\x92" R"x(raw "quoted")x" u8"caf\u00e9";`;
  assert.deepEqual(cppStrings(source), ['shot every {:.2f} s -> {:.2f} s', 'Level \u2014 ', '\u2192', 'raw "quoted"', 'caf\u00e9']);
});

test('both cut fonts cover every text in the data folder and every string literal of the program', () => {
  const faces = ['DejaVuSans.ttf', 'DejaVuSans-Bold.ttf'].map(f => path.join(buildDir, 'fonts', f));
  const texts = [];
  for (const file of filesUnder(path.join(root, 'data'), ['.json']))
    for (const s of jsonStrings(JSON.parse(fs.readFileSync(file, 'utf8')), [])) texts.push([path.relative(root, file), s]);
  for (const folder of ['game', 'framework', 'app', 'platform'])
    for (const file of filesUnder(path.join(root, folder), ['.cpp', '.h']))
      for (const s of cppStrings(fs.readFileSync(file, 'utf8'))) texts.push([path.relative(root, file), s]);
  for (const face of faces) {
    const mapped = mappedCodepoints(fs.readFileSync(face));
    const missing = new Map();
    for (const [where, s] of texts)
      for (const ch of s) {
        const code = ch.codePointAt(0);
        if (code < 0x20 || code === 0x7f || mapped.has(code)) continue;
        if (!missing.has(ch)) missing.set(ch, `U+${code.toString(16).toUpperCase().padStart(4, '0')} in ${where}: "${s.slice(0, 40)}"`);
      }
    assert.deepEqual([...missing.values()], [], `${path.basename(face)} lacks glyphs (scripts/web-fonts.py picks the characters)`);
    for (let c = 0x20; c < 0x7f; ++c) assert.ok(mapped.has(c), `${path.basename(face)}: printable ASCII ${c}`);
  }
});
