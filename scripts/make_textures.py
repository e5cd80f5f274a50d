#!/usr/bin/env python3
"""Draws the game's sprites and textures into data/textures/ (RGBA PNG): the button faces
with their glyphs (forms, punch, answer, ok), stars, lock, gear, minimap icons, the on-screen
stick, and tiling textures for roads, grass and pavements. Deterministic.
Run: python3 scripts/make_textures.py [data folder]"""
import math
import os
import struct
import sys
import zlib

SS = 2  # samples per pixel along each axis


def png(path, w, h, px):
    raw = b"".join(b"\x00" + bytes(px[y * w * 4:(y + 1) * w * 4]) for y in range(h))

    def chunk(kind, data):
        c = struct.pack(">I", len(data)) + kind + data
        return c + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n")
        f.write(chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 6, 0, 0, 0)))
        f.write(chunk(b"IDAT", zlib.compress(raw, 9)))
        f.write(chunk(b"IEND", b""))


# ---- shapes: inside tests in picture units (-1..1, y up), with a bounding box -------------

def circle(cx, cy, r):
    return (lambda x, y: (x - cx) ** 2 + (y - cy) ** 2 <= r * r), (cx - r, cy - r, cx + r, cy + r)


def ring(cx, cy, r0, r1):
    return (lambda x, y: r0 * r0 <= (x - cx) ** 2 + (y - cy) ** 2 <= r1 * r1), (cx - r1, cy - r1, cx + r1, cy + r1)


def rect(x0, y0, x1, y1, r=0.0):
    def inside(x, y):
        if not (x0 <= x <= x1 and y0 <= y <= y1):
            return False
        dx = max(x0 + r - x, 0, x - (x1 - r))
        dy = max(y0 + r - y, 0, y - (y1 - r))
        return dx * dx + dy * dy <= r * r
    return inside, (x0, y0, x1, y1)


def capsule(ax, ay, bx, by, r):
    vx, vy = bx - ax, by - ay
    ll = vx * vx + vy * vy or 1e-9

    def inside(x, y):
        t = max(0.0, min(1.0, ((x - ax) * vx + (y - ay) * vy) / ll))
        px, py = ax + vx * t - x, ay + vy * t - y
        return px * px + py * py <= r * r
    return inside, (min(ax, bx) - r, min(ay, by) - r, max(ax, bx) + r, max(ay, by) + r)


def poly(pts):
    def inside(x, y):
        c = False
        j = len(pts) - 1
        for i in range(len(pts)):
            xi, yi = pts[i]
            xj, yj = pts[j]
            if (yi > y) != (yj > y) and x < (xj - xi) * (y - yi) / (yj - yi) + xi:
                c = not c
            j = i
        return c
    xs = [p[0] for p in pts]
    ys = [p[1] for p in pts]
    return inside, (min(xs), min(ys), max(xs), max(ys))


def star(cx, cy, r0, r1, n=5, turn=90):
    pts = []
    for k in range(2 * n):
        a = math.radians(turn + k * 180 / n)
        r = r1 if k % 2 == 0 else r0
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return poly(pts)


def gear(cx, cy, r0, r1, teeth=8):
    pts = []
    for k in range(teeth * 4):
        a = 2 * math.pi * k / (teeth * 4)
        r = r1 if (k % 4) in (1, 2) else r0
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return poly(pts)


