#!/usr/bin/env python3
"""Writes mutated copies of the shipped tables as fuzzing seeds.

    tests/fuzz/make_table_corpus.py OUT_DIR [--count N] [--seed S]

Each file is one of the tables in resources/refdata/ with a few random
mutations: byte flips, inserted TAB/CR/LF, truncation, huge or malformed
numbers, very long lines and cells, invalid UTF-8, unknown member names,
duplicated rows and missing columns. The same seed gives the same files.
"""

import argparse
import pathlib
import random

ROOT = pathlib.Path(__file__).resolve().parents[2]
TABLES = sorted((ROOT / "resources" / "refdata").glob("*.txt"))

NUMBERS = [b"99999999999999999999", b"-2147483649", b"2147483648", b"1e999", b"-1e-999",
           b"nan", b"inf", b"0x7fffffff", b"1,000", b"+-1", b"--1", b"1.5.5", b"\xd9\xa3"]
WORDS = [b"Castle", b"sAnD", b"TRUE", b"yes", b"", b" ", b"\xe3\x80\x80", b"\xc2\xa0", b";;;",
         b"a;b;c", b"{0}", b"%s%n", b"\x00", b"\xef\xbb\xbf"]
INVALID_UTF8 = [b"\xff", b"\xfe\xff", b"\xc2", b"\xe3\x80", b"\xed\xa0\x80", b"\xf4\x90\x80\x80",
                b"\xc0\xaf", b"\x80\x80\x80"]


def flip(data, rng):
    if not data:
        return data
    i = rng.randrange(len(data))
    return data[:i] + bytes([data[i] ^ (1 << rng.randrange(8))]) + data[i + 1:]


def insert(data, rng, piece):
    i = rng.randrange(len(data) + 1)
    return data[:i] + piece + data[i:]


def truncate(data, rng):
    return data[:rng.randrange(len(data) + 1)]


def replace_cell(data, rng, value):
    lines = data.split(b"\n")
    if len(lines) < 3:
        return data
    n = rng.randrange(2, len(lines))
    cells = lines[n].split(b"\t")
    cells[rng.randrange(len(cells))] = value
    lines[n] = b"\t".join(cells)
    return b"\n".join(lines)


def mutate(data, rng):
    kind = rng.randrange(11)
    if kind == 0:
        return flip(data, rng)
    if kind == 1:
        return insert(data, rng, rng.choice([b"\t", b"\r", b"\n", b"\r\n", b"\n\n", b"\t\t"]))
    if kind == 2:
        return truncate(data, rng)
    if kind == 3:
        return replace_cell(data, rng, rng.choice(NUMBERS))
    if kind == 4:
        return replace_cell(data, rng, rng.choice(WORDS))
    if kind == 5:
        return insert(data, rng, rng.choice(INVALID_UTF8))
    if kind == 6:  # a very long cell
        return replace_cell(data, rng, rng.choice([b"x", b"\t", b";", b"9"]) * rng.randrange(1, 20000))
    if kind == 7:  # a very wide header
        lines = data.split(b"\n")
        if len(lines) > 1:
            lines[1] += b"\tC" * rng.randrange(1, 3000)
        return b"\n".join(lines)
    if kind == 8:  # a row repeated many times
        lines = data.split(b"\n")
        if len(lines) > 2:
            row = lines[rng.randrange(2, len(lines))]
            lines[2:2] = [row] * rng.randrange(2, 500)
        return b"\n".join(lines)
    if kind == 9:  # drop a column from the header
        lines = data.split(b"\n")
        if len(lines) > 1:
            cols = lines[1].split(b"\t")
            del cols[rng.randrange(len(cols))]
            lines[1] = b"\t".join(cols)
        return b"\n".join(lines)
    return data.replace(b"\n", b"\r\n")


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("out")
    parser.add_argument("--count", type=int, default=500)
    parser.add_argument("--seed", type=int, default=1)
    args = parser.parse_args()
    rng = random.Random(args.seed)
    out = pathlib.Path(args.out)
    out.mkdir(parents=True, exist_ok=True)
    sources = [t.read_bytes() for t in TABLES]
    for i in range(args.count):
        data = rng.choice(sources)
        for _ in range(rng.randrange(1, 6)):
            data = mutate(data, rng)
        (out / f"gen-{i:05d}").write_bytes(data)


if __name__ == "__main__":
    main()
