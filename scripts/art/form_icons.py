#!/usr/bin/env python3
"""Draws the transformation buttons' form icons into data/textures/ (64x64 RGBA PNGs):
a dark rounded tile with the form's white silhouette. Run from the repository root."""
import math, struct, sys, zlib

N = 64
BG = (34, 48, 74, 235)
FG = (255, 255, 255, 255)


def png(path, px):
    raw = b"".join(b"\x00" + bytes(sum((px[y * N + x] for x in range(N)), ())) for y in range(N))
    def chunk(t, d):
        return struct.pack(">I", len(d)) + t + d + struct.pack(">I", zlib.crc32(t + d) & 0xFFFFFFFF)
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", N, N, 8, 6, 0, 0, 0))
                + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


class Icon:
    def __init__(self):
        self.px = [(0, 0, 0, 0)] * (N * N)
        for y in range(N):
            for x in range(N):
                # rounded tile
                dx = max(6 - x, x - (N - 7), 0)
                dy = max(6 - y, y - (N - 7), 0)
                if dx * dx + dy * dy <= 36:
                    self.px[y * N + x] = BG

    def put(self, x, y):
        if 0 <= x < N and 0 <= y < N:
            self.px[y * N + x] = FG

    def rect(self, x0, y0, x1, y1):
        for y in range(int(y0), int(y1) + 1):
            for x in range(int(x0), int(x1) + 1):
                self.put(x, y)

    def disc(self, cx, cy, r):
        for y in range(int(cy - r), int(cy + r) + 1):
            for x in range(int(cx - r), int(cx + r) + 1):
                if (x - cx) ** 2 + (y - cy) ** 2 <= r * r:
                    self.put(x, y)

    def ellipse(self, cx, cy, rx, ry):
        for y in range(int(cy - ry), int(cy + ry) + 1):
            for x in range(int(cx - rx), int(cx + rx) + 1):
                if ((x - cx) / rx) ** 2 + ((y - cy) / ry) ** 2 <= 1:
                    self.put(x, y)

    def tri(self, a, b, c):
        xs = [p[0] for p in (a, b, c)]
        ys = [p[1] for p in (a, b, c)]
        def side(p, q, r):
            return (q[0] - p[0]) * (r[1] - p[1]) - (q[1] - p[1]) * (r[0] - p[0])
        for y in range(int(min(ys)), int(max(ys)) + 1):
            for x in range(int(min(xs)), int(max(xs)) + 1):
                s1, s2, s3 = side(a, b, (x, y)), side(b, c, (x, y)), side(c, a, (x, y))
                if (s1 >= 0 and s2 >= 0 and s3 >= 0) or (s1 <= 0 and s2 <= 0 and s3 <= 0):
                    self.put(x, y)

    def line(self, x0, y0, x1, y1, w=2):
        steps = int(max(abs(x1 - x0), abs(y1 - y0))) + 1
        for i in range(steps + 1):
            t = i / steps
            self.disc(x0 + (x1 - x0) * t, y0 + (y1 - y0) * t, w / 2)


def car(i):
    i.rect(10, 30, 54, 42); i.rect(20, 21, 42, 30); i.disc(20, 43, 6); i.disc(44, 43, 6)

def truck(i):
    i.rect(8, 18, 38, 42); i.rect(40, 26, 56, 42); i.disc(16, 44, 5); i.disc(30, 44, 5); i.disc(48, 44, 5)

def bus(i):
    i.rect(7, 18, 57, 43)
    for x in (11, 22, 33, 44):
        for y in range(22, 30):
            for xx in range(x, x + 8):
                i.px[y * N + xx] = BG
    i.disc(17, 45, 5); i.disc(47, 45, 5)

def drone(i):
    i.rect(26, 26, 38, 38)
    for cx, cy in ((16, 16), (48, 16), (16, 48), (48, 48)):
        i.line(32, 32, cx, cy, 3); i.disc(cx, cy, 7)

def helicopter(i):
    i.ellipse(28, 36, 14, 9); i.rect(40, 34, 56, 37); i.rect(53, 28, 56, 37)
    i.rect(8, 20, 50, 22); i.rect(27, 22, 29, 28); i.rect(18, 48, 40, 49)

def minidragon(i):
    i.ellipse(32, 36, 7, 13); i.disc(32, 20, 6)
    i.tri((26, 30), (6, 18), (12, 40)); i.tri((38, 30), (58, 18), (52, 40)); i.tri((29, 48), (35, 48), (32, 58))

def wolf(i):
    i.tri((14, 12), (24, 26), (12, 30)); i.tri((50, 12), (40, 26), (52, 30))
    i.ellipse(32, 34, 18, 15); i.tri((22, 40), (42, 40), (32, 56))

def elephant(i):
    i.ellipse(26, 32, 16, 13); i.disc(44, 26, 9); i.rect(47, 30, 52, 50); i.rect(14, 40, 20, 50); i.rect(30, 40, 36, 50)

def lion(i):
    i.disc(32, 32, 22)
    for y in range(N):
        for x in range(N):
            if (x - 32) ** 2 + (y - 32) ** 2 <= 12 * 12:
                i.px[y * N + x] = BG
    i.disc(32, 32, 9)


def bike(i):
    i.disc(16, 42, 9); i.disc(48, 42, 9)
    for cx, cy in ((16, 42), (48, 42)):
        for y in range(N):
            for x in range(N):
                if (x - cx) ** 2 + (y - cy) ** 2 <= 25:
                    i.px[y * N + x] = BG
    i.line(16, 42, 30, 26, 3); i.line(30, 26, 48, 42, 3); i.line(30, 26, 44, 24, 3); i.rect(24, 20, 34, 23)

def train(i):
    i.rect(10, 24, 44, 44); i.rect(36, 14, 52, 44); i.rect(16, 14, 22, 24)
    i.disc(18, 46, 5); i.disc(32, 46, 5); i.disc(46, 46, 5); i.tri((52, 34), (58, 44), (52, 44))

def tank(i):
    i.rect(8, 36, 56, 46); i.rect(14, 26, 50, 36); i.rect(22, 18, 40, 26); i.rect(40, 20, 58, 23)
    for x in (14, 24, 34, 44):
        i.disc(x + 3, 46, 3)


ICONS = {"bike": bike, "train": train, "car": car, "truck": truck, "bus": bus, "drone": drone, "helicopter": helicopter,
         "minidragon": minidragon, "wolf": wolf, "elephant": elephant, "lion": lion, "tank": tank}

if __name__ == "__main__":
    out = sys.argv[1] if len(sys.argv) > 1 else "data/textures"
    for name, draw in ICONS.items():
        i = Icon()
        draw(i)
        png(f"{out}/{name}.png", i.px)
