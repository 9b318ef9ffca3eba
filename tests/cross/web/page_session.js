// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 the Pellumar authors

// What the page's tests share: their options, their verdicts, the texts of the
// calculator and of the page, the transcript that a terminal shows of the same keys
// typed at the calculator built for this machine, and a static web server on
// 127.0.0.1. The drivers differ (playwright-core, puppeteer-core, selenium-webdriver),
// so a session is typed through a small object of each test's own:
//   { transcript(): text shown, type(keys): types them, "\n" as Enter }.
"use strict";

const { execFileSync, spawn } = require("node:child_process");
const fs = require("node:fs");
const os = require("node:os");
const path = require("node:path");
const readline = require("node:readline");

const menu = "Please enter 1 for DMS->Dec, or a 2 for Dec->DMS, anything else terminates:";
const decimalPrompt = "Please enter the degrees as decimal:";
const endOfRun = "The run has ended. Press Enter or the button below to start a new one.";
const farewell = "Good bye!";
// The menu's entry that ends a run, as the tests send it.
const endingEntry = "3";
const patience = 60000; // only a fault uses it up

// --name value pairs; a name given twice keeps both values, in order.
function parseOptions(argv = process.argv.slice(2)) {
  const options = {};
  for (let index = 0; index < argv.length; index += 2) {
    const name = argv[index].replace(/^--/, "");
    options[name] = name in options ? [].concat(options[name], argv[index + 1]) : argv[index + 1];
  }
  return options;
}

let failures = 0;

// A failed check ends the part of the test it is in (a scenario, or else the test),
// so that no later step waits out its patience on a page already known to be wrong.
class CheckFailed extends Error {}

function check(condition, what, detail = "") {
  console.log(`${condition ? "ok" : "FAILED"}: ${what}${condition || !detail ? "" : "\n" + detail}`);
  if (!condition) {
    failures += 1;
    throw new CheckFailed(what);
  }
  return true;
}

// A named part of a test: a failed check ends it, and the test goes on with the next.
async function scenario(name, steps) {
  try {
    await steps();
  } catch (error) {
    if (!(error instanceof CheckFailed)) throw error;
    console.log(`(the scenario "${name}" ends at its failed check)`);
  }
}

// A browser that crashes, or whose driver loses it, is no verdict on the page: the
// test runs once more, and says so. A test that fails a check is never run again.
const browserLost = new RegExp(
  [
    "Target crashed",
    "Target (page, context or browser )?(has been )?closed",
    "browser has disconnected",
    "invalid session id",
    "session deleted",
    "no such window",
    "ECONNRESET",
    "ECONNREFUSED",
  ].join("|"),
  "i",
);

function run(main) {
  const attempt = (mayRetry) =>
    main().catch((error) => {
      if (error instanceof CheckFailed) {
        console.log(`the test ends at its failed check: ${failures} FAILED`);
        process.exit(1);
      }
      if (mayRetry && browserLost.test(String(error))) {
        console.log(`the browser was lost (${String(error).split("\n")[0]}); running the test once more`);
        failures = 0;
        return attempt(false);
      }
      console.error(error);
      process.exit(1);
      return undefined;
    });
  attempt(true);
}

function finish(name) {
  console.log(failures === 0 ? `${name}: passed` : `${name}: ${failures} FAILED`);
  process.exit(failures === 0 ? 0 : 1);
}

// The newest run's transcript as a reader sees it, rows without trailing blanks, run in
// the page.
function pageTranscript() {
  const runs = document.querySelectorAll("#transcript > .run");
  return (runs.length === 0 ? "" : runs[runs.length - 1].textContent)
    .split("\n")
    .map((row) => row.trimEnd())
    .join("\n")
    .replace(/\n+$/, "");
}

// What a terminal shows, unwrapped, of steps [prompt, keys] typed at the host's calculator.
function hostTranscript(options, steps) {
  return execFileSync("python3", [options["host-terminal"], "--no-wrap", options.host], {
    input: JSON.stringify(steps),
  })
    .toString()
    .replace(/\n$/, "");
}

