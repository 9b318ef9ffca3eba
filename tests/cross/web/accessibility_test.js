#!/usr/bin/env node
// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 the Pellumar authors

// The page as axe-core judges it, in headless Chromium: no violation of WCAG 2.2 AA or
// of axe's best practices, in the light and the dark theme, on a desktop window and a
// phone, at the start of a run, in the middle of a correction, after the end, and with
// a transcript so long that its earlier lines are hidden, moved back to show the later
// lines' note too; and lines shown again are not read out as new, while new output is.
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
const { pasteIntoEntry } = require("./page_helpers.js");
const { menu, endOfRun, check } = session;

const options = session.parseOptions();
const pageUrl = url.pathToFileURL(path.resolve(options.page)).href;
const axeSource = fs.readFileSync(require.resolve("axe-core/axe.min.js"), "utf8");
const rules = ["wcag2a", "wcag2aa", "wcag21a", "wcag21aa", "wcag22a", "wcag22aa", "best-practice"];

// axe runs from the driver's side, which the page's Content-Security-Policy does not govern.
async function violations(page) {
  await page.evaluate(axeSource);
  const results = await page.evaluate((tags) => axe.run(document, { runOnly: { type: "tag", values: tags } }), rules);
  return results.violations.map(
    (violation) =>
      `${violation.id} (${violation.impact}): ${violation.help}\n  ` +
      violation.nodes.map((node) => node.target.join(" ")).join("\n  "),
  );
}

// In the page: from now on window.pellumarLiveAdditions gives, for each text added to
// the transcript, or shown there again as its element's hidden goes, how a live region
// announces it: the aria-live of its nearest ancestor that has one, or that of the
// nearest live role, as ARIA defines it; "off" outside any.
function watchLiveAdditions() {
  const implicit = { log: "polite", status: "polite", alert: "assertive" };
  const liveness = (node) => {
    for (let element = node.parentElement; element !== null; element = element.parentElement) {
      if (element.hasAttribute("aria-live")) return element.getAttribute("aria-live");
      if (implicit[element.getAttribute("role")]) return implicit[element.getAttribute("role")];
    }
    return "off";
  };
  window.pellumarLiveAdditions = [];
  new MutationObserver((changes) => {
    for (const change of changes) {
      const shown = change.type === "attributes" && !change.target.hidden ? [change.target] : [];
      for (const node of [...change.addedNodes, ...shown]) {
        const text =
          node.nodeType === Node.TEXT_NODE ? node : document.createTreeWalker(node, NodeFilter.SHOW_TEXT).nextNode();
        if (text === null || text.data === "") continue;
        window.pellumarLiveAdditions.push({ live: liveness(text), text: text.data });
      }
    }
  }).observe(document.getElementById("transcript"), {
    childList: true,
    subtree: true,
    attributes: true,
    attributeFilter: ["hidden"],
  });
  return true;
}

async function judge(page, where) {
  const found = await violations(page);
  check(found.length === 0, `${where}: axe finds no violation`, found.join("\n"));
}

async function main() {
  const browser = await session.launchChromium(chromium, options);
  for (const [screen, profile] of [
    ["desktop", { viewport: { width: 1000, height: 760 } }],
    ["Pixel 7", devices["Pixel 7"]],
  ]) {
    for (const colorScheme of ["light", "dark"]) {
      const where = `${screen}, ${colorScheme}`;
      const context = await browser.newContext({ ...profile, colorScheme });
      const page = await context.newPage();
      await page.goto(pageUrl);
      const console_ = session.keyboardConsole(page);
      await session.waitForTranscript(console_, (text) => text.endsWith(menu));
      await judge(page, `${where}, at the start`);
      await session.typeSteps(console_, [
        [menu, "1\n"],
        ["Degrees:", "12\n"],
        ["Minutes:", "75\n"],
      ]);
      await session.waitForTranscript(console_, (text) => text.endsWith("Please re-enter:"));
      await judge(page, `${where}, in a correction`);
      await session.typeSteps(console_, [["Please re-enter:", "30\n"], ["Seconds:", "30\n"], session.farewellStep]);
      await session.waitForTranscript(console_, (text) => text.endsWith(endOfRun));
      await judge(page, `${where}, after the end`);
      await page.evaluate(longUse.startCountingResults, longUse.pastedResult);
      await page.evaluate(pasteIntoEntry, longUse.pastedConversion.repeat(15000));
      await longUse.waitForResults(
        (code, argument) => page.evaluate(code, argument),
        longUse.pastedResult,
        15000,
        10 * session.patience,
        longUse.resultsCounted,
      );
      await page.evaluate(watchLiveAdditions);
      await page.click("#show-earlier");
      const notes = await page.evaluate(() => [
        document.getElementById("earlier").hidden,
        document.getElementById("later").hidden,
      ]);
      check(
        JSON.stringify(notes) === "[false,false]",
        `${where}: both of the window's notes show`,
        JSON.stringify(notes),
      );
      const revealed = await page.evaluate(() => window.pellumarLiveAdditions.splice(0));
      check(
        revealed.length > 0 && revealed.every((addition) => addition.live === "off"),
        `${where}: the ` +
          `${revealed.length} chunks of earlier lines shown are outside any live region, not read out as new`,
        JSON.stringify(revealed.map((addition) => addition.live)),
      );
      await judge(page, `${where}, with earlier and later lines hidden`);
      await console_.type(longUse.distinctConversion);
      await session.waitForTranscript(console_, (text) => text.endsWith(`${longUse.distinctResult}\n\n\n${menu}`));
      const announced = await page.evaluate(() => window.pellumarLiveAdditions.splice(0));
      const answer = announced[announced.length - 1];
      check(
        answer.live === "polite" && answer.text.includes(longUse.distinctResult) && answer.text.endsWith(menu),
        `${where}: the answer to an entry sent then, back at the newest lines, is read out as new`,
        JSON.stringify(announced.slice(-3)),
      );
      await context.close();
    }
  }
  await browser.close();
  session.finish("page's accessibility");
}

session.run(main);
