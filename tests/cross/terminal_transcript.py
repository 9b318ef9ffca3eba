#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 the Pellumar authors

"""What a terminal of 80 columns shows of a session with a program: the program runs
on a pseudo-terminal, whose line discipline echoes and edits what is typed, and each
step's keys are typed once the screen ends with the step's prompt.

Usage: terminal_transcript.py [--no-wrap] PROGRAM < STEPS.json
STEPS.json is a list of [prompt, keys]. The screen's rows go to standard output, each
without trailing blanks; the program must end by itself after the last step, and
one that shows a prompt again (a text ending in ":") fails at once. With --no-wrap a
row is as long as its line, as a window that wraps by itself receives it."""

import json
import os
import select
import subprocess
import sys
import time

COLUMNS = 80


def render(text, columns):
    """The rows a terminal shows for text: line ends, carriage returns, backspaces and
    printable characters, wrapping at the last column, if any."""
    rows, column = [[]], 0
    for character in text:
        row = rows[-1]
        if character == "\n":
            rows.append([])
            column = 0
        elif character == "\r":
            column = 0
        elif character == "\b":
            column = max(0, column - 1)
        elif character >= " ":
            if column == columns:
                rows.append([])
                row, column = rows[-1], 0
            row.extend(" " * (column + 1 - len(row)))
            row[column] = character
            column += 1
    return "\n".join("".join(row).rstrip() for row in rows).rstrip("\n")


def main():
    wrap = sys.argv[1] != "--no-wrap"
    program = sys.argv[1 if wrap else 2]
    steps = json.load(sys.stdin)
    screen, program_side = os.openpty()
    child = subprocess.Popen([program], stdin=program_side, stdout=program_side, stderr=program_side,
                             close_fds=True)
    os.close(program_side)
    seen = b""

    def read_more(deadline):
        nonlocal seen
        ready, _, _ = select.select([screen], [], [], max(0.0, deadline - time.monotonic()))
        if not ready:
            return False
        try:
            data = os.read(screen, 4096)
        except OSError:  # the program has ended and closed its side
            return False
        seen += data
        return bool(data)

    for prompt, keys in steps:
        deadline = time.monotonic() + 60
        while not seen.decode(errors="replace").replace("\r\n", "\n").endswith(prompt):
            if not read_more(deadline):
                sys.exit(f"the screen never ended with {prompt!r}:\n{seen.decode(errors='replace')}")
        os.write(screen, keys.encode())
    after_last_step = len(seen)
    deadline = time.monotonic() + 60
    while read_more(deadline):
        if seen[after_last_step:].rstrip(b" ").endswith(b":"):
            child.kill()
            sys.exit(f"the program asks for more after the last step:\n{seen.decode(errors='replace')}")
    child.wait(timeout=60)
    print(render(seen.decode().replace("\r\n", "\n"), COLUMNS if wrap else None))


if __name__ == "__main__":
    main()
