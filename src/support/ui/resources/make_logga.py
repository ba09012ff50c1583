#!/usr/bin/env python3
"""Writes LOGGA.png, the product picture of the About window: a running greyhound over the
goal line, the chequered finish post and the program's name.

Drawn from shapes here, so no picture from elsewhere goes into the program. Run again only to
change the picture; the PNG beside it is what the build embeds.
"""
import math
import struct
import sys
import zlib

WIDTH, HEIGHT = 360, 120
GRASS = (18, 92, 52)
WHITE = (255, 255, 255)
BLACK = (20, 20, 20)
YELLOW = (255, 214, 0)
DOG = (236, 226, 204)

# A 5 x 7 font for the letters of the name.
FONT = {
    "L": ["10000", "10000", "10000", "10000", "10000", "10000", "11111"],
    "U": ["10001", "10001", "10001", "10001", "10001", "10001", "01110"],
    "R": ["11110", "10001", "10001", "11110", "10100", "10010", "10001"],
    "C": ["01110", "10001", "10000", "10000", "10000", "10001", "01110"],
    "H": ["10001", "10001", "10001", "11111", "10001", "10001", "10001"],
    "E": ["11111", "10000", "10000", "11110", "10000", "10000", "11111"],
}


def in_ellipse(x, y, cx, cy, rx, ry, turn=0.0):
    c, s = math.cos(turn), math.sin(turn)
    dx, dy = x - cx, y - cy
    u, v = dx * c + dy * s, -dx * s + dy * c
    return (u / rx) ** 2 + (v / ry) ** 2 <= 1.0


def in_segment(x, y, ax, ay, bx, by, r):
    """Within r of the segment from a to b: a leg or the tail."""
    vx, vy = bx - ax, by - ay
    t = max(0.0, min(1.0, ((x - ax) * vx + (y - ay) * vy) / (vx * vx + vy * vy)))
    px, py = ax + t * vx, ay + t * vy
    return (x - px) ** 2 + (y - py) ** 2 <= r * r


def dog(x, y):
    """A greyhound at full stretch, nose to the right."""
    return (
        in_ellipse(x, y, 92, 52, 34, 11, -0.08)  # body
        or in_ellipse(x, y, 66, 50, 14, 13)  # haunch
        or in_ellipse(x, y, 118, 46, 12, 12)  # chest
        or in_segment(x, y, 122, 42, 136, 32, 5)  # neck
        or in_ellipse(x, y, 148, 33, 14, 5, 0.2)  # long narrow head
        or in_segment(x, y, 138, 28, 128, 26, 2)  # ear folded back
        or in_segment(x, y, 120, 54, 150, 66, 3)  # fore legs reaching out
        or in_segment(x, y, 114, 56, 140, 74, 3)
        or in_segment(x, y, 62, 58, 30, 72, 3.5)  # hind legs pushing off
        or in_segment(x, y, 68, 60, 40, 80, 3.5)
        or in_segment(x, y, 54, 48, 24, 60, 2)  # tail
    )


def letter(x, y):
    """The name in yellow blocks under the dog's path."""
    size, left, top = 4, 190, 78
    if not (top <= y < top + 7 * size):
        return False
    col = (x - left) // size
    for i, ch in enumerate("LURCHER"):
        start = i * 6
        if start <= col < start + 5:
            return FONT[ch][(y - top) // size][col - start] == "1"
    return False


def pixel(x, y):
    if 170 <= x < 178:  # the goal post, chequered
        return BLACK if ((y // 8) + (x // 4)) % 2 else WHITE
    if dog(x, y):
        return DOG
    if letter(x, y):
        return YELLOW
    if 94 <= y < 97:  # the track's rail
        return WHITE
    return GRASS


def png(width, height, rows):
    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    raw = b"".join(b"\x00" + bytes(v for p in row for v in p) for row in rows)
    return (
        b"\x89PNG\r\n\x1a\n"
        + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0))
        + chunk(b"IDAT", zlib.compress(raw, 9))
        + chunk(b"IEND", b"")
    )


def main():
    rows = [[pixel(x, y) for x in range(WIDTH)] for y in range(HEIGHT)]
    out = sys.argv[1] if len(sys.argv) > 1 else "LOGGA.png"
    with open(out, "wb") as f:
        f.write(png(WIDTH, HEIGHT, rows))


if __name__ == "__main__":
    main()
