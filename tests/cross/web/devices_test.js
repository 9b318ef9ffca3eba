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
const longUse = require("./long_use.js");
const { framesDrawn, pasteIntoEntry } = require("./page_helpers.js");
const { menu, check } = session;

const options = session.parseOptions();
const pageUrl = url.pathToFileURL(path.resolve(options.page)).href;

const profiles = {
  "iPhone SE": devices["iPhone SE"],
  "Pixel 7": devices["Pixel 7"],
  "Pixel 7 landscape": devices["Pixel 7 landscape"],
  "Galaxy Tab S4": devices["Galaxy Tab S4"],
  iPad: devices["iPad (gen 7)"],
  "a window of 320 px": { viewport: { width: 320, height: 640 } },
  "200 % zoom of a 1280 px window": { viewport: { width: 640, height: 400 }, deviceScaleFactor: 2 },
};

// What must hold of the layout on any screen, measured in the page.
function layout() {
  const entry = document.getElementById("entry");
  const log = document.getElementById("console");
  const shown = (id) => getComputedStyle(document.getElementById(id)).display !== "none";
  const top = (id) => Math.round(document.getElementById(id).getBoundingClientRect().top);
  const label = document.getElementById("prompt").getBoundingClientRect();
  const fontPx = (element) => parseFloat(getComputedStyle(element).fontSize);
  const inView = (element) => {
    const box = element.getBoundingClientRect();
    return box.top >= 0 && box.bottom <= window.innerHeight && box.left >= 0 && box.right <= window.innerWidth;
  };
  return {
    pageWidth: document.documentElement.scrollWidth,
    viewportWidth: window.innerWidth,
    logSideways: log.scrollWidth > log.clientWidth,
    smallestTextPx: Math.min(
      ...["transcript", "entry", "prompt", "send", "keyboard", "copy", "manual"].map((id) =>
        fontPx(document.getElementById(id)),
      ),
    ),
    lowestButtonPx: Math.min(
      ...["send", "keyboard", "copy", "save", "print", "clear", "manual"]
        .filter(shown)
        .map((id) => document.getElementById(id).getBoundingClientRect().height),
    ),
    newestLineInView: log.scrollTop + log.clientHeight >= log.scrollHeight - 2,
    entryInView: inView(entry),
    promptShownOnce: label.width <= 1 && label.height <= 1,
    keyboardSwitch: shown("keyboard"),
    sendBesideEntry: top("send") === top("entry") && (!shown("keyboard") || top("keyboard") === top("entry")),
    headerPx: Math.round(document.querySelector("header").getBoundingClientRect().height),
    consoleBox: JSON.stringify(log.getBoundingClientRect()),
    status: document.getElementById("status").textContent,
    // Painted above what it covers: found there by a hit test, which a press passes
    // through (pointer-events: none), so the test lets it be hit while it looks.
    statusOnTop: (() => {
      const status = document.getElementById("status");
      const box = status.getBoundingClientRect();
      status.style.pointerEvents = "auto";
      const onTop = document.elementFromPoint(box.left + box.width / 2, box.top + box.height / 2)?.id === "status";
      status.removeAttribute("style");
      return onTop;
    })(),
    description: shown("about"),
    inputmode: entry.inputMode,
    enterkeyhint: entry.enterKeyHint,
  };
}

function checkLayout(where, facts, touch) {
  check(
    facts.pageWidth <= facts.viewportWidth && !facts.logSideways,
    `${where}: nothing scrolls sideways ` + `(the page is ${facts.pageWidth} px wide in ${facts.viewportWidth} px)`,
    JSON.stringify(facts),
  );
  check(
    facts.smallestTextPx >= 16 && facts.lowestButtonPx >= 24,
    `${where}: text of ${facts.smallestTextPx} px ` +
      `at least, and buttons ${facts.lowestButtonPx.toFixed(0)} px high`,
    JSON.stringify(facts),
  );
  check(
    facts.newestLineInView && facts.entryInView && facts.promptShownOnce,
    `${where}: the newest line, with the prompt, and the entry are in view, and the prompt is shown once`,
    JSON.stringify(facts),
  );
  check(facts.sendBesideEntry, `${where}: Send and the keyboard switch share the entry's row`, JSON.stringify(facts));
  check(
    facts.keyboardSwitch === touch,
    `${where}: the keyboard switch shows ${touch ? "on a touch screen" : "only on a touch screen"}`,
    JSON.stringify(facts),
  );
  check(
    facts.inputmode === "decimal" && facts.enterkeyhint === "send",
    `${where}: the entry asks for a decimal keypad with a send key`,
    JSON.stringify(facts),
  );
}

