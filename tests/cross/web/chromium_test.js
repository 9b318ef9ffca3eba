#!/usr/bin/env node
// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 the Pellumar authors

// The page in headless Chromium, opened from the file system and used as a person
// would: keys typed one by one, soft keyboards' text through the DevTools protocol, a
// paste, Backspace, Ctrl+D and Ctrl+C, the pause and the restart. Whole transcripts
// are compared with what a terminal shows of the same keys typed at the calculator
// built for this machine. Prints the time to the first prompt and the page's weight.
//
// Usage: chromium_test.js --page INDEX.HTML --chromium PATH --host-terminal SCRIPT
//                         --host PROGRAM --pause-ms MS [--screenshot PNG]
"use strict";

const { chromium } = require("playwright-core");
const fs = require("node:fs");
const path = require("node:path");
const url = require("node:url");
const session = require("./page_session.js");
const { menu, decimalPrompt, endOfRun, check } = session;

const options = session.parseOptions();
const pageUrl = url.pathToFileURL(path.resolve(options.page)).href;

// Keys as a hardware keyboard sends them: "\n" Enter, "\x7f" Backspace, "\x04" Ctrl+D.
function keyboardConsole(page) {
  return {
    transcript: () => page.evaluate(session.pageTranscript),
    type: async (keys) => {
      for (const key of keys) {
        if (key === "\n") await page.keyboard.press("Enter");
        else if (key === "\x7f") await page.keyboard.press("Backspace");
        else if (key === "\x04") await page.keyboard.press("Control+D");
        else await page.keyboard.type(key, { delay: 5 });
      }
    },
  };
}

// Each step's keys put in at once, as a paste of lines.
function pasteConsole(page) {
  return {
    transcript: () => page.evaluate(session.pageTranscript),
    type: (keys) => page.evaluate((text) => {
      const data = new DataTransfer();
      data.setData("text/plain", text);
      document.getElementById("entry").dispatchEvent(new ClipboardEvent("paste",
        { clipboardData: data, bubbles: true, cancelable: true }));
    }, keys),
  };
}

// Text as soft keyboards commit it, with no key event but Enter's, if any.
function softKeyboardConsole(page, cdp, commit) {
  return {
    transcript: () => page.evaluate(session.pageTranscript),
    type: async (keys) => {
      for (const line of keys.split(/(?<=\n)/)) await commit(cdp, line);
    },
  };
}

const pressEnter = async (cdp) => {
  for (const type of ["rawKeyDown", "char", "keyUp"]) {
    await cdp.send("Input.dispatchKeyEvent", { type, key: "Enter", code: "Enter", windowsVirtualKeyCode: 13,
      ...(type === "char" ? { text: "\r" } : {}) });
  }
};
const withoutLineEnd = (line) => line.replace(/\n$/, "");
const softKeyboards = {
  "a word at a time": async (cdp, line) => {
    await cdp.send("Input.insertText", { text: withoutLineEnd(line) });
    if (line.endsWith("\n")) await pressEnter(cdp);
  },
  "a character at a time, Enter as text": async (cdp, line) => {
    for (const character of line) await cdp.send("Input.insertText", { text: character });
  },
  "an IME composition and its commit": async (cdp, line) => {
    const text = withoutLineEnd(line);
    if (text !== "") {
      await cdp.send("Input.imeSetComposition", { text: text.slice(0, 1), selectionStart: 1, selectionEnd: 1 });
      await cdp.send("Input.imeSetComposition", { text, selectionStart: text.length, selectionEnd: text.length });
      await cdp.send("Input.insertText", { text });
    }
    if (line.endsWith("\n")) await pressEnter(cdp);
  },
  "Android's key code 229 and then the text, at full speed": async (cdp, line) => {
    const sends = [];
    for (const character of line) {
      const key = { key: "Unidentified", code: "", windowsVirtualKeyCode: 229 };
      sends.push(cdp.send("Input.dispatchKeyEvent", { type: "rawKeyDown", ...key }),
        cdp.send("Input.insertText", { text: character }),
        cdp.send("Input.dispatchKeyEvent", { type: "keyUp", ...key }));
    }
    await Promise.all(sends);
  },
};

async function waitForEnd(console_) {
  await session.waitForTranscript(console_, (text) => text.endsWith(endOfRun));
}