class Picture:
    def __init__(self, size):
        self.n = size
        self.px = [0.0] * (size * size * 4)  # premultiplied-free RGBA floats

    def draw(self, shape, color, shade=None):
        """Paints `shape` in `color` (r, g, b, a 0..1); `shade(x, y)` may scale the colour."""
        inside, (x0, y0, x1, y1) = shape
        n = self.n
        c0 = max(0, int((x0 + 1) / 2 * n) - 1)
        c1 = min(n - 1, int((x1 + 1) / 2 * n) + 1)
        r0 = max(0, int((1 - y1) / 2 * n) - 1)
        r1 = min(n - 1, int((1 - y0) / 2 * n) + 1)
        for row in range(r0, r1 + 1):
            for col in range(c0, c1 + 1):
                hit = 0
                for sy in range(SS):
                    for sx in range(SS):
                        x = (col + (sx + 0.5) / SS) / n * 2 - 1
                        y = 1 - (row + (sy + 0.5) / SS) / n * 2
                        if inside(x, y):
                            hit += 1
                if not hit:
                    continue
                cov = hit / (SS * SS) * color[3]
                k = 1.0
                if shade:
                    k = shade((col + 0.5) / n * 2 - 1, 1 - (row + 0.5) / n * 2)
                i = (row * n + col) * 4
                da = self.px[i + 3]
                oa = cov + da * (1 - cov)
                for ch in range(3):
                    src = min(1.0, color[ch] * k)
                    self.px[i + ch] = (src * cov + self.px[i + ch] * da * (1 - cov)) / oa if oa > 0 else 0
                self.px[i + 3] = oa

    def save(self, path):
        png(path, self.n, self.n, [int(max(0, min(1, v)) * 255 + 0.5) for v in self.px])


def hexc(h, a=1.0):
    h = h.lstrip("#")
    return (int(h[0:2], 16) / 255, int(h[2:4], 16) / 255, int(h[4:6], 16) / 255, a)


WHITE = hexc("#ffffff")
SHADOW = (0, 0, 0, 0.35)


def face(p, top, bottom, rim):
    """A round button face: a soft shadow, a rim and a disc lit from above."""
    p.draw(circle(0.03, -0.05, 0.95), (0, 0, 0, 0.3))
    p.draw(circle(0, 0, 0.94), rim)
    t, b = hexc(top), hexc(bottom)
    inside, box = circle(0, 0, 0.84)
    bands = 10
    for k in range(bands):  # top to bottom, lighter to darker
        y_hi = 0.84 - k * 1.68 / bands
        blend = k / (bands - 1)
        col = tuple(t[i] * (1 - blend) + b[i] * blend for i in range(3)) + (1,)
        lo = -0.84 if k == bands - 1 else y_hi - 1.68 / bands
        p.draw(((lambda x, y, f=inside, lo=lo, hi=y_hi: f(x, y) and lo <= y <= hi + 1e-6), (box[0], lo, box[2], y_hi)), col)
    p.draw(((lambda x, y: x * x + (y - 0.45) ** 2 <= 0.5 ** 2 and x * x + y * y <= 0.8 ** 2 and y > 0.25), (-0.8, 0.25, 0.8, 0.8)),
           (1, 1, 1, 0.14))


def glyph(p, shapes, color=WHITE, drop=True):
    if drop:
        for s in shapes:
            inside, (x0, y0, x1, y1) = s
            p.draw(((lambda x, y, f=inside: f(x - 0.03, y + 0.04)), (x0 + 0.03, y0 - 0.04, x1 + 0.03, y1 - 0.04)), SHADOW)
    for s in shapes:
        p.draw(s, color)


# ---- glyphs, centred, about 1.1 across -----------------------------------------------------

def g_robot():
    return [rect(-0.3, 0.12, 0.3, 0.52, 0.08), capsule(0, 0.52, 0, 0.66, 0.04), circle(0, 0.68, 0.06),
            rect(-0.42, -0.42, 0.42, 0.06, 0.1), capsule(-0.55, 0.0, -0.6, -0.38, 0.08), capsule(0.55, 0.0, 0.6, -0.38, 0.08),
            rect(-0.3, -0.62, -0.08, -0.42), rect(0.08, -0.62, 0.3, -0.42)]


def robot_eyes(p, col):
    p.draw(rect(-0.2, 0.26, -0.06, 0.36, 0.03), col)
    p.draw(rect(0.06, 0.26, 0.2, 0.36, 0.03), col)
    p.draw(rect(-0.14, -0.28, 0.14, -0.1, 0.04), col)


def g_car():
    return [rect(-0.62, -0.2, 0.62, 0.1, 0.1), poly([(-0.36, 0.08), (-0.22, 0.36), (0.26, 0.36), (0.42, 0.08)]),
            circle(-0.36, -0.24, 0.15), circle(0.36, -0.24, 0.15)]


