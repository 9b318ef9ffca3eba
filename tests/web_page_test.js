#!/usr/bin/env node
// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 the Pellumar authors

// The page in headless Chromium, opened from the file system and used as a person
// would: keys typed one by one, a paste, Backspace, Ctrl+D and Ctrl+C, and the screen
// read back. Whole screens are compared with what a terminal shows of the same keys
// typed at the calculator built for this machine (terminal_transcript.py). Prints the
// time to the first prompt and the page's size.
//
// Usage: web_page_test.js --page INDEX.HTML --chromium PATH --host-terminal SCRIPT
//                         --host PROGRAM --pause-ms MS [--screenshot PNG]
"use strict";

const { chromium } = require("playwright-core");
const { execFileSync } = require("node:child_process");
const fs = require("node:fs");
const path = require("node:path");
const url = require("node:url");

const options = {};
for (let index = 2; index < process.argv.length; index += 2) {
  options[process.argv[index].replace(/^--/, "")] = process.argv[index + 1];
}

const menu = "Please enter 1 for DMS->Dec, or a 2 for Dec->DMS, anything else terminates:";
const decimalPrompt = "Please enter the degrees as decimal:";
const endOfRun = "The run has ended. Press Enter or the button below to start a new one.";
const patience = 60000;  // only a fault uses it up
const terminalRows = 30;
let failures = 0;

function check(condition, what, detail = "") {
  console.log(`${condition ? "ok" : "FAILED"}: ${what}${condition || !detail ? "" : "\n" + detail}`);
  if (!condition) failures += 1;
}

// What a terminal shows when the calculator built for this machine gets the same keys.
function hostScreen(steps) {
  return execFileSync("python3", [options["host-terminal"], options.host], { input: JSON.stringify(steps) })
    .toString().replace(/\n$/, "");
}

// The rows the page shows, each without trailing blanks, as the reader sees them.
function readScreen() {
  return Array.from(document.querySelectorAll(".xterm-rows > div"),
    (row) => row.textContent.replace(/\u00a0/g, " ").trimEnd()).join("\n").replace(/\n+$/, "");
}

async function screen(page) {
  return page.evaluate(readScreen);
}

// Waits in the page itself, frame by frame, so that even a short state is seen.
async function waitForScreenEnd(page, ending) {
  await page.waitForFunction((text) => window.readScreen().endsWith(text), ending,
    { timeout: patience, polling: "raf" });
}

// Types each step's keys once the screen ends with its prompt: "\n" is Enter, "\x7f"
// Backspace and "\x04" Ctrl+D.
async function typeSteps(page, steps) {
  for (const [prompt, keys] of steps) {
    await waitForScreenEnd(page, prompt);
    for (const key of keys) {
      if (key === "\n") await page.keyboard.press("Enter");
      else if (key === "\x7f") await page.keyboard.press("Backspace");
      else if (key === "\x04") await page.keyboard.press("Control+D");
      else await page.keyboard.type(key, { delay: 10 });
    }
  }
}

// Pastes each step's keys at once, as a person pasting lines, once its prompt shows.
async function pasteSteps(page, steps) {
  for (const [prompt, keys] of steps) {
    await waitForScreenEnd(page, prompt);
    await page.evaluate((text) => {
      const data = new DataTransfer();
      data.setData("text/plain", text);
      document.activeElement.dispatchEvent(new ClipboardEvent("paste", { clipboardData: data, bubbles: true }));
    }, keys);
  }
}

// Checks that the page comes to show what a terminal of as many rows shows of rows,
// the last of which holds the cursor.
async function checkComesToShow(page, rows, what) {
  const expected = rows.split("\n").slice(-terminalRows).join("\n").replace(/\n+$/, "");
  const shown = await page.waitForFunction((text) => window.readScreen() === text, expected,
    { timeout: patience, polling: "raf" }).then(() => true, () => false);
  check(shown, what, `shown:\n${await screen(page)}\nat a terminal:\n${expected}`);
}

// A whole run, whose screen after its end must be what a terminal shows of the same
// keys, and the page's line below it; the reference is made first, so that nothing the
// check waits for can pass while it is being made.
async function sessionShowsAsAtATerminal(page, what, steps, enter = typeSteps) {
  const expected = `${hostScreen(steps)}\n\n${endOfRun}\n`;
  await enter(page, steps);
  await checkComesToShow(page, expected, what);
}

async function startAgainWith(page, how) {
  await waitForScreenEnd(page, endOfRun);
  await how();
  await waitForScreenEnd(page, menu);
  const shown = await screen(page);
  check(shown.startsWith("Welcome to Pellumar") && !shown.includes("Good bye!"), "a new run starts afresh", shown);
}

