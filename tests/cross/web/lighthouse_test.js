#!/usr/bin/env node
// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 the Pellumar authors

// Lighthouse's mobile audit of the page served by python3 -m http.server on
// 127.0.0.1, with its scores printed: performance at least 95, accessibility and best
// practices 100, and every SEO audit passed but robots-txt, which Lighthouse fetches
// from inside the page, where connect-src 'none' forbids it.
//
// Usage: lighthouse_test.js --page INDEX.HTML --chromium PATH [--report JSON]
"use strict";

const { execFileSync } = require("node:child_process");
const fs = require("node:fs");
const os = require("node:os");
const path = require("node:path");
const session = require("./page_session.js");
const { check } = session;

const options = session.parseOptions();
const lighthouse = path.join(path.dirname(require.resolve("lighthouse/package.json")), "cli", "index.js");

async function main() {
  const server = await session.serve(path.dirname(path.resolve(options.page)));
  const reportFile = options.report ?? path.join(fs.mkdtempSync(path.join(os.tmpdir(), "pellumar-lighthouse-")),
    "report.json");
  try {
    execFileSync(process.execPath, [lighthouse, server.url, "--quiet", "--output=json", `--output-path=${reportFile}`,
      `--chrome-flags=--headless=new ${session.chromiumFlags().join(" ")}`],
    { env: { ...process.env, CHROME_PATH: options.chromium }, stdio: "inherit" });
  } finally {
    server.stop();
  }
  const report = JSON.parse(fs.readFileSync(reportFile, "utf8"));
  const score = (category) => Math.round(report.categories[category].score * 100);
  const failing = (category) => report.categories[category].auditRefs
    .map((reference) => report.audits[reference.id])
    .filter((audit) => audit.score !== null && audit.score < 1)
    .map((audit) => `${audit.id}: ${audit.score}${audit.displayValue ? ` (${audit.displayValue})` : ""}`);
  console.log(`Lighthouse ${report.lighthouseVersion}, ${report.configSettings.formFactor}: performance ` +
    `${score("performance")}, accessibility ${score("accessibility")}, best practices ${score("best-practices")}, ` +
    `SEO ${score("seo")}`);
  check(score("performance") >= 95, `performance ${score("performance")}, at least 95`, failing("performance").join("\n"));
  check(score("accessibility") === 100, `accessibility ${score("accessibility")}`, failing("accessibility").join("\n"));
  check(score("best-practices") === 100, `best practices ${score("best-practices")}`,
    failing("best-practices").join("\n"));
  const seoFailing = failing("seo").filter((audit) => !audit.startsWith("robots-txt:"));
  check(seoFailing.length === 0, "every SEO audit passes but robots-txt", seoFailing.join("\n"));
  session.finish("Lighthouse");
}

main().catch((error) => {
  console.error(error);
  process.exit(1);
});