def car_details(p, col):
    p.draw(poly([(-0.28, 0.1), (-0.18, 0.3), (-0.02, 0.3), (-0.02, 0.1)]), col)
    p.draw(poly([(0.03, 0.1), (0.03, 0.3), (0.22, 0.3), (0.33, 0.1)]), col)
    p.draw(circle(-0.36, -0.24, 0.06), col)
    p.draw(circle(0.36, -0.24, 0.06), col)


def g_truck():
    return [rect(-0.66, -0.18, 0.16, 0.42, 0.04), rect(0.2, -0.18, 0.64, 0.22, 0.08), rect(0.2, 0.1, 0.5, 0.3, 0.06),
            circle(-0.44, -0.24, 0.13), circle(-0.12, -0.24, 0.13), circle(0.42, -0.24, 0.13)]


def g_bus():
    return [rect(-0.68, -0.2, 0.68, 0.38, 0.1), circle(-0.4, -0.24, 0.13), circle(0.4, -0.24, 0.13)]


def bus_details(p, col):
    for k in range(4):
        x = -0.56 + k * 0.3
        p.draw(rect(x, 0.08, x + 0.22, 0.28, 0.03), col)


def g_drone():
    shapes = [circle(0, 0, 0.2)]
    for sx, sy in ((-1, -1), (-1, 1), (1, -1), (1, 1)):
        shapes.append(capsule(0, 0, sx * 0.42, sy * 0.42, 0.06))
        shapes.append(ring(sx * 0.46, sy * 0.46, 0.13, 0.2))
    return shapes


def g_helicopter():
    return [circle(-0.1, -0.05, 0.28), capsule(-0.1, -0.05, 0.22, -0.05, 0.2), capsule(0.2, 0.0, 0.68, 0.12, 0.06),
            rect(0.6, 0.04, 0.7, 0.3, 0.03), capsule(-0.7, 0.36, 0.5, 0.36, 0.035), rect(-0.12, 0.2, -0.06, 0.36),
            capsule(-0.42, -0.48, 0.24, -0.48, 0.035), rect(-0.28, -0.48, -0.24, -0.3), rect(0.06, -0.48, 0.1, -0.3)]


def g_dragon():
    return [poly([(-0.1, 0.05), (-0.7, 0.55), (-0.5, 0.1), (-0.72, 0.05), (-0.3, -0.12)]),
            poly([(0.1, 0.05), (0.7, 0.55), (0.5, 0.1), (0.72, 0.05), (0.3, -0.12)]),
            capsule(0, 0.25, 0, -0.45, 0.14), circle(0, 0.36, 0.16), poly([(-0.06, -0.4), (0.06, -0.4), (0.0, -0.72)]),
            poly([(-0.12, 0.46), (-0.2, 0.62), (-0.04, 0.5)]), poly([(0.12, 0.46), (0.2, 0.62), (0.04, 0.5)])]


def g_wolf():
    return [poly([(-0.5, 0.55), (-0.3, 0.2), (0.3, 0.2), (0.5, 0.55), (0.42, 0.0), (0.16, -0.5), (0.0, -0.6),
                  (-0.16, -0.5), (-0.42, 0.0)])]


def wolf_details(p, col):
    p.draw(poly([(-0.3, 0.05), (-0.12, 0.0), (-0.2, 0.12)]), col)
    p.draw(poly([(0.3, 0.05), (0.12, 0.0), (0.2, 0.12)]), col)
    p.draw(circle(0, -0.44, 0.07), col)


def g_lion():
    return [star(0, 0.02, 0.5, 0.66, 12, 90), circle(0, 0.0, 0.4)]


def lion_details(p, col):
    p.draw(circle(-0.14, 0.1, 0.05), col)
    p.draw(circle(0.14, 0.1, 0.05), col)
    p.draw(poly([(-0.08, -0.08), (0.08, -0.08), (0, -0.18)]), col)


def g_elephant():
    return [circle(0.0, 0.12, 0.36), circle(-0.38, 0.12, 0.26), circle(0.38, 0.12, 0.26),
            capsule(0, -0.05, 0.0, -0.45, 0.11), capsule(0.0, -0.45, 0.16, -0.6, 0.09)]


