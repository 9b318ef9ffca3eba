#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 the Pellumar authors

"""Measures the calculator on a file of conversions against the floor of copying its output.

Generates a reproducible input of N conversions (half DMS to decimal, half decimal to
DMS, one a line, then the entry that ends the run) and runs the calculator on it and `cat` on the output it
produced, in turn, several times, with standard output to a file, to a pipe drained by
another cat and to /dev/null: the CPU time of each pair's calculator over its cat's is
the ratio to the floor, of which the median is reported, with the medians of CPU time
(user and sys apart), wall time and conversions per second. Then it compares peak
memory for 1 conversion, N conversions and one 150 MiB line of digits at the decimal
prompt, times a run ended at once, and counts the instructions of a conversion with
callgrind, on a mixed file and on a file of each kind alone. Figures are printed; only
the instruction counts are judged, and only when asked (--check-budget).
"""

import argparse
import os
import re
import statistics
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests"))
from conversions import generate  # noqa: E402  the generator the tests use too
from program_texts import ENDING_ENTRY  # noqa: E402

# Instructions a conversion may take in the shipped x86_64 Linux build (the preset
# linux-x86_64: g++ Release with Debian's hardening flags), as counted by callgrind on
# INSTRUCTION_CONVERSIONS of the generator's conversions, mixed and of each kind alone.
# The count does not drift with the machine's load, so CI holds that build to it: a
# change that costs more per conversion has to win the difference back elsewhere.
# bench/README.md has the runs.
INSTRUCTION_BUDGETS = {"mixed": 300, "dms": 300, "decimal": 300}
INSTRUCTION_CONVERSIONS = 200_000
KIND_NAMES = {"mixed": "mixed", "dms": "DMS to decimal", "decimal": "decimal to DMS"}


def generate_long_line(path, mebibytes):
    with open(path, "w") as out:
        out.write("2 ")
        block = "7" * (1 << 20)
        for _ in range(mebibytes):
            out.write(block)
        out.write(f"\n1.5\n{ENDING_ENTRY}\n")


def timed(command, stdin, stdout):
    """Runs command once as a direct child; returns (cpu seconds, wall seconds, system
    seconds), from wait4, which has microseconds and counts the command alone."""
    started = time.perf_counter()
    process = subprocess.Popen(command, stdin=stdin, stdout=stdout)
    _, status, usage = os.wait4(process.pid, 0)
    wall = time.perf_counter() - started
    if os.waitstatus_to_exitcode(status) != 0:
        sys.exit(f"{command[0]} failed with status {os.waitstatus_to_exitcode(status)}")
    return usage.ru_utime + usage.ru_stime, wall, usage.ru_stime


def cpu_of_writing(command, input_path, destination, work):
    """(cpu, wall, system) seconds of command reading input_path, its output going to
    destination: "file" (a file in work), "pipe" (a pipe that another cat drains to
    /dev/null; only the command is timed) or "null" (/dev/null)."""
    with open(input_path, "rb") as stdin:
        if destination == "pipe":
            with open(os.devnull, "wb") as null:
                drain = subprocess.Popen(["cat"], stdin=subprocess.PIPE, stdout=null)
                cpu, wall, system = timed(command, stdin, drain.stdin)
                drain.stdin.close()
                if drain.wait() != 0:
                    sys.exit("cat failed")
        else:
            path = os.path.join(work, "written.txt") if destination == "file" else os.devnull
            with open(path, "wb") as stdout:
                cpu, wall, system = timed(command, stdin, stdout)
    return cpu, wall, system


def timings_in_pairs(runs, program, entries, output, destination, work):
    """The calculator and cat of its output, run in turn: medians of the calculator's
    CPU, wall and system time, of cat's CPU and system time, and of the ratio of each
    pair, which keeps the two under the same load."""
    rows = []
    for _ in range(runs):
        cpu, wall, system = cpu_of_writing([program], entries, destination, work)
        floor_cpu, _, floor_system = cpu_of_writing(["cat"], output, destination, work)
        rows.append((cpu, wall, system, floor_cpu, floor_system, cpu / max(floor_cpu, 1e-9)))
    return tuple(statistics.median(column) for column in zip(*rows))


