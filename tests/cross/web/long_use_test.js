#!/usr/bin/env node
// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 the Pellumar authors

// Long use of the page in headless Chromium: a paste of CONVERSIONS conversions (150,000
// are 1 MiB) is worked through to its end while the page keeps answering, every result
// is kept, the newest line is in view, the first is one press away and the page's find
// reaches any, and afterwards Enter is answered about as fast as on an empty page, in
// memory that hardly grows with the transcript. The limits of time are loose enough for
// a loaded machine; --figures prints the figures only, for the benchmark.
//
// Usage: long_use_test.js --page INDEX.HTML --chromium PATH --conversions N [--figures 1]
//                         [--host-terminal SCRIPT --host PROGRAM --pause-ms MS]
"use strict";

const { chromium } = require("playwright-core");
const fs = require("node:fs");
const path = require("node:path");
const url = require("node:url");
const session = require("./page_session.js");
const longUse = require("./long_use.js");
const { framesDrawn, pasteIntoEntry, withPageHelpers } = require("./page_helpers.js");
const { menu, check } = session;

const options = session.parseOptions();
const conversions = Number(options.conversions ?? 150000);
const answers = 15;

// The resident memory of the largest renderer, the one of the only page open; with a
// page, after a collection of its garbage, which the browser makes on its own when memory
// runs short, so that it is what the page holds.
async function rendererMiB(browser, page = null) {
  if (page !== null) {
    const collector = await page.context().newCDPSession(page);
    await collector.send("HeapProfiler.collectGarbage");
    await collector.detach();
  }
  const cdp = await browser.newBrowserCDPSession();
  const { processInfo } = await cdp.send("SystemInfo.getProcessInfo");
  await cdp.detach();
  const resident = (pid) => {
    try {
      return Number(/VmRSS:\s+(\d+)/.exec(fs.readFileSync(`/proc/${pid}/status`, "utf8"))[1]) / 1024;
    } catch {
      return 0;
    }
  };
  return Math.max(...processInfo.filter((process_) => process_.type === "renderer").map((p) => resident(p.id)));
}

// In the page: "Show later lines" pressed until no line is hidden after, with the presses.
function showLaterToTheEnd() {
  let presses = 0;
  for (; !document.getElementById("later").hidden && presses < 1000; presses += 1) {
    document.getElementById("show-later").click();
  }
  return presses;
}