def g_train():
    return [rect(-0.42, -0.45, 0.42, 0.5, 0.16), rect(-0.56, -0.62, 0.56, -0.54, 0.02)]


def train_details(p, col):
    p.draw(rect(-0.28, 0.08, 0.28, 0.36, 0.06), col)
    p.draw(circle(-0.22, -0.25, 0.08), hexc("#ffd34d"))
    p.draw(circle(0.22, -0.25, 0.08), hexc("#ffd34d"))


def g_bike():
    return [ring(-0.42, -0.2, 0.17, 0.25), ring(0.42, -0.2, 0.17, 0.25), capsule(-0.42, -0.2, -0.05, 0.15, 0.05),
            capsule(-0.05, 0.15, 0.3, 0.12, 0.05), capsule(0.3, 0.12, 0.42, -0.2, 0.05), capsule(-0.05, 0.15, -0.1, -0.2, 0.05),
            capsule(-0.1, -0.2, 0.3, 0.12, 0.045), capsule(0.3, 0.12, 0.24, 0.34, 0.04), capsule(0.16, 0.36, 0.34, 0.36, 0.04),
            rect(-0.2, 0.16, 0.0, 0.22, 0.02)]


def g_punch():
    return [rect(-0.38, -0.3, 0.3, 0.22, 0.14), circle(-0.26, 0.24, 0.12), circle(-0.05, 0.28, 0.12), circle(0.16, 0.26, 0.11),
            capsule(0.28, 0.05, 0.4, -0.15, 0.12), rect(-0.3, -0.58, 0.18, -0.3, 0.04),
            poly([(0.5, 0.5), (0.62, 0.36), (0.42, 0.36)]), capsule(0.55, 0.1, 0.72, 0.12, 0.03), capsule(0.5, 0.28, 0.66, 0.44, 0.03)]


def g_answer():
    # A handset: the curved grip between the ear and mouth pieces.
    grip = ((lambda x, y: 0.36 ** 2 <= (x - 0.18) ** 2 + (y - 0.18) ** 2 <= 0.52 ** 2 and x + y < 0.1),
            (-0.4, -0.4, 0.6, 0.6))
    return [grip, capsule(-0.42, 0.14, -0.22, 0.46, 0.13), capsule(0.14, -0.42, 0.46, -0.22, 0.13)]


def g_ok():
    return [capsule(-0.42, 0.0, -0.12, -0.32, 0.1), capsule(-0.12, -0.32, 0.46, 0.34, 0.1)]


def g_stomp():
    return [rect(-0.3, -0.15, 0.12, 0.55, 0.1), rect(-0.3, -0.35, 0.42, -0.1, 0.1),
            capsule(-0.62, -0.58, 0.62, -0.58, 0.05), capsule(-0.55, -0.3, -0.7, -0.45, 0.04), capsule(0.58, -0.3, 0.72, -0.45, 0.04)]


def arc(cx, cy, r0, r1, a0, a1):
    """A thick arc from angle a0 to a1 (degrees, anticlockwise)."""
    def inside(x, y):
        d2 = (x - cx) ** 2 + (y - cy) ** 2
        if not r0 * r0 <= d2 <= r1 * r1:
            return False
        a = math.degrees(math.atan2(y - cy, x - cx)) % 360
        return (a - a0) % 360 <= (a1 - a0) % 360
    return inside, (cx - r1, cy - r1, cx + r1, cy + r1)


def g_spin():
    return [arc(0, 0, 0.38, 0.52, 20, 160), arc(0, 0, 0.38, 0.52, 200, 340),
            poly([(-0.62, 0.12), (-0.3, 0.12), (-0.46, -0.1)]), poly([(0.62, -0.12), (0.3, -0.12), (0.46, 0.1)])]


def g_tornado():
    return [capsule(-0.55, 0.5, 0.55, 0.5, 0.09), capsule(-0.4, 0.22, 0.42, 0.22, 0.08), capsule(-0.26, -0.04, 0.26, -0.04, 0.07),
            capsule(-0.14, -0.28, 0.12, -0.28, 0.06), capsule(-0.02, -0.5, 0.06, -0.5, 0.05)]


