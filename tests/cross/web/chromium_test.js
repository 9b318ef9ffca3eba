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
const longUse = require("./long_use.js");
const { pasteIntoEntry, framesDrawn, withPageHelpers } = require("./page_helpers.js");
const { menu, decimalPrompt, endOfRun, check } = session;

const options = session.parseOptions();
const pageUrl = url.pathToFileURL(path.resolve(options.page)).href;

// Keys as a hardware keyboard sends them: "\n" Enter, "\x7f" Backspace, "\x04" Ctrl+D.
function keyByKeyConsole(page) {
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
    type: (keys) => page.evaluate(pasteIntoEntry, keys),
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
    await cdp.send("Input.dispatchKeyEvent", {
      type,
      key: "Enter",
      code: "Enter",
      windowsVirtualKeyCode: 13,
      ...(type === "char" ? { text: "\r" } : {}),
    });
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
      sends.push(
        cdp.send("Input.dispatchKeyEvent", { type: "rawKeyDown", ...key }),
        cdp.send("Input.insertText", { text: character }),
        cdp.send("Input.dispatchKeyEvent", { type: "keyUp", ...key }),
      );
    }
    await Promise.all(sends);
  },
};

async function waitForEnd(console_) {
  await session.waitForTranscript(console_, (text) => text.endsWith(endOfRun));
}

// The entry that ends the run typed and sent, and the end waited for.
async function endTheRun(page, keyboard) {
  await page.keyboard.type(session.endingEntry);
  await page.keyboard.press("Enter");
  await waitForEnd(keyboard);
}

async function startAgainWith(page, console_, how) {
  await waitForEnd(console_);
  await how();
  const shown = await session.waitForTranscript(console_, (text) => text.endsWith(menu));
  check(shown.startsWith("Welcome to Pellumar") && !shown.includes(session.farewell), "a new run starts afresh", shown);
}

// Reloads the page, saying yes to its question before it is left, and waits for the new
// run's menu; gives the question's kind, or "not asked".
async function reloadAnswering(page, keyboard) {
  let asked = "not asked";
  page.once("dialog", (dialog) => {
    asked = dialog.type();
    dialog.accept();
  });
  await page.reload();
  await session.waitForTranscript(keyboard, (text) => text.endsWith(menu));
  return asked;
}

// The entry's accessible name, as assistive technology computes it.
async function entryIsNamed(page, name) {
  return (await page.getByRole("textbox", { name, exact: true }).count()) === 1;
}

const statusShown = (page) => page.evaluate(() => document.getElementById("status").textContent);
const focusedId = (page) => page.evaluate(() => document.activeElement.id);

// What every page of the test asked for and the errors it reported, for the last check.
const requests = [];
const pageErrors = [];

// A scenario on a page of its own, at a desktop's size, with the clipboard allowed; the
// steps get the page and its keyboard at the first menu.
async function onAFreshPage(browser, name, steps) {
  await session.scenario(name, async () => {
    const context = await browser.newContext({ viewport: { width: 1000, height: 760 }, acceptDownloads: true });
    try {
      await context.grantPermissions(["clipboard-read", "clipboard-write"]);
      const page = await context.newPage();
      page.on("request", (request) => requests.push(request.url()));
      page.on("console", (message) => {
        if (message.type() === "error") pageErrors.push(message.text());
      });
      page.on("pageerror", (error) => pageErrors.push(String(error)));
      await page.goto(pageUrl);
      const keyboard = keyByKeyConsole(page);
      await session.waitForTranscript(keyboard, (text) => text.endsWith(menu));
      await steps(page, keyboard);
    } finally {
      await context.close();
    }
  });
}

