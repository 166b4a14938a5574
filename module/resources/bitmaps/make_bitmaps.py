#!/usr/bin/env python3
"""Writes the PTZ panel's bitmaps (ptz_*.bmp in this folder).

The panel is a 90 x 90 dark disc: an outer ring with the four arrows and
the four diagonals, an inner circle with zoom in, zoom out, focus near and
focus far, and the home button in the middle. Every button is a strip of
three frames side by side: normal (dark grey glyph on a light plate),
highlighted (blue) and disabled (light grey). The background shows every
button in its normal look; the home strip's magenta pixels are transparent.

Glyphs are drawn from the small pictures below: '#' is glyph, '.' plate,
' ' outside the plate (the disc shows through, or magenta for home).

With --check nothing is written; the exit status says whether every .bmp
is what this script makes.
"""
import pathlib
import struct
import sys

HERE = pathlib.Path(__file__).resolve().parent

DISC = (0x2A, 0x2F, 0x36)
RING = (0x3A, 0x41, 0x4A)
RING_EDGE = (0x55, 0x5E, 0x69)
OUTSIDE = (0x00, 0x00, 0x00)
MAGENTA = (0xFF, 0x00, 0xFF)

# Plate and glyph of each frame: normal, highlighted, disabled.
FRAMES = [
    ((0xC9, 0xCE, 0xD4), (0x3C, 0x40, 0x46)),
    ((0xD6, 0xE6, 0xFF), (0x16, 0x5F, 0xD8)),
    ((0x98, 0x9D, 0xA4), (0xC4, 0xC8, 0xCD)),
]

GLYPHS = {
    "up": [
        " .......... ",
        "............",
        ".....##.....",
        "....####....",
        "...######...",
        "..########..",
        ".##########.",
        ".....##.....",
        ".....##.....",
        ".....##.....",
        "............",
        " .......... ",
    ],
    "up_left": [
        "........ ",
        ".#####...",
        ".####....",
        ".####....",
        ".##.##...",
        ".#...##..",
        ".......#.",
        "........ ",
    ],
    "down_left": [
        "........ ",
        ".......#.",
        ".#...##..",
        ".##.##...",
        ".####....",
        ".####....",
        ".#####...",
        ".........",
        "........ ",
    ],
    "zoom_in": [
        " ......... ",
        "...........",
        ".....#.....",
        ".....#.....",
        ".....#.....",
        "..#######..",
        ".....#.....",
        ".....#.....",
        ".....#.....",
        "...........",
        " ......... ",
    ],
    "zoom_out": [
        " ......... ",
        "...........",
        "...........",
        "...........",
        "...........",
        "..#######..",
        "...........",
        "...........",
        "...........",
        "...........",
        " ......... ",
    ],
    "focus_near": [
        " ......... ",
        "..#.....#..",
        "..##....#..",
        "..#.#...#..",
        "..#..#..#..",
        "..#...#.#..",
        "..#....##..",
        "..#.....#..",
        " ......... ",
    ],
    "focus_far": [
        " ......... ",
        "..#######..",
        "..#........",
        "..#........",
        "..######...",
        "..#........",
        "..#........",
        "..#........",
        " ......... ",
    ],
    "home": [
        "         .......         ",
        "       ...........       ",
        "     ...............     ",
        "    .................    ",
        "   ...................   ",
        "  ..........#..........  ",
        "  .........###.........  ",
        " .........#####......... ",
        " ........#######........ ",
        ".........##...##.........",
        "........##.....##........",
        ".......##.......##.......",
        "......##.........##......",
        "........#.......#........",
        "........#..###..#........",
        "........#..#.#..#........",
        "........#..#.#..#........",
        "........#..#.#..#........",
        " .......#..#.#..#....... ",
        " .......#########....... ",
        "  .....................  ",
        "  .....................  ",
        "   ...................   ",
        "    .................    ",
        "     ...............     ",
        "       ...........       ",
    ],
}


def flip_v(rows):
    return list(reversed(rows))


def flip_h(rows):
    return [r[::-1] for r in rows]


def transpose(rows):
    return ["".join(r[i] for r in rows) for i in range(len(rows[0]))]


