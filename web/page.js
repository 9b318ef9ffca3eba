// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 the Pellumar authors

// The page as a console in line mode, around the calculator's module (createPellumar,
// whose readLine, showOutput and onExit are the contract stated in src/platform/web_page.cpp).
// The browser's own input edits the line, so that every keyboard, IME, dictation and
// paste works as it does anywhere else. Every line entered, typed or pasted, waits in
// one queue and is echoed after the prompt that reads it, as if typed there. Ctrl+D on
// an empty entry ends the input and Ctrl+C the run. Each run is a fresh instance of the
// module, shown below the runs before it.
"use strict";

// In a block of its own, which strict mode makes the scope of every name declared in it:
// a classic script's top-level names would be shared with the module's script and stand
// beside the window's own.
{
  const consoleBox = document.getElementById("console");
  const transcript = document.getElementById("transcript");
  const earlierNote = document.getElementById("earlier");
  const laterNote = document.getElementById("later");
  const form = document.getElementById("entry-form");
  const entry = document.getElementById("entry");
  const promptLabel = document.getElementById("prompt");
  const keyboardButton = document.getElementById("keyboard");
  const restartButton = document.getElementById("restart");
  const statusLine = document.getElementById("status");
  const encoder = new TextEncoder();
  const endNotice = "The run has ended. Press Enter or the button below to start a new one.";
  // Chunks of lines are what the browser skips laying out while they are off screen.
  const linesPerChunk = 200;
  // The engines lay out no box taller than a limit, the lowest in Firefox, which a long
  // transcript would pass: only a window of chunks of about this many rows is shown,
  // the newest unless the reader moves it back, and Copy, Save and Print give every
  // line. A chunk's rows are counted as if each row held the few characters that fit
  // on the narrowest screen, so that the window stays far below the limit at any width.
  const rowsShownAtMost = 100000;
  const charactersPerRowAtLeast = 20;
  // Work on the entries in slices of this long, so that the page answers between them,
  // and for at most so long after each frame, so that the next is drawn on time: an
  // engine may otherwise put its frames off behind the slices.
  const sliceMs = 8;
  const slicesPerFrameMs = 10;

  let run = null; // the run in progress; null once it has ended

  // The transcript: one element a run, each of chunks of lines. Only a window of chunks
  // is in the document; the others are kept packed, which a long transcript needs to stay
  // small, or as text while the newest is still written. Text is kept until the next
  // frame, so that a burst of output costs one layout.
  const { pack, unpack } = pellumarTextPacking;
  const view = {
    runElement: null, // the newest run's
    chunk: null, // the newest
    chunkLines: 0,
    chunkCharacters: 0,
    // Every chunk, oldest first: { runElement, element (while shown), text (the newest,
    // out of the window), packed (once complete and out of the window), lines, rows }.
    chunks: [],
    first: 0, // the window of chunks shown
    last: -1,
    rowsShown: 0,
    unshown: "",
    lastLine: "", // the line the entry continues, up to its prompt
    following: true, // the newest line is kept in view unless the reader scrolled back
    held: false, // newer chunks were left out of the window while the reader read back
    scrolledTo: 0, // the console's scroll position last set or seen
    holdsResults: false, // for the question before the page is left
  };

  const windowAtEnd = () => view.last === view.chunks.length - 1;
  // New output joins the window only while the newest line is followed: a reader who
  // scrolled back keeps every line in view where it is, and newer ones wait beyond.
  const windowTakesNew = () => windowAtEnd() && view.following;

  function startRunView() {
    view.runElement = document.createElement("div");
    view.runElement.className = "run";
    view.runElement.hidden = true;
    transcript.append(view.runElement);
    view.chunk = null;
  }

  // Scrolling moves the lines evenly. A chunk laid out for the first time trades its
  // guessed height for its real one, which above the view would move every line in view
  // by the difference: the scroll takes it back, in the frame of the change, before it
  // is drawn. Some engines anchor the scroll so on their own, and some do not.
  const chunkHeight = new WeakMap();
  const chunkHeights = new ResizeObserver((changes) => {
    let above = 0;
    const viewTop = consoleBox.getBoundingClientRect().top;
    for (const change of changes) {
      const height = change.borderBoxSize?.[0]?.blockSize ?? change.contentRect.height;
      const before = chunkHeight.get(change.target);
      chunkHeight.set(change.target, height);
      if (before !== undefined && !view.following && change.target.getBoundingClientRect().top < viewTop) {
        above += height - before;
      }
    }
    if (above !== 0) consoleBox.scrollTop += above;
  });

  function chunkText(chunk) {
    return chunk.element?.textContent ?? chunk.text ?? unpack(chunk.packed);
  }

  // A chunk put in the window, at its start or its end. Its lines were output before,
  // so assistive technology is not to read them out as new: only the newest chunk's
  // output to come is.
  function showChunk(index, atStart) {
    const chunk = view.chunks[index];
    const text = chunkText(chunk);
    chunk.element = document.createElement("div");
    chunk.element.className = "chunk";
    chunk.element.setAttribute("aria-live", "off");
    chunk.element.append(text);
    chunk.text = null;
    if (atStart) {
      chunk.runElement.prepend(chunk.element);
    } else {
      chunk.runElement.append(chunk.element);
    }
    if (chunk.runElement.hidden) chunk.runElement.hidden = false;
    chunkHeights.observe(chunk.element);
    view.rowsShown += chunk.rows;
  }

  // A chunk taken out of the window, packed once it is complete.
  function hideChunk(index) {
    const chunk = view.chunks[index];
    const text = chunk.element.textContent;
    if (chunk === view.chunk) {
      chunk.text = text;
    } else if (chunk.packed === null) {
      chunk.packed = pack(text);
    }
    chunkHeights.unobserve(chunk.element);
    chunk.element.remove();
    chunk.element = null;
    if (chunk.runElement.childElementCount === 0) chunk.runElement.hidden = true;
    view.rowsShown -= chunk.rows;
  }

  function startChunk() {
    const before = view.chunk;
    if (before !== null && before.text !== null) {
      before.packed = pack(before.text);
      before.text = null;
    }
    view.chunk = { runElement: view.runElement, element: null, text: "", packed: null, lines: 0, rows: 0 };
    view.chunkLines = 0;
    view.chunkCharacters = 0;
    if (windowTakesNew()) {
      view.chunk.element = document.createElement("div");
      view.chunk.element.className = "chunk";
      view.chunk.text = null;
      view.runElement.append(view.chunk.element);
      view.runElement.hidden = false;
      chunkHeights.observe(view.chunk.element);
      view.last += 1;
    } else {
      view.held ||= windowAtEnd();
    }
    view.chunks.push(view.chunk);
    showNotes();
  }

  function show(text) {
    if (text === "") return;
    if (view.unshown === "") requestAnimationFrame(showNow);
    view.unshown += text;
    const end = text.lastIndexOf("\n");
    view.lastLine = end < 0 ? view.lastLine + text : text.slice(end + 1);
  }

  function showNow() {
    if (view.unshown === "") return;
    readerScrolledBack();
    let start = 0;
    while (start < view.unshown.length) {
      if (view.chunk === null || view.chunkLines === linesPerChunk) startChunk();
      let end = start;
      while (view.chunkLines < linesPerChunk) {
        const lineEndAt = view.unshown.indexOf("\n", end);
        if (lineEndAt < 0) {
          end = view.unshown.length;
          break;
        }
        end = lineEndAt + 1;
        view.chunkLines += 1;
      }
      const shown = view.unshown.slice(start, end);
      const element = view.chunk.element;
      if (element === null) {
        view.chunk.text += shown;
      } else {
        // A node of its own for each write shown, so that assistive technology, which
        // reads a changed node whole, announces only what is new.
        if (element.hasAttribute("aria-live")) element.removeAttribute("aria-live");
        element.append(shown);
      }
      if (!view.holdsResults) view.holdsResults = / degrees(\.| = )/.test(shown);
      view.chunkCharacters += end - start;
      countNewestRows();
      start = end;
    }
    view.unshown = "";
    if (windowTakesNew()) hideOldest();
    if (view.following) scrollToEnd();
  }

  function countNewestRows() {
    const rows = view.chunkLines + Math.ceil(view.chunkCharacters / charactersPerRowAtLeast);
    if (view.chunk.element !== null) view.rowsShown += rows - view.chunk.rows;
    view.chunk.rows = rows;
    view.chunk.lines = view.chunkLines;
  }

  function showNotes() {
    if (earlierNote.hidden !== (view.first === 0)) earlierNote.hidden = view.first === 0;
    if (laterNote.hidden !== windowAtEnd()) laterNote.hidden = windowAtEnd();
  }

  // Takes the window's oldest chunks out while its rows are too many, and keeps in place
  // the lines a reader who moved the window on is reading.
  function hideOldest() {
    if (view.rowsShown <= rowsShownAtMost) return;
    const height = view.following ? 0 : consoleBox.scrollHeight;
    while (view.rowsShown > rowsShownAtMost && view.first < view.last) {
      hideChunk(view.first);
      view.first += 1;
    }
    showNotes();
    if (!view.following) consoleBox.scrollTop -= height - consoleBox.scrollHeight;
  }

  function showEarlier() {
    const anchor = view.chunks[view.first].element;
    const top = anchor.offsetTop;
    for (let rows = 0; view.first > 0 && rows < rowsShownAtMost / 2; rows += view.chunks[view.first].rows) {
      view.first -= 1;
      showChunk(view.first, true);
    }
    while (view.rowsShown > rowsShownAtMost && view.last > view.first) {
      hideChunk(view.last);
      view.last -= 1;
    }
    view.following = false;
    view.held = false;
    showNotes();
    consoleBox.scrollTop += anchor.offsetTop - top;
    noteShownHeights();
  }

  // The heights the chunks just shown were laid out at, the estimate of those out of
  // sight, so that the change when they are drawn, as their wrapped lines make them
  // taller or shorter, moves the lines below them back.
  function noteShownHeights() {
    for (let index = view.first; index <= view.last; index += 1) {
      const element = view.chunks[index].element;
      if (element !== null && !chunkHeight.has(element)) chunkHeight.set(element, element.offsetHeight);
    }
  }

  function showLater() {
    for (let rows = 0; !windowAtEnd() && rows < rowsShownAtMost / 2; rows += view.chunks[view.last].rows) {
      view.last += 1;
      showChunk(view.last, false);
    }
    view.following = false;
    view.held = false;
    hideOldest();
    showNotes();
  }

  // The window moved to the chunk at index, with as many around it as it holds.
  function showWindowAround(index) {
    for (let shown = view.first; shown <= view.last; shown += 1) hideChunk(shown);
    view.first = index;
    view.last = index;
    showChunk(index, false);
    const fits = (at) => view.rowsShown + view.chunks[at].rows <= rowsShownAtMost;
    for (let grew = true; grew;) {
      grew = false;
      if (view.first > 0 && fits(view.first - 1)) {
        view.first -= 1;
        showChunk(view.first, true);
        grew = true;
      }
      if (!windowAtEnd() && fits(view.last + 1)) {
        view.last += 1;
        showChunk(view.last, false);
        grew = true;
      }
    }
    view.held = false;
    showNotes();
    noteShownHeights();
  }

  // One step to the transcript's first line.
  function showFirst() {
    if (view.first > 0) showWindowAround(0);
    view.following = false;
    consoleBox.scrollTop = 0;
    view.scrolledTo = 0;
  }

  // Back to the newest lines, to be kept in view from now on.
  function follow() {
    view.following = true;
    view.held = false;
    if (windowAtEnd()) return;
    showWindowAround(view.chunks.length - 1);
    scrollToEnd();
  }

  // The newest line is kept in view until the reader scrolls up, and again once the
  // reader is back at the end. Chunks off screen have a guessed height until they are
  // laid out, and wrapped lines make them taller than the guess: the transcript then
  // grows below the view, which is scrolled to its end again; so being short of the
  // end is no sign of the reader's scroll, while a scroll above the place last set is.
  function scrollToEnd() {
    consoleBox.scrollTop = consoleBox.scrollHeight;
    view.scrolledTo = consoleBox.scrollTop;
  }

  const scrolledToTheEnd = () => consoleBox.scrollTop + consoleBox.clientHeight >= consoleBox.scrollHeight - 8;

  // A scroll above the place last set, and short of the end, is the reader's, even
  // before its event comes: output drawn in the same frame must not take it back.
  function readerScrolledBack() {
    if (view.following && !scrolledToTheEnd() && consoleBox.scrollTop < view.scrolledTo - 1) {
      view.following = false;
    }
  }

  consoleBox.addEventListener(
    "scroll",
    () => {
      const atTheEnd = scrolledToTheEnd();
      if (atTheEnd && view.held) {
        follow();
      } else if (windowAtEnd() && atTheEnd) {
        view.following = true;
      } else if (consoleBox.scrollTop < view.scrolledTo - 1 || !windowAtEnd()) {
        view.following = false;
      }
      view.scrolledTo = consoleBox.scrollTop;
    },
    { passive: true },
  );

  const sizeWatch = new ResizeObserver(() => {
    readerScrolledBack();
    if (view.following) scrollToEnd();
  });
  sizeWatch.observe(consoleBox);
  sizeWatch.observe(transcript);

  document.getElementById("show-earlier").addEventListener("click", showEarlier);
  document.getElementById("show-first").addEventListener("click", showFirst);
  document.getElementById("show-later").addEventListener("click", showLater);

  // The text of chunks from up to before `to`, runs apart by a blank line, in pieces
  // handed to `take`, at most one chunk unpacked at a time.
  function eachPiece(from, to, take) {
    for (let index = from; index < to; index += 1) {
      const chunk = view.chunks[index];
      if (index > from && chunk.runElement !== view.chunks[index - 1].runElement) take("\n\n");
      take(chunkText(chunk));
    }
  }

  // Everything shown, runs apart by a blank line, as Copy and Save give it.
  function transcriptText() {
    showNow();
    const pieces = [];
    eachPiece(0, view.chunks.length, (piece) => pieces.push(piece));
    return `${pieces.join("")}\n`;
  }

  // The same as a file, built a few thousand chunks at a time, so that the renderer never
  // holds the whole text.
  function transcriptFile() {
    showNow();
    let file = new Blob([]);
    let pieces = [];
    eachPiece(0, view.chunks.length, (piece) => {
      pieces.push(piece);
      if (pieces.length < 4096) return;
      file = new Blob([file, ...pieces]);
      pieces = [];
    });
    return new Blob([file, ...pieces, "\n"], { type: "text/plain;charset=utf-8" });
  }

  // On paper, the lines out of the window too, for as long as the printing takes.
  const printedEarlier = document.getElementById("printed-earlier");
  const printedLater = document.getElementById("printed-later");
  window.addEventListener("beforeprint", () => {
    showNow();
    const text = (from, to) => {
      const pieces = [];
      eachPiece(from, to, (piece) => pieces.push(piece));
      return pieces.join("");
    };
    printedEarlier.textContent = text(0, view.first);
    printedLater.textContent = text(view.last + 1, view.chunks.length);
  });
  window.addEventListener("afterprint", () => {
    printedEarlier.textContent = "";
    printedLater.textContent = "";
  });

  // Empties the transcript but for the line being entered, which shows its prompt.
  function clearTranscript() {
    showNow();
    transcript.replaceChildren();
    Object.assign(view, {
      chunks: [],
      first: 0,
      last: -1,
      rowsShown: 0,
      following: true,
      held: false,
      holdsResults: false,
    });
    lastFound.chunk = -1;
    showNotes();
    startRunView();
    const line = view.lastLine;
    view.lastLine = "";
    show(line);
    showNow();
  }

  // The page's own find, which reaches the lines out of the window too, where the
  // browser's cannot: Enter finds the next after the one found last, from the first
  // line on, Shift+Enter the one before, around past either end; letters of either case
  // match, as in the browser's. A long transcript is looked through in slices.
  const findForm = document.getElementById("find-form");
  const findField = document.getElementById("find");
  const lastFound = { chunk: -1, at: 0, search: 0 };

  async function find(backwards) {
    const wanted = findField.value;
    if (wanted === "" || view.chunks.length === 0) return;
    showNow();
    const search = ++lastFound.search;
    const pattern = new RegExp(wanted.replace(/[.*+?^${}()|[\]\\]/g, "\\$&"), "gi");
    const count = view.chunks.length;
    const fresh = lastFound.chunk < 0 || lastFound.chunk >= count;
    const from = fresh ? (backwards ? count - 1 : 0) : lastFound.chunk;
    const fromAt = fresh ? (backwards ? Infinity : -1) : lastFound.at;
    let sliceStart = performance.now();
    // The chunk found last is looked through first on one side of the place found, and
    // last on the other.
    for (let step = 0; step <= count; step += 1) {
      const index = (from + (backwards ? count - step : step)) % count;
      const onTheWay = (at) => {
        if (step === 0) return backwards ? at < fromAt : at > fromAt;
        if (step === count) return backwards ? at >= fromAt : at <= fromAt;
        return true;
      };
      let match = null;
      for (const next of chunkText(view.chunks[index]).matchAll(pattern)) {
        if (!onTheWay(next.index)) continue;
        match = next;
        if (!backwards) break;
      }
      if (match !== null) {
        showFound(index, match.index, match[0].length);
        return;
      }
      if (performance.now() - sliceStart > sliceMs) {
        await new Promise((resolve) => setTimeout(resolve));
        if (search !== lastFound.search) return;
        sliceStart = performance.now();
      }
    }
    say(`“${wanted}” is not in the transcript.`);
  }

  // Where a character of a chunk shown is: its text node and its offset there.
  function placeIn(element, offset) {
    let child = element.firstChild;
    for (; offset > child.length; child = child.nextSibling) offset -= child.length;
    return [child, offset];
  }

  function showFound(index, at, length) {
    lastFound.chunk = index;
    lastFound.at = at;
    if (index < view.first || index > view.last) showWindowAround(index);
    view.following = false;
    const element = view.chunks[index].element;
    // Laid out now, so that the place found is known before the view moves to it.
    transcript.querySelector(".found")?.classList.remove("found");
    element.classList.add("found");
    const range = document.createRange();
    range.setStart(...placeIn(element, at));
    range.setEnd(...placeIn(element, at + length));
    const lines = view.chunks.slice(0, index).reduce((sum, chunk) => sum + chunk.lines, 0);
    const line = lines + lineEndsIn(element.textContent.slice(0, at)) + 1;
    const total = view.chunks.reduce((sum, chunk) => sum + chunk.lines, 0);
    const bounds = consoleBox.getBoundingClientRect();
    consoleBox.scrollTop += range.getBoundingClientRect().top - bounds.top - consoleBox.clientHeight / 2;
    view.scrolledTo = consoleBox.scrollTop;
    const selection = document.getSelection();
    selection.removeAllRanges();
    selection.addRange(range);
    say(`Found on line ${line.toLocaleString("en")} of ${total.toLocaleString("en")}.`);
  }

  findField.addEventListener("keydown", (event) => {
    if (event.key === "Enter") {
      event.preventDefault();
      find(event.shiftKey);
    } else if (event.key === "Escape") {
      entry.focus();
    }
  });
  findField.addEventListener("input", () => {
    lastFound.chunk = -1;
  });
  findForm.addEventListener("submit", (event) => event.preventDefault());

  // While lines are out of the window, the keys of the browser's find go to the page's.
  document.addEventListener("keydown", (event) => {
    const findKeys = (event.ctrlKey || event.metaKey) && !event.altKey && event.key.toLowerCase() === "f";
    if (findKeys && (view.first > 0 || !windowAtEnd()) && document.activeElement !== findField) {
      event.preventDefault();
      findField.focus();
      findField.select();
    }
  });
  // Entries as the program gets them: full-width and other compatibility forms as ASCII
  // (NFKC), a comma, the decimal mark of many keypads, as the program's point, and the
  // minus sign of typeset text, which NFKC keeps, as the hyphen-minus.
  function asTyped(text) {
    return text.normalize("NFKC").replace(/[,\u2212]/g, (mark) => (mark === "," ? "." : "-"));
  }

  // The entry shows what the program will get, as it is typed.
  function normalizeEntry() {
    const value = entry.value;
    const typed = asTyped(value);
    if (typed === value) return;
    const caret = asTyped(value.slice(0, entry.selectionEnd ?? value.length)).length;
    entry.value = typed;
    entry.setSelectionRange(caret, caret);
  }

  // Texts entered and not yet read, oldest first: each one or more lines, or null for the
  // end of input. The one at head is read from offset on.
  const queue = {
    texts: [],
    head: 0,
    offset: 0,
    pasting: false, // lines pasted are being entered, which the status line tells
    linesPasted: 0, // lines entered since the paste began
  };

  function queueText(text) {
    queue.texts.push(text);
  }

  function dropFirstWaiting() {
    queue.texts[queue.head] = undefined;
    queue.head += 1;
    queue.offset = 0;
    if (queue.head === queue.texts.length) {
      queue.texts.length = 0;
      queue.head = 0;
    }
  }

  // A line ends at a line feed, a carriage return or both, as pasted from any system;
  // each is found as the line is read, so that nothing goes over a whole paste at once.
  const lineEnd = /\r\n?|\n/g;

  // The next line entered, with "\n" for its line end if it has one; null for the end of
  // input.
  function takeWaitingLine() {
    const text = queue.texts[queue.head];
    if (text === null) {
      dropFirstWaiting();
      return null;
    }
    lineEnd.lastIndex = queue.offset;
    const found = lineEnd.exec(text);
    const line = found === null ? text.slice(queue.offset) : `${text.slice(queue.offset, found.index)}\n`;
    queue.offset = found === null ? text.length : lineEnd.lastIndex;
    if (queue.offset === text.length) dropFirstWaiting();
    return asTyped(line);
  }

  function waitingLines() {
    let count = 0;
    for (let index = queue.head; index < queue.texts.length; index += 1) {
      const text = queue.texts[index];
      if (text === null) continue;
      lineEnd.lastIndex = index === queue.head ? queue.offset : 0;
      let from = lineEnd.lastIndex;
      for (; lineEnd.exec(text) !== null; from = lineEnd.lastIndex) count += 1;
      if (from < text.length) count += 1;
    }
    return count;
  }

  function dropWaiting() {
    queue.texts.length = 0;
    queue.head = 0;
    queue.offset = 0;
  }

  // The entries sent in this page's life, for ArrowUp and ArrowDown, the newest
  // historySize of them, as a shell keeps, each from the moment it is entered, typed or
  // pasted, however far ahead of the program; kept nowhere else but across a reload.
  const historySize = 1000;
  const entryHistory = {
    lines: [],
    at: 0, // lines.length when not walking through them
    draft: "", // the entry as it was before the walk began
  };

  function remember(line) {
    const text = line.replace(/\n$/, "");
    const walking = entryHistory.at < entryHistory.lines.length;
    if (text !== "" && text !== entryHistory.lines[entryHistory.lines.length - 1]) entryHistory.lines.push(text);
    if (entryHistory.lines.length >= 2 * historySize) {
      const dropped = entryHistory.lines.length - historySize;
      entryHistory.lines.splice(0, dropped);
      entryHistory.at = walking ? Math.max(0, entryHistory.at - dropped) : entryHistory.lines.length;
    }
    if (!walking) entryHistory.at = entryHistory.lines.length;
  }

  // The lines of a text entered, as the program will get them, at once, however far
  // ahead of the program: only the newest historySize lines can stay, so only those are
  // taken apart, from the end.
  function rememberEntered(text) {
    let start = text.length - 1;
    for (let ends = 0; start > 0; start -= 1) {
      const code = text.charCodeAt(start - 1);
      if ((code === 10 || code === 13) && ++ends === historySize) break;
    }
    for (const line of text.slice(start).split(lineEnd)) remember(asTyped(line));
  }

  function walkHistory(step) {
    const to = entryHistory.at + step;
    if (to < 0 || to > entryHistory.lines.length) return;
    if (entryHistory.at === entryHistory.lines.length) entryHistory.draft = entry.value;
    entryHistory.at = to;
    entry.value = to === entryHistory.lines.length ? entryHistory.draft : entryHistory.lines[to];
    entry.setSelectionRange(entry.value.length, entry.value.length);
  }

  // The entry takes nothing while the program runs without reading: the farewell's pause.
  // Its name is the prompt it answers, which an empty line does not change.
  let promptName = "";

  function showState() {
    const paused = run !== null && run.paused;
    if (entry.readOnly !== paused) {
      entry.readOnly = paused;
      entry.placeholder = paused ? "Please wait" : "";
    }
    if (view.lastLine.trim() !== "") promptName = view.lastLine.trim();
    const name = run === null ? "The run has ended. Enter starts a new one." : promptName || "Entry:";
    if (promptLabel.textContent !== name) promptLabel.textContent = name;
  }

  function startRun() {
    showNow();
    if (view.chunk !== null) startRunView();
    view.lastLine = "";
    restartButton.hidden = true;
    const decoder = new TextDecoder();
    const thisRun = { reader: null, rest: null, inputEnded: false, paused: false };
    run = thisRun;
    showState();
    createPellumar({
      readLine: (size) =>
        new Promise((resolve) => {
          thisRun.reader = { resolve, size };
          thisRun.paused = false;
          feed(thisRun);
          if (run === thisRun) showState();
        }),
      showOutput: (bytes) => {
        if (run === thisRun) show(decoder.decode(bytes, { stream: true }));
      },
      onExit: () => {
        if (run === thisRun) endRun(false);
      },
    });
  }

  // When the page next looks at the run: the program goes on at once after a read and
  // reads again, so that if it has not by the next task it is pausing; and the entries
  // are fed in slices of sliceMs, each slice started by a task of its own, after the
  // next frame once they took slicesPerFrameMs since the last.
  const pacing = { pauseCheckDue: false, sliceStart: 0, feedDue: false, frameStart: 0, lastFed: 0 };

  function checkForPause() {
    if (pacing.pauseCheckDue) return;
    pacing.pauseCheckDue = true;
    setTimeout(() => {
      pacing.pauseCheckDue = false;
      if (run !== null && run.reader === null && !run.paused) {
        run.paused = true;
        showState();
      }
    });
  }

  // A new task for the next slice of entries, without the delay that nested timers get.
  const nextSlice = new MessageChannel();

  // A page out of sight draws no frames, nor may a window hidden behind others: the
  // timer goes on without them.
  function sliceAfterFrame() {
    let started = false;
    const start = () => {
      if (started) return;
      started = true;
      pacing.frameStart = performance.now();
      nextSlice.port2.postMessage(null);
    };
    requestAnimationFrame(start);
    setTimeout(start, 100);
  }

  // An entry after a while without one is answered at once: only lines that follow one
  // another wait for a frame.
  function scheduleSlice(now) {
    if (pacing.feedDue) return;
    pacing.feedDue = true;
    if (now - pacing.lastFed > sliceMs) pacing.frameStart = now;
    if (document.visibilityState === "visible" && now - pacing.frameStart > slicesPerFrameMs) {
      sliceAfterFrame();
    } else {
      nextSlice.port2.postMessage(null);
    }
  }

  nextSlice.port1.onmessage = () => {
    pacing.feedDue = false;
    pacing.sliceStart = performance.now();
    if (run !== null) feed(run);
  };

  // The line as UTF-8, in a buffer that each line uses again, since a long paste would
  // otherwise leave one for the collector at each line.
  let lineBytes = new Uint8Array(1024);

  function encoded(line) {
    if (3 * line.length > lineBytes.length) lineBytes = new Uint8Array(3 * line.length);
    return lineBytes.subarray(0, encoder.encodeInto(line, lineBytes).written);
  }

  // Gives the waiting read the next line, echoed after its prompt, or as much of it as
  // the read takes.
  function feed(someRun) {
    if (run !== someRun || someRun.reader === null) return;
    if (someRun.rest === null && !someRun.inputEnded) {
      if (queue.head === queue.texts.length) return;
      const now = performance.now();
      if (now - pacing.sliceStart > sliceMs) {
        scheduleSlice(now);
        return;
      }
      pacing.lastFed = now;
      const line = takeWaitingLine();
      if (queue.pasting) queue.linesPasted += 1;
      if (queue.pasting && queue.head === queue.texts.length) {
        say(`Entered ${plural(queue.linesPasted, "line")}.`);
        queue.pasting = false;
      }
      if (line === null) {
        someRun.inputEnded = true;
      } else {
        show(line);
        someRun.rest = encoded(line);
      }
    }
    const reader = someRun.reader;
    someRun.reader = null;
    checkForPause();
    if (someRun.rest === null) {
      reader.resolve(new Uint8Array(0));
    } else if (someRun.rest.length <= reader.size) {
      reader.resolve(someRun.rest);
      someRun.rest = null;
    } else {
      reader.resolve(someRun.rest.subarray(0, reader.size));
      someRun.rest = someRun.rest.subarray(reader.size);
    }
  }

  // Hands the entry over with the line end given; an empty text is the end of input.
  function sendEntry(ending) {
    const text = entry.value + ending;
    entry.value = "";
    entryHistory.at = entryHistory.lines.length;
    follow();
    rememberEntered(text);
    queueText(text === "" ? null : text);
    if (run !== null) feed(run);
  }

  // Enter: after the end of a run it starts a new one, which reads what waits first.
  function pressEnter() {
    if (run === null) {
      startRun();
      if (entry.value === "") {
        feed(run);
        return;
      }
    } else if (run.paused) {
      return;
    }
    sendEntry("\n");
  }

  // Text put in at the selection. Each line end in it counts as Enter, and what follows
  // the last one stays in the entry. During the farewell's pause the lines wait for the
  // next run, which reads them first, and the page says so.
  function insertText(text) {
    const paused = run !== null && run.paused;
    const firstEnd = text.search(/[\r\n]/);
    if (firstEnd < 0) {
      entry.setRangeText(text, entry.selectionStart, entry.selectionEnd, "end");
      normalizeEntry();
      return;
    }
    const lastEnd = Math.max(text.lastIndexOf("\n"), text.lastIndexOf("\r"));
    const value = entry.value;
    const block =
      value.slice(0, entry.selectionStart) +
      text.slice(0, firstEnd) +
      value.slice(entry.selectionEnd) +
      text.slice(firstEnd, lastEnd + 1);
    entry.value = text.slice(lastEnd + 1);
    normalizeEntry();
    entryHistory.at = entryHistory.lines.length;
    follow();
    rememberEntered(block);
    queueText(block);
    if (paused) {
      say("The lines pasted wait for the next run, which reads them first.");
      return;
    }
    if (lastEnd > firstEnd + (text.startsWith("\r\n", firstEnd) ? 1 : 0)) {
      if (!queue.pasting) queue.linesPasted = 0;
      queue.pasting = true;
      say("Entering the lines pasted…", false);
    }
    if (run === null) startRun();
    feed(run);
  }

  function plural(count, one) {
    return `${count.toLocaleString("en")} ${one}${count === 1 ? "" : "s"}`;
  }

  // Lines entered that the run did not read are kept for the next, unless it was stopped.
  function endRun(interrupted) {
    run = null;
    let kept = "";
    const unread = waitingLines();
    if (unread > 0 && interrupted) {
      kept = `${plural(unread, "line")} entered and not read were dropped.\n`;
      dropWaiting();
    } else if (unread > 0) {
      kept = `${plural(unread, "line")} entered and not read wait for the next run, which reads them first.\n`;
    }
    if (queue.pasting) say("");
    queue.pasting = false;
    show(`\n\n${kept}${endNotice}`);
    restartButton.hidden = false;
    showState();
  }

  function nothingSelected() {
    return entry.selectionStart === entry.selectionEnd && String(document.getSelection()) === "";
  }

  // A short message in the status line, gone after a while unless it tells of work going on.
  function say(text, fades = true) {
    statusLine.textContent = text;
    if (!fades) return;
    setTimeout(() => {
      if (statusLine.textContent === text) statusLine.textContent = "";
    }, 5000);
  }

  form.addEventListener("submit", (event) => {
    event.preventDefault();
    pressEnter();
  });

  // After each of the page's buttons and the manual's link, once it has done its work,
  // the entry has the focus, so that the next keys and Enter go to the calculator and a
  // soft keyboard stays open; a button that hid itself would leave it nowhere.
  document.querySelector("main").addEventListener("click", (event) => {
    if (event.target.closest("button, a")) entry.focus();
  });

  // Soft keyboards, dictation and suggestions may commit a line end as text, with no key.
  entry.addEventListener("beforeinput", (event) => {
    if (run !== null && run.paused) {
      event.preventDefault();
    } else if (event.inputType === "insertLineBreak" || event.inputType === "insertParagraph") {
      event.preventDefault();
      pressEnter();
    } else if (typeof event.data === "string" && /[\r\n]/.test(event.data)) {
      event.preventDefault();
      insertText(event.data);
    }
  });

  entry.addEventListener("input", (event) => {
    if (!event.isComposing) normalizeEntry();
  });
  entry.addEventListener("compositionend", normalizeEntry);

  // A paste of one line into a run is the browser's own; lines, or a paste after the end
  // or during the pause, go as they would be typed.
  entry.addEventListener("paste", (event) => {
    const text = event.clipboardData?.getData("text/plain") ?? "";
    if (run !== null && !run.paused && !/[\r\n]/.test(text)) return;
    event.preventDefault();
    if (run === null) startRun();
    insertText(text);
  });

  // Enter is taken here, before a browser both submits the form and inserts a line break.
  entry.addEventListener("keydown", (event) => {
    if (event.isComposing || event.keyCode === 229) return;
    if (event.key === "Enter") {
      event.preventDefault();
      pressEnter();
      return;
    }
    if (
      (event.key === "ArrowUp" || event.key === "ArrowDown") &&
      !event.altKey &&
      !event.ctrlKey &&
      !event.metaKey &&
      !event.shiftKey &&
      !entry.readOnly
    ) {
      event.preventDefault();
      walkHistory(event.key === "ArrowUp" ? -1 : 1);
      return;
    }
    if (!event.ctrlKey || event.altKey || event.metaKey || run === null) return;
    const key = event.key.toLowerCase();
    if (key === "d" && !run.paused) {
      event.preventDefault();
      sendEntry("");
    } else if (key === "c" && nothingSelected()) {
      event.preventDefault();
      show(`${entry.value}^C`);
      entry.value = "";
      endRun(true);
    }
  });

  // The transcript is for reading; a click on it without a selection, or a key that
  // types, goes on in the entry, unless it is for a button of the transcript's own.
  consoleBox.addEventListener("click", (event) => {
    if (String(document.getSelection()) === "" && !event.target.closest("button")) entry.focus();
  });
  consoleBox.addEventListener("keydown", (event) => {
    if (event.ctrlKey || event.metaKey || event.altKey || event.target.closest("button")) return;
    if ((event.key.length === 1 && event.key !== " ") || event.key === "Backspace" || event.key === "Enter") {
      entry.focus();
    }
  });

  keyboardButton.addEventListener("click", () => {
    const full = keyboardButton.getAttribute("aria-pressed") !== "true";
    keyboardButton.setAttribute("aria-pressed", String(full));
    entry.inputMode = full ? "text" : "decimal";
  });

  restartButton.addEventListener("click", () => {
    startRun();
    feed(run);
  });

  function copy(text, done) {
    const copied =
      navigator.clipboard?.writeText(text) ?? Promise.reject(new Error("this browser has no clipboard here"));
    copied.then(
      () => say(done),
      (error) => say(`Could not copy: ${error.message}`),
    );
  }

  // The whole transcript as a file where the clipboard takes one, so that the page never
  // holds its text in one piece.
  document.getElementById("copy").addEventListener("click", () => {
    if (typeof ClipboardItem === "undefined" || !navigator.clipboard?.write) {
      copy(transcriptText(), "Copied the transcript.");
      return;
    }
    const file = new Blob([transcriptFile()], { type: "text/plain" });
    navigator.clipboard.write([new ClipboardItem({ "text/plain": file })]).then(
      () => say("Copied the transcript."),
      (error) => say(`Could not copy: ${error.message}`),
    );
  });

  // A result line: "12.5 degrees = 12d 30m 0s." or "12d 30m 0s = 12.5 degrees.", never
  // an entry echoed after a prompt, which ends in ":".
  const resultLine = /^-?[\d.][^:\n]* = [^:\n]*\.$/;

  // A double click on a result selects and copies that line; elsewhere it
  // selects a word, as the browser does.
  transcript.addEventListener("dblclick", () => {
    const selection = document.getSelection();
    const node = selection.anchorNode;
    if (node === null || node.nodeType !== Node.TEXT_NODE || !node.parentElement.classList.contains("chunk")) return;
    let at = selection.anchorOffset;
    for (let before = node.previousSibling; before !== null; before = before.previousSibling) at += before.length;
    const chunk = node.parentElement;
    const text = chunk.textContent;
    const start = text.lastIndexOf("\n", at - 1) + 1;
    const end = text.indexOf("\n", at) < 0 ? text.length : text.indexOf("\n", at);
    const line = text.slice(start, end);
    if (!resultLine.test(line)) return;
    const range = document.createRange();
    range.setStart(...placeIn(chunk, start));
    range.setEnd(...placeIn(chunk, end));
    selection.removeAllRanges();
    selection.addRange(range);
    copy(line, `Copied “${line}”.`);
  });

  document.getElementById("save").addEventListener("click", () => {
    const now = new Date();
    const stamp = [
      now.getFullYear(),
      now.getMonth() + 1,
      now.getDate(),
      now.getHours(),
      now.getMinutes(),
      now.getSeconds(),
    ].map((part) => String(part).padStart(2, "0"));
    const link = document.createElement("a");
    link.href = URL.createObjectURL(transcriptFile());
    link.download = `pellumar-${stamp.slice(0, 3).join("-")}-${stamp.slice(3).join("")}.txt`;
    link.click();
    setTimeout(() => URL.revokeObjectURL(link.href), 60000);
    say(`Saved ${link.download}.`);
  });

  document.getElementById("print").addEventListener("click", () => {
    showNow();
    window.print();
  });

  document.getElementById("clear").addEventListener("click", clearTranscript);

  // Below about 600 px of height, as when a soft keyboard takes the screen, the header
  // keeps only its title row.
  if (window.visualViewport) {
    const fit = () =>
      document.documentElement.classList.toggle("compact", visualViewport.height * visualViewport.scale < 600);
    visualViewport.addEventListener("resize", fit);
    fit();
  }

  // The update's Reload leaves without the question before the page is left.
  let reloadingForUpdate = false;

  // Served, the page keeps its files for use offline; opened as a file it cannot, nor needs
  // to. A new release's worker is ready after it installs; the page says so and leaves
  // the reload to the user.
  if ("serviceWorker" in navigator && location.protocol.startsWith("http")) {
    navigator.serviceWorker
      .register("service_worker.js")
      .then((registration) => {
        registration.addEventListener("updatefound", () => {
          const worker = registration.installing;
          if (worker === null || navigator.serviceWorker.controller === null) return;
          worker.addEventListener("statechange", () => {
            if (worker.state === "installed" || worker.state === "activated") {
              document.getElementById("update").hidden = false;
            }
          });
        });
        document.addEventListener("visibilitychange", () => {
          if (document.visibilityState === "visible") registration.update().catch(() => {});
        });
      })
      .catch((error) => console.warn(`Pellumar will not work offline: ${error}`));
    document.getElementById("reload").addEventListener("click", () => {
      reloadingForUpdate = true;
      location.reload();
    });
  }

  // The transcript and the entries' history outlive a reload of this tab, the update's
  // among them, in sessionStorage, which the browser empties when the tab closes: what
  // does not fit is dropped from the start, and the page says so. Closing or reloading
  // the tab with results on the page asks first, but for the update's Reload.
  const keptKey = "pellumar-kept-transcript";

  function lineEndsIn(text, from = 0) {
    let count = 0;
    for (let end = text.indexOf("\n", from); end >= 0; end = text.indexOf("\n", end + 1)) count += 1;
    return count;
  }

  // The newest `length` characters of the transcript's text, or fewer, from the start of
  // a line, after a note of the lines left out: those of the whole, lines, less those
  // kept, counted over the end alone.
  function transcriptEnd(text, lines, length) {
    if (length >= text.length) return text;
    const start = text.indexOf("\n", text.length - length - 1) + 1;
    const leftOut = lines - lineEndsIn(text, start);
    return (
      `(The first ${plural(leftOut, "line")} of the transcript were too many to keep across the reload.)\n` +
      text.slice(start)
    );
  }

  // As much of the transcript as the storage takes: the whole, or else the longest end
  // found between the halves that do and do not fit. A failed write leaves the last
  // that fitted.
  window.addEventListener("pagehide", () => {
    const text = transcriptText();
    try {
      sessionStorage.setItem(
        `${keptKey}-state`,
        JSON.stringify({ unread: waitingLines(), history: entryHistory.lines }),
      );
    } catch {
      return; // no storage here
    }
    // The text as it is, not in JSON, whose escapes would take a character more a line.
    let lines = -1; // counted once, if the whole does not fit
    const keep = (length) => {
      if (length < text.length && lines < 0) lines = lineEndsIn(text);
      try {
        sessionStorage.setItem(keptKey, transcriptEnd(text, lines, length));
        return true;
      } catch {
        return false; // too large for the browser's storage
      }
    };
    let fits = text.length;
    let tooLong = fits + 1;
    while (fits > 0 && !keep(fits)) {
      tooLong = fits;
      fits = Math.floor(fits / 2);
    }
    while (fits > 0 && tooLong - fits > Math.max(1024, fits / 100)) {
      const length = Math.floor((fits + tooLong) / 2);
      if (keep(length)) {
        fits = length;
      } else {
        tooLong = length;
      }
    }
  });

  window.addEventListener("beforeunload", (event) => {
    showNow();
    if (reloadingForUpdate || !view.holdsResults) return;
    event.preventDefault();
    event.returnValue = "";
  });

  function restoreKept() {
    let kept = null;
    try {
      kept = { text: sessionStorage.getItem(keptKey), ...JSON.parse(sessionStorage.getItem(`${keptKey}-state`)) };
      sessionStorage.removeItem(keptKey);
      sessionStorage.removeItem(`${keptKey}-state`);
    } catch {
      return;
    }
    if (typeof kept.text !== "string") return;
    startRunView();
    const dropped =
      Number.isInteger(kept.unread) && kept.unread > 0
        ? `; ${plural(kept.unread, "line")} entered and not yet read were dropped`
        : "";
    show(`${kept.text.replace(/\n$/, "")}\n\n(The page was reloaded here${dropped}.)`);
    showNow();
    if (Array.isArray(kept.history)) {
      entryHistory.lines.push(...kept.history.filter((line) => typeof line === "string").slice(-historySize));
      entryHistory.at = entryHistory.lines.length;
    }
  }

  restoreKept();
  startRunView();
  entry.focus();
  startRun();
}