async function whatThePageIs(page) {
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
      entry: Object.fromEntries(
        ["type", "inputmode", "autocomplete", "autocapitalize", "autocorrect", "spellcheck", "enterkeyhint"].map(
          (name) => [name, entry.getAttribute(name)],
        ),
      ),
    };
  });
  check(
    facts.language === "en" && facts.title !== "" && facts.description !== "" && facts.noscript && facts.inTheBrowser,
    "the page has a language, a title, a description, a <noscript> message and says it runs in the browser",
    JSON.stringify(facts),
  );
  check(
    facts.logs === 1 && facts.focused,
    "one log holds the transcript, and the entry has the focus on load",
    JSON.stringify(facts),
  );
  check(
    facts.inlineStyles === 0 && facts.blockingScripts === 0,
    "no inline style, and no script blocks the first paint",
    JSON.stringify(facts),
  );
  check(
    JSON.stringify(facts.entry) ===
      JSON.stringify({
        type: "text",
        inputmode: "decimal",
        autocomplete: "off",
        autocapitalize: "off",
        autocorrect: "off",
        spellcheck: "false",
        enterkeyhint: "send",
      }),
    "the entry asks for a decimal keypad and no correction, and its Enter says send",
    JSON.stringify(facts.entry),
  );
  check(await entryIsNamed(page, menu), "the entry is named by the menu's prompt");
  const promptReadAt = (await page.locator("body").ariaSnapshot())
    .split("\n")
    .filter((line) => line.includes(menu))
    .map((line) => line.trim().split(" ")[1]);
  check(
    JSON.stringify(promptReadAt) === JSON.stringify(["log", "textbox"]),
    "assistive technology meets the prompt in the log and as the entry's name, and nowhere else",
    JSON.stringify(promptReadAt),
  );
  check(
    (await page.evaluate(() => getComputedStyle(document.getElementById("keyboard")).display)) === "none",
    "a desktop without a touch screen shows no keyboard switch",
  );
}

// The example session, key by key, and the pause, watched frame by frame in the page.
async function theExampleAndItsPause(page, keyboard) {
  const example = [...session.exampleSteps, session.farewellStep];
  const exampleAtATerminal = session.hostTranscript(options, example);
  await session.typeSteps(keyboard, session.exampleSteps);
  await session.waitForTranscript(keyboard, (text) => text.endsWith(menu));
  await page.keyboard.type(session.endingEntry);
  const farewellSeen = page
    .waitForFunction(
      (text) =>
        document
          .getElementById("transcript")
          .textContent.split("\n")
          .map((row) => row.trimEnd())
          .join("\n") === text,
      exampleAtATerminal,
      { polling: "raf", timeout: session.patience },
    )
    .then(
      () => true,
      () => false,
    );
  const enterSent = Date.now(); // before the key goes, so that a slow machine only lengthens the pause seen
  await page.keyboard.press("Enter");
  check(
    await farewellSeen,
    "the example session shows as at a terminal, echo included, and the farewell stays while the run pauses",
  );
  const pausedEntry = await page.evaluate(() => {
    const entry = document.getElementById("entry");
    return { readOnly: entry.readOnly, placeholder: entry.placeholder };
  });
  await page.keyboard.type("1");
  await page.keyboard.press("Enter");
  check(
    pausedEntry.readOnly && pausedEntry.placeholder !== "" && (await page.inputValue("#entry")) === "",
    "during the pause the entry takes nothing, and shows it",
    JSON.stringify(pausedEntry),
  );
  await waitForEnd(keyboard);
  const pausedMs = Date.now() - enterSent;
  const pauseMs = Number(options["pause-ms"]);
  check(
    pausedMs >= pauseMs && pausedMs < 2 * pauseMs + 1000,
    `the end of the run comes ${pausedMs} ms after ` +
      `the last Enter, no sooner than the pause of ${pauseMs} ms, and before twice that and a second`,
  );
  check(
    (await keyboard.transcript()) === `${exampleAtATerminal}\n\n${endOfRun}`,
    "nothing typed during the pause reached the run",
  );
  if (options.screenshot) await page.screenshot({ path: options.screenshot });
}

async function pastedLines(page, keyboard) {
  await endTheRun(page, keyboard);
  await startAgainWith(page, keyboard, () => page.click("#restart"));
  const paste = pasteConsole(page);
  const pastedAsTyped = session.hostRun(options, session.pastedSteps);
  await paste.type(session.pastedLines);
  const pastedShown = await session.waitForTranscript(keyboard, (text) => text === pastedAsTyped);
  check(
    pastedShown === pastedAsTyped,
    "pasted lines are each echoed after the prompt that reads them, as if typed there",
    `shown:\n${pastedShown}\ntyped at a terminal:\n${pastedAsTyped}`,
  );
  await waitForEnd(keyboard);
  const steps = [[menu, "2\n"], [decimalPrompt, "29.9999\n"], session.farewellStep];
  await paste.type(session.keysOf(steps));
  await session.showsTranscript(
    keyboard,
    session.hostRun(options, steps),
    "after the end, a paste starts a new run and feeds it",
  );
}

