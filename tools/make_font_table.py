#!/usr/bin/env python3
"""Turn a PSF console font into a C++ glyph table in code-page-866 order.

Usage:
  make_font_table.py FONT.psf[.gz] --name kFont8x8 --include plot/font8x8.h \
      [--output FILE]

The font must be 8 pixels wide and carry a Unicode table (PSF1 with
PSF1_MODEHASTAB, or PSF2 with PSF2_HAS_UNICODE_TABLE). Each of the 256
code-page-866 bytes gets the glyph whose Unicode mapping contains the byte's
code point; byte 0 is blank. Rows are written top first, the most
significant bit leftmost, as the font stores them.

Characters the font has no glyph for are blank in the table and listed on
standard error; the script fails when two characters would share one glyph
image (Latin and Cyrillic letters of one shape aside), since the screen
could not tell them apart.
"""

import argparse
import gzip
import os
import struct
import sys

# The symbols a PC shows for the codes 1..31 and 127.
PC_SYMBOLS = {
    1: 0x263A, 2: 0x263B, 3: 0x2665, 4: 0x2666, 5: 0x2663, 6: 0x2660,
    7: 0x2022, 8: 0x25D8, 9: 0x25CB, 10: 0x25D9, 11: 0x2642, 12: 0x2640,
    13: 0x266A, 14: 0x266B, 15: 0x263C, 16: 0x25BA, 17: 0x25C4, 18: 0x2195,
    19: 0x203C, 20: 0x00B6, 21: 0x00A7, 22: 0x25AC, 23: 0x21A8, 24: 0x2191,
    25: 0x2193, 26: 0x2192, 27: 0x2190, 28: 0x221F, 29: 0x2194, 30: 0x25B2,
    31: 0x25BC, 127: 0x2302,
}

# 0x80..0xFF: Python's own cp866 codec, an independent copy of the table
# the program carries.
UPPER_HALF = [ord(bytes([b]).decode('cp866')) for b in range(0x80, 0x100)]

# Fonts that lack the pointers some mappings give for 0x10 and 0x11 often
# carry the same shapes under the geometric-shapes code points.
FALLBACKS = {0x25BA: 0x25B6, 0x25C4: 0x25C0}

CYRILLIC_LETTERS = set(range(0x80, 0xB0)) | set(range(0xE0, 0xF8))


def homoglyphs(a, b):
    """A Latin and a Cyrillic letter that a font may draw alike (A and А)."""
    return chr(a).isalpha() and a < 0x80 and b in CYRILLIC_LETTERS


def cp866_code_point(byte):
    if byte == 0:
        return None
    if byte in PC_SYMBOLS:
        return PC_SYMBOLS[byte]
    if byte < 0x80:
        return byte
    return UPPER_HALF[byte - 0x80]


def read_font(path):
    """Returns (height, glyphs, mapping) with mapping: code point -> index."""
    with open(path, 'rb') as f:
        data = f.read()
    if data[:2] == b'\x1f\x8b':
        data = gzip.decompress(data)

    mapping = {}
    if data[:2] == b'\x36\x04':  # PSF1
        mode, height = data[2], data[3]
        count = 512 if mode & 0x01 else 256
        width, offset, charsize = 8, 4, height
        if not mode & 0x02:
            raise SystemExit(f'{path}: the font has no Unicode table')
        glyphs = [data[offset + i * charsize:offset + (i + 1) * charsize]
                  for i in range(count)]
        pos = offset + count * charsize
        for index in range(count):
            while True:
                (u,) = struct.unpack_from('<H', data, pos)
                pos += 2
                if u == 0xFFFF:
                    break
                if u == 0xFFFE:  # sequences follow; single code points only
                    continue
                mapping.setdefault(u, index)
    elif data[:4] == b'\x72\xb5\x4a\x86':  # PSF2
        (_, headersize, flags, count, charsize, height,
         width) = struct.unpack_from('<IIIIIII', data, 4)
        if not flags & 0x01:
            raise SystemExit(f'{path}: the font has no Unicode table')
        glyphs = [data[headersize + i * charsize:headersize + (i + 1) * charsize]
                  for i in range(count)]
        pos = headersize + count * charsize
        for index in range(count):
            in_sequence = False
            while True:
                b = data[pos]
                if b == 0xFF:
                    pos += 1
                    break
                if b == 0xFE:
                    in_sequence = True
                    pos += 1
                    continue
                # One UTF-8 character.
                length = 1 if b < 0x80 else 2 if b < 0xE0 else 3 if b < 0xF0 else 4
                u = data[pos:pos + length].decode('utf-8')
                pos += length
                if not in_sequence:
                    mapping.setdefault(ord(u), index)
    else:
        raise SystemExit(f'{path}: not a PSF font')

    if width != 8:
        raise SystemExit(f'{path}: glyphs are {width} pixels wide, not 8')
    return height, glyphs, mapping


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument('font')
    parser.add_argument('--name', required=True, help='C++ name of the table')
    parser.add_argument('--include', required=True,
                        help='header that declares the table')
    parser.add_argument('--output', help='output file (default: stdout)')
    args = parser.parse_args()

    height, glyphs, mapping = read_font(args.font)
    table = []
    missing = []
    for byte in range(256):
        u = cp866_code_point(byte)
        if u is None:
            table.append(bytes(height))
        elif u in mapping:
            table.append(glyphs[mapping[u]])
        elif FALLBACKS.get(u) in mapping:
            table.append(glyphs[mapping[FALLBACKS[u]]])
        else:
            table.append(bytes(height))
            missing.append((byte, u))

    for byte, u in missing:
        print(f'no glyph for 0x{byte:02X} (U+{u:04X} {chr(u)})', file=sys.stderr)

    # Characters must look different from each other, except where they are
    # meant to: the blank and the no-break space, and Latin and Cyrillic
    # letters of one shape. A missing glyph is reported above instead.
    seen = {}
    clashes = []
    for byte in range(1, 256):
        if byte == 0xFF or any(b == byte for b, _ in missing):
            continue
        image = table[byte]
        if image in seen and not homoglyphs(seen[image], byte):
            clashes.append((seen[image], byte))
        seen.setdefault(image, byte)
    for a, b in clashes:
        print(f'0x{a:02X} and 0x{b:02X} share one glyph', file=sys.stderr)
    if clashes:
        return 1

    font_name = os.path.basename(args.font)
    out = []
    out.append(f'// Generated by tools/make_font_table.py from {font_name}'
               ' (console-setup-linux); do not edit.')
    out.append(f'//   python3 tools/make_font_table.py'
               f' /usr/share/consolefonts/{font_name} --name {args.name}'
               f' --include {args.include} --output <this file>')
    out.append('// The font\'s notice: tools/fonts-NOTICE.')
    out.append(f'#include "{args.include}"')
    out.append('')
    out.append(f'const std::array<std::array<std::uint8_t, {height}>, 256>'
               f' {args.name} = {{{{')
    for byte in range(256):
        u = cp866_code_point(byte)
        rows = ', '.join(f'0x{r:02X}' for r in table[byte])
        what = 'blank' if u is None else f'U+{u:04X}'
        if u is not None and u >= 0x20 and u != 0x7F:
            # Quoted, so that a backslash does not continue the comment.
            what += f" '{chr(u)}'"
        out.append(f'    {{{{{rows}}}}},  // 0x{byte:02X} {what}')
    out.append('}};')
    text = '\n'.join(out) + '\n'

    if args.output:
        with open(args.output, 'w', encoding='utf-8') as f:
            f.write(text)
    else:
        sys.stdout.write(text)
    return 0


if __name__ == '__main__':
    sys.exit(main())
