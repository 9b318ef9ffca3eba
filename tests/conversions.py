# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 the Pellumar authors

"""Reproducible files of conversions, for the tests of cross builds and the benchmark:
half DMS to decimal, half decimal to DMS (or one kind alone), one a line, then the entry that ends the run."""

import random

from program_texts import ENDING_ENTRY

KINDS = ("mixed", "dms", "decimal")


def generate(path, conversions, seed=1200, kind="mixed"):
    """The first conversion is a decimal too long for the calculator's short path, so
    that a file of one conversion reaches every library routine a longer file does:
    otherwise it maps fewer pages of the C++ library (std::from_chars), a difference
    in code, not in memory held for the input. A file of DMS conversions alone has no
    such first line. The mixed file's lines do not depend on the other kinds."""
    if kind not in KINDS:
        raise ValueError(f"kind must be one of {KINDS}")
    rng = random.Random(seed)
    with open(path, "w") as out:
        for index in range(conversions):
            dms = kind == "dms" or (kind == "mixed" and index % 2 == 1)
            if index == 0 and kind != "dms":
                out.write("2 12.345678901\n")
            elif dms:
                out.write(f"1 {rng.randrange(360)} {rng.randrange(60)} {rng.randrange(60)}\n")
            else:
                digits = rng.randrange(1, 7)
                out.write(f"2 {rng.randrange(30)}.{rng.randrange(10**digits):0{digits}d}\n")
        out.write(f"{ENDING_ENTRY}\n")
