#!/usr/bin/env node
// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 the Pellumar authors

// The page in the other engines people use: Firefox, driven by puppeteer-core over
// WebDriver BiDi, and WebKit (WebKitGTK's MiniBrowser, which must run under X, such
// as xvfb-run), driven by selenium-webdriver through WebKitWebDriver. From the file
// system: the typed session with its pause, the restart and a paste through the
// clipboard; served from 127.0.0.1: the service worker. With --long-paste N, only a
// paste of N conversions (1,498,000 are 10 MiB) and the frames drawn meanwhile.
//
// Usage: engines_test.js --engine firefox --firefox PATH | --engine webkit --webdriver PATH --minibrowser PATH
//                        --page INDEX.HTML --host-terminal SCRIPT --host PROGRAM --pause-ms MS
//                        [--long-paste CONVERSIONS]
"use strict";

const path = require("node:path");
const url = require("node:url");
const session = require("./page_session.js");
const longUse = require("./long_use.js");
const { menu, decimalPrompt, endOfRun, check } = session;

const options = session.parseOptions();

// What the test needs of a browser, over either driver: load, run a function in the
// page, type keys ("\n" as Enter, "^c", "^v" and "^f" as Ctrl+C, Ctrl+V and Ctrl+F, "↑"
// and "↓" as the arrows), click an element by its id, resize the window, print the
// page to a PDF where the driver can, and close.
async function firefox() {
  const puppeteer = require("puppeteer-core");
  const browser = await puppeteer.launch({ browser: "firefox", executablePath: options.firefox, headless: true });
  const page = await browser.newPage();
  page.setDefaultTimeout(session.patience);
  const resize = (width, height) => page.setViewport({ width, height });
  await resize(1280, 800);
  // The page asks before it is left with results on it; the test says yes.
  const dialogs = [];
  page.on("dialog", (dialog) => {
    dialogs.push(dialog.type());
    dialog.accept();
  });
  return {
    dialogs,
    goto: (address) => page.goto(address),
    reload: () => page.reload(),
    evaluate: (code, argument) => page.evaluate(code, argument),
    type: async (keys) => {
      for (const part of keys.split(/(\n|\^[cvf]|↑|↓)/)) {
        if (part === "\n") await page.keyboard.press("Enter");
        else if (part === "↑" || part === "↓") await page.keyboard.press(part === "↑" ? "ArrowUp" : "ArrowDown");
        else if (part.startsWith("^")) {
          await page.keyboard.down("Control");
          await page.keyboard.press(part[1]);
          await page.keyboard.up("Control");
        } else if (part !== "") await page.keyboard.type(part);
      }
    },
    click: (id) => page.click(`#${id}`),
    resize,
    // Sizes in centimetres, the unit of WebDriver BiDi, which puppeteer's paper names miss.
    print: async () => Buffer.from(await page.pdf({ width: "21cm", height: "29.7cm" })),
    close: () => browser.close(),
  };
}

async function webkit() {
  const { Builder, By, Capabilities, Key } = require("selenium-webdriver");
  const { DriverService } = require("selenium-webdriver/remote");
  const service = new DriverService.Builder(options.webdriver).setHostname("127.0.0.1").build();
  const driver = await new Builder()
    .usingServer(await service.start())
    .withCapabilities(
      new Capabilities({
        browserName: "MiniBrowser",
        "webkitgtk:browserOptions": { binary: options.minibrowser, args: ["--automation"] },
      }),
    )
    .build();
  const resize = (width, height) => driver.manage().window().setRect({ width, height });
  await resize(1280, 900);
  return {
    goto: (address) => driver.get(address),
    reload: () => driver.navigate().refresh(),
    evaluate: (code, argument) => driver.executeScript(code, argument),
    type: async (keys) => {
      const actions = driver.actions({ async: true });
      for (const part of keys.split(/(\n|\^[cvf]|↑|↓)/)) {
        if (part === "\n") actions.sendKeys(Key.ENTER);
        else if (part === "↑" || part === "↓") actions.sendKeys(part === "↑" ? Key.ARROW_UP : Key.ARROW_DOWN);
        else if (part.startsWith("^")) actions.keyDown(Key.CONTROL).sendKeys(part[1]).keyUp(Key.CONTROL);
        else if (part !== "") actions.sendKeys(part);
      }
      await actions.perform();
    },
    click: (id) => driver.findElement(By.id(id)).click(),
    resize,
    close: async () => {
      await driver.quit();
      await service.kill();
    },
  };
}

