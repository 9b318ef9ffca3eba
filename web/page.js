// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 the Pellumar authors

// The page as a console in line mode, around the calculator's module (createPellumar):
// typed characters echo, Backspace edits the line, Enter hands the line over with a
// line end, pasted lines go one by one, Ctrl+D on an empty line ends the input and
// Ctrl+C the run. Each run is a fresh instance of the module.
"use strict";

const terminal = new Terminal({ cols: 80, rows: 30, convertEol: true, screenReaderMode: true });
const restartButton = document.getElementById("restart");
const encoder = new TextEncoder();
let run = null;  // the run in progress; null once it has ended

function startRun() {
  terminal.reset();
  restartButton.hidden = true;
  const thisRun = { line: "", pending: [], inputEnded: false, reader: null, afterCarriageReturn: false };
  run = thisRun;
  createPellumar({
    readLine: (size) => new Promise((resolve) => {
      thisRun.reader = { resolve, size };
      handOver(thisRun);
    }),
    showOutput: (bytes) => {
      if (run === thisRun) terminal.write(bytes);
    },
    onExit: () => {
      if (run === thisRun) endRun();
    },
  });
}

// Gives the waiting read the next line, or as much of it as it takes.
function handOver(someRun) {
  const reader = someRun.reader;
  if (reader === null || (someRun.pending.length === 0 && !someRun.inputEnded)) return;
  someRun.reader = null;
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

function send(text) {
  run.pending.push(encoder.encode(text));
  handOver(run);
}

function endRun() {
  run = null;
  terminal.write("\r\n\r\nThe run has ended. Press Enter or the button below to start a new one.\r\n");
  restartButton.hidden = false;
}

function typed(character) {
  const afterCarriageReturn = run.afterCarriageReturn;
  run.afterCarriageReturn = character === "\r";
  if (character === "\r" || (character === "\n" && !afterCarriageReturn)) {
    terminal.write("\r\n");
    send(run.line + "\n");
    run.line = "";
  } else if (character === "\x7f" || character === "\b") {
    const characters = Array.from(run.line);
    if (characters.length > 0) {
      run.line = characters.slice(0, -1).join("");
      terminal.write("\b \b");
    }
  } else if (character === "\x04") {
    if (run.line === "") {
      run.inputEnded = true;
      handOver(run);
    } else {
      send(run.line);
      run.line = "";
    }
  } else if (character === "\x03") {
    terminal.write("^C");
    endRun();
  } else if (character >= " ") {
    run.line += character;
    terminal.write(character);
  }
}

terminal.onData((data) => {
  if (run === null) {
    if (data.includes("\r")) startRun();
    return;
  }
  if (data.startsWith("\x1b")) return;  // arrows and other keys that move nothing here
  for (const character of data) {
    if (run === null) return;
    typed(character);
  }
});

restartButton.addEventListener("click", () => {
  startRun();
  terminal.focus();
});

terminal.open(document.getElementById("terminal"));
terminal.focus();
startRun();
