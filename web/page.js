// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 the Pellumar authors

// The page as a console in line mode, around the calculator's module (createPellumar,
// whose readLine, showOutput and onExit are the contract stated in src/platform/web_page.cpp).
// The browser's own input edits the line, so that every keyboard, IME, dictation and
// paste works as it does anywhere else; Enter hands the line over and echoes it after
// its prompt, as a terminal does. Text with line ends enters its lines one by one,
// Ctrl+D on an empty entry ends the input and Ctrl+C the run. Each run is a fresh
// instance of the module.
"use strict";

const transcript = document.getElementById("transcript");
const form = document.getElementById("entry-form");
const entry = document.getElementById("entry");
const prompt = document.getElementById("prompt");
const keyboardButton = document.getElementById("keyboard");
const restartButton = document.getElementById("restart");
const lineEnd = /\r\n|\r|\n/;
const encoder = new TextEncoder();
let run = null;  // the run in progress; null once it has ended
let lastLine = "";  // the transcript's line that the entry continues
let unshown = "";  // text for the transcript at the next frame, so that a burst costs one layout

function show(text) {
  if (unshown === "") requestAnimationFrame(showNow);
  unshown += text;
  const end = text.lastIndexOf("\n");
  lastLine = end < 0 ? lastLine + text : text.slice(end + 1);
}

function showNow() {
  transcript.append(unshown);
  unshown = "";
  transcript.scrollTop = transcript.scrollHeight;
}

// The entry takes nothing while the program runs without reading: the farewell's pause.
function showState() {
  const paused = run !== null && run.paused;
  entry.readOnly = paused;
  entry.placeholder = paused ? "Please wait" : "";
  prompt.textContent = run === null ? "The run has ended. Enter starts a new one." : lastLine.trim() || "Entry:";
}

function startRun() {
  transcript.textContent = "";
  unshown = "";
  lastLine = "";
  restartButton.hidden = true;
  const decoder = new TextDecoder();
  const thisRun = { pending: [], inputEnded: false, reader: null, paused: false };
  run = thisRun;
  showState();
  createPellumar({
    readLine: (size) => new Promise((resolve) => {
      thisRun.reader = { resolve, size };
      thisRun.paused = false;
      handOver(thisRun);
      if (run === thisRun) showState();
    }),
    showOutput: (bytes) => {
      if (run === thisRun) show(decoder.decode(bytes, { stream: true }));
    },
    onExit: () => {
      if (run === thisRun) endRun();
    },
  });
}

// Gives the waiting read the next line, or as much of it as it takes. The program goes
// on at once and reads again; if it has not by the next task, it is pausing.
function handOver(someRun) {
  const reader = someRun.reader;
  if (reader === null || (someRun.pending.length === 0 && !someRun.inputEnded)) return;
  someRun.reader = null;
  setTimeout(() => {
    if (run === someRun && someRun.reader === null) {
      someRun.paused = true;
      showState();
    }
  });
  if (someRun.pending.length === 0) {
    reader.resolve(new Uint8Array(0));
    return;
  }
  const line = someRun.pending[0];
  if (line.length <= reader.size) {
    someRun.pending.shift();
    reader.resolve(line);
  } else {
    someRun.pending[0] = line.subarray(reader.size);
    reader.resolve(line.subarray(0, reader.size));
  }
}

// Hands the entry over with the line end given, echoed as a terminal echoes it.
function send(ending) {
  const text = entry.value + ending;
  entry.value = "";
  show(text);
  run.pending.push(encoder.encode(text));
  handOver(run);
}

// Enter: after the end of a run it starts a new one, which a line typed meanwhile feeds.
function submit() {
  if (run === null) {
    startRun();
    if (entry.value === "") return;
  } else if (run.paused) {
    return;
  }
  send("\n");
}

// Text put in at the selection; each line end in it counts as Enter.
function enter(text) {
  if (run !== null && run.paused) return;
  const [first, ...more] = text.split(lineEnd);
  entry.setRangeText(first, entry.selectionStart, entry.selectionEnd, "end");
  for (const line of more) {
    submit();
    entry.value = line;
  }
}

function endRun() {
  run = null;
  show("\n\nThe run has ended. Press Enter or the button below to start a new one.\n");
  restartButton.hidden = false;
  showState();
}

function nothingSelected() {
  return entry.selectionStart === entry.selectionEnd && String(document.getSelection()) === "";
}

// Send; a tap on it leaves the focus in the entry, so that a soft keyboard stays open.
form.addEventListener("submit", (event) => {
  event.preventDefault();
  submit();
  entry.focus();
});

// Soft keyboards, dictation and suggestions may commit a line end as text, with no key.
entry.addEventListener("beforeinput", (event) => {
  if (run !== null && run.paused) {
    event.preventDefault();
  } else if (event.inputType === "insertLineBreak" || event.inputType === "insertParagraph") {
    event.preventDefault();
    submit();
  } else if (typeof event.data === "string" && lineEnd.test(event.data)) {
    event.preventDefault();
    enter(event.data);
  }
});

// A paste of one line into a run is the browser's own; lines, or a paste after the end,
// go as they would be typed.
entry.addEventListener("paste", (event) => {
  const text = event.clipboardData?.getData("text/plain") ?? "";
  if (run !== null && !run.paused && !lineEnd.test(text)) return;
  event.preventDefault();
  if (run === null) startRun();
  enter(text);
});

// Enter is taken here, before a browser both submits the form and inserts a line break.
entry.addEventListener("keydown", (event) => {
  if (event.isComposing || event.keyCode === 229) return;
  if (event.key === "Enter") {
    event.preventDefault();
    submit();
    return;
  }
  if (!event.ctrlKey || event.altKey || event.metaKey || run === null) return;
  const key = event.key.toLowerCase();
  if (key === "d" && !run.paused) {
    event.preventDefault();
    if (entry.value === "") {
      run.inputEnded = true;
      handOver(run);
    } else {
      send("");
    }
  } else if (key === "c" && nothingSelected()) {
    event.preventDefault();
    show(entry.value + "^C");
    entry.value = "";
    endRun();
  }
});

keyboardButton.addEventListener("click", () => {
  const full = keyboardButton.getAttribute("aria-pressed") !== "true";
  keyboardButton.setAttribute("aria-pressed", String(full));
  entry.inputMode = full ? "text" : "decimal";
  entry.focus();
});

restartButton.addEventListener("click", () => {
  startRun();
  entry.focus();
});

// Served, the page keeps its files for use offline; opened as a file it cannot, nor needs to.
if ("serviceWorker" in navigator && location.protocol.startsWith("http")) {
  navigator.serviceWorker.register("service_worker.js")
    .catch((error) => console.warn(`Pellumar will not work offline: ${error}`));
}

entry.focus();
startRun();