// With most of the transcript hidden: Save gives every line; "Show later lines" leads
// from the start back to the newest, which Enter then keeps in view; and a reader who
// scrolled back while a paste is answered keeps the lines read where they are, however
// many the window hides meanwhile.
async function theWindowMoves(page) {
  const evaluate = (code, argument) => page.evaluate(code, argument);
  const [download] = await Promise.all([page.waitForEvent("download"), page.click("#save")]);
  const saved = fs.readFileSync(await download.path(), "utf8");
  const kept = saved.split(longUse.pastedResult).length - 1;
  const shownNow = await evaluate(longUse.occurrences, longUse.pastedResult);
  check(
    kept === conversions + 2 * answers && saved.startsWith("Welcome to Pellumar") && shownNow < kept,
    `Save gives all ${kept} results, of which the page's window shows ${shownNow}`,
    saved.slice(0, 200),
  );

  // On paper every line shows, in the window or not (printing the whole would take
  // thousands of pages; the Chromium and Firefox tests print a short transcript): what
  // the page puts on paper is looked at as the browser is about to print.
  await page.emulateMedia({ media: "print" });
  const printed = await evaluate((text) => {
    window.dispatchEvent(new Event("beforeprint"));
    const onPaper = Array.from(document.querySelectorAll("#console > *"))
      .filter((element) => getComputedStyle(element).display !== "none")
      .map((element) => element.textContent)
      .join("");
    const notes = Array.from(document.querySelectorAll(".window-note"), (note) => getComputedStyle(note).display);
    window.dispatchEvent(new Event("afterprint"));
    const afterwards = document.querySelector(".printout").textContent.length;
    return { results: onPaper.split(text).length - 1, notes, afterwards };
  }, longUse.pastedResult);
  await page.emulateMedia({ media: "screen" });
  check(
    printed.results === kept && printed.notes.every((display) => display === "none") && printed.afterwards === 0,
    `printed, all ${printed.results} results are on paper, the window's notes are not, and the copy for paper ` +
      "goes afterwards",
    JSON.stringify(printed),
  );

  await theFindReachesEveryLine(page, saved);
  const back = await evaluate(longUse.showTheFirstLines);
  check(
    back.firstLine.startsWith("Welcome to Pellumar") && !back.linesHiddenBefore && back.scrollTop === 0,
    'one press of "Show the first lines" shows the transcript\'s first line at the top',
    JSON.stringify(back),
  );
  const presses = await evaluate(showLaterToTheEnd);
  await page.press("#entry", "Enter");
  await page.waitForFunction((text) => document.getElementById("transcript").textContent.endsWith(text), `${menu}\n`, {
    polling: "raf",
    timeout: session.patience,
  });
  await evaluate(framesDrawn, 2);
  const newest = await evaluate(longUse.newestInView);
  check(
    presses > 0 && newest.inView,
    `from the start, ${presses} presses of "Show later lines" reach the ` +
      "newest line, and after an Enter it is in view",
    JSON.stringify(newest),
  );

  // Read back during a paste of 20,000 conversions, from the 100th result on: the line
  // read stays where it is, shown, however much output comes; the newer lines wait
  // beyond the window, and the reader who scrolls back down to its end follows again.
  const more = 20000;
  const resultsBefore = (await evaluate(longUse.savedOccurrences, longUse.pastedResult)).count;
  await evaluate(longUse.installReading);
  await evaluate(longUse.startCountingResults, longUse.pastedResult);
  await evaluate(longUse.readWhenResultsAreDrawn, [100, 2400]);
  await evaluate(pasteIntoEntry, longUse.pastedConversion.repeat(more));
  const { place: placeBefore, resultsThen } = await evaluate(() => window.pellumarReadingStarted);
  const shown =
    (await longUse.waitForResults(
      evaluate,
      longUse.pastedResult,
      resultsBefore + more,
      10 * session.patience,
      longUse.savedOccurrences,
    )) - resultsBefore;
  const placeAfter = await evaluate(longUse.readingPlaceNow);
  const later = await evaluate(() => !document.getElementById("later").hidden);
  check(
    resultsThen < more && shown === more && placeAfter.shown && Math.abs(placeAfter.top - placeBefore) <= 2 && later,
    `reading back 2,400 px from the ${resultsThen}th of ${more} conversions to their end, the line read ` +
      "stays in place, shown, and the newer lines wait beyond the window",
    JSON.stringify({ shown, placeBefore, placeAfter, later }),
  );
  await evaluate(() => {
    const box = document.getElementById("console");
    box.scrollTop = box.scrollHeight;
  });
  const newestAgain = await session.waitForTranscript(
    { transcript: () => evaluate(longUse.newestInView) },
    (seen) => seen.inView,
  );
  check(
    newestAgain.inView,
    "scrolled back down to the end of the window, the reader sees the newest line again",
    JSON.stringify(newestAgain),
  );

  // At the top of the window, a click on "Show earlier lines" leaves the line read where
  // it is, and the keys to the entry; at a phone's width, where lines wrap, so that the
  // chunks shown are taller once drawn than they are taken to be before.
  const desktop = page.viewportSize();
  await page.setViewportSize({ width: 320, height: 640 });
  await evaluate(() => {
    document.getElementById("console").scrollTop = 0;
  });
  await evaluate(() => window.pellumarLaidOut());
  const placeRead = await evaluate(longUse.noteReadingPlace);
  await page.click("#show-earlier");
  await evaluate(() => window.pellumarLaidOut());
  const placeShown = await evaluate(longUse.readingPlaceNow);
  const focus = await evaluate(() => document.activeElement.id);
  check(
    placeShown.shown && Math.abs(placeShown.top - placeRead) <= 2 && focus === "entry",
    '"Show earlier lines" at 320 px leaves the line read in place and the focus in the entry',
    JSON.stringify({ placeRead, placeShown, focus }),
  );
  await page.setViewportSize(desktop);
}

// The page's own find, from the keys of the browser's, reaches a line far out of the
// window in one step, and says which line it is; then the transcript's first line in
// one step; and says so of a text that is nowhere.
async function theFindReachesEveryLine(page, saved) {
  const savedLines = saved.split("\n");
  const lineOf = (text) => savedLines.findIndex((line) => line.includes(text)) + 1;
  const findAndWait = async (text) => {
    await page.fill("#find", text);
    await page.press("#find", "Enter");
    return session.waitForTranscript(
      { transcript: () => page.evaluate(longUse.foundPlace) },
      (place) => place.selected === text && place.inView,
    );
  };
  await page.focus("#entry");
  await page.keyboard.press("Control+f");
  const focused = await page.evaluate(() => document.activeElement.id);
  const distinct = await findAndWait(longUse.distinctResult);
  const distinctLine = lineOf(longUse.distinctResult).toLocaleString("en");
  check(
    focused === "find" && distinct.inView && distinct.status.startsWith(`Found on line ${distinctLine} of `),
    `Ctrl+F goes to the page's find, whose first Enter shows a result ${distinctLine} lines back, in view and ` +
      "selected, and names its line",
    JSON.stringify({ focused, ...distinct }),
  );
  const first = await findAndWait("Welcome to Pellumar");
  check(
    first.inView && first.status.startsWith("Found on line 1 of "),
    "one Enter of the find reaches the transcript's first line",
    JSON.stringify(first),
  );
  await page.fill("#find", "no such text");
  await page.press("#find", "Enter");
  const missing = await page
    .waitForFunction(
      (before) => {
        const status = document.getElementById("status").textContent;
        return status !== before && status;
      },
      first.status,
      { timeout: 10 * session.patience },
    )
    .then((handle) => handle.jsonValue());
  await page.press("#find", "Escape");
  const focusAfter = await page.evaluate(() => document.activeElement.id);
  check(
    missing === "“no such text” is not in the transcript." && focusAfter === "entry",
    "a text found nowhere is said so, and Escape gives the keys back to the entry",
    JSON.stringify({ missing, focusAfter }),
  );
}