// Lines pasted after the one that ends a run are kept for the next run, which says so.
async function linesPastedAfterTheEnd(page, keyboard) {
  await pasteConsole(page).type("2\n12.5\nq\n2\n5\n");
  const leftOver =
    `${session.hostTranscript(options, [
      [menu, "2\n"],
      [decimalPrompt, "12.5\n"],
      [menu, "q\n"],
    ])}` + `\n\n2 lines entered and not read wait for the next run, which reads them first.\n${endOfRun}`;
  await session.showsTranscript(keyboard, leftOver, "the lines a run did not read are counted at its end");
  await page.keyboard.press("Enter");
  await session.waitForTranscript(keyboard, (text) => text.endsWith(menu) && text.includes("5 degrees"));
  await page.keyboard.type(session.endingEntry);
  await page.keyboard.press("Enter");
  await session.showsTranscript(
    keyboard,
    session.hostRun(options, [[menu, "2\n"], [decimalPrompt, "5\n"], session.farewellStep]),
    "the next run reads them first, echoed after its prompts",
  );
}

// Lines pasted during the farewell's pause wait for the next run, and the page says
// so. The paste goes in the very frame that finds the run paused, so that a slow
// machine cannot let the pause end first.
async function linesPastedDuringThePause(page, keyboard) {
  await page.keyboard.type(session.endingEntry);
  await page.keyboard.press("Enter");
  const steps = [[menu, "2\n"], [decimalPrompt, "12.5\n"], session.farewellStep];
  const pausedPaste = await page.evaluate(
    withPageHelpers(async (text, helpers) => {
      const entry = document.getElementById("entry");
      while (!entry.readOnly) await helpers.framesDrawn(1);
      helpers.pasteIntoEntry(text);
      return { stillPaused: entry.readOnly, status: document.getElementById("status").textContent };
    }),
    session.keysOf(steps),
  );
  check(
    pausedPaste.stillPaused && /wait for the next run/.test(pausedPaste.status),
    "a paste during the pause is kept, and the page says so",
    JSON.stringify(pausedPaste),
  );
  await session.showsTranscript(
    keyboard,
    `${session.hostTranscript(options, [session.farewellStep])}` +
      `\n\n3 lines entered and not read wait for the next run, which reads them first.\n${endOfRun}`,
    "the run paused by the paste counts the lines at its end",
  );
  await page.keyboard.press("Enter");
  await session.showsTranscript(
    keyboard,
    session.hostRun(options, steps),
    "the next run reads the lines pasted during the pause",
  );
}

// Each answer comes as new text in the log, and what is there already stays as it
// is: assistive technology reads a changed node whole.
async function answersAreNewNodes(page, keyboard) {
  await page.evaluate(() => {
    window.logChanges = { changed: 0, added: "" };
    new MutationObserver((records) => {
      for (const record of records) {
        if (record.type === "characterData") window.logChanges.changed += 1;
        for (const node of record.addedNodes) window.logChanges.added += node.textContent;
      }
    }).observe(document.getElementById("transcript"), { subtree: true, childList: true, characterData: true });
  });
  await keyboard.type("2\n12.5\n");
  await session.waitForTranscript(keyboard, (text) => text.endsWith(`12d 30m 0s.\n\n\n${menu}`));
  const logChanges = await page.evaluate(() => window.logChanges);
  check(
    logChanges.changed === 0 &&
      logChanges.added.includes("12.5 degrees = 12d 30m 0s.") &&
      logChanges.added.endsWith(menu),
    "each answer is added to the log as new nodes, none changed",
    JSON.stringify(logChanges),
  );
}

