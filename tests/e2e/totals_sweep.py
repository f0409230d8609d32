#!/usr/bin/env python3
"""The totals of --due against Python's decimal arithmetic, over random data
files: each stored amount is taken as the seven significant digits the data
file writes of it, the digits are added exactly, and the sum is rounded once
to the cent, a half cent up.

    totals_sweep.py PROGRAM WORKDIR [FILES [SEED]]

Exits 1 on the first file whose totals line differs, leaving that file in
WORKDIR and printing both lines."""

import decimal
import os
import random
import struct
import subprocess
import sys
from decimal import Decimal

decimal.getcontext().prec = 200


def stored(text):
    """The single-precision value a file's amount text reads as."""
    return struct.unpack("<f", struct.pack("<f", float(text)))[0]


def as_written(value):
    """The decimal the data file writes for a stored value: seven
    significant digits of its exact binary value, a half rounded up."""
    exact = Decimal(value)  # a float converts exactly
    if exact == 0:
        return exact
    place = exact.adjusted() - 6
    return exact.quantize(Decimal(1).scaleb(place), rounding=decimal.ROUND_HALF_UP)


def picture(total):
    """ "$$####.##": nine places, a "%" in front when the dollars need more."""
    cents = total.quantize(Decimal("0.01"), rounding=decimal.ROUND_HALF_UP)
    text = "$" + format(cents, "f")
    return text.rjust(9) if len(text) <= 9 else "%" + text


def random_amount(rng):
    shape = rng.randrange(7)
    if shape == 0:
        return f"{rng.randrange(1, 10000000) / 100:.2f}"  # cents up to 99999.99
    if shape == 1:
        return f"{rng.randrange(1, 1000000) / 1000:.3f}"  # three decimals
    if shape == 2:
        return str(rng.randrange(1, 10000000))  # seven digits, whole
    if shape == 3:
        return f"{rng.randrange(1, 10000000) / 10 ** rng.randrange(1, 9):.7g}"
    if shape == 4:
        return rng.choice(["9999.99", "12.345", "0.333", "999.99", "0.005", "1.005"])
    if shape == 5:
        return f"{rng.randrange(1, 10000)}E-0{rng.randrange(5, 8)}"  # tiny
    return f"-{rng.randrange(1, 100000) / 100:.2f}"  # paid: in no total


def make_file(rng, path):
    count = rng.randrange(1, 400)
    total = past = Decimal(0)
    lines = []
    for _ in range(count):
        amount = random_amount(rng)
        # Long past or far ahead, so that the day of the run does not matter;
        # month 13 is no real date, and orders by its key before today.
        month, day, year = rng.choice([(3, 1, 1990), (13, 1, 1990), (6, 15, 2070)])
        lines.append(f"B{rng.randrange(100)}, {amount} , {month} , {day} , {year} \r\n")
        value = stored(amount)
        if value > 0:
            written = as_written(value)
            total += written
            if year == 1990:
                past += written
    with open(path, "wb") as out:
        out.write("".join(lines).encode() + b"\x1a")
    return f"TOTAL DUE: {picture(total)}  PAST DUE: {picture(past)}"


def main():
    program, work = sys.argv[1], sys.argv[2]
    files = int(sys.argv[3]) if len(sys.argv) > 3 else 300
    seed = int(sys.argv[4]) if len(sys.argv) > 4 else random.randrange(1 << 30)
    rng = random.Random(seed)
    path = os.path.join(work, "DUEMARK.DTA")
    env = {k: v for k, v in os.environ.items() if k not in ("DUEMARK_DIR", "NO_COLOR")}
    for number in range(files):
        want = make_file(rng, path)
        run = subprocess.run([program, f"--directory={work}", "--due"], capture_output=True,
                             env=env, check=False)
        lines = run.stdout.decode(errors="replace").splitlines()
        got = lines[-1] if lines else ""
        if run.returncode not in (0, 1) or got != want:
            print(f"totals_sweep: seed {seed}, file {number} (kept in {path}),"
                  f" exit {run.returncode}:\n  want {want}\n  got  {got}")
            return 1
    print(f"totals_sweep: {files} files, seed {seed}: every totals line as decimal adds it up")
    return 0


if __name__ == "__main__":
    sys.exit(main())