def g_ball():
    return [ring(0, 0, 0.42, 0.56), circle(0, 0, 0.3), capsule(-0.56, 0, 0.56, 0, 0.04)]


def g_combo():
    return [circle(-0.36, -0.1, 0.2), circle(0.0, 0.1, 0.22), circle(0.36, -0.1, 0.2),
            capsule(-0.55, 0.45, -0.4, 0.3, 0.035), capsule(0.55, 0.45, 0.4, 0.3, 0.035), capsule(0, 0.6, 0, 0.44, 0.035)]


def g_rocket():
    return [capsule(-0.42, -0.42, 0.3, 0.3, 0.16), poly([(0.22, 0.46), (0.55, 0.55), (0.46, 0.22)]),
            poly([(-0.3, -0.05), (-0.58, -0.05), (-0.45, -0.22)]), poly([(0.05, -0.3), (0.05, -0.58), (-0.22, -0.45)]),
            circle(-0.58, -0.58, 0.1)]


def g_bolt():
    return [poly([(0.12, 0.68), (-0.36, -0.04), (-0.02, -0.04), (-0.16, -0.68), (0.38, 0.12), (0.04, 0.12)])]


def g_flame():
    return [poly([(0.0, 0.7), (0.3, 0.25), (0.42, -0.1), (0.34, -0.42), (0.0, -0.6), (-0.34, -0.42), (-0.42, -0.1),
                  (-0.2, 0.15), (-0.12, 0.4)])]


def flame_core(p, col):
    p.draw(poly([(0.04, 0.2), (0.2, -0.1), (0.14, -0.38), (-0.02, -0.48), (-0.18, -0.36), (-0.18, -0.08)]), hexc("#ffd34d"))


def g_trunk():
    return [circle(-0.1, 0.28, 0.3), arc(0.12, -0.1, 0.1, 0.26, 180, 330), capsule(0.36, -0.2, 0.5, 0.0, 0.08),
            circle(-0.44, 0.3, 0.2)]


def g_bite():
    return [poly([(-0.55, 0.35), (-0.35, -0.05), (-0.15, 0.35)]), poly([(-0.1, 0.35), (0.1, -0.05), (0.3, 0.35)]),
            poly([(0.35, 0.35), (0.55, 0.35), (0.45, 0.05)]), poly([(-0.45, -0.45), (-0.25, -0.05), (-0.05, -0.45)]),
            poly([(0.05, -0.45), (0.25, -0.05), (0.45, -0.45)]), capsule(-0.62, 0.45, 0.62, 0.45, 0.05),
            capsule(-0.62, -0.52, 0.62, -0.52, 0.05)]


def g_paw():
    return [circle(0, -0.22, 0.3), circle(-0.42, 0.12, 0.13), circle(-0.16, 0.38, 0.14), circle(0.16, 0.38, 0.14),
            circle(0.42, 0.12, 0.13)]


def g_claw():
    return [capsule(-0.5, -0.45, -0.1, 0.55, 0.07), capsule(-0.15, -0.5, 0.25, 0.5, 0.07), capsule(0.2, -0.55, 0.6, 0.45, 0.07)]


def g_roar():
    return [circle(-0.4, 0, 0.18), arc(-0.4, 0, 0.3, 0.4, 300, 60), arc(-0.4, 0, 0.55, 0.65, 305, 55), arc(-0.4, 0, 0.8, 0.9, 310, 50)]


def g_kick():
    return [rect(-0.2, -0.1, 0.12, 0.6, 0.06), poly([(-0.2, -0.1), (-0.2, -0.45), (0.58, -0.45), (0.58, -0.25), (0.12, -0.1)]),
            capsule(0.62, 0.0, 0.72, 0.2, 0.03), capsule(0.7, -0.3, 0.82, -0.3, 0.03)]


def g_rear():
    return [poly([(0.0, 0.7), (0.42, 0.2), (0.16, 0.2), (0.16, -0.6), (-0.16, -0.6), (-0.16, 0.2), (-0.42, 0.2)])]