// In the page: the longest text, in characters, that sessionStorage takes under a key.
function storageTakes() {
  let fits = 0;
  let tooLong = 64 * 1048576;
  while (tooLong - fits > 1024) {
    const length = Math.floor((fits + tooLong) / 2);
    try {
      sessionStorage.setItem("pellumar-test-probe", "x".repeat(length));
      fits = length;
    } catch {
      tooLong = length;
    }
  }
  sessionStorage.removeItem("pellumar-test-probe");
  return fits;
}

// A reload during a paste, with a transcript far larger than the storage: the transcript
// kept is nearly all that the storage takes, from a line's start, after a note of the
// lines left out, and it says how many lines entered were not read.
async function aReloadKeepsWhatFits(page) {
  page.on("dialog", (dialog) => dialog.accept());
  await page.evaluate(pasteIntoEntry, longUse.pastedConversion.repeat(20000));
  await page.reload();
  await session.waitForTranscript({ transcript: () => page.evaluate(session.pageTranscript) }, (text) =>
    text.endsWith(menu),
  );
  const [download] = await Promise.all([page.waitForEvent("download"), page.click("#save")]);
  const saved = fs.readFileSync(await download.path(), "utf8");
  const kept = saved.slice(0, saved.indexOf("\n\n", saved.indexOf("(The page was reloaded here")));
  const takes = await page.evaluate(storageTakes);
  const note = /^\(The first ([\d,]+) lines of the transcript were too many to keep across the reload\.\)\n/.exec(kept);
  const firstKept = kept.slice(note?.[0].length ?? 0).split("\n", 1)[0];
  const dropped = /\(The page was reloaded here; ([\d,]+) lines entered and not yet read were dropped\.\)$/.exec(kept);
  const wholeLines = [`${menu}2`, `${session.decimalPrompt}12.5`, longUse.pastedResult, ""];
  check(
    note !== null && wholeLines.includes(firstKept) && kept.length >= 0.98 * takes && kept.length <= takes,
    `a reload keeps ${kept.length} characters of the transcript, of the ${takes} the storage takes, from a ` +
      `line's start, after a note of the ${note?.[1]} lines left out`,
    kept.slice(0, 300),
  );
  check(
    dropped !== null,
    `a reload during a paste says that ${dropped?.[1]} lines entered were not read`,
    kept.slice(-300),
  );
}

