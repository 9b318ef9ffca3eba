// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 the Pellumar authors

// Long use of the page, measured inside it so that any driver can run it: the time from
// Enter to the answer on screen, and a long paste worked through while a timer and the
// frames are watched (and, in Chromium, the longest task traced). The functions marked "in the
// page" are handed to the driver's evaluate with one argument; they use only what the
// page shows. Shared by the page's tests and bench/page_long_session.sh.
"use strict";

const { withPageHelpers } = require("./page_helpers.js");

// A conversion as the paste enters it and the result line it must leave.
const pastedConversion = "2\n12.5\n";
const pastedResult = "12.5 degrees = 12d 30m 0s.";
// One conversion of its own, for a find to look for among the pasted ones.
const distinctConversion = "2\n17.25\n";
const distinctResult = "17.25 degrees = 17d 15m 0s.";

// In the page: the median time from Enter on "12.5" at the decimal prompt to the frame
// after the one that shows its answer, over `count` conversions typed in the entry.
function answerTimes(count, { framesDrawn }) {
  const entry = document.getElementById("entry");
  const lastText = () => {
    let node = document.getElementById("transcript");
    while (node.lastChild) node = node.lastChild;
    return node.nodeType === Node.TEXT_NODE ? node.data : "";
  };
  const until = async (ending) => {
    while (!lastText().endsWith(ending)) await framesDrawn(1);
  };
  const enter = (text) => {
    entry.value = text;
    entry.dispatchEvent(new KeyboardEvent("keydown", { key: "Enter", bubbles: true, cancelable: true }));
  };
  return (async () => {
    const times = [];
    for (let index = 0; index < count; index += 1) {
      await until("terminates:");
      enter("2");
      await until("decimal:");
      await framesDrawn(1);
      const start = performance.now();
      enter("12.5");
      await until("terminates:");
      await framesDrawn(1);
      times.push(performance.now() - start);
    }
    times.sort((a, b) => a - b);
    return times[Math.floor(times.length / 2)];
  })();
}

// In the page: watches, until stopWatching, the longest gap between the runs of a
// 10 ms timer, with when it ended, and the time between frames drawn.
function startWatching() {
  const watch = {
    longestGapMs: 0,
    longestGapEndMs: 0,
    start: performance.now(),
    timer: 0,
    frames: [],
    watching: true,
  };
  watch.last = watch.start;
  const tick = () => {
    const now = performance.now();
    if (now - watch.last > watch.longestGapMs) {
      watch.longestGapMs = now - watch.last;
      watch.longestGapEndMs = now - watch.start;
    }
    watch.last = now;
    watch.timer = setTimeout(tick, 10);
  };
  tick();
  let lastFrame = null;
  const frame = (now) => {
    if (lastFrame !== null) watch.frames.push(now - lastFrame);
    lastFrame = now;
    if (watch.watching) requestAnimationFrame(frame);
  };
  requestAnimationFrame(frame);
  window.pellumarWatch = watch;
  return true;
}

function stopWatching() {
  const watch = window.pellumarWatch;
  clearTimeout(watch.timer);
  watch.watching = false;
  const frames = watch.frames.sort((a, b) => a - b);
  return {
    longestGapMs: watch.longestGapMs,
    longestGapEndMs: watch.longestGapEndMs,
    medianFrameMs: frames[Math.floor(frames.length / 2)] ?? 0,
    longestFrameMs: frames[frames.length - 1] ?? 0,
    frames: frames.length,
  };
}

// In the page: how many times the transcript, every run, holds the text.
function occurrences(text) {
  const walker = document.createTreeWalker(document.getElementById("transcript"), NodeFilter.SHOW_TEXT);
  let count = 0;
  for (let node = walker.nextNode(); node !== null; node = walker.nextNode()) {
    for (let at = node.data.indexOf(text); at >= 0; at = node.data.indexOf(text, at + text.length)) count += 1;
  }
  return count;
}

