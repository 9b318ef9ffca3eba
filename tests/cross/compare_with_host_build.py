#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 the Pellumar authors

"""Feeds the same inputs to a cross-built calculator, run by its emulator (Wine for
Windows, Node for WebAssembly, qemu-user for another Linux architecture), and to the
build for this machine, and fails unless
both write the same bytes and exit with the same status.

The inputs are the session files given, each again with CR LF line ends, a file of
many generated conversions, entries at the edges of what is
read (zero of either sign, decimals too small for a float, entries of up to 10
million characters at every prompt), and a closed pipe as standard
output, which must give status 1 and the write error message. For Windows also Ctrl+Z
in a pipe, which is text, and a closed standard input, which must fail with status 1
and a read error; for Node, which puts /dev/null in place of a closed standard input
before the program starts, and for qemu, whose own files would take its place, a
directory as standard input instead, and entries that come late through a pipe left
non-blocking. The CPU time of each input is printed for
both, and their ratio."""

import argparse
import os
import resource
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
from conversions import generate  # noqa: E402
from program_texts import ENDING_ENTRY, FAREWELL  # noqa: E402


LONG_ENTRIES = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "sessions", "long_entries.tsv")


def long_entries():
    """The inputs of sessions/long_entries.tsv, each case at each of its lengths:
    entries that reach to and past the input block and far beyond, at every prompt."""
    lengths, cases = [], []
    with open(LONG_ENTRIES, encoding="utf-8") as table:
        for line in table:
            columns = line.rstrip("\n").split("\t")
            if line.startswith("#") or not line.strip():
                continue
            if columns[0] == "lengths":
                lengths = [int(length) for length in columns[1:]]
            else:
                cases.append((columns[0], columns[1].replace("\\n", "\n")))
    inputs = []
    for length in lengths:
        for name, template in cases:
            text = (template.replace("{zeros}", "0" * length).replace("{minuses}", "-" * length)
                    .replace("{pluses}", "+" * length).replace("{length+2}", str(length + 2))
                    .replace("{end}", ENDING_ENTRY))
            inputs.append((f"{name}, {length} characters", text.encode()))
    return inputs


def edge_entries():
    """Entries whose reading is most particular, as name and text: zeros of either
    sign and decimals too small for a float; the long entries of every prompt; and a
    menu entry that is no number, with no line end."""
    cases = [("signed zeros and tiny decimals",
              b"2 -0 2 -0.0 2 -.0 2 -0e5 2 1e-50 2 -1e-50 2 1e-46 2 0." + b"0" * 50 + b"1 2 1e39\n0.5 " + ENDING_ENTRY.encode() + b"\n")]
    cases += long_entries()
    cases.append(("a menu entry that is no number, with no line end", b"q"))
    return cases


def children_cpu_seconds():
    usage = resource.getrusage(resource.RUSAGE_CHILDREN)
    return usage.ru_utime + usage.ru_stime


# A sound run writes a bounded amount for each byte it reads, far below this beyond its
# input; a runaway that passes it has its file cut there, and fails the comparison,
# without filling the disk.
RUNAWAY_OUTPUT = 64 << 20


def run(command, input_path, stdout):
    limit = os.path.getsize(input_path) + RUNAWAY_OUTPUT

    def limit_files():
        resource.setrlimit(resource.RLIMIT_FSIZE, (limit, limit))

    with open(input_path, "rb") as stdin:
        finished = subprocess.run(command, stdin=stdin, stdout=stdout, stderr=subprocess.PIPE, timeout=600,
                                  preexec_fn=limit_files)
    return finished.returncode, finished.stderr


def outcome(command, input_path, work):
    output_path = os.path.join(work, "output")
    with open(output_path, "wb") as stdout:
        status, errors = run(command, input_path, stdout)
    with open(output_path, "rb") as output:
        return output.read(), status, errors


