// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 the Pellumar authors

// The JavaScript's lint: ESLint's recommended rules, for the page's classic scripts in
// the browser and for the tests under Node, whose functions for the page run there; and
// no function over 150 lines, the page's own and those called at once among them, so
// that each test's steps and the page's parts are read as named parts.
"use strict";

const js = require("@eslint/js");
const globals = require("globals");

module.exports = [
  { ignores: ["build/", "build-*/", "dist/"] },
  js.configs.recommended,
  { rules: { "max-lines-per-function": ["error", { max: 150, IIFEs: true }] } },
  { files: ["web/**/*.js"], languageOptions: { sourceType: "script", globals: { ...globals.browser } } },
  // The module's and the packing's scripts define these for the page's own.
  {
    files: ["web/page.js"],
    languageOptions: { globals: { createPellumar: "readonly", pellumarTextPacking: "readonly" } },
  },
  { files: ["web/text_packing.js"], languageOptions: { globals: { module: "readonly" } } },
  {
    files: ["tests/**/*.js", "bench/**/*.js", "eslint.config.js", "prettier.config.js"],
    languageOptions: { sourceType: "commonjs", globals: { ...globals.node, ...globals.browser, axe: "readonly" } },
  },
];
