// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 the Pellumar authors

// Text packed small and back, at once, for the transcript's lines out of view: the
// calculator's output repeats its menu and prompts at every conversion, which an LZ77
// packing keeps once. The packed form is the text's UTF-8 length, then sequences of a
// count of literal bytes, the bytes, and a match (its length, then how far back it
// starts), lengths as LEB128; the last sequence has no match. Synchronous, unlike the
// browser's CompressionStream, so that Copy, Save, Print and find stay so too. A text
// that UTF-8 cannot hold as it is (a lone surrogate), or too long for the buffers to
// be worth it, stays as it is.
"use strict";

const pellumarTextPacking = (() => {
  const encoder = new TextEncoder();
  const decoder = new TextDecoder();
  const hashBits = 13;
  const shortestMatch = 4;
  const longestPacked = 1 << 24;
  const positions = new Int32Array(1 << hashBits);
  let bytes = new Uint8Array(1024);
  let out = new Uint8Array(1024);

  function writeLength(out, at, value) {
    while (value >= 0x80) {
      out[at++] = (value & 0x7f) | 0x80;
      value = Math.floor(value / 128);
    }
    out[at++] = value;
    return at;
  }

  function pack(text) {
    if (text.length > longestPacked || text.isWellFormed?.() === false) return text;
    // At most 3 bytes a UTF-16 unit; packed, at most 5 bytes for each 4 or more taken.
    if (bytes.length < 3 * text.length) bytes = new Uint8Array(3 * text.length);
    const size = encoder.encodeInto(text, bytes).written;
    if (out.length < 2 * size + 16) out = new Uint8Array(2 * size + 16);
    let at = writeLength(out, 0, size);
    positions.fill(-1);
    let literalsFrom = 0;
    let index = 0;
    while (index + shortestMatch <= size) {
      const word = bytes[index] | (bytes[index + 1] << 8) | (bytes[index + 2] << 16) | (bytes[index + 3] << 24);
      const hash = Math.imul(word, 0x9e3779b1) >>> (32 - hashBits);
      const candidate = positions[hash];
      positions[hash] = index;
      if (
        candidate < 0 ||
        bytes[candidate] !== bytes[index] ||
        bytes[candidate + 1] !== bytes[index + 1] ||
        bytes[candidate + 2] !== bytes[index + 2] ||
        bytes[candidate + 3] !== bytes[index + 3]
      ) {
        index += 1;
        continue;
      }
      let length = shortestMatch;
      while (index + length < size && bytes[candidate + length] === bytes[index + length]) length += 1;
      at = writeLength(out, at, index - literalsFrom);
      out.set(bytes.subarray(literalsFrom, index), at);
      at += index - literalsFrom;
      at = writeLength(out, at, length);
      at = writeLength(out, at, index - candidate);
      index += length;
      literalsFrom = index;
    }
    at = writeLength(out, at, size - literalsFrom);
    out.set(bytes.subarray(literalsFrom, size), at);
    at += size - literalsFrom;
    return out.slice(0, at);
  }

  function unpack(packed) {
    if (typeof packed === "string") return packed;
    let at = 0;
    const readLength = () => {
      let value = 0;
      for (let scale = 1; ; scale *= 128) {
        const byte = packed[at++];
        value += (byte & 0x7f) * scale;
        if (byte < 0x80) return value;
      }
    };
    const out = new Uint8Array(readLength());
    let written = 0;
    while (at < packed.length) {
      const literals = readLength();
      out.set(packed.subarray(at, at + literals), written);
      at += literals;
      written += literals;
      if (at === packed.length) break;
      let length = readLength();
      const distance = readLength();
      // A match may overlap what it copies: each piece is at most as long as the distance.
      while (length > 0) {
        const piece = Math.min(length, distance);
        out.copyWithin(written, written - distance, written - distance + piece);
        written += piece;
        length -= piece;
      }
    }
    return decoder.decode(out);
  }

  return { pack, unpack };
})();

if (typeof module === "object") module.exports = pellumarTextPacking;
