#!/usr/bin/env python3
"""Writes each cursor NAME.cur in this folder from its picture NAME.txt.

A picture is a line "hotspot X Y" and then one line per row, top row first:
'.' transparent, '#' black, 'o' white. The cursor is one monochrome image
of that size: a colour (XOR) mask indexing a black and white table, and an
AND mask set where the screen shows through.

With --check nothing is written; the exit status says whether every .cur
is what its picture makes.
"""
import pathlib
import struct
import sys

HERE = pathlib.Path(__file__).resolve().parent


def read_picture(path):
    lines = path.read_text().split("\n")
    words = lines[0].split()
    if len(words) != 3 or words[0] != "hotspot":
        raise SystemExit(f"{path}: the first line must be 'hotspot X Y'")
    hot = int(words[1]), int(words[2])
    rows = [line for line in lines[1:] if line]
    width = len(rows[0]) if rows else 0
    if not rows or any(len(r) != width for r in rows) or any(set(r) - set(".#o") for r in rows):
        raise SystemExit(f"{path}: rows must be of one length and only '.', '#', 'o'")
    if not (0 <= hot[0] < width and 0 <= hot[1] < len(rows)):
        raise SystemExit(f"{path}: hot spot outside the picture")
    return hot, rows


def mask_rows(rows, bit_set):
    """One-bit rows, bottom row first, each padded to 4 bytes."""
    out = bytearray()
    stride = (len(rows[0]) + 31) // 32 * 4
    for row in reversed(rows):
        line = bytearray(stride)
        for x, c in enumerate(row):
            if bit_set(c):
                line[x // 8] |= 0x80 >> (x % 8)
        out += line
    return bytes(out)


def cursor_file(hot, rows):
    width, height = len(rows[0]), len(rows)
    xor = mask_rows(rows, lambda c: c == "o")
    and_ = mask_rows(rows, lambda c: c == ".")
    palette = struct.pack("<II", 0x00000000, 0x00FFFFFF)
    # The image's header counts the rows of both masks.
    info = struct.pack("<IiiHHIIiiII", 40, width, 2 * height, 1, 1, 0, len(xor) + len(and_), 0, 0, 2, 0)
    image = info + palette + xor + and_
    directory = struct.pack("<HHH", 0, 2, 1)
    # Width and height are bytes in the file, where 0 stands for 256.
    entry = struct.pack("<BBBBHHII", width % 256, height % 256, 0, 0, hot[0], hot[1], len(image), 6 + 16)
    return directory + entry + image


def main():
    check = "--check" in sys.argv[1:]
    stale = []
    for picture in sorted(HERE.glob("*.txt")):
        data = cursor_file(*read_picture(picture))
        target = picture.with_suffix(".cur")
        if check:
            if not target.exists() or target.read_bytes() != data:
                stale.append(target.name)
        else:
            target.write_bytes(data)
    if stale:
        print("out of date, run make_cursors.py:", " ".join(stale), file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
