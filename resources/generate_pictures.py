#!/usr/bin/env python3
"""Draws the program's ten pictures and their masks as PNG files into this folder.

Each picture is an RGB file; its mask is a grey file of the same size in which black keeps the
picture's pixel and white makes it transparent. Shapes are sampled 4 x 4 per pixel, so edges
come out smooth. Uses only the standard library: python3 generate_pictures.py
"""

import math
import os
import struct
import zlib

SAMPLES = 4


# Shapes: functions of a point (x, y) in pixel units that tell whether it lies inside.
def circle(cx, cy, r):
    return lambda x, y: (x - cx) ** 2 + (y - cy) ** 2 <= r * r


def ring(cx, cy, inner, outer):
    return lambda x, y: inner * inner <= (x - cx) ** 2 + (y - cy) ** 2 <= outer * outer


def rect(x0, y0, x1, y1):
    return lambda x, y: x0 <= x <= x1 and y0 <= y <= y1


def rounded(x0, y0, x1, y1, r):
    def inside(x, y):
        if not (x0 <= x <= x1 and y0 <= y <= y1):
            return False
        dx = max(x0 + r - x, 0, x - (x1 - r))
        dy = max(y0 + r - y, 0, y - (y1 - r))
        return dx * dx + dy * dy <= r * r
    return inside


def polygon(points):
    def inside(x, y):
        hit = False
        n = len(points)
        for i in range(n):
            (ax, ay), (bx, by) = points[i], points[(i + 1) % n]
            if (ay > y) != (by > y) and x < ax + (y - ay) * (bx - ax) / (by - ay):
                hit = not hit
        return hit
    return inside


def line(ax, ay, bx, by, width):
    def inside(x, y):
        dx, dy = bx - ax, by - ay
        t = max(0.0, min(1.0, ((x - ax) * dx + (y - ay) * dy) / (dx * dx + dy * dy)))
        px, py = ax + t * dx, ay + t * dy
        return (x - px) ** 2 + (y - py) ** 2 <= width * width / 4
    return inside


def both(a, b):
    return lambda x, y: a(x, y) and b(x, y)


def outside(a):
    return lambda x, y: not a(x, y)


class Canvas:
    def __init__(self, size):
        self.size = size
        self.pixels = [[(255, 255, 255, 0.0)] * size for _ in range(size)]

    def draw(self, shape, colour):
        step = 1.0 / SAMPLES
        for py in range(self.size):
            for px in range(self.size):
                hits = sum(shape(px + (i + 0.5) * step, py + (j + 0.5) * step)
                           for i in range(SAMPLES) for j in range(SAMPLES))
                if hits:
                    self.blend(px, py, colour, hits / (SAMPLES * SAMPLES))

    def blend(self, px, py, colour, coverage):
        r, g, b, a = self.pixels[py][px]
        out = coverage + a * (1 - coverage)
        mix = [(c * coverage + d * a * (1 - coverage)) / out for c, d in zip(colour, (r, g, b))]
        self.pixels[py][px] = (round(mix[0]), round(mix[1]), round(mix[2]), out)

    def picture_rows(self):
        return [bytes(v for (r, g, b, a) in row for v in ((r, g, b) if a > 0 else (255, 255, 255)))
                for row in self.pixels]

    def mask_rows(self):
        return [bytes(255 - round(a * 255) for (_, _, _, a) in row) for row in self.pixels]


def write_png(path, size, rows, colour_type):
    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))
    raw = b"".join(b"\x00" + row for row in rows)
    header = struct.pack(">IIBBBBB", size, size, 8, colour_type, 0, 0, 0)
    with open(path, "wb") as out:
        out.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) +
                  chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


DARK = (40, 44, 52)
GOLD = (222, 170, 40)
STEEL = (120, 128, 140)
BLUE = (40, 96, 190)
WHITE = (250, 250, 250)
PAPER = (245, 245, 238)


def zn4(c):
    c.draw(rounded(2, 2, 62, 62, 12), BLUE)
    c.draw(rounded(6, 6, 58, 58, 9), (58, 120, 215))
    # A bold Z with a key's bit on its lower bar.
    c.draw(line(18, 18, 46, 18, 7), WHITE)
    c.draw(line(45, 19, 19, 45, 7), WHITE)
    c.draw(line(18, 46, 46, 46, 7), WHITE)
    c.draw(rect(38, 46, 42, 54), WHITE)
    c.draw(rect(30, 46, 34, 52), WHITE)


