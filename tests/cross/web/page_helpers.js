// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 the Pellumar authors

// What the page's tests do inside the page, written once: a paste as the clipboard's
// paste event brings it, and a wait for frames drawn. Each runs in the page on its own
// through any driver's evaluate; a function for the page that needs them takes them as
// its second parameter and is handed to evaluate through withPageHelpers, since a
// driver sends a function's text alone, without what it refers to.
"use strict";

// In the page: text pasted into the entry, as the clipboard's paste event brings it.
function pasteIntoEntry(text) {
  const data = new DataTransfer();
  data.setData("text/plain", text);
  document
    .getElementById("entry")
    .dispatchEvent(new ClipboardEvent("paste", { clipboardData: data, bubbles: true, cancelable: true }));
  return true;
}

// In the page: waits until `count` frames are drawn from now; gives the last one's time.
function framesDrawn(count) {
  return new Promise((resolve) => {
    let left = count;
    const drawn = (now) => {
      left -= 1;
      if (left > 0) requestAnimationFrame(drawn);
      else resolve(now);
    };
    requestAnimationFrame(drawn);
  });
}

// A function for the page, (argument, { pasteIntoEntry, framesDrawn }) => ..., as one
// whose own text holds the helpers, so that evaluate can take it with one argument.
function withPageHelpers(code) {
  return new Function(
    "argument",
    `return (${code})(argument, { pasteIntoEntry: ${pasteIntoEntry}, framesDrawn: ${framesDrawn} });`,
  );
}

module.exports = { pasteIntoEntry, framesDrawn, withPageHelpers };
