#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 the Pellumar authors

"""The examples of the README and of the manual, run: each session shown is typed at
the program on a terminal, entry by entry after its prompt, and what the terminal
shows must be what the document shows; each pipe shown must end with the farewell
and status 0; and every figure the documents give for the farewell's pause is the
default setting's. So the documents cannot drift from the program.

Usage: documented_examples.py PROGRAM README.md pellumar.1 PAUSE_MS DEVELOPING.md TESTING.md"""

import json
import os
import re
import subprocess
import sys

from program_texts import FAREWELL

TERMINAL = os.path.join(os.path.dirname(os.path.abspath(__file__)), "cross", "terminal_transcript.py")
failures = 0


def check(condition, what, detail=""):
    global failures
    print(f"{'ok' if condition else 'FAILED'}: {what}" + ("" if condition or not detail else "\n" + detail))
    failures += 0 if condition else 1


def steps_of(transcript):
    """The keys of a shown session: each line that a prompt ending in ':' and an entry
    make, the entry typed once the screen ends with that prompt."""
    steps = []
    for line in transcript.split("\n"):
        match = re.fullmatch(r"(.*:)(\S+)", line)
        if match and not line.startswith("$"):
            steps.append([match.group(1), match.group(2) + "\n"])
    return steps


def shown_at_a_terminal(program, steps):
    """The screen, or what the terminal said when the session went otherwise."""
    finished = subprocess.run([sys.executable, TERMINAL, "--no-wrap", program], input=json.dumps(steps),
                              capture_output=True, text=True, timeout=120)
    return finished.stdout.rstrip("\n") if finished.returncode == 0 else finished.stderr


def piped(program, command):
    """A shown `printf '...' | program` run with that printf's text as input."""
    text = re.search(r"printf '([^']*)'", command).group(1).encode().decode("unicode_escape")
    finished = subprocess.run([program], input=text, capture_output=True, text=True, timeout=60)
    return finished.stdout, finished.returncode


def readme_examples(program, readme):
    session = re.search(r"## A session\n\n```text\n\$ build/pellumar\n(.*?)\n```", readme, re.S).group(1)
    shown = shown_at_a_terminal(program, steps_of(session))
    check(shown == session, "the README's session is what a terminal shows",
          f"the README:\n{session}\nthe terminal:\n{shown}")
    for command in re.findall(r"`(printf '[^`]*' \| build/pellumar)`", readme):
        output, status = piped(program, command)
        check(output.endswith(FAREWELL) and status == 0 and "degrees" in output,
              f"the README's {command} converts and ends well", output[-300:])


def unescaped(groff):
    for escape, text in ((r"\-", "-"), (r"\&", ""), (r"\(aq", "'"), (r"\e", "\\")):
        groff = groff.replace(escape, text)
    return groff


def manual_examples(program, manual):
    examples = manual[manual.index(".SH EXAMPLES"):]
    blocks = [unescaped(block) for block in re.findall(r"\.EX\n(.*?)\n\.EE", examples, re.S)]
    session = blocks[0]
    # The manual leaves out the banner, shown as "...": the rest must be what follows it.
    shown_part = session.split("...\n", 1)[1]
    shown = shown_at_a_terminal(program, steps_of(session))
    check(shown.endswith(shown_part), "the manual's session is what a terminal shows",
          f"the manual:\n{shown_part}\nthe terminal:\n{shown}")
    for command in [block for block in blocks[1:] if block.startswith("$ printf")]:
        output, status = piped(program, command)
        check(output.endswith(FAREWELL) and status == 0 and "degrees" in output,
              f"the manual's {command} converts and ends well", output[-300:])


def pause_figures(pause_ms, documents):
    """Each figure the documents give for the pause, with the text that must hold it."""
    seconds = f"{pause_ms / 1000:g}"
    wanted = {
        "README.md": [(r"waits\s+([\d.]+)\s+seconds so that the farewell", seconds)],
        "pellumar.1": [(r"and waits (\d+) milliseconds", str(pause_ms)),
                       (r"stays before the program exits; (\d+) unless", str(pause_ms))],
        "DEVELOPING.md": [(r"\| `PELLUMAR_PAUSE_MS` \| `(\d+)` \|", str(pause_ms))],
        "TESTING.md": [(r"no sooner than\s+([\d.]+) s", seconds)],
    }
    for name, patterns in wanted.items():
        for pattern, figure in patterns:
            found = re.findall(pattern, documents[name])
            check(found and all(each == figure for each in found),
                  f"{name} gives the pause as {figure} wherever it says /{pattern}/", f"it gives {found}")


def main():
    program, readme_path, manual_path, pause_ms = sys.argv[1:5]
    documents = {}
    for path in [readme_path, manual_path, *sys.argv[5:]]:
        with open(path, encoding="utf-8") as document:
            documents[os.path.basename(path)] = document.read()
    readme_examples(program, documents["README.md"])
    manual_examples(program, documents["pellumar.1"])
    pause_figures(int(pause_ms), documents)
    print("documented examples: passed" if failures == 0 else f"documented examples: {failures} FAILED")
    sys.exit(1 if failures else 0)


if __name__ == "__main__":
    main()