function consoleOf(browser) {
  return {
    transcript: () => browser.evaluate(session.pageTranscript),
    type: (keys) => browser.type(keys),
  };
}

// Lines copied to the clipboard from a text area of the test's own, as a person copies
// them from another page, and then pasted into the entry with Ctrl+V.
async function copy(browser, text) {
  await browser.evaluate((lines) => {
    const source = document.createElement("textarea");
    source.id = "copied";
    source.value = lines;
    document.body.append(source);
    source.focus();
    source.select();
  }, text);
  await browser.type("^c");
  await browser.evaluate(() => {
    document.getElementById("copied").remove();
    document.getElementById("entry").focus();
  });
}

// A paste of count conversions through the clipboard, answered to its end: the results
// shown, and the time it took by the clock and in the browser's processor time; with
// watching, the frames and the timer meanwhile too (longUse.stopWatching).
async function pasteTimed(browser, count, watching = false) {
  await browser.evaluate(longUse.startCountingResults, longUse.pastedResult);
  await copy(browser, longUse.pastedConversion.repeat(count));
  if (watching) await browser.evaluate(longUse.startWatching);
  const start = Date.now();
  const startCpu = session.descendantsCpuSeconds();
  await browser.type("^v");
  const shown = await longUse.waitForResults(
    browser.evaluate,
    longUse.pastedResult,
    count,
    20 * session.patience,
    longUse.resultsCounted,
  );
  const seconds = (Date.now() - start) / 1000;
  const cpu = session.descendantsCpuSeconds() - startCpu;
  const watch = watching ? await browser.evaluate(longUse.stopWatching) : null;
  return { count, shown, seconds, cpu, watch };
}

async function paste(browser, text) {
  await copy(browser, text);
  await browser.type("^v");
}

// From the file system: the example session and its pause, a paste, a new run, a comma
// and the history across runs.
async function fromTheFileSystem(browser, engine) {
  const console_ = consoleOf(browser);
  await browser.goto(url.pathToFileURL(path.resolve(options.page)).href);
  const expected = session.hostRun(options, [...session.exampleSteps, session.farewellStep]);
  await session.typeSteps(console_, session.exampleSteps);
  await session.waitForTranscript(console_, (text) => text.endsWith(menu));
  const enterSent = Date.now(); // before the keys go, so that a slow machine only lengthens the pause seen
  await browser.type(session.farewellStep[1]);
  const shown = await session.waitForTranscript(console_, (text) => text.endsWith(endOfRun));
  const pausedMs = Date.now() - enterSent;
  check(
    shown === expected,
    `${engine}: the example session shows as at a terminal`,
    `shown:\n${shown}\nat a terminal:\n${expected}`,
  );
  const pauseMs = Number(options["pause-ms"]);
  check(
    pausedMs >= pauseMs && pausedMs < 2 * pauseMs + 1000,
    `${engine}: the end of the run comes ${pausedMs} ms ` +
      `after the last Enter, no sooner than the pause of ${pauseMs} ms, and before twice that and a second`,
  );

  await browser.type("\n");
  const restarted = await session.waitForTranscript(console_, (text) => text.endsWith(menu));
  check(
    restarted.startsWith("Welcome to Pellumar") && !restarted.includes(session.farewell),
    `${engine}: Enter after the end starts a new run`,
    restarted,
  );
  const pasted = session.hostRun(options, session.pastedSteps);
  await paste(browser, session.pastedLines);
  const pastedShown = await session.waitForTranscript(console_, (text) => text === pasted);
  check(
    pastedShown === pasted,
    `${engine}: pasted lines are each echoed after the prompt that reads them`,
    `shown:\n${pastedShown}\ntyped at a terminal:\n${pasted}`,
  );

  // The next run below the last; a comma typed as a point; history across runs.
  await browser.type("\n");
  await session.waitForTranscript(console_, (text) => text.endsWith(menu));
  await browser.type("2\n");
  await session.waitForTranscript(console_, (text) => text.endsWith(decimalPrompt));
  await browser.type("12,5");
  const commaShown = await browser.evaluate(() => document.getElementById("entry").value);
  await browser.type("\n");
  const converted = await session.waitForTranscript(
    console_,
    (text) => text.endsWith(menu) && text.includes("12.5 degrees = 12d 30m 0s."),
  );
  const runs = await browser.evaluate(() => document.querySelectorAll("#transcript > .run").length);
  check(
    commaShown === "12.5" && converted.includes(`${decimalPrompt}12.5\n`) && runs === 3,
    `${engine}: a comma is entered as a point, and a new run is shown below the others`,
    JSON.stringify({ commaShown, runs }),
  );
  const walked = [];
  for (const key of ["↑", "↑", "↑", "↓"]) {
    await browser.type(key);
    walked.push(await browser.evaluate(() => document.getElementById("entry").value));
  }
  check(
    JSON.stringify(walked) === JSON.stringify(["12.5", "2", session.endingEntry, "2"]),
    `${engine}: ArrowUp and ArrowDown walk through the entries sent, across runs`,
    JSON.stringify(walked),
  );
  await browser.evaluate(() => {
    document.getElementById("entry").value = "";
  });
}

