#!/usr/bin/env node
// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 the Pellumar authors

// The page as axe-core judges it, in headless Chromium: no violation of WCAG 2.2 AA or
// of axe's best practices, in the light and the dark theme, on a desktop window and a
// phone, at the start of a run, in the middle of a correction, after the end, and with
// a transcript so long that its earlier lines are hidden, moved back to show the later
// lines' note too.
//
// Usage: accessibility_test.js --page INDEX.HTML --chromium PATH --host-terminal SCRIPT
//                              --host PROGRAM --pause-ms MS
"use strict";

const { chromium, devices } = require("playwright-core");
const fs = require("node:fs");
const path = require("node:path");
const url = require("node:url");
const session = require("./page_session.js");
const longUse = require("./long_use.js");
const { menu, endOfRun, check } = session;

const options = session.parseOptions();
const pageUrl = url.pathToFileURL(path.resolve(options.page)).href;
const axeSource = fs.readFileSync(require.resolve("axe-core/axe.min.js"), "utf8");
const rules = ["wcag2a", "wcag2aa", "wcag21a", "wcag21aa", "wcag22a", "wcag22aa", "best-practice"];

// axe runs from the driver's side, which the page's Content-Security-Policy does not govern.
async function violations(page) {
  await page.evaluate(axeSource);
  const results = await page.evaluate((tags) => axe.run(document, { runOnly: { type: "tag", values: tags } }), rules);
  return results.violations.map((violation) => `${violation.id} (${violation.impact}): ${violation.help}\n  ` +
    violation.nodes.map((node) => node.target.join(" ")).join("\n  "));
}

async function judge(page, where) {
  const found = await violations(page);
  check(found.length === 0, `${where}: axe finds no violation`, found.join("\n"));
}

async function main() {
  const browser = await session.launchChromium(chromium, options);
  for (const [screen, profile] of [["desktop", { viewport: { width: 1000, height: 760 } }],
    ["Pixel 7", devices["Pixel 7"]]]) {
    for (const colorScheme of ["light", "dark"]) {
      const where = `${screen}, ${colorScheme}`;
      const context = await browser.newContext({ ...profile, colorScheme });
      const page = await context.newPage();
      await page.goto(pageUrl);
      const console_ = session.keyboardConsole(page);
      await session.waitForTranscript(console_, (text) => text.endsWith(menu));
      await judge(page, `${where}, at the start`);
      await session.typeSteps(console_, [[menu, "1\n"], ["Degrees:", "12\n"], ["Minutes:", "75\n"]]);
      await session.waitForTranscript(console_, (text) => text.endsWith("Please re-enter:"));
      await judge(page, `${where}, in a correction`);
      await session.typeSteps(console_, [["Please re-enter:", "30\n"], ["Seconds:", "30\n"], [menu, "3\n"]]);
      await session.waitForTranscript(console_, (text) => text.endsWith(endOfRun));
      await judge(page, `${where}, after the end`);
      await page.evaluate(longUse.pasteIntoEntry, longUse.pastedConversion.repeat(15000));
      await longUse.waitForResults((code, argument) => page.evaluate(code, argument), longUse.pastedResult, 15000,
        10 * session.patience);
      await page.click("#show-earlier");
      const notes = await page.evaluate(() => [document.getElementById("earlier").hidden,
        document.getElementById("later").hidden]);
      check(JSON.stringify(notes) === "[false,false]", `${where}: both of the window's notes show`,
        JSON.stringify(notes));
      await judge(page, `${where}, with earlier and later lines hidden`);
      await context.close();
    }
  }
  await browser.close();
  session.finish("page's accessibility");
}

session.run(main);
