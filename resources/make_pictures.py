#!/usr/bin/python3
"""Draws P1.bmp and P2.bmp, the two diagrams of the elevation computation book, as 24-bit
Windows bitmaps. Standard library only; run from anywhere:

    /usr/bin/python3 resources/make_pictures.py

P1 (200 x 240): two points on sloping ground, the known point A and the point B sought, each
with its antenna: the plane distance D between them and the instrument heights i1 and i2.
P2 (290 x 240): the heights: the reference surface, the GPS heights h1 and h2 above it, the
elevations H1 and H2 and the difference dh between the two points.
The files are committed; this script is how they were made.
"""
import os
import struct

FONT = {  # 5 x 7 glyphs, rows top to bottom
    "A": ["01110", "10001", "10001", "11111", "10001", "10001", "10001"],
    "B": ["11110", "10001", "10001", "11110", "10001", "10001", "11110"],
    "D": ["11100", "10010", "10001", "10001", "10001", "10010", "11100"],
    "H": ["10001", "10001", "10001", "11111", "10001", "10001", "10001"],
    "h": ["10000", "10000", "10110", "11001", "10001", "10001", "10001"],
    "i": ["00100", "00000", "01100", "00100", "00100", "00100", "01110"],
    "1": ["00100", "01100", "00100", "00100", "00100", "00100", "01110"],
    "2": ["01110", "10001", "00001", "00010", "00100", "01000", "11111"],
    "^": ["00100", "00100", "01010", "01010", "10001", "10001", "11111"],  # the capital delta
}

BLACK, WHITE = (0, 0, 0), (255, 255, 255)
BLUE, RED, GREEN, GREY = (0, 70, 160), (190, 30, 30), (20, 120, 40), (150, 150, 150)


