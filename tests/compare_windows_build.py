#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 the Pellumar authors

"""Feeds the same inputs to the Windows build under Wine and to the build for this
machine, and fails unless both write the same bytes and exit with the same status.

The inputs are the session files given, a file of many conversions from the
benchmark's generator, a closed standard input, which must fail with status 1 and a
read error, and a closed pipe as standard output, which must give status 1 and the
write error message."""

import argparse
import importlib.util
import os
import subprocess
import sys
import tempfile


def run(command, input_path, stdout):
    with open(input_path, "rb") as stdin:
        finished = subprocess.run(command, stdin=stdin, stdout=stdout, stderr=subprocess.PIPE, timeout=600)
    return finished.returncode, finished.stderr


def outcome(command, input_path, work):
    output_path = os.path.join(work, "output")
    with open(output_path, "wb") as stdout:
        status, errors = run(command, input_path, stdout)
    with open(output_path, "rb") as output:
        return output.read(), status, errors


def compare(name, windows, host, input_path, work):
    windows_output, windows_status, windows_errors = outcome(windows, input_path, work)
    host_output, host_status, host_errors = outcome(host, input_path, work)
    if (windows_output, windows_status, windows_errors) != (host_output, host_status, host_errors):
        first_difference = next((index for index, (a, b) in enumerate(zip(windows_output, host_output)) if a != b),
                                min(len(windows_output), len(host_output)))
        print(f"{name}: DIFFERENT: status {windows_status} on Windows, {host_status} here; "
              f"{len(windows_output)} and {len(host_output)} bytes, first difference at byte {first_difference}; "
              f"standard error {windows_errors!r} and {host_errors!r}")
        return False
    print(f"{name}: same {len(host_output)} bytes, status {host_status}")
    return True


def closed_input_fails_as_here(windows, host):
    """Standard input closed: the same output as here, status 1 and a read error; the
    reason is the system's own words, which differ."""
    results = []
    for command in (windows, host):
        finished = subprocess.run(command, stdout=subprocess.PIPE, stderr=subprocess.PIPE, timeout=600,
                                  preexec_fn=lambda: os.close(0))
        results.append((finished.stdout, finished.returncode, finished.stderr.startswith(b"pellumar: read error: ")))
    if results[0] != results[1] or results[0][1] != 1 or not results[0][2]:
        print(f"closed standard input: Windows {results[0]!r}, here {results[1]!r}")
        return False
    print("closed standard input: same output, status 1 and a read error")
    return True


def closed_pipe_fails(windows, input_path):
    read_end, write_end = os.pipe()
    os.close(read_end)
    status, errors = run(windows, input_path, write_end)
    os.close(write_end)
    if status != 1 or not errors.startswith(b"pellumar: write error: ") or not errors.endswith(b"\n"):
        print(f"closed pipe: status {status}, standard error {errors!r}")
        return False
    print(f"closed pipe: status 1, {errors.decode().strip()!r}")
    return True


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--emulator", required=True)
    parser.add_argument("--windows", required=True, help="the Windows build of the calculator")
    parser.add_argument("--host", required=True, help="the same calculator built for this machine")
    parser.add_argument("--generator", required=True, help="bench/run.py, whose generator makes the long input")
    parser.add_argument("--conversions", type=int, default=100_000)
    parser.add_argument("sessions", nargs="*")
    arguments = parser.parse_args()

    found = importlib.util.spec_from_file_location("bench", arguments.generator)
    bench = importlib.util.module_from_spec(found)
    found.loader.exec_module(bench)

    windows = [arguments.emulator, arguments.windows]
    host = [arguments.host]
    with tempfile.TemporaryDirectory(prefix="pellumar-windows-") as work:
        conversions = os.path.join(work, "conversions.txt")
        bench.generate(conversions, arguments.conversions)
        inputs = [(os.path.basename(path), path) for path in arguments.sessions]
        inputs.append((f"{arguments.conversions} conversions", conversions))
        # Windows line ends, as typed at a Windows console; Ctrl+Z in a pipe is no end.
        variants = [(f"{os.path.basename(path)} with CR LF", open(path, "rb").read().replace(b"\n", b"\r\n"))
                    for path in arguments.sessions]
        variants.append(("Ctrl+Z in a pipe", b"2\r\n\x1a\r\n1.5\r\n\x1a3\r\n"))
        for name, text in variants:
            path = os.path.join(work, name.replace(" ", "_"))
            with open(path, "wb") as out:
                out.write(text)
            inputs.append((name, path))
        results = [compare(name, windows, host, path, work) for name, path in inputs]
        results.append(closed_input_fails_as_here(windows, host))
        results.append(closed_pipe_fails(windows, arguments.sessions[0] if arguments.sessions else conversions))
    sys.exit(0 if all(results) else 1)


if __name__ == "__main__":
    main()
