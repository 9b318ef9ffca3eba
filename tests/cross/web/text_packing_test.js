#!/usr/bin/env node
// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 the Pellumar authors

// The page's packing of the transcript's lines out of view gives back every text as it
// was: repeats near and far, matches that overlap what they copy, every kind of
// character, lengths at the edges of the packed form's fields, and noise; and a
// transcript's chunk packs to a small part of itself.
// Usage: text_packing_test.js --packing WEB/text_packing.js
"use strict";

const path = require("node:path");
const session = require("./page_session.js");
const { check } = session;

const options = session.parseOptions();
const { pack, unpack } = require(path.resolve(options.packing));

// The same noise on every run, so that a failure comes back.
function noise(length, seed, alphabet) {
  let state = seed;
  let text = "";
  for (let index = 0; index < length; index += 1) {
    state = (Math.imul(state, 1103515245) + 12345) >>> 0;
    text += alphabet[(state >>> 16) % alphabet.length];
  }
  return text;
}

const conversion = `${session.menu}2\n${session.decimalPrompt}12.5\n12.5 degrees = 12d 30m 0s.\n\n\n`;
const cases = [
  ["nothing", ""],
  ["one character", "a"],
  ["shorter than a match", "abc"],
  ["a match's length exactly", "abcdabcd"],
  ["one character repeated, a match that overlaps its copy", "x".repeat(100000)],
  ["a line end alone", "\n"],
  ["a transcript's chunk", conversion.repeat(40)],
  ["Latin-1, other planes and an emoji", "12° 30′ 0″ ½ ﬁ 𝟙𝟚 😀\n".repeat(300)],
  [
    "a literal run of 127, 128 and 16,384 bytes",
    [127, 128, 16384].map((length) => `${noise(length, length, "ab")}|`).join(""),
  ],
  [
    "a match 16,384 bytes back",
    (() => {
      const far = noise(16384, 7, "0123456789");
      return `${far}${far}`;
    })(),
  ],
  ["noise over many characters", noise(50000, 1, "abcdefghijklmnopqrstuvwxyz 0123456789.-\n°′″😀")],
  ["a lone surrogate, kept as it is", "a\ud800b"],
];
for (const [what, text] of cases) {
  const packed = pack(text);
  const back = unpack(packed);
  check(back === text, `${what}: unpacked as it was`, `${text.length} characters, ${back.length} back`);
}
// The buffers are used again: a long text, then a short one, leaves nothing of the first.
pack("y".repeat(30000));
check(unpack(pack("short")) === "short", "a short text after a long one unpacks alone");
const chunk = conversion.repeat(40);
const packedChunk = pack(chunk);
check(
  packedChunk.length * 20 < chunk.length,
  `a transcript's chunk of ${chunk.length} characters packs to ` + `${packedChunk.length} bytes, less than a twentieth`,
);
session.finish("text packing of the page");
