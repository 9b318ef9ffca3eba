#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 the Pellumar authors

"""The calculator run by Node pauses after its farewell, for its setting and at most
twice that and a second, and the pause costs no CPU.

Usage: check_node_pause.py NODE PELLUMAR.JS PAUSE_MS

The run is timed from before its start to after its end, so that a slow machine can
only lengthen it; its CPU time must stay below half the pause, which a pause that
spins would use up whenever the program gets the processor at all."""

import os
import resource
import subprocess
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
from program_texts import ENDING_ENTRY, FAREWELL  # noqa: E402


def main():
    node, program, pause_ms = sys.argv[1], sys.argv[2], int(sys.argv[3])
    before = resource.getrusage(resource.RUSAGE_CHILDREN)
    started = time.monotonic()
    finished = subprocess.run([node, program], input=f"{ENDING_ENTRY}\n".encode(), capture_output=True, timeout=600)
    wall_ms = (time.monotonic() - started) * 1000
    after = resource.getrusage(resource.RUSAGE_CHILDREN)
    cpu_ms = (after.ru_utime - before.ru_utime + after.ru_stime - before.ru_stime) * 1000
    print(f"status {finished.returncode}, {wall_ms:.0f} ms from start to end, {cpu_ms:.0f} ms of CPU; "
          f"output ends {finished.stdout[-9:]!r}")
    failures = []
    if finished.returncode != 0 or not finished.stdout.endswith(FAREWELL.encode()):
        failures.append("the run did not end with the farewell and status 0")
    if wall_ms < pause_ms:
        failures.append(f"the run ended within its pause of {pause_ms} ms")
    # Node's start and the module's compiling come first: room for them on a loaded machine.
    if wall_ms >= 2 * pause_ms + 1000:
        failures.append(f"the run took {wall_ms:.0f} ms, more than twice its pause of {pause_ms} ms and a second")
    if cpu_ms >= pause_ms / 2:
        failures.append("the pause used the processor")
    for failure in failures:
        print(failure)
    sys.exit(1 if failures else 0)


if __name__ == "__main__":
    main()