// The same, followed by the page's own line at the end of a run.
function hostRun(options, steps) {
  return `${hostTranscript(options, steps)}\n\n${endOfRun}`;
}

// A console over playwright-core or puppeteer-core whose keys are typed a line at a
// time, each "\n" as Enter.
function keyboardConsole(page) {
  return {
    transcript: () => page.evaluate(pageTranscript),
    type: async (keys) => {
      for (const line of keys.split(/(?<=\n)/)) {
        await page.keyboard.type(line.replace(/\n$/, ""));
        if (line.endsWith("\n")) await page.keyboard.press("Enter");
      }
    },
  };
}

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

// Polls until the transcript satisfies the test, and gives the last transcript seen.
async function waitForTranscript(console_, test, timeout = patience) {
  const deadline = Date.now() + timeout;
  let text = await console_.transcript();
  while (!test(text) && Date.now() < deadline) {
    await sleep(20);
    text = await console_.transcript();
  }
  return text;
}

// After Copy, or a result copied: waits until the page says the clipboard's write has
// resolved, which comes after the write; an earlier paste's or copy's status may still
// show. Gives the status.
function waitForCopyAnswer(evaluate, done = "Copied the transcript.") {
  return waitForTranscript(
    { transcript: () => evaluate(() => document.getElementById("status").textContent) },
    (text) => text.startsWith(done) || text.startsWith("Could not copy"),
  );
}

// Types each step's keys once the transcript ends with the step's prompt.
async function typeSteps(console_, steps) {
  for (const [prompt, keys] of steps) {
    await waitForTranscript(console_, (text) => text.endsWith(prompt.trimEnd()));
    await console_.type(keys);
  }
}

// A whole run typed, whose transcript must come to be what a terminal shows.
// Waits until the last run shows the expected text, and checks that it does.
async function showsTranscript(console_, expected, what) {
  const shown = await waitForTranscript(console_, (text) => text === expected);
  return check(shown === expected, what, `shown:\n${shown}\nexpected:\n${expected}`);
}

async function runShowsAsAtATerminal(options, console_, what, steps) {
  const expected = hostRun(options, steps);
  await typeSteps(console_, steps);
  return showsTranscript(console_, expected, what);
}

// The example session of the README, and its last step apart, whose Enter starts the pause.
const exampleSteps = [
  [menu, "1\n"],
  ["Degrees:", "12\n"],
  ["Minutes:", "30\n"],
  ["Seconds:", "30\n"],
  [menu, "2\n"],
  [decimalPrompt, "1.05\n"],
];
const farewellStep = [menu, `${endingEntry}\n`];

// A block of lines to paste, as each is typed after the prompt that reads it: both
// conversions, several numbers on a line, and a correction. A prompt that comes twice
// in a row is told apart by the line before it.
const pastedSteps = [
  [menu, "2\n"],
  [decimalPrompt, "12.5\n"],
  [menu, "1 0 4 1\n"],
  [`degrees.\n\n${menu}`, "1\n"],
  ["Degrees:", "-5\n"],
  ["Please re-enter:", "0\n"],
  ["Minutes:", "0\n"],
  ["Seconds:", "0\n"],
  farewellStep,
];
// The keys of steps, one after another, as a paste puts them in.
const keysOf = (steps) => steps.map(([, keys]) => keys).join("");
const pastedLines = keysOf(pastedSteps);

// Serves a folder on 127.0.0.1 at a free port, as python3 -m http.server does.
async function serve(folder) {
  const server = spawn("python3", ["-u", "-m", "http.server", "0", "--bind", "127.0.0.1", "--directory", folder], {
    stdio: ["ignore", "pipe", "ignore"],
  });
  const lines = readline.createInterface({ input: server.stdout });
  for await (const line of lines) {
    const port = /port (\d+)/.exec(line);
    if (port) return { url: `http://127.0.0.1:${port[1]}/`, stop: () => server.kill() };
  }
  throw new Error("the web server did not start");
}