def g_enter():
    return [rect(0.12, -0.6, 0.56, 0.6, 0.04), capsule(-0.6, 0, 0.0, 0, 0.09), poly([(-0.1, 0.26), (0.16, 0.0), (-0.1, -0.26)])]


def g_exit():
    return [rect(-0.56, -0.6, -0.12, 0.6, 0.04), capsule(-0.04, 0, 0.5, 0, 0.09), poly([(0.4, 0.26), (0.66, 0.0), (0.4, -0.26)])]


def g_rails():
    return [capsule(-0.3, -0.6, -0.12, 0.6, 0.05), capsule(0.3, -0.6, 0.12, 0.6, 0.05), rect(-0.4, -0.42, 0.4, -0.34),
            rect(-0.34, -0.1, 0.34, -0.02), rect(-0.28, 0.22, 0.28, 0.3)]


# ---- sprites ------------------------------------------------------------------------------

BLUE = ("#2a4f9a", "#121f48", hexc("#6f8fcf"))
RED = ("#a8281e", "#4a0c08", hexc("#d06a5a"))
GREEN = ("#1c7a3a", "#0a3a1a", hexc("#5aa870"))
ORANGE = ("#9a5a08", "#4a2a02", hexc("#c89040"))


def button(glyph_shapes, colours=BLUE, details=None):
    def make(p):
        face(p, *colours)
        inside_col = hexc(colours[1])
        glyph(p, glyph_shapes)
        if details:
            details(p, inside_col)
    return make


def icon_only(shapes, color, details=None, detail_col=None):
    def make(p):
        glyph(p, shapes, color)
        if details:
            details(p, detail_col)
    return make


def lock(p):
    glyph(p, [ring(0, 0.22, 0.2, 0.32), rect(-0.42, -0.55, 0.42, 0.18, 0.08)], hexc("#f2c14e"))
    p.draw(circle(0, -0.12, 0.09), hexc("#7a5a10"))
    p.draw(rect(-0.035, -0.36, 0.035, -0.12), hexc("#7a5a10"))


def enemy(shapes):
    def make(p):
        p.draw(circle(0, 0, 0.95), hexc("#ffffff"))
        p.draw(circle(0, 0, 0.82), hexc("#d8342a"))
        for s in shapes:
            inside, (x0, y0, x1, y1) = s
            p.draw(((lambda x, y, f=inside: f(x / 0.8, y / 0.8)), (x0 * 0.8, y0 * 0.8, x1 * 0.8, y1 * 0.8)), WHITE)
    return make


def stick_base(p):
    p.draw(circle(0, 0, 0.98), (0.05, 0.07, 0.12, 0.35))
    p.draw(ring(0, 0, 0.88, 0.98), (1, 1, 1, 0.7))
    for a in range(4):
        ang = math.pi / 2 * a
        cx, cy = 0.72 * math.cos(ang), 0.72 * math.sin(ang)
        tip = [(cx + 0.1 * math.cos(ang), cy + 0.1 * math.sin(ang)),
               (cx + 0.09 * math.cos(ang + 2.2), cy + 0.09 * math.sin(ang + 2.2)),
               (cx + 0.09 * math.cos(ang - 2.2), cy + 0.09 * math.sin(ang - 2.2))]
        p.draw(poly(tip), (1, 1, 1, 0.75))


def stick_knob(p):
    p.draw(circle(0.03, -0.05, 0.95), (0, 0, 0, 0.3))
    p.draw(circle(0, 0, 0.92), (0.92, 0.94, 1, 0.95))
    p.draw(circle(0, 0, 0.7), (0.75, 0.8, 0.9, 0.95))