// On the same page: Copy, Print and a reload.
async function copyPrintAndReload(browser, engine) {
  const console_ = consoleOf(browser);
  // Copy, then the clipboard pasted into a text area of the test's own.
  await browser.click("copy");
  await session.waitForCopyAnswer(browser.evaluate);
  await browser.evaluate(() => {
    const target = document.createElement("textarea");
    target.id = "pasted-copy";
    document.body.append(target);
    target.focus();
  });
  await browser.type("^v");
  const copied = await browser.evaluate(() => document.getElementById("pasted-copy").value);
  await browser.evaluate(() => {
    document.getElementById("pasted-copy").remove();
    document.getElementById("entry").focus();
  });
  check(
    copied.startsWith("Welcome to Pellumar") &&
      copied.split("Welcome to Pellumar").length === 4 &&
      copied.endsWith(`${menu}\n`),
    `${engine}: Copy puts every run on the clipboard`,
    copied.slice(-300),
  );

  // On paper, as the browser prints the page to a PDF; WebKitWebDriver has no command for it.
  if (browser.print) {
    const results = await browser.evaluate(longUse.savedOccurrences, longUse.pastedResult);
    session.checkPrinted(`${engine}: `, await browser.print(), longUse.pastedResult, results.count);
  }

  // A reload keeps the transcript above the new run, and the history; Firefox asks first
  // (WebKit's driver leaves such questions out).
  const allRuns = () =>
    browser.evaluate(() => Array.from(document.querySelectorAll("#transcript > .run"), (view) => view.textContent));
  const runsBeforeReload = await allRuns();
  await browser.reload();
  await session.waitForTranscript(console_, (text) => text.endsWith(menu));
  const runsAfterReload = await allRuns();
  check(
    runsAfterReload.length === 2 &&
      runsAfterReload[0] === `${runsBeforeReload.join("\n\n")}\n\n(The page was reloaded here.)` &&
      (browser.dialogs === undefined || browser.dialogs.includes("beforeunload")),
    `${engine}: a reload keeps the transcript${browser.dialogs === undefined ? "" : ", after asking"}`,
    JSON.stringify({ runs: runsAfterReload.length, dialogs: browser.dialogs, kept: runsAfterReload[0].slice(-200) }),
  );
}

