// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 the Pellumar authors

// The JavaScript's lint: ESLint's recommended rules, for the page's classic scripts in
// the browser and for the tests under Node, whose functions for the page run there.
"use strict";

const js = require("@eslint/js");
const globals = require("globals");

module.exports = [
  { ignores: ["build/", "build-*/", "dist/"] },
  js.configs.recommended,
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
