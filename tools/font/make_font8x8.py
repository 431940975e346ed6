#!/usr/bin/env python3
"""Generates gfx/font8x8.cc, the built-in 8 x 8 font of the graphics screen.

Run from the repository root:  python3 tools/font/make_font8x8.py
It writes gfx/font8x8.cc and docs/font.png, a contact sheet of all 256
glyphs. Both are committed; the build does not run this script.
`--check` writes nothing and fails when either committed file differs from
what the script makes now (the test suite runs it).

Sources:
- the glyphs: the public-domain 5 x 8 "fixed" font of Debian's xfonts-base
  (/usr/share/fonts/X11/misc/5x8.pcf.gz, Unicode-encoded), read straight from
  its PCF file (see LICENSE.md beside this script);
- which character each code page 866 byte is: the table of common/cp866.cc,
  so the font and the console agree. Bytes below 32 and byte 127 are drawn
  with the usual symbols shown for those codes (smileys, suits, arrows).

The 5-wide glyphs sit two columns from the left of the 8-wide cell. Box
drawing characters and block elements are not taken from the font but drawn
here so that they fill the cell and join with their neighbours. A few
signs whose 5 x 8 forms misread at this size (the full stop is a small plus
there) are drawn here as well; see REDRAWN.
"""

import argparse
import gzip
import re
import struct
import sys
import unicodedata
import zlib
from pathlib import Path

FONT = Path("/usr/share/fonts/X11/misc/5x8.pcf.gz")
ROOT = Path(__file__).resolve().parents[2]
CP866_SOURCE = ROOT / "common" / "cp866.cc"
OUTPUT = ROOT / "gfx" / "font8x8.cc"
SHEET = ROOT / "docs" / "font.png"
GLYPH_COLUMN = 2  # first cell column of a 5-wide glyph

# The symbols shown for the control codes 1..31 and for 127.
CONTROL_SYMBOLS = (
    "\u0000\u263A\u263B\u2665\u2666\u2663\u2660\u2022\u25D8\u25CB\u25D9\u2642\u2640\u266A\u266B\u263C"
    "\u25BA\u25C4\u2195\u203C\u00B6\u00A7\u25AC\u21A8\u2191\u2193\u2192\u2190\u221F\u2194\u25B2\u25BC"
)
DEL_SYMBOL = "\u2302"

# PCF table types and format bits.
PCF_ACCELERATORS = 1 << 1
PCF_METRICS = 1 << 2
PCF_BITMAPS = 1 << 3
PCF_BDF_ENCODINGS = 1 << 5
PCF_BDF_ACCELERATORS = 1 << 8
PCF_COMPRESSED_METRICS = 0x100
PCF_BYTE_MASK = 1 << 2
PCF_BIT_MASK = 1 << 3