def padlock(c, open_):
    shackle = both(ring(16, 12, 5, 8.5), lambda x, y: y <= 12)
    if open_:
        shackle = both(ring(22, 9, 5, 8.5), lambda x, y: y <= 9)
        c.draw(shackle, STEEL)
        c.draw(rect(26.5, 9, 30.5, 15), STEEL)
    else:
        c.draw(shackle, STEEL)
        c.draw(rect(7.5, 12, 11, 16), STEEL)
        c.draw(rect(21, 12, 24.5, 16), STEEL)
    c.draw(rounded(5, 15, 27, 30, 3), GOLD)
    c.draw(circle(16, 21, 3), DARK)
    c.draw(polygon([(14.5, 22), (17.5, 22), (18.5, 27), (13.5, 27)]), DARK)


def speaker(c):
    c.draw(polygon([(3, 12), (9, 12), (17, 5), (17, 27), (9, 20), (3, 20)]), DARK)
    for r in (5, 9, 13):
        c.draw(both(ring(17, 16, r, r + 2), lambda x, y: x >= 19 and abs(y - 16) <= x - 17),
               BLUE)


def createemail(c):
    c.draw(rect(2, 8, 30, 26), DARK)
    c.draw(rect(3.5, 9.5, 28.5, 24.5), PAPER)
    c.draw(line(4, 10, 16, 19, 2), DARK)
    c.draw(line(28, 10, 16, 19, 2), DARK)
    c.draw(circle(25, 23, 6.5), (40, 150, 70))
    c.draw(rect(24, 19.5, 26, 26.5), WHITE)
    c.draw(rect(21.5, 22, 28.5, 24), WHITE)


def copytoclipboard(c):
    c.draw(rounded(5, 4, 27, 31, 2.5), (150, 100, 50))
    c.draw(rect(8, 8, 24, 28), PAPER)
    c.draw(rounded(11, 1.5, 21, 8, 2), STEEL)
    for y in (13, 17, 21, 25):
        c.draw(rect(10.5, y, 21.5, y + 1.2), STEEL)


def openfile(c):
    c.draw(polygon([(2, 7), (11, 7), (14, 10), (27, 10), (27, 27), (2, 27)]), (200, 150, 30))
    c.draw(polygon([(6, 14), (31, 14), (27, 27), (2, 27)]), (245, 200, 70))


def savefile(c):
    c.draw(polygon([(3, 3), (25, 3), (29, 7), (29, 29), (3, 29)]), BLUE)
    c.draw(rect(8, 3, 23, 11), (210, 215, 225))
    c.draw(rect(18, 4.5, 21, 9.5), BLUE)
    c.draw(rounded(7, 16, 25, 29, 1.5), PAPER)
    c.draw(rect(9.5, 20, 22.5, 21), STEEL)
    c.draw(rect(9.5, 24, 22.5, 25), STEEL)


def help_(c):
    c.draw(circle(16, 16, 14.5), BLUE)
    c.draw(both(ring(16, 12, 3.5, 7), lambda x, y: y <= 13 or x >= 16), WHITE)
    c.draw(line(21, 15, 16.5, 19, 3.5), WHITE)
    c.draw(rect(14.25, 18, 17.75, 21), WHITE)
    c.draw(circle(16, 25, 2.2), WHITE)


def printer(c):
    c.draw(rect(9, 3, 23, 13), PAPER)
    c.draw(both(rect(8, 2, 24, 13), outside(rect(9.5, 3.5, 22.5, 13))), STEEL)
    c.draw(rounded(2, 11, 30, 24, 3), (90, 96, 108))
    c.draw(circle(26, 15, 1.3), (90, 210, 90))
    c.draw(rect(8, 19, 24, 30), PAPER)
    c.draw(both(rect(7, 18, 25, 30.5), outside(rect(8.5, 19, 23.5, 29))), STEEL)
    for y in (22, 25):
        c.draw(rect(10.5, y, 21.5, y + 1), STEEL)


PICTURES = {
    "Zn4": (64, zn4),
    "lock": (32, lambda c: padlock(c, False)),
    "unlock": (32, lambda c: padlock(c, True)),
    "speaker": (32, speaker),
    "createemail": (32, createemail),
    "copytoclipboard": (32, copytoclipboard),
    "openfile": (32, openfile),
    "savefile": (32, savefile),
    "help": (32, help_),
    "printer": (32, printer),
}


def main():
    folder = os.path.dirname(os.path.abspath(__file__))
    for name, (size, paint) in PICTURES.items():
        canvas = Canvas(size)
        paint(canvas)
        write_png(os.path.join(folder, name + ".png"), size, canvas.picture_rows(), 2)
        write_png(os.path.join(folder, name + "Mask.png"), size, canvas.mask_rows(), 0)


if __name__ == "__main__":
    main()