def median_timing(runs, command, input_path, output_path):
    results = []
    for _ in range(runs):
        with open(input_path, "rb") as stdin, open(output_path, "wb") as stdout:
            results.append(timed(command, stdin, stdout))
    return tuple(statistics.median(column) for column in zip(*results))


def median_peak_memory(runs, command, input_path, output_path):
    """Peak resident KiB under GNU time: the peak that wait4 reports for a child forked
    straight from this interpreter counts the interpreter's pages, which the child
    holds until it starts the command."""
    peaks = []
    for _ in range(runs):
        with tempfile.NamedTemporaryFile("r") as report, open(input_path, "rb") as stdin, \
                open(output_path, "wb") as stdout:
            timed(["/usr/bin/time", "-f", "%M", "-o", report.name, *command], stdin, stdout)
            peaks.append(int(report.read().split()[-1]))
    return statistics.median_low(peaks)


def callgrind_instructions(program, input_path, work, name):
    """Instructions the program executes on the input, and the callgrind file."""
    out_file = os.path.join(work, f"callgrind.{name}")
    with open(input_path, "rb") as stdin:
        finished = subprocess.run(["valgrind", "--tool=callgrind", f"--callgrind-out-file={out_file}", program],
                                  stdin=stdin, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
    collected = re.search(r"Collected : (\d+)", finished.stderr)
    if finished.returncode != 0 or not collected:
        sys.exit(f"callgrind failed on {program}:\n{finished.stderr}")
    return int(collected.group(1)), out_file


def instructions_by_source_file(profile):
    """Instructions of a callgrind profile by the source file they were compiled from
    (inlined code counts for its own file), or by library where there is no file."""
    report = subprocess.run(["callgrind_annotate", "--inclusive=no", "--auto=no", "--threshold=100", profile],
                            capture_output=True, text=True)
    counts = {}
    for line in report.stdout.splitlines():
        found = re.match(r"\s*([\d,]+) \([^)]*\)\s+(\S+?):(.*)", line)
        if not found:
            continue
        source = found.group(2)
        if source == "???":
            library = re.search(r"\[(.*)\]\s*$", found.group(3))
            source = os.path.basename(library.group(1)).split(".so")[0] if library else "???"
        else:
            source = os.path.basename(source)
        counts[source] = counts.get(source, 0) + int(found.group(1).replace(",", ""))
    return counts


def instructions_per_conversion(program, work, top, kind, by_file):
    """Instructions for INSTRUCTION_CONVERSIONS conversions of the kind less those of a
    run ended at once (start-up, banner and farewell), per conversion."""
    entries = os.path.join(work, f"instruction_entries_{kind}.txt")
    generate(entries, INSTRUCTION_CONVERSIONS, kind=kind)
    menu_exit = os.path.join(work, "instruction_ended_at_once.txt")
    with open(menu_exit, "w") as out:
        out.write(f"{ENDING_ENTRY}\n")
    total, profile = callgrind_instructions(program, entries, work, f"conversions_{kind}")
    base, base_profile = callgrind_instructions(program, menu_exit, work, "ended_at_once")
    per_conversion = (total - base) / INSTRUCTION_CONVERSIONS
    print(f"  instructions, {KIND_NAMES[kind]}: {per_conversion:.1f} a conversion ({total:,} for "
          f"{INSTRUCTION_CONVERSIONS:,} conversions, {base:,} for a run ended at once); "
          f"budget {INSTRUCTION_BUDGETS[kind]}")
    if by_file:
        counts = instructions_by_source_file(profile)
        for source, count in instructions_by_source_file(base_profile).items():
            counts[source] = counts.get(source, 0) - count
        for source, count in sorted(counts.items(), key=lambda item: -item[1]):
            if count / INSTRUCTION_CONVERSIONS >= 0.05:
                print(f"    {count / INSTRUCTION_CONVERSIONS:6.1f}  {source}")
    if top:
        report = subprocess.run(["callgrind_annotate", "--inclusive=no", "--auto=no", profile],
                                capture_output=True, text=True)
        lines = report.stdout.splitlines()
        start = next((index for index, line in enumerate(lines) if "file:function" in line), len(lines))
        for line in lines[start + 2:start + 2 + top]:
            print("   ", line)
    return per_conversion


def instructions_by_source_line(profile):
    """The instructions of a callgrind profile by (source file, line), each line's own,
    inlined code at its own file's line, without the costs of the calls made there."""
    names = {}

    def named(kind, value):
        """A compressed name, "(id) name" the first time and "(id)" after, as its name."""
        found = re.match(r"\((\d+)\)(?: (.*))?$", value)
        if not found:
            return value
        if found.group(2) is not None:
            names[(kind, found.group(1))] = found.group(2)
        return names.get((kind, found.group(1)), value)

    costs = {}
    source, line, cost_of_a_call = None, 0, False
    with open(profile, encoding="utf-8", errors="replace") as lines:
        for text in lines:
            key, _, value = text.rstrip("\n").partition("=")
            if key in ("fl", "fi", "fe"):
                source = named("file", value)
            elif key in ("cfi", "cfl"):
                named("file", value)
            elif key in ("fn", "cfn"):
                named("function", value)
            elif key in ("ob", "cob"):
                named("object", value)
            elif key == "calls":
                cost_of_a_call = True
            else:
                position = re.match(r"([+-]\d+|\d+|\*)\s+(\d+)", text)
                if not position:
                    continue
                moved = position.group(1)
                line = line if moved == "*" else line + int(moved) if moved[0] in "+-" else int(moved)
                if cost_of_a_call:
                    cost_of_a_call = False
                    continue
                costs[(source, line)] = costs.get((source, line), 0) + int(position.group(2))
    return costs


def where_the_instructions_went(program, work, kind, shown):
    """For a budget overspent: the functions (each with the file its code was inlined
    from) and the source lines of the project that take a conversion's instructions,
    the most first, from the same code built with debug information."""
    entries = os.path.join(work, f"instruction_entries_{kind}.txt")
    menu_exit = os.path.join(work, "instruction_ended_at_once.txt")
    total, profile = callgrind_instructions(program, entries, work, f"annotated_{kind}")
    base, base_profile = callgrind_instructions(program, menu_exit, work, "annotated_ended_at_once")
    print(f"  where they went, {KIND_NAMES[kind]}, in {os.path.basename(program)} "
          f"({(total - base) / INSTRUCTION_CONVERSIONS:.1f} a conversion), by function:")
    report = subprocess.run(["callgrind_annotate", "--inclusive=no", profile],
                            capture_output=True, text=True).stdout.splitlines()
    start = next((index for index, line in enumerate(report) if "file:function" in line), len(report))
    for line in report[start + 2:start + 2 + shown]:
        print("   ", line)
    root = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
    costs = instructions_by_source_line(profile)
    for place, count in instructions_by_source_line(base_profile).items():
        costs[place] = costs.get(place, 0) - count
    print("  and by source line of the project, a conversion's share:")
    printed = 0
    for (source, line), count in sorted(costs.items(), key=lambda item: -item[1]):
        # Debug information names a file as the build saw it: "./BUILD/./src/..." under
        # Debian's prefix map, an absolute path otherwise.
        relative = source.rsplit("/./", 1)[-1] if source else ""
        path = os.path.join(root, relative)
        if not relative.startswith("src/") or not os.path.isfile(path):
            continue
        with open(path, encoding="utf-8") as text:
            code = text.read().split("\n")[line - 1].strip() if line > 0 else ""
        print(f"    {count / INSTRUCTION_CONVERSIONS:7.2f}  {relative}:{line}  {code}")
        printed += 1
        if printed == 2 * shown:
            break


def measure_time_and_memory(arguments, work):
    """The timings in pairs and the peak memory, printed."""
    entries = os.path.join(work, "entries.txt")
    output = os.path.join(work, "output.txt")
    generate(entries, arguments.conversions)

    with open(entries, "rb") as stdin, open(output, "wb") as stdout:
        timed([arguments.program], stdin, stdout)
    size = os.path.getsize(output)
    print(f"{arguments.conversions} conversions, {os.path.getsize(entries) / 2**20:.1f} MiB in, "
          f"{size / 2**20:.1f} MiB out, median of {arguments.runs} runs, each in turn with cat of the output")
    for destination, name in (("file", "to a file"), ("pipe", "to a pipe drained by cat"),
                              ("null", "to /dev/null")):
        cpu, wall, system, floor_cpu, floor_system, ratio = timings_in_pairs(
            arguments.runs, arguments.program, entries, output, destination, work)
        print(f"  {name}: calculator cpu {cpu:.3f} s (user {cpu - system:.3f} s, sys {system:.3f} s)  "
              f"wall {wall:.3f} s  {arguments.conversions / max(cpu, 1e-9):,.0f} conversions per cpu second; "
              f"cat cpu {floor_cpu:.3f} s (user {floor_cpu - floor_system:.3f} s, sys {floor_system:.3f} s); "
              f"cpu ratio {ratio:.2f}")

    one = os.path.join(work, "one.txt")
    generate(one, 1)
    long_line = os.path.join(work, "long_line.txt")
    generate_long_line(long_line, arguments.long_line_mib)
    peak_one = median_peak_memory(arguments.runs, [arguments.program], one, output)
    peak_many = median_peak_memory(arguments.runs, [arguments.program], entries, output)
    peak_long = median_peak_memory(1, [arguments.program], long_line, output)
    print(f"  peak memory: 1 conversion {peak_one} KiB  {arguments.conversions} conversions {peak_many} KiB  "
          f"{arguments.long_line_mib} MiB line {peak_long} KiB  "
          f"(largest {max(peak_one, peak_many, peak_long) / min(peak_one, peak_many, peak_long) - 1:+.1%})")

    menu_exit = os.path.join(work, "ended_at_once.txt")
    with open(menu_exit, "w") as out:
        out.write(f"{ENDING_ENTRY}\n")
    exit_cpu, exit_wall, _ = median_timing(min(arguments.runs, 3), [arguments.shipped], menu_exit, output)
    print(f"  run ended at once: cpu {exit_cpu * 1000:.1f} ms  wall {exit_wall:.3f} s")
    if arguments.static:
        memory = {}
        for name, program in (("dynamic", arguments.shipped), ("static", arguments.static)):
            memory[name] = (median_peak_memory(min(arguments.runs, 3), [program], menu_exit, output),
                            median_peak_memory(min(arguments.runs, 3), [program], entries, output))
        print(f"  peak memory, run ended at once and {arguments.conversions} conversions: "
              + "  ".join(f"{name} {ended} KiB and {many} KiB" for name, (ended, many) in memory.items()))


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--program", default="build/pellumar_without_pause",
                        help="calculator to run (default: the build without the farewell pause)")
    parser.add_argument("--shipped", default="build/pellumar", help="calculator with the pause, for the run ended at once")
    parser.add_argument("--static", help="the statically linked calculator, whose memory is shown beside the other's")
    parser.add_argument("--conversions", type=int, default=1_000_000)
    parser.add_argument("--runs", type=int, default=5)
    parser.add_argument("--long-line-mib", type=int, default=150)
    parser.add_argument("--top", type=int, default=0, help="also list the functions that take the most instructions")
    parser.add_argument("--by-file", action="store_true",
                        help="also split the instructions a conversion takes by the source file they come from "
                             "(the program needs debug information: configure with -DCMAKE_CXX_FLAGS=-g)")
    parser.add_argument("--instructions-only", action="store_true",
                        help="count the instructions a conversion takes, and time nothing")
    parser.add_argument("--annotated",
                        help="the --program built with debug information (-g), which shows where an overspent "
                             "budget went")
    parser.add_argument("--budget", type=float,
                        help="hold every kind to this many instructions a conversion instead of its own budget")
    parser.add_argument("--check-budget", action="store_true",
                        help="fail when a conversion takes more instructions than INSTRUCTION_BUDGETS allows")
    arguments = parser.parse_args()

    with tempfile.TemporaryDirectory(prefix="pellumar-bench-") as work:
        if not arguments.instructions_only:
            measure_time_and_memory(arguments, work)
        over_budget = []
        for kind in INSTRUCTION_BUDGETS:
            per_conversion = instructions_per_conversion(arguments.program, work, arguments.top, kind,
                                                         arguments.by_file)
            budget = arguments.budget or INSTRUCTION_BUDGETS[kind]
            if per_conversion > budget:
                over_budget.append(f"{KIND_NAMES[kind]} {per_conversion:.1f} (at most {budget})")
                if arguments.annotated:
                    where_the_instructions_went(arguments.annotated, work, kind, max(arguments.top, 8))
        if arguments.check_budget and over_budget:
            sys.exit("over budget, instructions a conversion: " + ", ".join(over_budget))


if __name__ == "__main__":
    main()