// Every run stays, each below a divider; Copy and Save give them all, as shown; after
// each tool the keys go to the entry: a 7 typed after Save is there to send.
async function everyRunKeptAndTheTools(page, keyboard) {
  for (let ended = 0; ended < 3; ended += 1) {
    await keyboard.type(`2\n12.5\n${session.endingEntry}\n`);
    await startAgainWith(page, keyboard, () => page.keyboard.press("Enter"));
  }
  const runs = await page.evaluate(() =>
    Array.from(document.querySelectorAll("#transcript > .run"), (run) => ({
      text: run.textContent,
      divider: getComputedStyle(run).borderTopStyle,
    })),
  );
  check(
    runs.length === 4 &&
      runs.every((run) => run.text.startsWith("Welcome to Pellumar")) &&
      runs.slice(1).every((run) => run.divider !== "none") &&
      runs[0].divider === "none",
    `every run is kept, each after a divider (${runs.length} runs)`,
    JSON.stringify(runs.map((run) => run.divider)),
  );
  await page.click("#copy");
  await session.waitForCopyAnswer((code) => page.evaluate(code));
  const focusAfterCopy = await focusedId(page);
  const copied = await page.evaluate(() => navigator.clipboard.readText());
  check(
    copied === `${runs.map((run) => run.text).join("\n\n")}\n` && copied.endsWith(`${menu}\n`),
    "Copy puts every run on the clipboard, as shown",
    copied.slice(-400),
  );
  const [download] = await Promise.all([page.waitForEvent("download"), page.click("#save")]);
  const saved = fs.readFileSync(await download.path(), "utf8");
  check(
    /^pellumar-\d{4}-\d\d-\d\d-\d{6}\.txt$/.test(download.suggestedFilename()) && saved === copied,
    `Save downloads the same text as ${download.suggestedFilename()}`,
    saved.slice(-200),
  );
  check(
    await page.evaluate(() =>
      Array.from(document.querySelectorAll("button, a"), (control) => control.tabIndex).every((index) => index === 0),
    ),
    "the tools are buttons and a link, reached by keyboard",
  );
  await page.keyboard.type("7");
  const afterSave = { focus: await focusedId(page), value: await page.inputValue("#entry") };
  await page.fill("#entry", "");
  await page.evaluate(() => {
    window.print = () => {
      window.printAsked = true;
    };
  });
  await page.click("#print");
  const afterPrint = await page.evaluate(() => ({ focus: document.activeElement.id, asked: window.printAsked }));
  check(
    focusAfterCopy === "entry" &&
      afterSave.focus === "entry" &&
      afterSave.value === "7" &&
      afterPrint.focus === "entry" &&
      afterPrint.asked,
    "after Copy, Save and Print the keys typed go to the entry",
    JSON.stringify({ focusAfterCopy, afterSave, afterPrint }),
  );
}

// Clear empties the transcript but for the prompt, and the run goes on; a comma becomes
// a point, and full-width forms their ASCII ones, as they are typed; ArrowUp and
// ArrowDown walk the entries sent and keep the line begun.
async function clearCommasAndTheHistory(page, keyboard) {
  await page.click("#clear");
  const cleared = await page.evaluate(() => ({
    text: document.getElementById("transcript").textContent,
    focus: document.activeElement.id,
  }));
  check(cleared.text === menu && cleared.focus === "entry", "Clear leaves only the prompt", JSON.stringify(cleared));

  await page.keyboard.type("2");
  await page.keyboard.press("Enter");
  await session.waitForTranscript(keyboard, (text) => text.endsWith(decimalPrompt));
  await page.keyboard.type("12,5");
  const commaShown = await page.inputValue("#entry");
  await page.keyboard.press("Enter");
  await session.waitForTranscript(keyboard, (text) => text.endsWith(menu));
  await page.keyboard.insertText("２");
  const wideShown = await page.inputValue("#entry");
  await page.keyboard.press("Enter");
  await session.waitForTranscript(keyboard, (text) => text.endsWith(decimalPrompt));
  await page.keyboard.insertText("１２，７５");
  const wideDecimalShown = await page.inputValue("#entry");
  await page.keyboard.press("Enter");
  const typedAfterClear = session.hostTranscript(options, [
    [menu, "2\n"],
    [decimalPrompt, "12.5\n"],
    [menu, "2\n"],
    [decimalPrompt, "12.75\n"],
    session.farewellStep,
  ]);
  const afterClear = typedAfterClear.slice(
    typedAfterClear.indexOf(menu),
    typedAfterClear.lastIndexOf(menu) + menu.length,
  );
  const afterClearShown = await session.waitForTranscript(keyboard, (text) => text === afterClear);
  check(
    commaShown === "12.5" && wideShown === "2" && wideDecimalShown === "12.75" && afterClearShown === afterClear,
    "a comma is entered as a point, full-width forms as ASCII, shown so in the entry and the echo",
    `entry: ${JSON.stringify([commaShown, wideShown, wideDecimalShown])}\nshown:\n${afterClearShown}\n` +
      `expected:\n${afterClear}`,
  );

  await page.keyboard.type("7");
  const walked = [];
  for (const key of ["ArrowUp", "ArrowUp", "ArrowUp", "ArrowDown", "ArrowDown", "ArrowDown", "ArrowDown"]) {
    await page.keyboard.press(key);
    walked.push(await page.inputValue("#entry"));
  }
  check(
    JSON.stringify(walked) === JSON.stringify(["12.75", "2", "12.5", "2", "12.75", "7", "7"]),
    "ArrowUp and ArrowDown walk through the entries sent, back to the line begun",
    JSON.stringify(walked),
  );
}