GLYPHS["down"] = flip_v(GLYPHS["up"])
GLYPHS["left"] = transpose(GLYPHS["up"])
GLYPHS["right"] = flip_h(GLYPHS["left"])
GLYPHS["up_right"] = flip_h(GLYPHS["up_left"])
GLYPHS["down_right"] = flip_h(GLYPHS["down_left"])

# name, resource id, position on the panel; sizes come from the glyphs.
BUTTONS = [
    ("up", 19025, (39, 5)),
    ("down", 19004, (39, 74)),
    ("left", 19012, (3, 41)),
    ("right", 19019, (74, 41)),
    ("up_left", 19018, (18, 16)),
    ("down_left", 19014, (18, 69)),
    ("up_right", 19023, (63, 16)),
    ("down_right", 19021, (63, 69)),
    ("zoom_in", 19026, (26, 24)),
    ("zoom_out", 19028, (53, 24)),
    ("focus_near", 19006, (26, 56)),
    ("focus_far", 19008, (53, 56)),
    ("home", 19010, (32, 32)),
]
SIZE = 90


def disc_pixel(x, y):
    d2 = (x + 0.5 - SIZE / 2) ** 2 + (y + 0.5 - SIZE / 2) ** 2
    if d2 > (SIZE / 2) ** 2:
        return OUTSIDE
    if d2 > 43.5 ** 2:
        return RING_EDGE
    if d2 > 32 ** 2:
        return RING
    if d2 > 30.5 ** 2:
        return RING_EDGE
    return DISC


def frame_pixels(rows, frame, transparent):
    plate, glyph = FRAMES[frame]
    out = []
    for row in rows:
        line = []
        for c in row:
            if c == "#":
                line.append(glyph)
            elif c == ".":
                line.append(plate)
            else:
                line.append(transparent)
        out.append(line)
    return out


def strip(name):
    rows = GLYPHS[name]
    if any(len(r) != len(rows[0]) for r in rows):
        raise SystemExit(f"glyph {name}: rows must be of one length")
    # Outside the plate an opaque frame shows the disc's own colour there.
    transparent = MAGENTA if name == "home" else None
    frames = []
    for f in range(3):
        frames.append(frame_pixels(rows, f, transparent))
    return frames


def place(canvas, frame, at):
    for y, line in enumerate(frame):
        for x, p in enumerate(line):
            if p is not None and p != MAGENTA:
                canvas[at[1] + y][at[0] + x] = p


def background():
    canvas = [[disc_pixel(x, y) for x in range(SIZE)] for y in range(SIZE)]
    for name, _, at in BUTTONS:
        place(canvas, strip(name)[0], at)
    return canvas


def strip_image(name, at):
    frames = strip(name)
    height = len(frames[0])
    width = len(frames[0][0])
    image = []
    for y in range(height):
        line = []
        for f in frames:
            for x in range(width):
                p = f[y][x]
                # Corners outside an opaque button's plate take the disc as
                # the background has it there.
                line.append(p if p is not None else disc_pixel(at[0] + x, at[1] + y))
        image.append(line)
    return image


def bmp(image):
    height = len(image)
    width = len(image[0])
    stride = (width * 3 + 3) // 4 * 4
    pixels = bytearray()
    for line in reversed(image):
        row = bytearray()
        for r, g, b in line:
            row += bytes((b, g, r))
        row += bytes(stride - len(row))
        pixels += row
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 24, 0, len(pixels), 2835, 2835, 0, 0)
    header = struct.pack("<2sIHHI", b"BM", 14 + len(info) + len(pixels), 0, 0, 14 + len(info))
    return header + info + bytes(pixels)


def images():
    out = {"ptz_background.bmp": background()}
    for name, _, at in BUTTONS:
        out[f"ptz_{name}.bmp"] = strip_image(name, at)
    return out


def main():
    check = "--check" in sys.argv[1:]
    stale = []
    for file_name, image in images().items():
        data = bmp(image)
        target = HERE / file_name
        if check:
            if not target.exists() or target.read_bytes() != data:
                stale.append(file_name)
        else:
            target.write_bytes(data)
    if stale:
        print("out of date, run make_bitmaps.py:", " ".join(stale), file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