// Checks a PDF of the page printed: each of `count` lines `line` shown is on paper, with
// the menu whole, over more than one page, and none of the rows of controls is (the
// program's own text has words such as "Send").
function checkPrinted(where, pdf, line, count) {
  const folder = fs.mkdtempSync(path.join(os.tmpdir(), "pellumar-print-"));
  let printed = "";
  try {
    fs.writeFileSync(path.join(folder, "print.pdf"), pdf);
    printed = execFileSync("pdftotext", ["-layout", path.join(folder, "print.pdf"), "-"]).toString();
  } finally {
    fs.rmSync(folder, { recursive: true, force: true });
  }
  const linesPrinted = printed.split(line).length - 1;
  const pages = printed.split("\f").filter((sheet) => sheet.trim() !== "").length;
  check(
    count > 0 &&
      linesPrinted === count &&
      pages > 1 &&
      printed.includes(menu) &&
      !/Copy\s+Save\s+Print|Send\s+Letters|Show (earlier|later) lines/.test(printed),
    `${where}printing puts the whole transcript on ${pages} pages (${linesPrinted} of ${count} results), ` +
      "without the controls",
    printed.slice(0, 600),
  );
}

// The processor time, in seconds, that the live processes this test started (the
// browser and its helpers) have taken so far: unlike the clock, it grows little with
// the machine's load, so that two of a run's measures can be compared on a busy
// machine. Linux's /proc.
function descendantsCpuSeconds() {
  const parents = new Map();
  const ticks = new Map();
  for (const name of fs.readdirSync("/proc").filter((entry) => /^\d+$/.test(entry))) {
    let stat;
    try {
      stat = fs.readFileSync(`/proc/${name}/stat`, "utf8");
    } catch {
      continue; // ended meanwhile
    }
    // After the command's name in parentheses: state, parent, ..., user and system time.
    const fields = stat.slice(stat.lastIndexOf(")") + 2).split(" ");
    parents.set(Number(name), Number(fields[1]));
    ticks.set(Number(name), Number(fields[11]) + Number(fields[12]));
  }
  let sum = 0;
  for (const [pid, taken] of ticks) {
    let up = parents.get(pid);
    while (up !== undefined && up > 1 && up !== process.pid) up = parents.get(up);
    if (up === process.pid) sum += taken;
  }
  return sum / Number(execFileSync("getconf", ["CLK_TCK"]));
}

// Chromium's flags for a closed network; as root it also needs --no-sandbox.
function chromiumFlags() {
  const flags = [
    "--disable-gpu",
    "--disable-quic",
    "--no-first-run",
    "--disable-background-networking",
    "--disable-component-update",
    "--disable-sync",
  ];
  if (process.getuid?.() === 0) flags.push("--no-sandbox");
  return flags;
}

// Chromium under playwright-core, whose actions (a click, a wait for a selector) give
// up after 30 s by default, which a loaded machine can take: in each context and page
// made here they are bounded by the tests' patience instead, which only a fault uses up.
async function launchChromium(chromium, options) {
  const browser = await chromium.launch({ executablePath: options.chromium, args: chromiumFlags() });
  for (const make of ["newContext", "newPage"]) {
    const original = browser[make].bind(browser);
    browser[make] = async (...settings) => {
      const made = await original(...settings);
      made.setDefaultTimeout(patience);
      return made;
    };
  }
  return browser;
}

module.exports = {
  menu,
  decimalPrompt,
  endOfRun,
  endingEntry,
  farewell,
  patience,
  parseOptions,
  check,
  scenario,
  finish,
  run,
  pageTranscript,
  keyboardConsole,
  hostTranscript,
  hostRun,
  sleep,
  waitForTranscript,
  waitForCopyAnswer,
  typeSteps,
  runShowsAsAtATerminal,
  exampleSteps,
  farewellStep,
  pastedSteps,
  pastedLines,
  keysOf,
  serve,
  checkPrinted,
  descendantsCpuSeconds,
  chromiumFlags,
  launchChromium,
  showsTranscript,
};