// A long session, so that the transcript must scroll to keep its newest line in view.
const longSession = [
  ...session.exampleSteps,
  [menu, "1\n"],
  ["Degrees:", "359\n"],
  ["Minutes:", "75\n"],
  ["Please re-enter:", "59\n"],
  ["Seconds:", "59\n"],
  [menu, "2\n"],
  [session.decimalPrompt, "0.00001\n"],
  session.farewellStep,
];

// A whole session on a device of the profiles, its layout looked at before and after.
async function aSessionOn(browser, name, profile, expected) {
  const context = await browser.newContext(profile);
  const page = await context.newPage();
  await page.goto(pageUrl);
  const console_ = session.keyboardConsole(page);
  await session.waitForTranscript(console_, (text) => text.endsWith(menu));
  const start = await page.evaluate(layout);
  checkLayout(`${name}, at the start`, start, Boolean(profile.hasTouch));
  const short = profile.viewport.height < 600;
  check(
    short ? !start.description && start.headerPx <= 90 : start.description,
    `${name}: the header ` +
      `${short ? `keeps its title row, ${start.headerPx} px high, on a screen under 600 px` : "describes the page"}`,
    JSON.stringify(start),
  );
  if (profile.hasTouch) await page.tap("#entry");
  await session.typeSteps(console_, longSession);
  const shown = await session.waitForTranscript(console_, (text) => text === expected);
  check(
    shown === expected,
    `${name}: a whole session shows as at a terminal`,
    `shown:\n${shown}\nat a terminal:\n${expected}`,
  );
  await page.evaluate(framesDrawn, 2);
  checkLayout(`${name}, at the end`, await page.evaluate(layout), Boolean(profile.hasTouch));
  if (name === "Pixel 7" && options.screenshot) await page.screenshot({ path: options.screenshot, scale: "css" });
  await context.close();
}

// A 375 px phone, where lines wrap: after pastes of 200, 2,000 and 10,000 conversions,
// and after one more Enter, the newest line and the prompt are in view.
async function aPhoneWhereLinesWrap(browser) {
  const phone = await browser.newContext({
    viewport: { width: 375, height: 667 },
    deviceScaleFactor: 2,
    isMobile: true,
    hasTouch: true,
  });
  const page = await phone.newPage();
  await page.goto(pageUrl);
  const console_ = session.keyboardConsole(page);
  await session.waitForTranscript(console_, (text) => text.endsWith(menu));
  const evaluate = (code, argument) => page.evaluate(code, argument);
  const twoFrames = () => page.evaluate(framesDrawn, 2);
  const quiet = await page.evaluate(layout);
  for (const count of [200, 2000, 10000]) {
    await evaluate(longUse.startCountingResults, longUse.pastedResult);
    await page.evaluate(pasteIntoEntry, longUse.pastedConversion.repeat(count));
    const shown = await longUse.waitForResults(
      evaluate,
      longUse.pastedResult,
      count,
      10 * session.patience,
      longUse.resultsCounted,
    );
    await twoFrames();
    const facts = await page.evaluate(layout);
    const newest = await page.evaluate(longUse.newestInView);
    check(
      shown === count && facts.newestLineInView && newest.inView,
      `a 375 px phone: after a paste of ${count} conversions the newest line and the entry are in view`,
      JSON.stringify({ shown, expected: count, ...facts, ...newest }),
    );
    check(
      facts.status !== "" && facts.statusOnTop && facts.consoleBox === quiet.consoleBox,
      `a 375 px phone: ` +
        `the status line "${facts.status}" shows above the transcript and leaves the console where it was`,
      JSON.stringify({ quiet: quiet.consoleBox, ...facts }),
    );
  }
  await page.press("#entry", "Enter");
  await page.waitForFunction((text) => document.getElementById("transcript").textContent.endsWith(text), `${menu}\n`, {
    polling: "raf",
    timeout: session.patience,
  });
  await twoFrames();
  const afterEnter = { ...(await page.evaluate(layout)), ...(await page.evaluate(longUse.newestInView)) };
  check(
    afterEnter.newestLineInView && afterEnter.inView,
    "a 375 px phone: after one more Enter the newest line is in view",
    JSON.stringify(afterEnter),
  );

  // Where lines wrap, most chunks were never laid out: scrolling back moves the lines
  // evenly across their edges all the same.
  await evaluate(longUse.installReading);
  const scrolled = await evaluate(longUse.scrollUpAcrossChunkEdges, 3);
  check(
    scrolled.moves.length === 24 && scrolled.moves.every((move) => Math.abs(move) <= 2),
    `a 375 px phone: scrolled up ${scrolled.step} px at a time across 3 edges of chunks, the lines move by the ` +
      "step each time",
    JSON.stringify(scrolled),
  );

  // A tap on the keyboard switch leaves the keys to the entry, both ways.
  const focusAfterTaps = [];
  for (let tap = 0; tap < 2; tap += 1) {
    await page.tap("#keyboard");
    focusAfterTaps.push(await evaluate(() => document.activeElement.id));
  }
  check(
    focusAfterTaps.every((id) => id === "entry"),
    "a 375 px phone: after each tap on the keyboard switch " + "the entry has the focus",
    JSON.stringify(focusAfterTaps),
  );
  await phone.close();
}