async function main() {
  const browser = await session.launchChromium(chromium, options);
  const page = await browser.newPage({ viewport: { width: 1280, height: 800 } });
  const errors = [];
  page.on("pageerror", (error) => errors.push(String(error)));
  await page.goto(url.pathToFileURL(path.resolve(options.page)).href);
  await session.waitForTranscript({ transcript: () => page.evaluate(session.pageTranscript) }, (text) =>
    text.endsWith(menu),
  );
  const emptyMs = await page.evaluate(longUse.answerTimes, answers);
  await page.evaluate(pasteIntoEntry, longUse.distinctConversion);
  await session.waitForTranscript({ transcript: () => page.evaluate(session.pageTranscript) }, (text) =>
    text.endsWith(`${longUse.distinctResult}\n\n\n${menu}`),
  );
  const startMiB = await rendererMiB(browser, page);

  const pasted = longUse.pastedConversion.repeat(conversions);
  // The text goes to the page before the watch: taking in an argument of megabytes is
  // the driver's long task, not the page's.
  await page.evaluate((text) => {
    window.pellumarPasted = text;
  }, pasted);
  await page.evaluate(longUse.startCountingResults, longUse.pastedResult);
  await page.evaluate(longUse.startWatching);
  let pasteStart;
  const longestTask = await longUse.longestMainThreadTask(browser, page, async () => {
    pasteStart = Date.now();
    await page.evaluate(
      withPageHelpers((_, helpers) => {
        helpers.pasteIntoEntry(window.pellumarPasted);
        delete window.pellumarPasted;
      }),
    );
    // Counted as they come: a count over the whole transcript would hold the page itself.
    await longUse.waitForResults(
      (code, argument) => page.evaluate(code, argument),
      longUse.pastedResult,
      conversions,
      20 * session.patience,
      longUse.resultsCounted,
    );
  });
  const pasteSeconds = (Date.now() - pasteStart) / 1000;
  const watch = await page.evaluate(longUse.stopWatching);
  const results = await page.evaluate(longUse.resultsCounted);
  const uncollectedMiB = await rendererMiB(browser);
  const endMiB = await rendererMiB(browser, page);
  const afterMs = await page.evaluate(longUse.answerTimes, answers);
  const newest = await page.evaluate(longUse.newestInView);
  const ratio = afterMs / emptyMs;
  const pasteBytes = Buffer.byteLength(pasted);

  // Copy and Save of the whole transcript, with the renderer's memory after each.
  await page.context().grantPermissions(["clipboard-read", "clipboard-write"]);
  await page.click("#copy");
  await session.waitForCopyAnswer((code) => page.evaluate(code));
  const copyMiB = await rendererMiB(browser, page);
  const [download] = await Promise.all([page.waitForEvent("download"), page.click("#save")]);
  const savedBytes = fs.statSync(await download.path()).size;
  const saveMiB = await rendererMiB(browser, page);

  console.log(
    `figures: ${conversions} conversions pasted (${(pasteBytes / 1048576).toFixed(2)} MiB) ` +
      `in ${pasteSeconds.toFixed(1)} s; longest task ${longestTask.processorMs.toFixed(0)} ms of processor time ` +
      `(${longestTask.clockMs.toFixed(0)} ms on the clock), longest timer gap ` +
      `${watch.longestGapMs.toFixed(0)} ms (ending ${(watch.longestGapEndMs / 1000).toFixed(1)} s in), frames ` +
      `${watch.medianFrameMs.toFixed(1)} ms in the median, the longest ${watch.longestFrameMs.toFixed(0)} ms; Enter to ` +
      `answer ${emptyMs.toFixed(1)} ms empty, ${afterMs.toFixed(1)} ms after (${ratio.toFixed(2)} times); renderer ` +
      `${startMiB.toFixed(0)} MiB at the start, ${endMiB.toFixed(0)} MiB after (${uncollectedMiB.toFixed(0)} MiB ` +
      `before a collection), ${copyMiB.toFixed(0)} MiB after Copy, ` +
      `${saveMiB.toFixed(0)} MiB after Save of ${(savedBytes / 1048576).toFixed(0)} MiB`,
  );
  if (options.figures) {
    await browser.close();
    return;
  }
  check(
    results === conversions,
    `a paste of ${conversions} conversions is answered to its end`,
    `${results} results shown of ${conversions}`,
  );
  // A freeze such as a queue copied at every line held the tab for tens of seconds. A
  // task is judged by the processor time it held the page's thread; the timer's limit
  // leaves room for a machine so loaded that the renderer waits for a core.
  check(
    longestTask.processorMs <= 100 && watch.longestGapMs <= 500,
    `the page keeps answering during the paste: ` +
      `no task holds it for over 100 ms of processor time (longest ${longestTask.processorMs.toFixed(0)} ms), ` +
      `no timer late by over 500 ms (longest gap ${watch.longestGapMs.toFixed(0)} ms)`,
  );
  check(
    ratio <= 3,
    `Enter is answered in ${afterMs.toFixed(1)} ms after the paste, at most 3 times the ` +
      `${emptyMs.toFixed(1)} ms of an empty page`,
  );
  // The lines out of the window are kept packed: what the renderer holds hardly grows
  // with the transcript, and a Copy or Save of it all does not double it.
  check(
    endMiB <= 300 && copyMiB < 2 * endMiB && saveMiB < 2 * endMiB,
    `the renderer holds ` +
      `${endMiB.toFixed(0)} MiB after the paste, at most 300 MiB, and ${copyMiB.toFixed(0)} MiB after Copy and ` +
      `${saveMiB.toFixed(0)} MiB after Save of ${(savedBytes / 1048576).toFixed(0)} MiB, less than twice that`,
  );
  check(
    newest.inView,
    "after the paste the newest line, with the prompt, and the entry are in view",
    JSON.stringify(newest),
  );
  await theWindowMoves(page);
  await aReloadKeepsWhatFits(page);
  check(errors.length === 0, "no error in the page", errors.join("\n"));
  await browser.close();
  session.finish("page in long use, in Chromium");
}

session.run(main);