async function main() {
  const pageFile = path.resolve(options.page);
  const browser = await chromium.launch({
    executablePath: options.chromium,
    args: ["--disable-gpu", "--disable-quic", "--no-first-run", "--disable-background-networking",
      "--disable-component-update", "--disable-sync"],
  });
  const page = await browser.newPage({ viewport: { width: 900, height: 720 } });
  const requests = [];
  const consoleErrors = [];
  page.on("request", (request) => requests.push(request.url()));
  page.on("console", (message) => { if (message.type() === "error") consoleErrors.push(message.text()); });
  page.on("pageerror", (error) => consoleErrors.push(String(error)));

  await page.addInitScript(`window.readScreen = ${readScreen};`);
  const navigated = Date.now();
  await page.goto(url.pathToFileURL(pageFile).href);
  await waitForScreenEnd(page, menu);
  const firstPromptMs = Date.now() - navigated;

  const facts = await page.evaluate(() => ({
    language: document.documentElement.lang,
    title: document.title,
    noscript: document.querySelector("noscript") !== null,
    inTheBrowser: document.body.innerText.includes("runs entirely in your browser"),
    focused: document.activeElement !== null && document.activeElement.classList.contains("xterm-helper-textarea"),
  }));
  const accessible = await page.waitForFunction(() => {
    const tree = document.querySelector(".xterm-accessibility-tree");
    return tree !== null && tree.textContent.includes("Welcome to Pellumar");
  }, null, { timeout: patience }).then(() => true, () => false);
  check(facts.language === "en" && facts.title !== "" && facts.noscript && facts.inTheBrowser,
    "the page has a language, a title, a <noscript> message and says it runs in the browser", JSON.stringify(facts));
  check(facts.focused, "the terminal has the focus on load, so typing reaches it");
  check(accessible, "assistive technology can read the terminal's text");

  // The example session, key by key; the end of input comes with the last Enter.
  const example = [[menu, "1"], ["", "\n"], ["Degrees:", "12\n"], ["Minutes:", "30\n"], ["Seconds:", "30\n"],
    [menu, "2\n"], [decimalPrompt, "1.05\n"], [menu, "3"]];
  const exampleAtATerminal = hostScreen([...example.slice(0, -1), [menu, "3\n"]]);
  await typeSteps(page, example);
  const enterSent = Date.now();  // before the key goes, so that a slow machine only lengthens the pause seen
  await page.keyboard.press("Enter");
  // Watched in the page, frame by frame: the farewell last, while the run has not ended.
  await checkComesToShow(page, exampleAtATerminal,
    "the example session shows as at a terminal, echo included, and the farewell stays during the pause");
  await waitForScreenEnd(page, endOfRun);
  const pausedMs = Date.now() - enterSent;
  check(pausedMs >= Number(options["pause-ms"]), `the end of the run comes ${pausedMs} ms after the last Enter, ` +
    `no sooner than the pause of ${options["pause-ms"]} ms`);
  if (options.screenshot) await page.screenshot({ path: options.screenshot });

  await startAgainWith(page, () => page.keyboard.press("Enter"));
  await sessionShowsAsAtATerminal(page, "Backspace erases within the line", [[menu, "1\n"],
    ["Degrees:", "123\x7f\x7f2\n"], ["Minutes:", "3\x7f30\n"], ["Seconds:", "30\n"], [menu, "3\n"]]);

  await startAgainWith(page, () => page.click("#restart"));
  await sessionShowsAsAtATerminal(page, "pasted lines are entered one by one",
    [[menu, "2\n12.5\n1 0 4 1\n1\n-5\n0\n0\n0\n3\n"]], pasteSteps);

  await startAgainWith(page, () => page.keyboard.press("Enter"));
  await sessionShowsAsAtATerminal(page, "Ctrl+D on an empty line ends the input", [[menu, "2\n"],
    [decimalPrompt, "\x04"]]);

  await startAgainWith(page, () => page.keyboard.press("Enter"));
  await typeSteps(page, [[menu, "1\n"], ["Degrees:", "1"]]);
  await page.keyboard.press("Control+C");
  await waitForScreenEnd(page, endOfRun);
  check((await screen(page)).includes("Degrees:1^C\n\nThe run has ended"), "Ctrl+C ends the run at once");

  const foreign = requests.filter((address) => !address.startsWith("file://"));
  check(foreign.length === 0, `no request but the page's own files (${requests.length} in all)`, foreign.join("\n"));
  check(consoleErrors.length === 0, "no error in the browser console", consoleErrors.join("\n"));
  await browser.close();

  const pageDir = path.dirname(pageFile);
  const bytes = fs.readdirSync(pageDir).reduce((sum, name) => sum + fs.statSync(path.join(pageDir, name)).size, 0);
  console.log(`first prompt ${firstPromptMs} ms after navigation; the page's files: ${bytes} bytes ` +
    `(${(bytes / 1048576).toFixed(2)} MiB)`);
  console.log(failures === 0 ? "page: passed" : `page: ${failures} FAILED`);
  process.exit(failures === 0 ? 0 : 1);
}

main().catch(async (error) => {
  console.error(error);
  process.exit(1);
});
