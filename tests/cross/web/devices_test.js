#!/usr/bin/env node
// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 the Pellumar authors

// The page on phones and tablets (playwright-core's profiles), in a window of 320 CSS
// px and at 200 % zoom, in headless Chromium: in each, a whole session comes out as at
// a terminal, nothing scrolls sideways, text is readable, the entry asks for a decimal
// keypad, and the newest line and the entry stay in view, also in landscape with a
// soft keyboard open.
//
// Usage: devices_test.js --page INDEX.HTML --chromium PATH --host-terminal SCRIPT
//                        --host PROGRAM --pause-ms MS [--screenshot PNG]
"use strict";

const { chromium, devices } = require("playwright-core");
const path = require("node:path");
const url = require("node:url");
const session = require("./page_session.js");
const { menu, check } = session;

const options = session.parseOptions();
const pageUrl = url.pathToFileURL(path.resolve(options.page)).href;

const profiles = {
  "iPhone SE": devices["iPhone SE"],
  "Pixel 7": devices["Pixel 7"],
  "Pixel 7 landscape": devices["Pixel 7 landscape"],
  "Galaxy Tab S4": devices["Galaxy Tab S4"],
  "iPad": devices["iPad (gen 7)"],
  "a window of 320 px": { viewport: { width: 320, height: 640 } },
  "200 % zoom of a 1280 px window": { viewport: { width: 640, height: 400 }, deviceScaleFactor: 2 },
};

// What must hold of the layout on any screen, measured in the page.
function layout() {
  const entry = document.getElementById("entry");
  const log = document.getElementById("transcript");
  const fontPx = (element) => parseFloat(getComputedStyle(element).fontSize);
  const inView = (element) => {
    const box = element.getBoundingClientRect();
    return box.top >= 0 && box.bottom <= window.innerHeight && box.left >= 0 && box.right <= window.innerWidth;
  };
  return {
    pageWidth: document.documentElement.scrollWidth,
    viewportWidth: window.innerWidth,
    logSideways: log.scrollWidth > log.clientWidth,
    smallestTextPx: Math.min(...["transcript", "entry", "prompt", "send", "keyboard"]
      .map((id) => fontPx(document.getElementById(id)))),
    lowestButtonPx: Math.min(...["send", "keyboard"]
      .map((id) => document.getElementById(id).getBoundingClientRect().height)),
    newestLineInView: log.scrollTop + log.clientHeight >= log.scrollHeight - 2,
    entryInView: inView(entry),
    promptInView: inView(document.getElementById("prompt")),
    inputmode: entry.inputMode,
    enterkeyhint: entry.enterKeyHint,
  };
}

function checkLayout(where, facts) {
  check(facts.pageWidth <= facts.viewportWidth && !facts.logSideways, `${where}: nothing scrolls sideways ` +
    `(the page is ${facts.pageWidth} px wide in ${facts.viewportWidth} px)`, JSON.stringify(facts));
  check(facts.smallestTextPx >= 16 && facts.lowestButtonPx >= 24, `${where}: text of ${facts.smallestTextPx} px ` +
    `at least, and buttons ${facts.lowestButtonPx.toFixed(0)} px high`, JSON.stringify(facts));
  check(facts.newestLineInView && facts.entryInView && facts.promptInView,
    `${where}: the newest line, the prompt and the entry are in view`, JSON.stringify(facts));
  check(facts.inputmode === "decimal" && facts.enterkeyhint === "send",
    `${where}: the entry asks for a decimal keypad with a send key`, JSON.stringify(facts));
}

function keyboardConsole(page) {
  return {
    transcript: () => page.evaluate(session.pageTranscript),
    type: async (keys) => {
      for (const line of keys.split(/(?<=\n)/)) {
        await page.keyboard.type(line.replace(/\n$/, ""));
        if (line.endsWith("\n")) await page.keyboard.press("Enter");
      }
    },
  };
}

async function main() {
  const browser = await chromium.launch({ executablePath: options.chromium, args: session.chromiumFlags() });
  // A long session, so that the transcript must scroll to keep its newest line in view.
  const steps = [...session.exampleSteps, [menu, "1\n"], ["Degrees:", "359\n"], ["Minutes:", "75\n"],
    ["Please re-enter:", "59\n"], ["Seconds:", "59\n"], [menu, "2\n"], [session.decimalPrompt, "0.00001\n"],
    session.farewellStep];
  const expected = session.hostRun(options, steps);
  for (const [name, profile] of Object.entries(profiles)) {
    const context = await browser.newContext(profile);
    const page = await context.newPage();
    await page.goto(pageUrl);
    const console_ = keyboardConsole(page);
    await session.waitForTranscript(console_, (text) => text.endsWith(menu));
    checkLayout(`${name}, at the start`, await page.evaluate(layout));
    if (profile.hasTouch) await page.tap("#entry");
    await session.typeSteps(console_, steps);
    const shown = await session.waitForTranscript(console_, (text) => text === expected);
    check(shown === expected, `${name}: a whole session shows as at a terminal`,
      `shown:\n${shown}\nat a terminal:\n${expected}`);
    await page.evaluate(() => new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(resolve))));
    checkLayout(`${name}, at the end`, await page.evaluate(layout));
    if (name === "Pixel 7" && options.screenshot) await page.screenshot({ path: options.screenshot, scale: "css" });
    await context.close();
  }

  // A phone in landscape whose soft keyboard takes half the screen: the viewport that is left.
  const landscape = devices["Pixel 7 landscape"];
  const context = await browser.newContext({ ...landscape,
    viewport: { width: landscape.viewport.width, height: Math.round(landscape.viewport.height / 2) } });
  const page = await context.newPage();
  await page.goto(pageUrl);
  const console_ = keyboardConsole(page);
  await session.typeSteps(console_, [[menu, "1\n"], ["Degrees:", "-5\n"]]);
  await session.waitForTranscript(console_, (text) => text.endsWith("Please re-enter:"));
  await page.evaluate(() => new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(resolve))));
  checkLayout("Pixel 7 in landscape with its keyboard open", await page.evaluate(layout));
  await browser.close();
  session.finish("page on phones and tablets");
}

main().catch((error) => {
  console.error(error);
  process.exit(1);
});