// An entry typed ahead of the program, behind a paste it is still reading, is in the
// history at once. All in one task of the page's, so that the program reads none of it
// before ArrowUp.
async function anEntryTypedAhead(page, keyboard) {
  const typedAhead = await page.evaluate(
    withPageHelpers((lines, helpers) => {
      const entry = document.getElementById("entry");
      helpers.pasteIntoEntry(lines);
      entry.value = "1 0 0 7";
      for (const key of ["Enter", "ArrowUp"]) {
        entry.dispatchEvent(new KeyboardEvent("keydown", { key, bubbles: true, cancelable: true }));
      }
      return { entry: entry.value, echoed: document.getElementById("transcript").textContent.includes("1 0 0 7") };
    }),
    "2\n0.25\n".repeat(200),
  );
  check(
    typedAhead.entry === "1 0 0 7" && !typedAhead.echoed,
    "an entry typed ahead of the program is in the history before the program reads it",
    JSON.stringify(typedAhead),
  );
  await page.fill("#entry", "");
  await session.waitForTranscript(keyboard, (text) => text.endsWith(menu) && text.includes("0d 0m 7s = "));
}

// A click on the transcript leaves the keys to the entry; a selection there is copied;
// an empty Enter keeps the prompt as the entry's name.
async function clicksInTheTranscript(page, keyboard) {
  await page.click("#transcript", { position: { x: 40, y: 30 } });
  await page.keyboard.type("1");
  const afterClick = { focus: await focusedId(page), value: await page.inputValue("#entry") };
  check(
    afterClick.focus === "entry" && afterClick.value === "1",
    "keys typed after a click on the transcript go to the entry",
    JSON.stringify(afterClick),
  );
  await page.fill("#entry", "");
  const selected = await page.evaluate(() => {
    const text = document.querySelector("#transcript .chunk").firstChild;
    document.getSelection().setBaseAndExtent(text, 0, text, 4);
    return text.data.slice(0, 4);
  });
  await page.dispatchEvent("#transcript", "click");
  await page.keyboard.press("Control+C");
  const selectionCopied = await page.evaluate(() => navigator.clipboard.readText());
  check(
    selectionCopied === selected && !(await keyboard.transcript()).includes(endOfRun),
    "Ctrl+C copies a selection in the transcript, and the run goes on",
    JSON.stringify({ selectionCopied, selected }),
  );
  await page.focus("#entry");

  // Its echo is drawn after the program has taken the line and asked for the next,
  // which names the entry.
  await page.keyboard.press("Enter");
  await page.waitForFunction((text) => document.getElementById("transcript").textContent.endsWith(text), `${menu}\n`, {
    polling: "raf",
    timeout: session.patience,
  });
  check(await entryIsNamed(page, menu), "after an empty Enter the entry is still named by the prompt");
}

// On paper: every result of the transcript, and none of the controls. A double click
// on the newest result copies that line; one on the menu before it selects a word
// only: the statuses said show it.
async function printAndDoubleClicks(page, keyboard) {
  const resultLine = "0.5 degrees = 0d 30m 0s.";
  await pasteConsole(page).type("2\n0.5\n".repeat(30));
  await longUse.waitForResults((code, argument) => page.evaluate(code, argument), resultLine, 30, session.patience);
  session.checkPrinted("", await page.pdf(), resultLine, 30);

  const newestResult = (await keyboard.transcript())
    .split("\n")
    .filter((line) => / degrees(\.| = )/.test(line))
    .pop();
  const middleOf = (text) =>
    page.evaluate((wanted) => {
      let last = null;
      const walker = document.createTreeWalker(document.getElementById("transcript"), NodeFilter.SHOW_TEXT);
      for (let node = walker.nextNode(); node !== null; node = walker.nextNode()) {
        if (node.data.includes(wanted)) last = node;
      }
      const range = document.createRange();
      const at = last.data.lastIndexOf(wanted) + 2;
      range.setStart(last, at);
      range.setEnd(last, at + 1);
      const box = range.getBoundingClientRect();
      return { x: box.left + box.width / 2, y: box.top + box.height / 2 };
    }, text);
  await page.evaluate(() => {
    window.pellumarStatuses = [];
    new MutationObserver(() => window.pellumarStatuses.push(document.getElementById("status").textContent)).observe(
      document.getElementById("status"),
      { childList: true, characterData: true, subtree: true },
    );
  });
  const menuPoint = await middleOf(menu);
  await page.mouse.dblclick(menuPoint.x, menuPoint.y);
  const resultPoint = await middleOf(newestResult);
  await page.mouse.dblclick(resultPoint.x, resultPoint.y);
  await session.waitForCopyAnswer((code) => page.evaluate(code), "Copied “");
  const resultCopied = await page.evaluate(() => navigator.clipboard.readText());
  const statuses = await page.evaluate(() => window.pellumarStatuses.filter((text) => text !== ""));
  check(
    resultCopied === newestResult && JSON.stringify(statuses) === JSON.stringify([`Copied “${newestResult}”.`]),
    "a double click on a result copies that line, and one on the menu copies nothing",
    JSON.stringify({ resultCopied, newestResult, statuses }),
  );
}

