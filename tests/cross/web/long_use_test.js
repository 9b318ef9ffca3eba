#!/usr/bin/env node
// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 the Pellumar authors

// Long use of the page in headless Chromium: a paste of CONVERSIONS conversions (150,000
// are 1 MiB) is worked through to its end while the page keeps answering, every result
// is kept and the first line is still there to scroll to, and afterwards Enter is
// answered about as fast as on an empty page, in bounded memory. The limits are loose
// enough for a loaded machine; --figures prints the figures only, for the
// benchmark.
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
const { menu, check } = session;

const options = session.parseOptions();
const conversions = Number(options.conversions ?? 150000);
const answers = 15;

// The resident memory of the largest renderer, the one of the only page open.
async function rendererMiB(browser) {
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

async function main() {
  const browser = await chromium.launch({ executablePath: options.chromium, args: session.chromiumFlags() });
  const page = await browser.newPage({ viewport: { width: 1000, height: 760 } });
  const errors = [];
  page.on("pageerror", (error) => errors.push(String(error)));
  await page.goto(url.pathToFileURL(path.resolve(options.page)).href);
  await session.waitForTranscript({ transcript: () => page.evaluate(session.pageTranscript) },
    (text) => text.endsWith(menu));
  const emptyMs = await page.evaluate(longUse.answerTimes, answers);
  const startMiB = await rendererMiB(browser);

  const pasted = longUse.pastedConversion.repeat(conversions);
  await page.evaluate((text) => { window.pellumarPaste = text; }, pasted);
  await page.evaluate(longUse.startWatching);
  const pasteStart = Date.now();
  await page.evaluate(() => {
    const data = new DataTransfer();
    data.setData("text/plain", window.pellumarPaste);
    delete window.pellumarPaste;
    document.getElementById("entry").dispatchEvent(new ClipboardEvent("paste",
      { clipboardData: data, bubbles: true, cancelable: true }));
  });
  const results = await longUse.waitForResults((code, argument) => page.evaluate(code, argument),
    longUse.pastedResult, conversions + answers, 20 * session.patience);
  const pasteSeconds = (Date.now() - pasteStart) / 1000;
  const watch = await page.evaluate(longUse.stopWatching);
  const endMiB = await rendererMiB(browser);
  const afterMs = await page.evaluate(longUse.answerTimes, answers);
  const firstLine = await page.evaluate(() => new Promise((resolve) => {
    const log = document.getElementById("transcript");
    log.scrollTop = 0;
    requestAnimationFrame(() => requestAnimationFrame(() => {
      const box = log.getBoundingClientRect();
      const shown = document.elementFromPoint(box.left + 20, box.top + 12);
      resolve(shown?.textContent.slice(0, 40) ?? "");
    }));
  }));
  const ratio = afterMs / emptyMs;
  const pasteBytes = Buffer.byteLength(pasted);

  console.log(`figures: ${conversions} conversions pasted (${(pasteBytes / 1048576).toFixed(2)} MiB) ` +
    `in ${pasteSeconds.toFixed(1)} s; longest task ${watch.longestTaskMs?.toFixed(0)} ms, longest timer gap ` +
    `${watch.longestGapMs.toFixed(0)} ms; Enter to answer ${emptyMs.toFixed(1)} ms empty, ${afterMs.toFixed(1)} ms ` +
    `after (${ratio.toFixed(2)} times); renderer ${startMiB.toFixed(0)} MiB at the start, ` +
    `${endMiB.toFixed(0)} MiB after`);
  if (options.figures) {
    await browser.close();
    return;
  }
  check(results === conversions + answers,
    `a paste of ${conversions} conversions is answered to its end, every result kept`,
    `${results} results shown of ${conversions + answers}`);
  // A freeze such as a queue copied at every line held the tab for tens of seconds; the
  // limit leaves room for a machine so loaded that the renderer waits for a core.
  check(watch.longestTaskMs <= 500 && watch.longestGapMs <= 500, `the page keeps answering during the paste: ` +
    `no task over 500 ms (longest ${watch.longestTaskMs} ms), no timer late by more (longest gap ` +
    `${watch.longestGapMs.toFixed(0)} ms)`);
  check(ratio <= 3, `Enter is answered in ${afterMs.toFixed(1)} ms after the paste, at most 3 times the ` +
    `${emptyMs.toFixed(1)} ms of an empty page`);
  check(endMiB <= 600, `the renderer holds ${endMiB.toFixed(0)} MiB after the paste, at most 600 MiB`);
  check(firstLine.startsWith("Welcome to Pellumar"), "scrolled to the top, the first line is there",
    JSON.stringify(firstLine));
  check(errors.length === 0, "no error in the page", errors.join("\n"));
  await browser.close();
  session.finish("page in long use, in Chromium");
}

session.run(main);