async function startAgainWith(page, console_, how) {
  await waitForEnd(console_);
  await how();
  const shown = await session.waitForTranscript(console_, (text) => text.endsWith(menu));
  check(shown.startsWith("Welcome to Pellumar") && !shown.includes("Good bye!"), "a new run starts afresh", shown);
}

// The entry's accessible name, as assistive technology computes it.
async function entryIsNamed(page, name) {
  return (await page.getByRole("textbox", { name, exact: true }).count()) === 1;
}

// From the start of navigation to the frame that shows the prompt: the time by the
// page's clock, and the processor time of the page's renderer (all its threads), which a
// load on the machine does not lengthen.
async function firstPrompt(browser) {
  const page = await browser.newPage();
  const devtools = await page.context().newCDPSession(page);
  await devtools.send("Performance.enable", { timeDomain: "threadTicks" });
  await page.goto(pageUrl);
  await page.waitForFunction((text) => document.getElementById("transcript").textContent.endsWith(text), menu,
    { polling: "raf", timeout: session.patience });
  const ms = await page.evaluate(() => new Promise((resolve) => requestAnimationFrame(() => resolve(performance.now()))));
  const { metrics } = await devtools.send("Performance.getMetrics");
  const processorMs = 1000 * metrics.find((metric) => metric.name === "ProcessTime").value;
  await page.close();
  return { ms, processorMs };
}