async function theManual(page) {
  const [manual] = await Promise.all([page.waitForEvent("popup"), page.click("#manual")]);
  await manual.waitForLoadState();
  check((await manual.textContent("body")).includes("EXIT STATUS"), "the Manual link opens the manual");
  await manual.close();
  check((await focusedId(page)) === "entry", "after the Manual link the keys go to the entry");
}

// A reload with results on the page asks first, then keeps the transcript and the
// entries' history.
async function aReload(page, keyboard) {
  await pasteConsole(page).type("2\n0.5\n");
  await session.waitForTranscript(keyboard, (text) => text.endsWith(menu) && text.includes("0.5 degrees = "));
  const allRuns = () =>
    page.evaluate(() => Array.from(document.querySelectorAll("#transcript > .run"), (run) => run.textContent));
  const runsBeforeReload = await allRuns();
  const asked = await reloadAnswering(page, keyboard);
  const runsAfterReload = await allRuns();
  await page.focus("#entry");
  await page.keyboard.press("ArrowUp");
  const historyAfterReload = await page.inputValue("#entry");
  check(
    asked === "beforeunload" &&
      runsAfterReload.length === 2 &&
      runsAfterReload[0] === `${runsBeforeReload.join("\n\n")}\n\n(The page was reloaded here.)` &&
      runsAfterReload[1].startsWith("Welcome to Pellumar") &&
      historyAfterReload === "0.5",
    "a reload asks first, and keeps the transcript and the history",
    JSON.stringify({
      asked,
      runs: runsAfterReload.length,
      history: historyAfterReload,
      kept: runsAfterReload[0].slice(-200),
    }),
  );
}

// The entry named by each prompt; Tab to Send, which hands the line over; Ctrl+C.
async function promptsSendAndCtrlC(page, keyboard) {
  await session.typeSteps(keyboard, [[menu, "1\n"]]);
  await session.waitForTranscript(keyboard, (text) => text.endsWith("Degrees:"));
  const namedDegrees = await entryIsNamed(page, "Degrees:");
  await keyboard.type("-5\n");
  await session.waitForTranscript(keyboard, (text) => text.endsWith("Please re-enter:"));
  check(
    namedDegrees && (await entryIsNamed(page, "Please re-enter:")),
    "the entry is named by each prompt it answers (Degrees:, Please re-enter:)",
  );
  await page.keyboard.press("Tab");
  check((await focusedId(page)) === "send", "Tab leaves the entry for the Send button");
  await page.focus("#entry");
  await page.keyboard.type("12");
  await page.click("#send");
  await session.waitForTranscript(keyboard, (text) => text.endsWith("Minutes:"));
  check((await keyboard.transcript()).endsWith("Please re-enter:12\nMinutes:"), "the Send button hands the line over");
  await page.keyboard.type("1");
  await page.keyboard.press("Control+C");
  await waitForEnd(keyboard);
  check((await keyboard.transcript()).endsWith(`Minutes:1^C\n\n${endOfRun}`), "Ctrl+C ends the run at once");
}

async function ctrlD(page, keyboard) {
  await session.runShowsAsAtATerminal(options, keyboard, "Ctrl+D on an empty entry ends the input", [
    [menu, "2\n"],
    [decimalPrompt, "\x04"],
  ]);
  await startAgainWith(page, keyboard, () => page.keyboard.press("Enter"));
  const handedOverBare = session.hostRun(options, [[menu, "12.5\x04"]]);
  await page.keyboard.type("12.5");
  await page.keyboard.press("Shift+Home");
  await page.keyboard.press("Control+C");
  // The keys' handlers have run when press returns; that the run went on is also shown
  // by the whole transcript below, which has no ^C.
  const stillRunning =
    !(await keyboard.transcript()).includes(endOfRun) && (await page.inputValue("#entry")) === "12.5";
  await page.keyboard.press("End");
  await page.keyboard.press("Control+D");
  check(stillRunning, "Ctrl+C with text selected copies it and leaves the run going");
  await session.showsTranscript(keyboard, handedOverBare, "Ctrl+D after text hands it over without a line end");
}