class Canvas:
    def __init__(self, width, height):
        self.w, self.h = width, height
        self.px = [[WHITE] * width for _ in range(height)]

    def dot(self, x, y, colour, size=1):
        for dy in range(size):
            for dx in range(size):
                xx, yy = int(x) + dx, int(y) + dy
                if 0 <= xx < self.w and 0 <= yy < self.h:
                    self.px[yy][xx] = colour

    def line(self, x0, y0, x1, y1, colour, size=1, dash=0):
        steps = max(abs(x1 - x0), abs(y1 - y0), 1)
        for k in range(steps + 1):
            if dash and (k // dash) % 2:
                continue
            self.dot(x0 + (x1 - x0) * k / steps, y0 + (y1 - y0) * k / steps, colour, size)

    def arrow_head(self, x, y, dx, dy, colour):
        # a small filled head pointing along (dx, dy), unit steps
        for k in range(6):
            for s in range(-k // 2, k // 2 + 1):
                self.dot(x - dx * k + dy * s, y - dy * k + dx * s, colour)

    def dimension(self, x0, y0, x1, y1, colour):
        self.line(x0, y0, x1, y1, colour)
        dx, dy = (1 if x1 > x0 else -1 if x1 < x0 else 0), (1 if y1 > y0 else -1 if y1 < y0 else 0)
        self.arrow_head(x1, y1, dx, dy, colour)
        self.arrow_head(x0, y0, -dx, -dy, colour)

    def text(self, x, y, s, colour, scale=2):
        for ch in s:
            if ch == "_":  # the next character is a subscript
                scale, y = 1, y + 8
                continue
            glyph = FONT[ch]
            for r, row in enumerate(glyph):
                for c, bit in enumerate(row):
                    if bit == "1":
                        self.dot(x + c * scale, y + r * scale, colour, scale)
            x += 6 * scale

    def save(self, path):
        stride = (self.w * 3 + 3) // 4 * 4
        rows = b""
        for y in range(self.h - 1, -1, -1):  # bottom-up
            row = b"".join(bytes((b, g, r)) for (r, g, b) in self.px[y])
            rows += row + b"\0" * (stride - len(row))
        info = struct.pack("<IiiHHIIiiII", 40, self.w, self.h, 1, 24, 0, len(rows), 3780, 3780, 0, 0)
        head = b"BM" + struct.pack("<IHHI", 14 + len(info) + len(rows), 0, 0, 14 + len(info))
        with open(path, "wb") as f:
            f.write(head + info + rows)


def antenna(c, x, y, pole, colour):
    c.line(x, y, x, y - pole, GREY, 2)            # pole
    c.line(x - 10, y - pole, x + 10, y - pole, colour, 3)  # antenna plate
    c.line(x - 6, y - pole - 4, x + 6, y - pole - 4, colour, 2)
    for k in range(5):                            # the mark on the ground
        c.line(x - k, y + k, x + k, y + k, BLACK)


def p1(path):
    c = Canvas(200, 240)
    ax, ay, bx, by = 40, 190, 160, 150
    c.line(5, 203, 195, 140, GREEN, 2)            # sloping ground
    antenna(c, ax, ay, 70, BLUE)
    antenna(c, bx, by, 55, RED)
    c.text(ax + 4, ay + 6, "A", BLACK)
    c.text(bx + 2, by + 10, "B", BLACK)
    c.dimension(ax - 18, ay, ax - 18, ay - 70, BLUE)   # i1
    c.text(ax - 16 - 20, ay - 50, "i_1", BLUE)
    c.dimension(bx + 18, by, bx + 18, by - 55, RED)    # i2
    c.text(bx + 22, by - 40, "i_2", RED)
    c.line(ax, ay, ax, 222, GREY, 1, 3)
    c.line(bx, by, bx, 222, GREY, 1, 3)
    c.dimension(ax, 222, bx, 222, BLACK)               # D
    c.text((ax + bx) // 2 - 5, 226 - 20, "D", BLACK)
    c.save(path)


def p2(path):
    c = Canvas(290, 240)
    base = 215                                          # the reference surface
    c.line(10, base, 280, base, BLACK, 2)
    c.line(10, base - 40, 280, base - 55, GREY, 1, 4)   # the surface of the elevations
    ax, ay, bx, by = 80, 120, 220, 70
    c.line(10, 150, ax, ay, GREEN, 2)                   # ground
    c.line(ax, ay, bx, by, GREEN, 2)
    c.line(bx, by, 280, 60, GREEN, 2)
    for x, y, col in ((ax, ay, BLUE), (bx, by, RED)):
        for k in range(5):
            c.line(x - k, y + k, x + k, y + k, BLACK)
    c.text(ax - 14, ay - 22, "A", BLUE)
    c.text(bx - 14, by - 22, "B", RED)
    c.dimension(ax - 30, base, ax - 30, ay, BLUE)       # h1, from the reference surface
    c.text(ax - 62, (base + ay) // 2 - 24, "h_1", BLUE)
    c.dimension(ax + 12, base - 41, ax + 12, ay, BLACK)  # H1, from the elevation surface
    c.text(ax + 18, (base + ay) // 2 - 10, "H_1", BLACK)
    c.dimension(bx + 30, base, bx + 30, by, RED)         # h2
    c.text(bx + 36, (base + by) // 2, "h_2", RED)
    c.dimension(bx - 12, base - 52, bx - 12, by, BLACK)  # H2
    c.text(bx - 44, (base + by) // 2 + 10, "H_2", BLACK)
    c.line(ax, ay, bx + 50, ay, GREY, 1, 3)              # the level of A, carried over to B
    c.dimension(bx + 50, ay, bx + 50, by, BLACK)         # dh
    c.text(bx + 14, by + 18, "^h", BLACK)
    c.save(path)


if __name__ == "__main__":
    here = os.path.dirname(os.path.abspath(__file__))
    p1(os.path.join(here, "P1.bmp"))
    p2(os.path.join(here, "P2.bmp"))