SPRITES = {
    "robot": button(g_robot(), BLUE, robot_eyes),
    "punch": button(g_punch(), RED),
    "stomp": button(g_stomp(), RED),
    "spin": button(g_spin(), RED),
    "tornado": button(g_tornado(), RED),
    "ball": button(g_ball(), RED),
    "combo": button(g_combo(), RED),
    "rocket": button(g_rocket(), ORANGE),
    "nitro": button(g_bolt(), BLUE),
    "power": button(g_bolt(), ORANGE),
    "fire": button(g_flame(), RED, flame_core),
    "trunk": button(g_trunk(), RED),
    "bite": button(g_bite(), RED),
    "pounce": button(g_paw(), RED),
    "claw": button(g_claw(), RED),
    "roar": button(g_roar(), RED),
    "kick": button(g_kick(), RED),
    "rear": button(g_rear(), RED),
    "enter": button(g_enter(), GREEN),
    "exit": button(g_exit(), ORANGE),
    "rails": button(g_rails(), BLUE),
    "answer": button(g_answer(), GREEN),
    "ok": button(g_ok(), GREEN),
    "StarGrey": icon_only([star(0, -0.04, 0.4, 0.92)], hexc("#8a8f9a")),
    "StarGold": icon_only([star(0, -0.04, 0.4, 0.92)], hexc("#ffc928")),
    "Lock": lock,
    "Gear": icon_only([gear(0, 0, 0.62, 0.85, 9)], hexc("#d0d6e0"), lambda p, c: p.draw(circle(0, 0, 0.28), c), hexc("#5a6270")),
    "EnemyRobot": enemy(g_robot()),
    "EnemyCar": enemy(g_car()),
    "EnemyFlyer": enemy(g_drone()),
    "StickBase": stick_base,
    "StickKnob": stick_knob,
}


# ---- tiling textures ------------------------------------------------------------------------

def noise(x, y, seed):
    h = (x * 374761393 + y * 668265263 + seed * 2147483647) & 0xFFFFFFFF
    h = (h ^ (h >> 13)) * 1274126177 & 0xFFFFFFFF
    return ((h ^ (h >> 16)) & 0xFFFF) / 65535.0


def texture(path, n, colour_at):
    px = []
    for row in range(n):
        for col in range(n):
            px.extend(int(max(0, min(1, v)) * 255 + 0.5) for v in colour_at(col, n - 1 - row))
    png(path, n, n, px)


def road(x, y):
    k = 0.85 + 0.15 * noise(x, y, 1)
    base = [0.22 * k, 0.22 * k, 0.24 * k, 1]
    if 60 <= x <= 67 and (y % 64) < 36:  # the dashed centre line
        base = [0.92, 0.88, 0.7, 1]
    if x < 3 or x > 124:  # kerb edges
        base = [0.75, 0.75, 0.75, 1]
    return base


def grass(x, y):
    k = 0.8 + 0.2 * noise(x, y, 2) + 0.1 * noise(x // 8, y // 8, 3)
    return [0.26 * k, 0.48 * k, 0.2 * k, 1]


def pavement(x, y):
    k = 0.88 + 0.12 * noise(x, y, 4)
    if x % 32 < 2 or y % 32 < 2:
        k *= 0.75
    return [0.62 * k, 0.6 * k, 0.57 * k, 1]


def tracks(x, y):
    # Tank treads: one steel plate with a raised cleat, tiled around the track loop.
    k = 0.9 + 0.1 * noise(x, y, 5)
    if x % 32 < 4:  # the gap between two plates
        return [0.08 * k, 0.08 * k, 0.07 * k, 1]
    if 12 <= x % 32 < 20:  # the cleat
        return [0.42 * k, 0.41 * k, 0.38 * k, 1]
    return [0.24 * k, 0.24 * k, 0.22 * k, 1]


TEXTURES = {"Road": (128, road), "Grass": (128, grass), "Pavement": (128, pavement), "Tracks": (32, tracks)}


# Drawn elsewhere (scripts/art/form_icons.py): the form icons of the transformation buttons.
def main():
    data = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "data")
    folder = os.path.join(data, "textures")
    os.makedirs(folder, exist_ok=True)
    for name, make in SPRITES.items():
        p = Picture(96)
        make(p)
        p.save(os.path.join(folder, name + ".png"))
    for name, (n, fn) in TEXTURES.items():
        texture(os.path.join(folder, name + ".png"), n, fn)


if __name__ == "__main__":
    main()