// In the page: from now on counts the text in what is added to the transcript, each
// write a text node of its own, so that counting costs nothing more on a long
// transcript; resultsCounted gives the count. The count before, if any, stops: each
// would otherwise go on adding its cost to every later paste's.
function startCountingResults(text) {
  window.pellumarCounted?.observer.disconnect();
  const counted = { count: 0, tail: "" };
  counted.observer = new MutationObserver((changes) => {
    for (const change of changes) {
      for (const node of change.addedNodes) {
        if (node.nodeType !== Node.TEXT_NODE) continue;
        const data = counted.tail + node.data;
        for (let at = data.indexOf(text); at >= 0; at = data.indexOf(text, at + text.length)) counted.count += 1;
        counted.tail = data.slice(-(text.length - 1));
      }
    }
  });
  counted.observer.observe(document.getElementById("transcript"), { childList: true, subtree: true });
  window.pellumarCounted = counted;
  return true;
}

function resultsCounted() {
  return window.pellumarCounted.count;
}

// In the page: whether the transcript's last line is the menu's prompt, which the
// program writes after the answer to the last entry.
function atTheMenu() {
  let last = document.getElementById("transcript");
  while (last.lastChild) last = last.lastChild;
  return last.nodeType === Node.TEXT_NODE && last.data.endsWith("terminates:");
}

// In the page: where the transcript's last character is, against the console's box,
// and whether it and the entry are in the window: the newest line and its prompt in
// view, as the reader sees it, not as the scroll position says.
function newestInView() {
  let last = document.getElementById("transcript");
  while (last.lastChild) last = last.lastChild;
  const range = document.createRange();
  range.setStart(last, Math.max(0, last.length - 1));
  range.setEnd(last, last.length);
  const line = range.getBoundingClientRect();
  const box = document.getElementById("console").getBoundingClientRect();
  const entry = document.getElementById("entry").getBoundingClientRect();
  const inView =
    line.bottom > line.top &&
    line.top >= box.top &&
    line.bottom <= box.bottom + 1 &&
    entry.top >= 0 &&
    entry.bottom <= window.innerHeight;
  return {
    width: window.innerWidth,
    lineTop: Math.round(line.top),
    lineBottom: Math.round(line.bottom),
    boxTop: Math.round(box.top),
    boxBottom: Math.round(box.bottom),
    inView,
  };
}

// In the page: one press of "Show the first lines", and the line shown then at the
// transcript's top, with whether any earlier line is still hidden.
async function showTheFirstLines(_, { framesDrawn }) {
  document.getElementById("show-first").click();
  await framesDrawn(2);
  const top = document.getElementById("transcript").getBoundingClientRect();
  const shown = document.elementFromPoint(top.left + 20, top.top + 12);
  return {
    linesHiddenBefore: !document.getElementById("earlier").hidden,
    firstLine: shown?.textContent.slice(0, 40) ?? "",
    scrollTop: document.getElementById("console").scrollTop,
  };
}

// In the page: how many times the file that Save gives holds the text, and whether it
// ends at the menu's prompt, the file taken as Save makes it, without a download. The
// lines out of the page's window are only there, not in the document.
async function savedOccurrences(text) {
  const makeAddress = URL.createObjectURL;
  const clickLink = HTMLAnchorElement.prototype.click;
  let file = null;
  URL.createObjectURL = (blob) => {
    file = blob;
    return makeAddress.call(URL, blob);
  };
  HTMLAnchorElement.prototype.click = () => {};
  try {
    document.getElementById("save").click();
  } finally {
    URL.createObjectURL = makeAddress;
    HTMLAnchorElement.prototype.click = clickLink;
  }
  const saved = await file.text();
  return { count: saved.split(text).length - 1, atTheMenu: saved.endsWith("terminates:\n") };
}

