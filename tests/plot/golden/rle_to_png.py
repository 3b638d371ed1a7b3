#!/usr/bin/env python3
"""Render a golden picture (the run-length text the plot tests compare
against) as a PNG in the 16 PC colours, to look at it.

Usage: rle_to_png.py PICTURE.rle OUT.png [SCALE]
"""
import struct
import sys
import zlib

PALETTE = [
    (0, 0, 0), (0, 0, 170), (0, 170, 0), (0, 170, 170),
    (170, 0, 0), (170, 0, 170), (170, 85, 0), (170, 170, 170),
    (85, 85, 85), (85, 85, 255), (85, 255, 85), (85, 255, 255),
    (255, 85, 85), (255, 85, 255), (255, 255, 85), (255, 255, 255),
]


def read_rle(path):
    with open(path) as f:
        width, height = map(int, f.readline().split())
        rows = []
        for line in f:
            line = line.strip()
            if line == '=':
                rows.append(rows[-1])
                continue
            row = []
            for run in line.split():
                colour, count = run.split('*')
                row.extend([int(colour, 16)] * int(count))
            assert len(row) == width, len(row)
            rows.append(row)
    assert len(rows) == height
    return width, height, rows


def write_png(path, width, height, rows, scale):
    raw = bytearray()
    for row in rows:
        line = bytearray()
        for c in row:
            line.extend(bytes(PALETTE[c]) * scale)
        for _ in range(scale):
            raw.append(0)
            raw.extend(line)

    def chunk(kind, data):
        body = kind + data
        return struct.pack('>I', len(data)) + body + struct.pack(
            '>I', zlib.crc32(body) & 0xFFFFFFFF)

    with open(path, 'wb') as f:
        f.write(b'\x89PNG\r\n\x1a\n')
        f.write(chunk(b'IHDR', struct.pack('>IIBBBBB', width * scale,
                                           height * scale, 8, 2, 0, 0, 0)))
        f.write(chunk(b'IDAT', zlib.compress(bytes(raw), 9)))
        f.write(chunk(b'IEND', b''))


if __name__ == '__main__':
    scale = int(sys.argv[3]) if len(sys.argv) > 3 else 1
    w, h, r = read_rle(sys.argv[1])
    write_png(sys.argv[2], w, h, r, scale)