def timed_outcome(command, input_path, work):
    before = children_cpu_seconds()
    result = outcome(command, input_path, work)
    return result, children_cpu_seconds() - before


def never_started(output, status, errors, host_output):
    """A run that failed without a byte of output, and with nothing on standard error
    or only Wine's own words ("wine: ..."), where this machine's wrote output: the
    calculator writes its banner before anything else and says why whenever it fails,
    so this is the emulator failing to start it, as when Wine's server goes, which is
    no verdict on the calculator."""
    return status != 0 and output == b"" and (errors == b"" or errors.startswith(b"wine: ")) and host_output != b""


def compare(name, program, host, input_path, work):
    (program_output, program_status, program_errors), program_cpu = timed_outcome(program, input_path, work)
    (host_output, host_status, host_errors), host_cpu = timed_outcome(host, input_path, work)
    if never_started(program_output, program_status, program_errors, host_output):
        print(f"{name}: the emulator ended the program before it wrote anything (status {program_status}, "
              f"standard error {program_errors!r}); running the case once more")
        (program_output, program_status, program_errors), program_cpu = timed_outcome(program, input_path, work)
    if (program_output, program_status, program_errors) != (host_output, host_status, host_errors):
        first_difference = next((index for index, (a, b) in enumerate(zip(program_output, host_output)) if a != b),
                                min(len(program_output), len(host_output)))
        print(f"{name}: DIFFERENT: status {program_status} there, {host_status} here; "
              f"{len(program_output)} and {len(host_output)} bytes, first difference at byte {first_difference}; "
              f"standard error {program_errors!r} and {host_errors!r}")
        return False
    print(f"{name}: same {len(host_output)} bytes, status {host_status}; "
          f"CPU {program_cpu:.3f} s there, {host_cpu:.3f} s here, ratio {program_cpu / max(host_cpu, 1e-3):.1f}")
    return True


def unreadable_input_fails_as_here(description, program, host, **how):
    """An unreadable standard input: the same output as here, status 1 and a read
    error; the reason is the system's own words, which may differ."""
    results = []
    for command in (program, host):
        finished = subprocess.run(command, stdout=subprocess.PIPE, stderr=subprocess.PIPE, timeout=600, **how)
        results.append((finished.stdout, finished.returncode, finished.stderr.startswith(b"pellumar: read error: ")))
    if results[0] != results[1] or results[0][1] != 1 or not results[0][2]:
        print(f"{description}: there {results[0]!r}, here {results[1]!r}")
        return False
    print(f"{description}: same output, status 1 and a read error")
    return True


def late_entries_on_a_non_blocking_pipe(program, host):
    """Entries that come late, through a pipe left non-blocking, are waited for: the
    same output and status as here."""
    results = []
    for command in (program, host):
        read_end, write_end = os.pipe()
        os.set_blocking(read_end, False)
        child = subprocess.Popen(command, stdin=read_end, stdout=subprocess.PIPE, stderr=subprocess.PIPE)
        os.close(read_end)
        time.sleep(0.5)
        try:
            os.write(write_end, f"1 12 30 30\n2 1.05\n{ENDING_ENTRY}\n".encode())
        except BrokenPipeError:
            pass  # the program has given up, which the comparison shows
        os.close(write_end)
        output, errors = child.communicate(timeout=600)
        results.append((output, child.returncode, errors))
    if results[0] != results[1]:
        print(f"late entries on a non-blocking pipe: there {results[0]!r}, here {results[1]!r}")
        return False
    print(f"late entries on a non-blocking pipe: same {len(results[1][0])} bytes, status {results[1][1]}")
    return True


def ends_with_farewell(path):
    with open(path, "rb") as output:
        output.seek(max(0, output.seek(0, os.SEEK_END) - 9))
        return output.read() == FAREWELL.encode()