// Under forced colours the entry's edge, its caret and the focus ring stay.
async function forcedColours(page) {
  await page.emulateMedia({ forcedColors: "active" });
  await page.focus("#entry");
  const forced = await page.evaluate(() => {
    const style = getComputedStyle(document.getElementById("entry"));
    const log = getComputedStyle(document.getElementById("console"));
    return {
      outline: style.outlineStyle,
      outlineWidth: parseFloat(style.outlineWidth),
      caret: style.caretColor,
      edge: style.borderTopStyle,
      logEdge: log.borderTopStyle,
      forced: matchMedia("(forced-colors: active)").matches,
    };
  });
  check(
    forced.forced &&
      forced.outline !== "none" &&
      forced.outlineWidth >= 2 &&
      forced.edge !== "none" &&
      forced.logEdge !== "none" &&
      !/transparent|rgba\(0, 0, 0, 0\)/.test(forced.caret),
    "under forced colours the focus, the caret and the edges stay visible",
    JSON.stringify(forced),
  );
}

// From the start of navigation to the frame that shows the prompt: the time by the
// page's clock, and the processor time of the page's renderer (all its threads), which a
// load on the machine does not lengthen.
async function firstPrompt(browser) {
  const page = await browser.newPage();
  const devtools = await page.context().newCDPSession(page);
  await devtools.send("Performance.enable", { timeDomain: "threadTicks" });
  await page.goto(pageUrl);
  await page.waitForFunction((text) => document.getElementById("transcript").textContent.endsWith(text), menu, {
    polling: "raf",
    timeout: session.patience,
  });
  const ms = await page.evaluate(framesDrawn, 1);
  const { metrics } = await devtools.send("Performance.getMetrics");
  const processorMs = 1000 * metrics.find((metric) => metric.name === "ProcessTime").value;
  await page.close();
  return { ms, processorMs };
}

// The page's weight, and its own work to the first prompt, judged by its processor time,
// since the time by the clock is what a loaded machine leaves it; that time is shown,
// and on a quiet machine it is the lesser figure.
async function weightAndFirstPrompt(browser) {
  const pageDir = path.dirname(path.resolve(options.page));
  // Everything the page may load, worker, manifest and icons included; not the zip's README and license.
  const bytes = fs
    .readdirSync(pageDir)
    .filter((name) => !["README.md", "LICENSE"].includes(name))
    .reduce((sum, name) => sum + fs.statSync(path.join(pageDir, name)).size, 0);
  check(bytes <= 240 * 1024, `the page with all it loads weighs ${(bytes / 1024).toFixed(1)} KiB, at most 240 KiB`);
  const loads = [];
  for (let load = 0; load < 5; load += 1) {
    loads.push(await firstPrompt(browser));
  }
  const median = (values) => values.sort((a, b) => a - b)[Math.floor(values.length / 2)];
  const processorMs = median(loads.map((load) => load.processorMs));
  check(
    processorMs <= 300,
    `the first prompt takes ${processorMs.toFixed(0)} ms of the renderer's processor time, ` +
      `at most 300 ms (median of ${loads.length} loads; by the clock ` +
      `${loads.map((load) => load.ms.toFixed(0)).join(", ")} ms after navigation)`,
  );
}

// Entries as the page takes them, each where a fault once slipped through: every comma
// of a text put in at once is a point; a reload asks first after a DMS answer alone; a
// paste with carriage returns alone for line ends is answered, line by line, and the
// status counts its lines; the history keeps the newest entries when three pastes pass
// its size.
async function everyCommaAPoint(page) {
  await page.keyboard.insertText("1,5 2,5");
  const commas = await page.inputValue("#entry");
  check(commas === "1.5 2.5", "every comma of a text put in at once becomes a point", JSON.stringify(commas));
}

async function aReloadAfterADmsAnswer(page, keyboard) {
  await session.typeSteps(keyboard, [
    [menu, "1\n"],
    ["Degrees:", "12\n"],
    ["Minutes:", "30\n"],
    ["Seconds:", "30\n"],
  ]);
  await session.waitForTranscript(keyboard, (text) => text.endsWith(menu) && text.includes(" = 12.5083 degrees."));
  const asked = await reloadAnswering(page, keyboard);
  check(asked === "beforeunload", "after a DMS answer alone, a reload asks first", asked);
}

