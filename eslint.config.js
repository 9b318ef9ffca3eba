// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 the Pellumar authors

// The JavaScript's lint: ESLint's recommended rules, for the page's classic scripts in
// the browser and for the tests under Node, whose functions for the page run there; and
// no function over 150 lines, so that each test's steps are read as named parts (the
// page's script is one function called at once, which keeps its names its own).
"use strict";

const js = require("@eslint/js");
const globals = require("globals");

module.exports = [
  { ignores: ["build/", "build-*/", "dist/"] },
  js.configs.recommended,
  { rules: { "max-lines-per-function": ["error", { max: 150 }] } },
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