// In the page: the text selected, as the page's find selects what it found, whether it
// is inside the console's box, and the status line.
function foundPlace() {
  const selection = document.getSelection();
  const place = selection.rangeCount > 0 ? selection.getRangeAt(0).getBoundingClientRect() : null;
  const box = document.getElementById("console").getBoundingClientRect();
  return {
    selected: String(selection),
    inView: place !== null && place.top >= box.top && place.bottom <= box.bottom,
    status: document.getElementById("status").textContent,
  };
}

// In the page: what the reader's functions below share, installed once a page load, as a
// driver sends each function as its text alone. The place read, a character a quarter
// down the console (or of the first line shown, if lower), found by caretRangeFromPoint, or caretPositionFromPoint in Firefox;
// and a wait until the lines scrolled to are laid out.
function installReading(_, { framesDrawn }) {
  const box = document.getElementById("console");
  window.pellumarPlaceRead = () => {
    const bounds = box.getBoundingClientRect();
    const x = bounds.left + 40;
    // A line of the transcript, below the note that may stand above its first chunk.
    const firstChunk = document.querySelector("#transcript .chunk");
    const y = Math.max(bounds.top + box.clientHeight / 4, (firstChunk?.getBoundingClientRect().top ?? 0) + 12);
    let place = null;
    if (document.caretRangeFromPoint) {
      place = document.caretRangeFromPoint(x, y);
    } else {
      const position = document.caretPositionFromPoint(x, y);
      place = document.createRange();
      place.setStart(position.offsetNode, position.offset);
    }
    // A character of the line's own: a line end has no box to be seen by.
    const text = place.startContainer;
    let at = Math.min(place.startOffset, text.length - 1);
    while (at > 0 && text.data[at] === "\n") at -= 1;
    place.setStart(text, at);
    place.setEnd(text, at + 1);
    return place;
  };
  // Until the lines scrolled to are laid out, which an engine may leave to a later frame:
  // the transcript's height holds for 3 frames.
  window.pellumarLaidOut = async () => {
    for (let same = 0, height = -1, frames = 0; same < 3 && frames < 120; frames += 1) {
      await framesDrawn(1);
      same = box.scrollHeight === height ? same + 1 : 0;
      height = box.scrollHeight;
    }
  };
  return true;
}

// In the page, after installReading: the place read noted, to be looked at again by
// readingPlaceNow, which says where it is and whether it is still shown.
function noteReadingPlace() {
  window.pellumarReading = window.pellumarPlaceRead();
  return Math.round(window.pellumarReading.getBoundingClientRect().top);
}

function readingPlaceNow() {
  const place = window.pellumarReading;
  return {
    top: Math.round(place.getBoundingClientRect().top),
    shown: place.startContainer.isConnected && place.startContainer.parentElement.closest("[hidden]") === null,
  };
}

// In the page, after installReading and startCountingResults: once `count` results are
// drawn, the reader scrolls the console back by `by` pixels, there and then, and once
// the lines there are laid out notes the place read; window.pellumarReadingStarted gives its top, with the
// results drawn then. Watching from inside the page starts the reading as soon as they
// reach count, however slow the machine, where a wait from outside may see the paste end
// first; the results drawn then say whether it did.
function readWhenResultsAreDrawn([count, by]) {
  window.pellumarReadingStarted = new Promise((resolve) => {
    const observer = new MutationObserver(async () => {
      const resultsThen = window.pellumarCounted.count;
      if (resultsThen < count) return;
      observer.disconnect();
      document.getElementById("console").scrollTop -= by;
      await window.pellumarLaidOut();
      window.pellumarReading = window.pellumarPlaceRead();
      resolve({ place: Math.round(window.pellumarReading.getBoundingClientRect().top), resultsThen });
    });
    // Made after the count's observer, so told of each change after it.
    observer.observe(document.getElementById("transcript"), { childList: true, subtree: true });
  });
  return true;
}

