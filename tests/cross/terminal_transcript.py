#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 the Pellumar authors

"""What a terminal of 80 columns shows of a session with a program: the program runs
on a pseudo-terminal, whose line discipline echoes and edits what is typed, and each
step's keys are typed once the screen ends with the step's prompt.

Usage: terminal_transcript.py [--no-wrap] PROGRAM < STEPS.json
STEPS.json is a list of [prompt, keys]. The screen's rows go to standard output, each
without trailing blanks; the program must end by itself after the last step, and
one that shows a prompt again (a text ending in ":") fails at once, and so does one
that waits for input while the screen does not end with the step's prompt. With
--no-wrap a row is as long as its line, as a window that wraps by itself receives it."""

import json
import os
import platform
import select
import subprocess
import sys
import time

COLUMNS = 80
# The number of the read system call, as Linux's /proc/PID/syscall gives it.
READ_CALL = {"x86_64": "0", "aarch64": "63"}.get(platform.machine())


def waits_for_input(pid):
    """Whether the program is blocked reading its standard input (Linux's /proc shows
    its system call; elsewhere this is never known, and only the deadline ends a wait)."""
    try:
        with open(f"/proc/{pid}/syscall", encoding="ascii") as call:
            fields = call.read().split()
    except OSError:
        return False
    return READ_CALL is not None and fields[:2] == [READ_CALL, "0x0"]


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

    def read_more(deadline, until_it_waits=False):
        """Reads what the program wrote next; False at the deadline, at its end, or (if
        asked) once it has waited for input for a second with nothing more written: the
        terminal hands typed keys on a moment after they are written, not at once."""
        nonlocal seen
        waiting_since = None
        while True:
            left = max(0.0, deadline - time.monotonic())
            ready, _, _ = select.select([screen], [], [], min(left, 0.05) if until_it_waits else left)
            if ready:
                break
            if left == 0.0:
                return False
            if until_it_waits and waits_for_input(child.pid):
                waiting_since = waiting_since or time.monotonic()
                if time.monotonic() - waiting_since >= 1.0:
                    return False
            else:
                waiting_since = None
        try:
            data = os.read(screen, 4096)
        except OSError:  # the program has ended and closed its side
            return False
        seen += data
        return bool(data)

    for prompt, keys in steps:
        deadline = time.monotonic() + 60
        while not seen.decode(errors="replace").replace("\r\n", "\n").endswith(prompt):
            if not read_more(deadline, until_it_waits=True):
                sys.exit(f"the screen does not end with {prompt!r}, and the program waits for input or has "
                         f"ended:\n{seen.decode(errors='replace')}")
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