async function main() {
  const browser = await chromium.launch({ executablePath: options.chromium, args: session.chromiumFlags() });
  const page = await browser.newPage({ viewport: { width: 1000, height: 760 } });
  const requests = [];
  const consoleErrors = [];
  page.on("request", (request) => requests.push(request.url()));
  page.on("console", (message) => { if (message.type() === "error") consoleErrors.push(message.text()); });
  page.on("pageerror", (error) => consoleErrors.push(String(error)));
  await page.goto(pageUrl);
  const keyboard = keyboardConsole(page);
  await session.waitForTranscript(keyboard, (text) => text.endsWith(menu));

  const facts = await page.evaluate(() => {
    const entry = document.getElementById("entry");
    return {
      language: document.documentElement.lang,
      title: document.title,
      description: document.querySelector("meta[name=description]")?.content ?? "",
      noscript: document.querySelector("noscript") !== null,
      inTheBrowser: document.body.innerText.includes("runs entirely in your browser"),
      logs: document.querySelectorAll("[role=log]").length,
      focused: document.activeElement === entry,
      inlineStyles: document.querySelectorAll("[style], style").length,
      blockingScripts: Array.from(document.scripts).filter((script) => !script.defer && !script.async).length,
      entry: Object.fromEntries(["type", "inputmode", "autocomplete", "autocapitalize", "autocorrect", "spellcheck",
        "enterkeyhint"].map((name) => [name, entry.getAttribute(name)])),
    };
  });
  check(facts.language === "en" && facts.title !== "" && facts.description !== "" && facts.noscript &&
    facts.inTheBrowser, "the page has a language, a title, a description, a <noscript> message and says it runs " +
    "in the browser", JSON.stringify(facts));
  check(facts.logs === 1 && facts.focused, "one log holds the transcript, and the entry has the focus on load",
    JSON.stringify(facts));
  check(facts.inlineStyles === 0 && facts.blockingScripts === 0, "no inline style, and no script blocks the first paint",
    JSON.stringify(facts));
  check(JSON.stringify(facts.entry) === JSON.stringify({ type: "text", inputmode: "decimal", autocomplete: "off",
    autocapitalize: "off", autocorrect: "off", spellcheck: "false", enterkeyhint: "send" }),
  "the entry asks for a decimal keypad and no correction, and its Enter says send", JSON.stringify(facts.entry));
  check(await entryIsNamed(page, menu), "the entry is named by the menu's prompt");

  // The example session, key by key, and the pause, watched frame by frame in the page.
  const example = [...session.exampleSteps, session.farewellStep];
  const exampleAtATerminal = session.hostTranscript(options, example);
  await session.typeSteps(keyboard, session.exampleSteps);
  await session.waitForTranscript(keyboard, (text) => text.endsWith(menu));
  await page.keyboard.type("3");
  const farewellSeen = page.waitForFunction((text) => document.getElementById("transcript").textContent
    .split("\n").map((row) => row.trimEnd()).join("\n") === text, exampleAtATerminal,
  { polling: "raf", timeout: session.patience }).then(() => true, () => false);
  const enterSent = Date.now();  // before the key goes, so that a slow machine only lengthens the pause seen
  await page.keyboard.press("Enter");
  check(await farewellSeen, "the example session shows as at a terminal, echo included, and the farewell " +
    "stays while the run pauses");
  const pausedEntry = await page.evaluate(() => {
    const entry = document.getElementById("entry");
    return { readOnly: entry.readOnly, placeholder: entry.placeholder };
  });
  await page.keyboard.type("1");
  await page.keyboard.press("Enter");
  check(pausedEntry.readOnly && pausedEntry.placeholder !== "" && await page.inputValue("#entry") === "",
    "during the pause the entry takes nothing, and shows it", JSON.stringify(pausedEntry));
  await waitForEnd(keyboard);
  const pausedMs = Date.now() - enterSent;
  check(pausedMs >= Number(options["pause-ms"]), `the end of the run comes ${pausedMs} ms after the last Enter, ` +
    `no sooner than the pause of ${options["pause-ms"]} ms`);
  check((await keyboard.transcript()) === `${exampleAtATerminal}\n\n${endOfRun}`,
    "nothing typed during the pause reached the run");
  if (options.screenshot) await page.screenshot({ path: options.screenshot });

  await startAgainWith(page, keyboard, () => page.keyboard.press("Enter"));
  await session.runShowsAsAtATerminal(options, keyboard, "Backspace erases within the line", [[menu, "1\n"],
    ["Degrees:", "123\x7f\x7f2\n"], ["Minutes:", "3\x7f30\n"], ["Seconds:", "30\n"], [menu, "3\n"]]);

  await startAgainWith(page, keyboard, () => page.click("#restart"));
  const paste = pasteConsole(page);
  await session.runShowsAsAtATerminal(options, paste, "pasted lines are entered one by one",
    [[menu, "2\n12.5\n1 0 4 1\n1\n-5\n0\n0\n0\n3\n"]]);
  await waitForEnd(keyboard);
  const pastedRun = session.hostRun(options, [[menu, "2\n29.9999\n3\n"]]);
  await paste.type("2\n29.9999\n3\n");
  const pastedRunShown = await session.waitForTranscript(keyboard, (text) => text === pastedRun);
  check(pastedRunShown === pastedRun, "after the end, a paste starts a new run and feeds it",
    `shown:\n${pastedRunShown}\nat a terminal:\n${pastedRun}`);

  await startAgainWith(page, keyboard, () => page.keyboard.press("Enter"));
  await session.typeSteps(keyboard, [[menu, "1\n"]]);
  await session.waitForTranscript(keyboard, (text) => text.endsWith("Degrees:"));
  const namedDegrees = await entryIsNamed(page, "Degrees:");
  await keyboard.type("-5\n");
  await session.waitForTranscript(keyboard, (text) => text.endsWith("Please re-enter:"));
  check(namedDegrees && await entryIsNamed(page, "Please re-enter:"),
    "the entry is named by each prompt it answers (Degrees:, Please re-enter:)");
  await page.keyboard.press("Tab");
  check(await page.evaluate(() => document.activeElement.id) === "send", "Tab leaves the entry for the Send button");
  await page.click("#keyboard");
  const fullKeyboard = await page.evaluate(() => ({ mode: document.getElementById("entry").inputMode,
    pressed: document.getElementById("keyboard").getAttribute("aria-pressed"), focus: document.activeElement.id }));
  await page.click("#keyboard");
  const decimalAgain = await page.evaluate(() => document.getElementById("entry").inputMode);
  check(fullKeyboard.mode === "text" && fullKeyboard.pressed === "true" && fullKeyboard.focus === "entry" &&
    decimalAgain === "decimal", "one tap switches to the full keyboard and back, and the entry keeps the focus",
  JSON.stringify(fullKeyboard));
  await page.keyboard.type("12");
  await page.click("#send");
  await session.waitForTranscript(keyboard, (text) => text.endsWith("Minutes:"));
  check((await keyboard.transcript()).endsWith("Please re-enter:12\nMinutes:"), "the Send button hands the line over");
  await page.keyboard.type("1");
  await page.keyboard.press("Control+C");
  await waitForEnd(keyboard);
  check((await keyboard.transcript()).endsWith(`Minutes:1^C\n\n${endOfRun}`), "Ctrl+C ends the run at once");

  await startAgainWith(page, keyboard, () => page.keyboard.press("Enter"));
  await session.runShowsAsAtATerminal(options, keyboard, "Ctrl+D on an empty entry ends the input",
    [[menu, "2\n"], [decimalPrompt, "\x04"]]);

  await startAgainWith(page, keyboard, () => page.keyboard.press("Enter"));
  const handedOverBare = session.hostRun(options, [[menu, "12.5\x04"]]);
  await page.keyboard.type("12.5");
  await page.keyboard.press("Shift+Home");
  await page.keyboard.press("Control+C");
  await session.sleep(100);
  const stillRunning = !(await keyboard.transcript()).includes(endOfRun) && await page.inputValue("#entry") === "12.5";
  await page.keyboard.press("End");
  await page.keyboard.press("Control+D");
  check(stillRunning, "Ctrl+C with text selected copies it and leaves the run going");
  const handedOverBareShown = await session.waitForTranscript(keyboard, (text) => text === handedOverBare);
  check(handedOverBareShown === handedOverBare, "Ctrl+D after text hands it over without a line end",
    `shown:\n${handedOverBareShown}\nat a terminal:\n${handedOverBare}`);

  // Soft keyboards: text committed with no key, compositions, and 229 keys at full speed.
  const cdp = await page.context().newCDPSession(page);
  for (const [how, commit] of Object.entries(softKeyboards)) {
    await startAgainWith(page, keyboard, () => page.keyboard.press("Enter"));
    await session.runShowsAsAtATerminal(options, softKeyboardConsole(page, cdp, commit),
      `a soft keyboard's entries arrive once each: ${how}`,
      [[menu, "2\n"], [decimalPrompt, "1.05\n"], [menu, "1\n"], ["Degrees:", "12\n"], ["Minutes:", "30\n"],
        ["Seconds:", "30\n"], [menu, "3\n"]]);
  }

  // Under forced colours the entry's edge, its caret and the focus ring stay.
  await page.emulateMedia({ forcedColors: "active" });
  await page.focus("#entry");
  const forced = await page.evaluate(() => {
    const style = getComputedStyle(document.getElementById("entry"));
    const log = getComputedStyle(document.getElementById("transcript"));
    return { outline: style.outlineStyle, outlineWidth: parseFloat(style.outlineWidth), caret: style.caretColor,
      edge: style.borderTopStyle, logEdge: log.borderTopStyle, forced: matchMedia("(forced-colors: active)").matches };
  });
  check(forced.forced && forced.outline !== "none" && forced.outlineWidth >= 2 && forced.edge !== "none" &&
    forced.logEdge !== "none" && !/transparent|rgba\(0, 0, 0, 0\)/.test(forced.caret),
  "under forced colours the focus, the caret and the edges stay visible", JSON.stringify(forced));
  await page.emulateMedia({ forcedColors: "none" });

  const foreign = requests.filter((address) => !address.startsWith("file://"));
  check(foreign.length === 0, `no request but the page's own files (${requests.length} in all)`, foreign.join("\n"));
  check(consoleErrors.length === 0, "no error in the browser console", consoleErrors.join("\n"));

  const pageDir = path.dirname(path.resolve(options.page));
  // Everything the page may load, worker, manifest and icons included; not the zip's README and license.
  const bytes = fs.readdirSync(pageDir).filter((name) => !["README.md", "LICENSE"].includes(name))
    .reduce((sum, name) => sum + fs.statSync(path.join(pageDir, name)).size, 0);
  check(bytes <= 200 * 1024, `the page with all it loads weighs ${(bytes / 1024).toFixed(1)} KiB, at most 200 KiB`);
  // The page's own work to the first prompt is judged by its processor time, since the
  // time by the clock is what a loaded machine leaves it; that time is shown, and on a
  // quiet machine it is the lesser figure.
  const loads = [];
  for (let load = 0; load < 5; load += 1) {
    loads.push(await firstPrompt(browser));
  }
  const median = (values) => values.sort((a, b) => a - b)[Math.floor(values.length / 2)];
  const processorMs = median(loads.map((load) => load.processorMs));
  check(processorMs <= 300, `the first prompt takes ${processorMs.toFixed(0)} ms of the renderer's processor time, ` +
    `at most 300 ms (median of ${loads.length} loads; by the clock ` +
    `${loads.map((load) => load.ms.toFixed(0)).join(", ")} ms after navigation)`);
  await browser.close();
  session.finish("page in Chromium");
}

main().catch((error) => {
  console.error(error);
  process.exit(1);
});