// In the page, after installReading: the reader scrolls the console up by half its
// height a step, from three screens below each of `edges` edges between chunks shown,
// the newest first, to a screen above it: each step's move of the place read, less the
// step, which is 0 when the lines move evenly. A chunk never laid out at this width has
// a guessed height until it comes near the view.
async function scrollUpAcrossChunkEdges(edges) {
  const box = document.getElementById("console");
  const step = Math.floor(box.clientHeight / 2);
  const chunks = Array.from(document.querySelectorAll(".chunk:not([hidden])"));
  const moves = [];
  for (let index = chunks.length - 2; index > 0 && moves.length < 8 * edges; index -= 1) {
    const edge = chunks[index].getBoundingClientRect().top - box.getBoundingClientRect().top + box.scrollTop;
    box.scrollTop = edge + 3 * box.clientHeight;
    await window.pellumarLaidOut();
    for (let steps = 0; steps < 8; steps += 1) {
      const place = window.pellumarPlaceRead();
      const before = place.getBoundingClientRect().top;
      box.scrollTop -= step;
      await window.pellumarLaidOut();
      moves.push(Math.round(place.getBoundingClientRect().top - before - step));
    }
  }
  return { step, moves };
}

// Waits until the page shows at least `count` of the result and then the menu, which is
// what a test of a paste then checks: a status line set when the last line is handed
// over, or left by an earlier paste, comes before the answers are drawn. The menu is
// looked at after the count, so that it is at least as new. Gives the count last seen.
// evaluate(function, argument) runs the function in the page; counter is occurrences,
// or resultsCounted after startCountingResults, or savedOccurrences for lines that may
// be out of the window.
async function waitForResults(evaluate, text, count, patience, counter = occurrences) {
  const deadline = Date.now() + patience;
  const saved = counter === savedOccurrences;
  let shown = 0;
  const done = async () => {
    const seen = await evaluate(counter, text);
    shown = saved ? seen.count : seen;
    return shown >= count && (saved ? seen.atTheMenu : evaluate(atTheMenu));
  };
  while (!(await done()) && Date.now() < deadline) {
    // A Save takes the whole transcript: looked at less often, so as not to slow the page.
    await new Promise((resolve) => setTimeout(resolve, saved ? 1000 : 200));
  }
  return shown;
}

// The longest task on the page's main thread while `during` runs, in the thread's own
// processor time and on the clock, from Chromium's trace under playwright-core. A
// machine so loaded that the renderer waits for a core stretches a task on the clock,
// never in processor time, so only processor time says what the page's own work holds.
async function longestMainThreadTask(browser, page, during) {
  await browser.startTracing(page, { categories: ["toplevel"] });
  let trace;
  try {
    await during();
  } finally {
    trace = JSON.parse((await browser.stopTracing()).toString());
  }
  const events = trace.traceEvents ?? trace;
  const mainThreads = new Set(
    events
      .filter((event) => event.ph === "M" && event.name === "thread_name" && event.args.name === "CrRendererMain")
      .map((event) => `${event.pid}:${event.tid}`),
  );
  const longest = { processorMs: 0, clockMs: 0 };
  for (const event of events) {
    if (event.ph !== "X" || event.name !== "ThreadControllerImpl::RunTask") continue;
    if (!mainThreads.has(`${event.pid}:${event.tid}`)) continue;
    longest.processorMs = Math.max(longest.processorMs, (event.tdur ?? event.dur) / 1000);
    longest.clockMs = Math.max(longest.clockMs, event.dur / 1000);
  }
  return longest;
}

module.exports = {
  pastedConversion,
  pastedResult,
  distinctConversion,
  distinctResult,
  answerTimes: withPageHelpers(answerTimes),
  startWatching,
  stopWatching,
  occurrences,
  savedOccurrences,
  startCountingResults,
  resultsCounted,
  newestInView,
  showTheFirstLines: withPageHelpers(showTheFirstLines),
  foundPlace,
  installReading: withPageHelpers(installReading),
  noteReadingPlace,
  readingPlaceNow,
  readWhenResultsAreDrawn,
  scrollUpAcrossChunkEdges,
  waitForResults,
  longestMainThreadTask,
};