// A phone in landscape whose soft keyboard takes half the screen: the viewport that is left.
async function landscapeWithTheKeyboardOpen(browser) {
  const landscape = devices["Pixel 7 landscape"];
  const context = await browser.newContext({
    ...landscape,
    viewport: { width: landscape.viewport.width, height: Math.round(landscape.viewport.height / 2) },
  });
  const page = await context.newPage();
  await page.goto(pageUrl);
  const console_ = session.keyboardConsole(page);
  await session.typeSteps(console_, [
    [menu, "1\n"],
    ["Degrees:", "-5\n"],
  ]);
  await session.waitForTranscript(console_, (text) => text.endsWith("Please re-enter:"));
  await page.evaluate(framesDrawn, 2);
  const opened = await page.evaluate(layout);
  checkLayout("Pixel 7 in landscape with its keyboard open", opened, true);
  check(!opened.description, "with the keyboard open, the header keeps its title row", JSON.stringify(opened));

  // The switch: one tap to letters and back, the focus kept, both states told apart in
  // forced colours too.
  const switchStates = async () =>
    page.evaluate(() => {
      const button = document.getElementById("keyboard");
      const style = getComputedStyle(button);
      return {
        mode: document.getElementById("entry").inputMode,
        pressed: button.getAttribute("aria-pressed"),
        focus: document.activeElement.id,
        look: `${style.color} ${style.backgroundColor}`,
      };
    });
  await page.emulateMedia({ forcedColors: "active" });
  const decimalKeys = await switchStates();
  await page.tap("#keyboard");
  const letters = await switchStates();
  await page.tap("#keyboard");
  const decimalAgain = await switchStates();
  check(
    letters.mode === "text" &&
      letters.pressed === "true" &&
      letters.focus === "entry" &&
      decimalAgain.mode === "decimal" &&
      decimalAgain.pressed === "false" &&
      letters.look !== decimalKeys.look,
    "one tap switches to letters and back, the entry keeps the focus, and in forced colours the states differ",
    JSON.stringify({ decimalKeys, letters, decimalAgain }),
  );
  await context.close();
}

async function main() {
  const browser = await session.launchChromium(chromium, options);
  const expected = session.hostRun(options, longSession);
  for (const [name, profile] of Object.entries(profiles)) {
    await session.scenario(name, () => aSessionOn(browser, name, profile, expected));
  }
  await session.scenario("a 375 px phone", () => aPhoneWhereLinesWrap(browser));
  await session.scenario("a phone in landscape", () => landscapeWithTheKeyboardOpen(browser));
  await browser.close();
  session.finish("page on phones and tablets");
}

session.run(main);