def large_writes_for_a_file(long_pause_program, input_path, work):
    """A file of entries is answered in blocks of 64 KiB or more, not a write a prompt: the
    build whose pause is long is watched while it pauses, so that its count of write
    calls can be read, however slow the machine."""
    output_path = os.path.join(work, "output")
    with open(input_path, "rb") as stdin, open(output_path, "wb") as stdout:
        child = subprocess.Popen(long_pause_program, stdin=stdin, stdout=stdout, stderr=subprocess.DEVNULL)
    deadline = time.monotonic() + 300
    while time.monotonic() < deadline and child.poll() is None and not ends_with_farewell(output_path):
        time.sleep(0.01)
    with open(f"/proc/{child.pid}/io") as io:
        writes = next(int(line.split()[1]) for line in io if line.startswith("syscw:"))
    child.kill()
    child.wait()
    bound = os.path.getsize(output_path) // 65536 + os.path.getsize(input_path) // 8192 + 64
    print(f"{os.path.getsize(output_path)} bytes of output in {writes} write calls (at most {bound})")
    return writes <= bound


def closed_pipe_fails(program, input_path):
    read_end, write_end = os.pipe()
    os.close(read_end)
    status, errors = run(program, input_path, write_end)
    os.close(write_end)
    if status != 1 or not errors.startswith(b"pellumar: write error: ") or not errors.endswith(b"\n"):
        print(f"closed pipe: status {status}, standard error {errors!r}")
        return False
    print(f"closed pipe: status 1, {errors.decode().strip()!r}")
    return True


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--target", choices=["windows", "node", "linux"], required=True)
    parser.add_argument("--emulator", action="append", required=True,
                        help="the emulator's command, a word each time it is given")
    parser.add_argument("--program", required=True, help="the cross-built calculator")
    parser.add_argument("--host", required=True, help="the same calculator built for this machine")
    parser.add_argument("--long-pause-program", help="the cross-built calculator whose pause is long, run by Node")
    parser.add_argument("--conversions", type=int, default=100_000)
    parser.add_argument("sessions", nargs="*")
    arguments = parser.parse_args()

    program = [*arguments.emulator, arguments.program]
    host = [arguments.host]
    with tempfile.TemporaryDirectory(prefix="pellumar-compare-") as work:
        conversions = os.path.join(work, "conversions.txt")
        generate(conversions, arguments.conversions)
        inputs = [(os.path.basename(path), path) for path in arguments.sessions]
        inputs.append((f"{arguments.conversions} conversions", conversions))
        # Windows line ends, as typed at a Windows console.
        variants = [(f"{os.path.basename(path)} with CR LF", open(path, "rb").read().replace(b"\n", b"\r\n"))
                    for path in arguments.sessions]
        variants += edge_entries()
        if arguments.target == "windows":
            variants.append(("Ctrl+Z in a pipe", b"2\r\n\x1a\r\n1.5\r\n\x1a3\r\n"))  # no end there
        for name, text in variants:
            path = os.path.join(work, name.replace(" ", "_").replace(",", ""))
            with open(path, "wb") as out:
                out.write(text)
            inputs.append((name, path))
        results = [compare(name, program, host, path, work) for name, path in inputs]
        if arguments.target == "windows":
            results.append(unreadable_input_fails_as_here("closed standard input", program, host,
                                                          preexec_fn=lambda: os.close(0)))
        else:
            directory = os.open("/", os.O_RDONLY | os.O_DIRECTORY)
            results.append(unreadable_input_fails_as_here("a directory as standard input", program, host,
                                                          stdin=directory))
            os.close(directory)
            results.append(late_entries_on_a_non_blocking_pipe(program, host))
        results.append(closed_pipe_fails(program, arguments.sessions[0] if arguments.sessions else conversions))
        if arguments.long_pause_program:
            results.append(large_writes_for_a_file([*arguments.emulator, arguments.long_pause_program], conversions,
                                                   work))
    sys.exit(0 if all(results) else 1)


if __name__ == "__main__":
    main()
