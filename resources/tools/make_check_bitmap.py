#!/usr/bin/env python3
"""Writes the check-box images of the frame tree as a 16-colour BMP.

Four 16 x 16 images side by side (64 x 16): Checked (black tick),
PartlyChecked (grey tick), Unchecked (empty box), Excluded (red cross). Each
has a white background and a 13 x 13 box at columns 2..14, rows 1..13 (from
the top left): a two-pixel black frame around a 9 x 9 white interior that
holds the mark. The tree's image list masks RGB(0,128,128); that colour is
kept out of the palette altogether, so no pixel can ever be transparent.

Usage: make_check_bitmap.py OUTPUT.bmp
"""
import os
import struct
import sys

# 16 distinct colours, RGB. No (0, 128, 128): it is the image list's mask.
PALETTE = [
    (0, 0, 0), (128, 0, 0), (0, 128, 0), (128, 128, 0),
    (0, 0, 128), (128, 0, 128), (192, 192, 192), (128, 128, 128),
    (255, 0, 0), (0, 255, 0), (255, 255, 0), (0, 0, 255),
    (255, 0, 255), (0, 255, 255), (255, 255, 255), (64, 64, 64),
]
BLACK, GREY, RED, WHITE = 0, 7, 8, 14

WIDTH, HEIGHT, CELL = 64, 16, 16
BOX_LEFT, BOX_TOP, BOX_SIZE, FRAME = 2, 1, 13, 2
INNER_LEFT, INNER_TOP = BOX_LEFT + FRAME, BOX_TOP + FRAME  # 9 x 9 interior

# The tick, as (column, first row, last row) inside the interior: strokes
# three pixels tall, down to the elbow at column 3 and up to the right.
TICK = [(1, 3, 5), (2, 4, 6), (3, 5, 7), (4, 4, 6), (5, 3, 5), (6, 2, 4), (7, 1, 3)]


def tick_pixels():
    return [(c, r) for c, top, bottom in TICK for r in range(top, bottom + 1)]


def cross_pixels():
    points = set()
    for i in range(1, 8):
        points.update({(i, i), (8 - i, i)})
    for i in range(1, 7):  # a second pixel along each diagonal keeps it bold
        points.update({(i + 1, i), (7 - i, i)})
    return sorted(points)


def draw():
    pixels = [[WHITE] * WIDTH for _ in range(HEIGHT)]
    marks = [(tick_pixels(), BLACK), (tick_pixels(), GREY), ([], BLACK), (cross_pixels(), RED)]
    for index, (points, colour) in enumerate(marks):
        left = index * CELL
        for r in range(BOX_TOP, BOX_TOP + BOX_SIZE):
            for c in range(BOX_LEFT, BOX_LEFT + BOX_SIZE):
                on_frame = (r < BOX_TOP + FRAME or r >= BOX_TOP + BOX_SIZE - FRAME or
                            c < BOX_LEFT + FRAME or c >= BOX_LEFT + BOX_SIZE - FRAME)
                if on_frame:
                    pixels[r][left + c] = BLACK
        for c, r in points:
            pixels[INNER_TOP + r][left + INNER_LEFT + c] = colour
    return pixels


def encode(pixels):
    row_bytes = (WIDTH * 4 + 31) // 32 * 4
    body = bytearray()
    for row in reversed(pixels):  # BMP rows run bottom-up
        packed = bytearray((row[i] << 4) | row[i + 1] for i in range(0, WIDTH, 2))
        body += packed + bytes(row_bytes - len(packed))
    palette = b"".join(struct.pack("<BBBB", b, g, r, 0) for r, g, b in PALETTE)
    offset = 14 + 40 + len(palette)
    info = struct.pack("<IiiHHIIiiII", 40, WIDTH, HEIGHT, 1, 4, 0, len(body), 2835, 2835, 16, 0)
    header = struct.pack("<2sIHHI", b"BM", offset + len(body), 0, 0, offset)
    return header + info + palette + bytes(body)


def main():
    if len(sys.argv) != 2:
        sys.exit("usage: make_check_bitmap.py OUTPUT.bmp")
    assert (0, 128, 128) not in PALETTE and len(set(PALETTE)) == 16
    data = encode(draw())
    with open(sys.argv[1] + ".tmp", "wb") as out:
        out.write(data)
    os.replace(sys.argv[1] + ".tmp", sys.argv[1])


if __name__ == "__main__":
    main()