// On the same page: long use, and the page's find across it.
async function longUseAt1280px(browser, engine) {
  // Long use at 1280 px: pastes of 25,000 conversions on a page that has next to none,
  // then 75,000 more, then 25,000 again after 125,000, each answered to its end; the
  // last as quick as the first, in the browser's processor time, which a busy machine
  // lengthens far less than the clock's (the quicker of two each; when the later are
  // slower, two more are pasted, since a cost that grows with the transcript stays and
  // a busy moment passes), the newest line and the entry in view at the end, and Enter
  // answered about as fast as before.
  const emptyMs = await browser.evaluate(longUse.answerTimes, 9);
  const pastes = [];
  for (const count of [25000, 25000, 75000, 25000, 25000]) pastes.push(await pasteTimed(browser, count));
  const first = Math.min(pastes[0].cpu, pastes[1].cpu);
  if (Math.min(pastes[3].cpu, pastes[4].cpu) > 1.5 * first) {
    for (const count of [25000, 25000]) pastes.push(await pasteTimed(browser, count));
  }
  const last = Math.min(...pastes.slice(3).map((paste_) => paste_.cpu));
  const total = pastes.reduce((sum, paste_) => sum + paste_.count, 0).toLocaleString("en");
  const newest = await browser.evaluate(longUse.newestInView);
  const afterMs = await browser.evaluate(longUse.answerTimes, 9);
  const pasteFigures = pastes.map(
    (paste_) =>
      `${paste_.count} conversions in ${paste_.seconds.toFixed(1)} s ` +
      `(${paste_.cpu.toFixed(1)} s of processor time)`,
  );
  console.log(
    `figures: ${engine}, pastes of ${pasteFigures.join(", ")}; Enter to answer ${emptyMs.toFixed(1)} ms ` +
      `empty, ${afterMs.toFixed(1)} ms after (${(afterMs / emptyMs).toFixed(2)} times)`,
  );
  check(
    pastes.every((paste_) => paste_.shown === paste_.count),
    `${engine}: pastes of 25,000 to 75,000 ` + "conversions are each answered to their end",
    JSON.stringify(pastes),
  );
  check(
    last <= 1.5 * first,
    `${engine}: 25,000 conversions pasted after 125,000 or more are answered in ` +
      `${last.toFixed(1)} s of processor time, at most 1.5 times the ${first.toFixed(1)} s on a fresh page`,
  );
  check(
    newest.inView,
    `${engine}: after ${total} conversions the newest line, with the prompt, and the entry ` + "are in view",
    JSON.stringify(newest),
  );
  check(
    afterMs <= 3 * emptyMs,
    `${engine}: after ${total} conversions Enter is answered in ` +
      `${afterMs.toFixed(1)} ms, at most 3 times the ${emptyMs.toFixed(1)} ms before`,
  );

  // Ctrl+F goes to the page's find, which reaches the first line, far out of the
  // window, in one Enter, shows it and names it.
  await browser.type("^f");
  const findFocused = await browser.evaluate(() => document.activeElement.id);
  await browser.type("Welcome to Pellumar\n");
  const found = await session.waitForTranscript(
    { transcript: () => browser.evaluate(longUse.foundPlace) },
    (place) => place.selected === "Welcome to Pellumar" && place.inView,
  );
  check(
    findFocused === "find" &&
      found.selected === "Welcome to Pellumar" &&
      found.inView &&
      found.status.startsWith("Found on line 1 of "),
    `${engine}: after ${total} conversions, Ctrl+F goes to the ` +
      "page's find, whose first Enter shows the transcript's first line",
    JSON.stringify({ findFocused, ...found }),
  );
  await browser.evaluate(() => document.getElementById("entry").focus());
}