class Pcf:
    """The glyphs of a PCF bitmap font: code point -> (rows, ascent, lsb)."""

    def __init__(self, data):
        if data[:4] != b"\x01fcp":
            sys.exit("not a PCF font")
        (count,) = struct.unpack_from("<I", data, 4)
        self.data = data
        self.tables = {}
        for i in range(count):
            kind, fmt, size, offset = struct.unpack_from("<IIII", data, 8 + 16 * i)
            self.tables[kind] = (fmt, offset)
        self.metrics = self._read_metrics()
        self.bitmaps = self._read_bitmaps()
        self.encoding = self._read_encoding()
        self.ascent, self.descent = self._read_accelerators()

    def _table(self, kind):
        fmt, offset = self.tables[kind]
        (fmt,) = struct.unpack_from("<I", self.data, offset)
        endian = ">" if fmt & PCF_BYTE_MASK else "<"
        return fmt, offset + 4, endian

    def _read_metrics(self):
        fmt, pos, e = self._table(PCF_METRICS)
        metrics = []
        if fmt & PCF_COMPRESSED_METRICS:
            (n,) = struct.unpack_from(e + "H", self.data, pos)
            pos += 2
            for i in range(n):
                lsb, rsb, width, asc, desc = (b - 0x80 for b in self.data[pos + 5 * i : pos + 5 * i + 5])
                metrics.append((lsb, rsb, width, asc, desc))
        else:
            (n,) = struct.unpack_from(e + "I", self.data, pos)
            pos += 4
            for i in range(n):
                lsb, rsb, width, asc, desc, _ = struct.unpack_from(e + "hhhhhH", self.data, pos + 12 * i)
                metrics.append((lsb, rsb, width, asc, desc))
        return metrics

    def _read_bitmaps(self):
        fmt, pos, e = self._table(PCF_BITMAPS)
        (n,) = struct.unpack_from(e + "I", self.data, pos)
        pos += 4
        offsets = struct.unpack_from(e + "%dI" % n, self.data, pos)
        pos += 4 * n + 16
        pad = 1 << (fmt & 3)
        msb_first = bool(fmt & PCF_BIT_MASK)
        if (fmt >> 4) & 3:
            sys.exit("PCF scan units other than bytes are not handled")
        glyphs = []
        for i in range(n):
            lsb, rsb, _, asc, desc = self.metrics[i]
            width, height = rsb - lsb, asc + desc
            stride = (width + 7) // 8
            stride = (stride + pad - 1) // pad * pad
            rows = []
            for r in range(height):
                bits = []
                for c in range(width):
                    byte = self.data[pos + offsets[i] + r * stride + c // 8]
                    bit = (byte >> (7 - c % 8)) & 1 if msb_first else (byte >> (c % 8)) & 1
                    bits.append(bit)
                rows.append(bits)
            glyphs.append(rows)
        return glyphs

    def _read_encoding(self):
        fmt, pos, e = self._table(PCF_BDF_ENCODINGS)
        min2, max2, min1, max1, _default = struct.unpack_from(e + "hhhhh", self.data, pos)
        pos += 10
        per_row = max2 - min2 + 1
        encoding = {}
        for b1 in range(min1, max1 + 1):
            for b2 in range(min2, max2 + 1):
                k = (b1 - min1) * per_row + (b2 - min2)
                (index,) = struct.unpack_from(e + "H", self.data, pos + 2 * k)
                if index != 0xFFFF:
                    encoding[b1 * 256 + b2] = index
        return encoding

    def _read_accelerators(self):
        kind = PCF_BDF_ACCELERATORS if PCF_BDF_ACCELERATORS in self.tables else PCF_ACCELERATORS
        fmt, pos, e = self._table(kind)
        ascent, descent = struct.unpack_from(e + "ii", self.data, pos + 8)
        return ascent, descent

    def cell(self, code_point):
        """The glyph as 8 rows of 8 bits, or None when the font lacks it."""
        index = self.encoding.get(code_point)
        if index is None:
            return None
        lsb, _, _, asc, _ = self.metrics[index]
        cell = [[0] * 8 for _ in range(8)]
        top = self.ascent - asc
        for r, bits in enumerate(self.bitmaps[index]):
            for c, bit in enumerate(bits):
                x, y = GLYPH_COLUMN + lsb + c, top + r
                if bit and 0 <= x < 8 and 0 <= y < 8:
                    cell[y][x] = 1
        return cell


def cp866_code_points():
    """The code point of each byte, by the rules and table of common/cp866.cc."""
    text = CP866_SOURCE.read_text()
    body = re.search(r"kHigh\[80\]\s*=\s*\{(.*?)\};", text, re.S).group(1)
    body = re.sub(r"//[^\n]*", "", body)
    high = [int(v, 16) for v in re.findall(r"0x([0-9A-Fa-f]+)", body)]
    if len(high) != 80:
        sys.exit("unexpected code page table in common/cp866.cc")
    points = []
    for b in range(256):
        if b < 0x20:
            points.append(ord(CONTROL_SYMBOLS[b]))
        elif b == 0x7F:
            points.append(ord(DEL_SYMBOL))
        elif b < 0x80:
            points.append(b)
        elif b < 0xB0:
            points.append(0x0410 + b - 0x80)
        else:
            points.append(high[b - 0xB0])
    return points


# Box drawing: the cell's centre line is row and column 3; a double line is
# the pair of lines one pixel to each side of it.
CENTRE = 3
ARMS = ("up", "down", "left", "right")
OPPOSITE = {"up": "down", "down": "up", "left": "right", "right": "left"}
ACROSS = {"up": ("left", "right"), "down": ("left", "right"), "left": ("up", "down"), "right": ("up", "down")}


def box_arms(code_point):
    """The arms of a box drawing character: direction -> 1 single, 2 double."""
    name = unicodedata.name(chr(code_point))
    words = name.replace("BOX DRAWINGS ", "").split()
    arms = {}

    def weight_of(word):
        return {"LIGHT": 1, "SINGLE": 1, "DOUBLE": 2}[word]

    def directions(word):
        return {"UP": ["up"], "DOWN": ["down"], "LEFT": ["left"], "RIGHT": ["right"],
                "VERTICAL": ["up", "down"], "HORIZONTAL": ["left", "right"]}[word]

    if words[0] in ("LIGHT", "DOUBLE"):
        # "DOUBLE DOWN AND LEFT", "LIGHT VERTICAL AND HORIZONTAL"
        w = weight_of(words[0])
        for word in words[1:]:
            if word != "AND":
                for d in directions(word):
                    arms[d] = w
    else:
        # "DOWN SINGLE AND LEFT DOUBLE", "VERTICAL DOUBLE AND HORIZONTAL SINGLE"
        parts = " ".join(words).split(" AND ")
        for part in parts:
            direction, weight = part.split()
            for d in directions(direction):
                arms[d] = weight_of(weight)
    return arms


def box_cell(arms):
    """Draws the arms so that lines meet the way box drawing characters do."""
    cell = [[0] * 8 for _ in range(8)]

    def line_offsets(weight):
        return (0,) if weight == 1 else (-1, 1)

    def reach(arm, weight, offset):
        """How far along the arm's axis, from the centre, its line at `offset` runs.

        Distances count toward the far edge: positive means past the centre.
        """
        side_a, side_b = ACROSS[arm]
        if offset != 0:
            side = side_a if offset < 0 else side_b
            if arms.get(side) == 2:
                return -1  # stops at the near line of the double arm beside it
        if arms.get(OPPOSITE[arm]) == weight:
            return 4  # runs on through the cell
        wa, wb = arms.get(side_a), arms.get(side_b)
        if wa and wb and wa == wb:
            return -1 if wa == 2 else 0  # meets a line that runs through
        across = [w for w in (wa, wb) if w]
        if not across:
            return 0
        return 1 if max(across) == 2 else 0  # reaches the far line of the corner

    for arm, weight in arms.items():
        for offset in line_offsets(weight):
            end = reach(arm, weight, offset)
            for t in range(-4, 5):
                # t: distance from the centre toward the arm's edge
                if t < -end or t > 4:
                    continue
                along = CENTRE - t if arm in ("up", "left") else CENTRE + t
                across = CENTRE + offset
                if not 0 <= along < 8:
                    continue
                if arm in ("up", "down"):
                    cell[along][across] = 1
                else:
                    cell[across][along] = 1
    return cell


def block_cell(code_point):
    """Block elements and shades, drawn to fill the cell."""
    full = [[1] * 8 for _ in range(8)]
    if code_point == 0x2588:
        return full
    if code_point == 0x2580:
        return [[1] * 8 if r < 4 else [0] * 8 for r in range(8)]
    if code_point == 0x2584:
        return [[0] * 8 if r < 4 else [1] * 8 for r in range(8)]
    if code_point == 0x258C:
        return [[1] * 4 + [0] * 4 for _ in range(8)]
    if code_point == 0x2590:
        return [[0] * 4 + [1] * 4 for _ in range(8)]
    shades = {0x2591: (0x88, 0x22), 0x2592: (0xAA, 0x55), 0x2593: (0x77, 0xDD)}
    if code_point in shades:
        a, b = shades[code_point]
        return [[(a if r % 2 == 0 else b) >> (7 - c) & 1 for c in range(8)] for r in range(8)]
    return None


# Signs drawn here instead of taken from the font, so that they read as
# themselves in running text: the dot of ".", ":", ";" and "," is the same
# 2 x 2 square, centred under the digits (columns 2 to 5) and sitting on
# their baseline (row 6); the comma's tail leans left below it. The bullet
# is a larger dot in the middle of the line, not a plus.
REDRAWN = {
    0x002E: (  # .
        "........",
        "........",
        "........",
        "........",
        "........",
        "...##...",
        "...##...",
        "........",
    ),
    0x002C: (  # ,
        "........",
        "........",
        "........",
        "........",
        "........",
        "...##...",
        "...##...",
        "..#.....",
    ),
    0x003B: (  # ;
        "........",
        "........",
        "...##...",
        "...##...",
        "........",
        "...##...",
        "...##...",
        "..#.....",
    ),
    0x2219: (  # bullet operator
        "........",
        "........",
        "........",
        "...##...",
        "...##...",
        "........",
        "........",
        "........",
    ),
}


# Letters with a diaeresis that the 5 x 8 font draws without it (Ё would read
# as Е, Ї as І): the base letter with the two dots on the top row, over its
# outer strokes.
WITH_DIAERESIS = {
    0x0401: (0x0415, "..#..#.."),  # Ё
    0x0407: (0x0406, "...#.#.."),  # Ї
}


def drawn_cell(rows):
    return [[1 if c == "#" else 0 for c in row] for row in rows]


def glyph(font, code_point):
    if code_point in REDRAWN:
        return drawn_cell(REDRAWN[code_point])
    if code_point in WITH_DIAERESIS:
        base, dots = WITH_DIAERESIS[code_point]
        cell = font.cell(base)
        if any(cell[0]):
            sys.exit("U+%04X: the top row is not free for the diaeresis" % code_point)
        cell[0] = drawn_cell([dots])[0]
        return cell
    if 0x2500 <= code_point <= 0x257F:
        return box_cell(box_arms(code_point))
    block = block_cell(code_point)
    if block is not None:
        return block
    cell = font.cell(code_point) if code_point else None
    return cell if cell is not None else [[0] * 8 for _ in range(8)]


def row_byte(bits):
    return sum(bit << (7 - c) for c, bit in enumerate(bits))


def font_source(cells, code_points):
    lines = [
        "// Generated by tools/font/make_font8x8.py from the public-domain 5 x 8 fixed",
        "// font of xfonts-base (see tools/font/LICENSE.md). Do not edit.",
        '#include "gfx/font8x8.h"',
        "",
        "namespace etudes::gfx {",
        "",
        "const std::uint8_t kFont8x8[256][8] = {",
    ]
    for b, (cell, cp) in enumerate(zip(cells, code_points)):
        rows = ", ".join("0x%02X" % row_byte(r) for r in cell)
        lines.append("    {%s},  // %02X U+%04X" % (rows, b, cp))
    lines += ["};", "", "}  // namespace etudes::gfx", ""]
    return "\n".join(lines)


# The contact sheet: 16 x 16 cells, code = 16 * row + column, each glyph
# drawn at SHEET_SCALE times its size, white on black, the cells parted by
# grey lines, the row and column numbers in hexadecimal (in the font itself,
# at twice its size) along the top and the left.
SHEET_SCALE = 3
SHEET_PITCH = 8 * SHEET_SCALE + 3
SHEET_MARGIN = 8 * 2 + 4
SHEET_INK = (255, 255, 255)
SHEET_LABEL = (255, 255, 85)
SHEET_RULE = (85, 85, 85)


def contact_sheet(cells):
    """The sheet as rows of (r, g, b) pixels."""
    size = SHEET_MARGIN + 16 * SHEET_PITCH + 1
    image = [[(0, 0, 0)] * size for _ in range(size)]

    def put_glyph(cell, left, top, scale, colour):
        for y in range(8 * scale):
            for x in range(8 * scale):
                if cell[y // scale][x // scale]:
                    image[top + y][left + x] = colour

    for i in range(17):
        edge = SHEET_MARGIN + i * SHEET_PITCH
        for t in range(SHEET_MARGIN, size):
            image[edge][t] = SHEET_RULE
            image[t][edge] = SHEET_RULE
    for i in range(16):
        label = cells[ord("0123456789ABCDEF"[i])]
        along = SHEET_MARGIN + i * SHEET_PITCH + (SHEET_PITCH - 16) // 2
        put_glyph(label, along, 2, 2, SHEET_LABEL)
        put_glyph(label, 2, along, 2, SHEET_LABEL)
    for code, cell in enumerate(cells):
        left = SHEET_MARGIN + (code % 16) * SHEET_PITCH
        top = SHEET_MARGIN + (code // 16) * SHEET_PITCH
        put_glyph(cell, left + 2, top + 2, SHEET_SCALE, SHEET_INK)
    return image


def png_bytes(image):
    """An 8-bit RGB PNG of the image, no interlace."""
    height, width = len(image), len(image[0])
    raw = b"".join(b"\0" + bytes(v for px in row for v in px) for row in image)

    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body))

    header = struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")


def png_pixels(data):
    """The header and the unfiltered rows of a PNG that png_bytes wrote, so
    that two sheets compare by their pixels whatever zlib made of them."""
    pos, header, body = 8, None, b""
    while pos < len(data):
        (length,) = struct.unpack_from(">I", data, pos)
        kind = data[pos + 4 : pos + 8]
        if kind == b"IHDR":
            header = data[pos + 8 : pos + 8 + length]
        elif kind == b"IDAT":
            body += data[pos + 8 : pos + 8 + length]
        pos += 12 + length
    return header, zlib.decompress(body)


def check(path, made, same):
    try:
        committed = path.read_bytes()
    except OSError:
        print("%s is missing" % path.relative_to(ROOT), file=sys.stderr)
        return False
    if same(committed, made):
        return True
    print("%s differs from what make_font8x8.py makes; run it and commit the result"
          % path.relative_to(ROOT), file=sys.stderr)
    return False


def main():
    parser = argparse.ArgumentParser(description="Makes the built-in 8 x 8 font and its contact sheet.")
    parser.add_argument("--check", action="store_true",
                        help="compare with the committed files instead of writing them")
    args = parser.parse_args()
    if not FONT.exists():
        print("%s is missing (Debian package xfonts-base)" % FONT, file=sys.stderr)
        sys.exit(77 if args.check else 1)
    font = Pcf(gzip.decompress(FONT.read_bytes()))
    if font.ascent + font.descent != 8:
        sys.exit("expected a font 8 pixels high")
    code_points = cp866_code_points()
    cells = [glyph(font, cp) for cp in code_points]
    source = font_source(cells, code_points).encode()
    sheet = png_bytes(contact_sheet(cells))
    if args.check:
        ok = check(OUTPUT, source, lambda a, b: a == b)
        ok = check(SHEET, sheet, lambda a, b: png_pixels(a) == png_pixels(b)) and ok
        sys.exit(0 if ok else 1)
    missing = ["%02X" % b for b, (cell, cp) in enumerate(zip(cells, code_points))
               if cp not in (0, 0x20, 0xA0) and not any(any(r) for r in cell)]
    OUTPUT.write_bytes(source)
    SHEET.write_bytes(sheet)
    if missing:
        print("blank glyphs for:", " ".join(missing), file=sys.stderr)


if __name__ == "__main__":
    main()
