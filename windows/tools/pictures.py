#!/usr/bin/env python3
"""Pictures of the Windows host against the Linux build's, without libraries.

  pictures.py compare WINDOWS.bmp LINUX.png [--ignore x0,y0,x1,y1 ...]
                      [--near x0,y0,x1,y1,N ...] [--diff OUT.png]
      every pixel equal outside the ignored rectangles (right and bottom
      edges excluded), and inside a --near rectangle every channel within
      N of the other's; prints the count and the bounding box of
      differences, and the largest channel difference met in --near ones
  pictures.py png IN.bmp OUT.png
      the BMP as a PNG (for the README and for looking at)
"""
import struct
import sys
import zlib


def read_bmp(path):
    data = open(path, 'rb').read()
    if data[:2] != b'BM':
        raise ValueError(path + ': not a BMP')
    offset = struct.unpack_from('<I', data, 10)[0]
    width, height, planes, bits = struct.unpack_from('<iiHH', data, 18)
    if bits != 32:
        raise ValueError(path + ': 32-bit BMP expected')
    top_down = height < 0
    height = abs(height)
    rows = []
    for y in range(height):
        src = y if top_down else height - 1 - y
        start = offset + src * width * 4
        row = data[start:start + width * 4]
        rows.append([(row[4 * x + 2], row[4 * x + 1], row[4 * x]) for x in range(width)])
    return width, height, rows


def read_png(path):
    data = open(path, 'rb').read()
    if data[:8] != b'\x89PNG\r\n\x1a\n':
        raise ValueError(path + ': not a PNG')
    at = 8
    idat = b''
    width = height = depth = ctype = None
    while at < len(data):
        length, kind = struct.unpack_from('>I4s', data, at)
        body = data[at + 8:at + 8 + length]
        at += 12 + length
        if kind == b'IHDR':
            width, height, depth, ctype, _, _, interlace = struct.unpack('>IIBBBBB', body)
            if depth != 8 or ctype not in (2, 6) or interlace:
                raise ValueError(path + ': 8-bit RGB or RGBA, not interlaced, expected')
        elif kind == b'IDAT':
            idat += body
        elif kind == b'IEND':
            break
    raw = zlib.decompress(idat)
    channels = 3 if ctype == 2 else 4
    stride = width * channels
    rows = []
    previous = bytearray(stride)
    pos = 0
    for _ in range(height):
        kind = raw[pos]
        line = bytearray(raw[pos + 1:pos + 1 + stride])
        pos += 1 + stride
        for i in range(stride):
            a = line[i - channels] if i >= channels else 0
            b = previous[i]
            c = previous[i - channels] if i >= channels else 0
            if kind == 1:
                line[i] = (line[i] + a) & 255
            elif kind == 2:
                line[i] = (line[i] + b) & 255
            elif kind == 3:
                line[i] = (line[i] + (a + b) // 2) & 255
            elif kind == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                pred = a if pa <= pb and pa <= pc else (b if pb <= pc else c)
                line[i] = (line[i] + pred) & 255
        rows.append([tuple(line[channels * x:channels * x + 3]) for x in range(width)])
        previous = line
    return width, height, rows


def write_png(path, width, height, rows):
    raw = b''.join(b'\x00' + bytes(v for px in row for v in px) for row in rows)
    def chunk(kind, body):
        return struct.pack('>I', len(body)) + kind + body + struct.pack('>I', zlib.crc32(kind + body) & 0xffffffff)
    with open(path, 'wb') as f:
        f.write(b'\x89PNG\r\n\x1a\n')
        f.write(chunk(b'IHDR', struct.pack('>IIBBBBB', width, height, 8, 2, 0, 0, 0)))
        f.write(chunk(b'IDAT', zlib.compress(raw, 9)))
        f.write(chunk(b'IEND', b''))


def compare(args):
    windows, linux = args[0], args[1]
    ignored = []
    near = []
    diff_out = None
    i = 2
    while i < len(args):
        if args[i] == '--ignore':
            ignored.append(tuple(int(v) for v in args[i + 1].split(',')))
            i += 2
        elif args[i] == '--near':
            x0, y0, x1, y1, n = (int(v) for v in args[i + 1].split(','))
            near.append((x0, y0, x1, y1, n))
            i += 2
        elif args[i] == '--diff':
            diff_out = args[i + 1]
            i += 2
        else:
            raise SystemExit('unknown argument ' + args[i])
    w1, h1, a = read_bmp(windows)
    w2, h2, b = read_png(linux)
    if (w1, h1) != (w2, h2):
        print('size differs: %dx%d against %dx%d' % (w1, h1, w2, h2))
        return 1
    count = 0
    box = None
    largest = 0
    marked = [list(row) for row in a]
    for y in range(h1):
        for x in range(w1):
            if any(x0 <= x < x1 and y0 <= y < y1 for x0, y0, x1, y1 in ignored):
                continue
            allowed = 0
            for x0, y0, x1, y1, n in near:
                if x0 <= x < x1 and y0 <= y < y1:
                    allowed = n
                    largest = max(largest, max(abs(p - q) for p, q in zip(a[y][x], b[y][x])))
            if any(abs(p - q) > allowed for p, q in zip(a[y][x], b[y][x])):
                count += 1
                marked[y][x] = (255, 0, 255)
                box = (x, y, x + 1, y + 1) if box is None else (
                    min(box[0], x), min(box[1], y), max(box[2], x + 1), max(box[3], y + 1))
    if diff_out and count:
        write_png(diff_out, w1, h1, marked)
    within = ''
    if near:
        within = ' (inside %s within %s a channel; the largest difference there %d)' % (
            [r[:4] for r in near], '/'.join(str(r[4]) for r in near), largest)
    if count:
        print('%s: %d pixels differ from %s, within %s%s' % (windows, count, linux, box, within))
        return 1
    print('%s: every pixel %s %s%s%s' % (windows, 'matches' if near else 'equal to', linux,
                                         ' outside %s' % ignored if ignored else '', within))
    return 0


def main():
    if len(sys.argv) >= 4 and sys.argv[1] == 'compare':
        return compare(sys.argv[2:])
    if len(sys.argv) == 4 and sys.argv[1] == 'png':
        w, h, rows = read_bmp(sys.argv[2])
        write_png(sys.argv[3], w, h, rows)
        return 0
    print(__doc__)
    return 2


if __name__ == '__main__':
    sys.exit(main())