// On the same page, then as narrow as a phone: scrolling, reading back, and the focus.
async function narrowAndReadingBack(browser, engine) {
  // As narrow as a phone, where lines wrap (WebKit's MiniBrowser keeps its window at
  // least 447 px wide): after a paste of 2,000 conversions the newest line and the
  // entry are in view.
  await browser.resize(375, 667);
  const narrow = await pasteTimed(browser, 2000);
  const newestNarrow = await browser.evaluate(longUse.newestInView);
  check(
    narrow.shown === 2000 && newestNarrow.inView && newestNarrow.width < 500,
    `${engine}: ` +
      `${newestNarrow.width} px wide, after a paste of 2,000 conversions the newest line, with the prompt, and ` +
      "the entry are in view",
    JSON.stringify({ ...narrow, ...newestNarrow }),
  );

  // At this width most chunks were laid out at 1280 px or never: scrolling back moves the
  // lines evenly across their edges all the same.
  await browser.evaluate(longUse.installReading);
  const scrolled = await browser.evaluate(longUse.scrollUpAcrossChunkEdges, 3);
  check(
    scrolled.moves.length === 24 && scrolled.moves.every((move) => Math.abs(move) <= 2),
    `${engine}: ` +
      `scrolled up ${scrolled.step} px at a time across 3 edges of chunks, the lines move by the step each time`,
    JSON.stringify(scrolled),
  );

  // Read back during a paste of 20,000 conversions, from the 100th result on: the line
  // read stays where it is, shown, to the paste's end, which only Save's file shows.
  const resultsBefore = (await browser.evaluate(longUse.savedOccurrences, longUse.pastedResult)).count;
  await browser.evaluate(longUse.startCountingResults, longUse.pastedResult);
  await browser.evaluate(longUse.readWhenResultsAreDrawn, [100, 2400]);
  await copy(browser, longUse.pastedConversion.repeat(20000));
  await browser.type("^v");
  const reading = await browser.evaluate(() => window.pellumarReadingStarted);
  const readThrough =
    (await longUse.waitForResults(
      browser.evaluate,
      longUse.pastedResult,
      resultsBefore + 20000,
      10 * session.patience,
      longUse.savedOccurrences,
    )) - resultsBefore;
  const placeAfter = await browser.evaluate(longUse.readingPlaceNow);
  check(
    reading.resultsThen < 20000 &&
      readThrough === 20000 &&
      placeAfter.shown &&
      Math.abs(placeAfter.top - reading.place) <= 2,
    `${engine}: reading back 2,400 px from the ` +
      `${reading.resultsThen}th of 20,000 conversions to their end, the line read stays in place, shown`,
    JSON.stringify({ reading, readThrough, placeAfter }),
  );

  // After the window's own buttons, as after the tools, the keys go to the entry.
  const focusAfter = {};
  for (const id of ["show-earlier", "show-later", "copy"]) {
    if (await browser.evaluate((button) => document.getElementById(button).offsetParent === null, id)) continue;
    await browser.click(id);
    focusAfter[id] = await browser.evaluate(() => document.activeElement.id);
  }
  check(
    Object.keys(focusAfter).length === 3 && Object.values(focusAfter).every((id) => id === "entry"),
    `${engine}: after "Show earlier lines", "Show later lines" and Copy the entry has the focus`,
    JSON.stringify(focusAfter),
  );
}

async function served(browser, engine) {
  const server = await session.serve(path.dirname(path.resolve(options.page)));
  try {
    await browser.goto(server.url);
    await session.waitForTranscript(consoleOf(browser), (text) => text.endsWith(menu));
    await browser.evaluate(() => navigator.serviceWorker.ready.then(() => true));
    await browser.reload();
    await session.waitForTranscript(consoleOf(browser), (text) => text.endsWith(menu));
    const controlled = await browser.evaluate(() => navigator.serviceWorker.controller !== null);
    check(controlled, `${engine}: served, the page is kept by its service worker after a reload`);
  } finally {
    server.stop();
  }
}

// A long paste, answered to its end while frames come at least every 50 ms in the
// median and none takes over 250 ms, so that the page scrolls and answers meanwhile.
async function aLongPaste(browser, engine, conversions) {
  await browser.goto(url.pathToFileURL(path.resolve(options.page)).href);
  await session.waitForTranscript(consoleOf(browser), (text) => text.endsWith(menu));
  const { shown, seconds, watch } = await pasteTimed(browser, conversions, true);
  const figures =
    `${conversions.toLocaleString("en")} conversions in ${seconds.toFixed(1)} s; ${watch.frames} ` +
    `frames, the median ${watch.medianFrameMs.toFixed(1)} ms, the longest ${watch.longestFrameMs.toFixed(0)} ms`;
  console.log(`figures: ${engine}, a paste of ${figures}`);
  check(
    shown === conversions && watch.medianFrameMs <= 50 && watch.longestFrameMs <= 250,
    `${engine}: a paste of ${figures}: at most 50 and 250 ms`,
    `${shown} results shown`,
  );
}

async function main() {
  const engine = options.engine === "webkit" ? "WebKit" : "Firefox";
  const browser = await (options.engine === "webkit" ? webkit() : firefox());
  try {
    if (options["long-paste"]) {
      await aLongPaste(browser, engine, Number(options["long-paste"]));
    } else {
      for (const part of [fromTheFileSystem, copyPrintAndReload, longUseAt1280px, narrowAndReadingBack]) {
        await part(browser, engine);
      }
      await served(browser, engine);
    }
  } finally {
    await browser.close();
  }
  session.finish(`page in ${engine}`);
}

session.run(main);
