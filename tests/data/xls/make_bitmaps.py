#!/usr/bin/python3
"""Writes the small bitmaps of the workbook tests and the bitmap reader's fuzz seeds: one of each
bit depth the reader takes (1, 4, 8, 24, 32), a top-down one and one with a version-5 header.
Standard library only: /usr/bin/python3 tests/data/xls/make_bitmaps.py"""
import os
import struct

HERE = os.path.dirname(os.path.abspath(__file__))


def bitmap(name, width, height, bits, header_size=40, top_down=False):
    colours = 1 << bits if bits <= 8 else 0
    stride = (width * bits + 31) // 32 * 4
    rows = bytearray()
    for y in range(height):
        row = bytearray(stride)
        for x in range(width):
            v = (x * 7 + y * 13) & 0xFF
            if bits == 24:
                row[3 * x:3 * x + 3] = bytes((v, 255 - v, (x * 40) & 0xFF))
            elif bits == 32:
                row[4 * x:4 * x + 4] = bytes((v, 255 - v, (y * 40) & 0xFF, 0))
            else:
                index = (x + y) % colours
                bit = x * bits
                row[bit // 8] |= index << (8 - bits - bit % 8)
        rows += row
    palette = b"".join(bytes((i * 255 // max(colours - 1, 1), 128, 255 - i * 255 // max(colours - 1, 1), 0))
                       for i in range(colours))
    info = struct.pack("<IiiHHIIiiII", header_size, width, -height if top_down else height, 1, bits, 0,
                       len(rows), 2835, 2835, colours, 0)
    info += b"\0" * (header_size - 40)
    offset = 14 + len(info) + len(palette)
    head = b"BM" + struct.pack("<IHHI", offset + len(rows), 0, 0, offset)
    with open(os.path.join(HERE, name), "wb") as f:
        f.write(head + info + palette + rows)


bitmap("bits1.bmp", 13, 5, 1)
bitmap("bits4.bmp", 7, 5, 4)
bitmap("bits8.bmp", 9, 4, 8)
bitmap("bits24.bmp", 10, 6, 24)
bitmap("bits32.bmp", 5, 3, 32)
bitmap("topdown24.bmp", 3, 4, 24, top_down=True)
bitmap("v5header32.bmp", 4, 4, 32, header_size=124)
