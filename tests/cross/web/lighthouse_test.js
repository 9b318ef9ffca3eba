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

// Lighthouse simulates a mid-range phone by slowing the observed work by a factor
// meant for a quick, idle machine. Where the machine is slower, or loaded (Lighthouse
// measures it first, as its benchmark index), the factor is lowered in proportion, as
// Lighthouse's guide to throttling advises, and the page audited again, up to twice:
// a load that grows between two audits leaves the second slower than its factor says.
const idleBenchmarkIndex = 2500;
const phoneSlowdown = 4;
const audits = 3;

function audit(url, reportFile, cpuSlowdown) {
  execFileSync(
    process.execPath,
    [
      lighthouse,
      url,
      "--quiet",
      "--output=json",
      `--output-path=${reportFile}`,
      `--throttling.cpuSlowdownMultiplier=${cpuSlowdown}`,
      `--chrome-flags=--headless=new ${session.chromiumFlags().join(" ")}`,
    ],
    { env: { ...process.env, CHROME_PATH: options.chromium }, stdio: "inherit" },
  );
  return JSON.parse(fs.readFileSync(reportFile, "utf8"));
}

async function main() {
  const server = await session.serve(path.dirname(path.resolve(options.page)));
  const reportFile =
    options.report ?? path.join(fs.mkdtempSync(path.join(os.tmpdir(), "pellumar-lighthouse-")), "report.json");
  let report;
  try {
    report = audit(server.url, reportFile, phoneSlowdown);
    for (
      let audited = 1;
      audited < audits &&
      report.categories.performance.score < 0.95 &&
      report.environment.benchmarkIndex < idleBenchmarkIndex;
      audited += 1
    ) {
      const benchmarkIndex = report.environment.benchmarkIndex;
      const cpuSlowdown = Math.max(1, (phoneSlowdown * benchmarkIndex) / idleBenchmarkIndex);
      console.log(
        `performance ${Math.round(report.categories.performance.score * 100)} on a machine of benchmark ` +
          `index ${benchmarkIndex.toFixed(0)}; audited again with the processor slowed ${cpuSlowdown.toFixed(2)} times`,
      );
      report = audit(server.url, reportFile, cpuSlowdown);
    }
  } finally {
    server.stop();
  }
  const score = (category) => Math.round(report.categories[category].score * 100);
  const failing = (category) =>
    report.categories[category].auditRefs
      .map((reference) => report.audits[reference.id])
      .filter((audit) => audit.score !== null && audit.score < 1)
      .map((audit) => `${audit.id}: ${audit.score}${audit.displayValue ? ` (${audit.displayValue})` : ""}`);
  console.log(
    `Lighthouse ${report.lighthouseVersion}, ${report.configSettings.formFactor}, benchmark index ` +
      `${report.environment.benchmarkIndex.toFixed(0)}, processor slowed ` +
      `${report.configSettings.throttling.cpuSlowdownMultiplier} times: performance ` +
      `${score("performance")}, accessibility ${score("accessibility")}, best practices ${score("best-practices")}, ` +
      `SEO ${score("seo")}`,
  );
  check(
    score("performance") >= 95,
    `performance ${score("performance")}, at least 95`,
    failing("performance").join("\n"),
  );
  check(score("accessibility") === 100, `accessibility ${score("accessibility")}`, failing("accessibility").join("\n"));
  check(
    score("best-practices") === 100,
    `best practices ${score("best-practices")}`,
    failing("best-practices").join("\n"),
  );
  const seoFailing = failing("seo").filter((audit) => !audit.startsWith("robots-txt:"));
  check(seoFailing.length === 0, "every SEO audit passes but robots-txt", seoFailing.join("\n"));
  session.finish("Lighthouse");
}

session.run(main);