async function carriageReturnLineEnds(page, keyboard) {
  const crLines = `2\r${longUse.distinctConversion.split("\n")[1]}\r`.repeat(2);
  await page.evaluate(pasteIntoEntry, crLines);
  const answered = await session.waitForTranscript(keyboard, (text) =>
    text.endsWith(`${longUse.distinctResult}\n\n\n${menu}`),
  );
  const status = await statusShown(page);
  check(
    answered.split(longUse.distinctResult).length === 3 && !answered.includes("\r") && status === "Entered 4 lines.",
    "a paste with carriage returns for line ends is answered line by line, and the page counts its 4 lines",
    JSON.stringify({ status, end: answered.slice(-300) }),
  );
}

async function theHistoryPastItsSize(page) {
  for (const last of ["0.25", "0.5", "0.75"]) {
    await page.evaluate(longUse.startCountingResults, `${last} degrees = `);
    await page.evaluate(pasteIntoEntry, `2\n${last}\n`.repeat(500));
    await longUse.waitForResults(
      (code, argument) => page.evaluate(code, argument),
      `${last} degrees = `,
      500,
      10 * session.patience,
      longUse.resultsCounted,
    );
  }
  await page.focus("#entry");
  const newest = [];
  for (let press = 0; press < 20; press += 1) {
    await page.keyboard.press("ArrowUp");
    newest.push(await page.inputValue("#entry"));
  }
  check(
    newest[0] === "0.75" && newest.every((line) => line === "2" || line === "0.75"),
    "after three pastes of 1,000 lines, ArrowUp walks back through the newest entries",
    JSON.stringify(newest),
  );
}

// Soft keyboards: text committed with no key, compositions, and 229 keys at full speed.
function softKeyboardScenario(how, commit) {
  return async (page) => {
    const cdp = await page.context().newCDPSession(page);
    await session.runShowsAsAtATerminal(
      options,
      softKeyboardConsole(page, cdp, commit),
      `a soft keyboard's entries arrive once each: ${how}`,
      [
        [menu, "2\n"],
        [decimalPrompt, "1.05\n"],
        [menu, "1\n"],
        ["Degrees:", "12\n"],
        ["Minutes:", "30\n"],
        ["Seconds:", "30\n"],
        session.farewellStep,
      ],
    );
  };
}

async function main() {
  const browser = await session.launchChromium(chromium, options);
  const scenarios = {
    "what the page is": whatThePageIs,
    "the example session and its pause": theExampleAndItsPause,
    "Backspace erases within the line": (page, keyboard) =>
      session.runShowsAsAtATerminal(options, keyboard, "Backspace erases within the line", [
        [menu, "1\n"],
        ["Degrees:", "123\x7f\x7f2\n"],
        ["Minutes:", "3\x7f30\n"],
        ["Seconds:", "30\n"],
        session.farewellStep,
      ]),
    "pasted lines": pastedLines,
    "lines pasted after the end": linesPastedAfterTheEnd,
    "lines pasted during the pause": linesPastedDuringThePause,
    "answers are new nodes": answersAreNewNodes,
    "every run kept, and the tools": everyRunKeptAndTheTools,
    "Clear, commas and the history": clearCommasAndTheHistory,
    "an entry typed ahead": anEntryTypedAhead,
    "clicks in the transcript": clicksInTheTranscript,
    "print and double clicks": printAndDoubleClicks,
    "the manual": theManual,
    "a reload": aReload,
    "prompts, Send and Ctrl+C": promptsSendAndCtrlC,
    "Ctrl+D": ctrlD,
    ...Object.fromEntries(
      Object.entries(softKeyboards).map(([how, commit]) => [
        `soft keyboard: ${how}`,
        softKeyboardScenario(how, commit),
      ]),
    ),
    "forced colours": forcedColours,
    "every comma a point": everyCommaAPoint,
    "a reload after a DMS answer": aReloadAfterADmsAnswer,
    "carriage-return line ends": carriageReturnLineEnds,
    "the history past its size": theHistoryPastItsSize,
  };
  for (const [name, steps] of Object.entries(scenarios)) await onAFreshPage(browser, name, steps);
  await session.scenario("the page's weight and its first prompt", () => weightAndFirstPrompt(browser));
  await session.scenario("the pages' requests and errors", async () => {
    const foreign = requests.filter((address) => !address.startsWith("file://"));
    check(foreign.length === 0, `no request but the page's own files (${requests.length} in all)`, foreign.join("\n"));
    check(pageErrors.length === 0, "no error in the browser console", pageErrors.join("\n"));
  });
  await browser.close();
  session.finish("page in Chromium");
}

session.run(main);
