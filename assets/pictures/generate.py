#!/usr/bin/env python3
"""Draws the menus' pictures into this folder: python3 generate.py

Every picture is built here from circles, rectangles and polygons, so the files carry no
licence condition and the same script always writes the same bytes.

Written: avatar_<i>.png (the player's avatars), ai_avatar_<i>.png (the AI racers),
trophy_bronze/silver/gold.png (128x128) and coin.png (64x64), all with transparent corners.
"""
import math
import os
import struct
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
SUPERSAMPLE = 4  # samples per pixel side: smooth edges without a rasteriser

# ---- shapes: functions of a point (x right, y down, in pixels) that say "inside" ----


def circle(cx, cy, r):
    r2 = r * r
    return lambda x, y: (x - cx) ** 2 + (y - cy) ** 2 <= r2


def ellipse(cx, cy, rx, ry):
    return lambda x, y: ((x - cx) / rx) ** 2 + ((y - cy) / ry) ** 2 <= 1.0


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
    edges = list(zip(points, points[1:] + points[:1]))

    def inside(x, y):
        hit = False
        for (ax, ay), (bx, by) in edges:
            if (ay > y) != (by > y) and x < ax + (y - ay) * (bx - ax) / (by - ay):
                hit = not hit
        return hit
    return inside


def star(cx, cy, outer, inner, points=5, turn=-math.pi / 2):
    pts = []
    for i in range(points * 2):
        r = outer if i % 2 == 0 else inner
        a = turn + i * math.pi / points
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return polygon(pts)


def both(a, b):
    return lambda x, y: a(x, y) and b(x, y)


def minus(a, b):
    return lambda x, y: a(x, y) and not b(x, y)


def either(*shapes):
    return lambda x, y: any(s(x, y) for s in shapes)


# ---- colours: (r, g, b) in 0..1, or a function of the point for shading ----


def mix(a, b, t):
    return tuple(a[i] + (b[i] - a[i]) * t for i in range(3))


def shade(c, t):
    return mix(c, (0, 0, 0), t)


def tint(c, t):
    return mix(c, (1, 1, 1), t)


def across(left, right, x0, x1):
    """Left-to-right shading, as light from the upper left gives a rounded body."""
    return lambda x, y: mix(left, right, min(1.0, max(0.0, (x - x0) / (x1 - x0))))


# ---- drawing and writing ----


def render(size, layers):
    """Layers are (shape, colour), painted in order; returns RGBA rows, top row first."""
    n = SUPERSAMPLE
    top_first = list(reversed(layers))
    rows = []
    for py in range(size):
        row = bytearray()
        for px in range(size):
            r = g = b = 0.0
            covered = 0
            for sy in range(n):
                y = py + (sy + 0.5) / n
                for sx in range(n):
                    x = px + (sx + 0.5) / n
                    for shape, colour in top_first:
                        if shape(x, y):
                            c = colour(x, y) if callable(colour) else colour
                            r += c[0]
                            g += c[1]
                            b += c[2]
                            covered += 1
                            break
            if covered:
                row += bytes((round(255 * r / covered), round(255 * g / covered),
                              round(255 * b / covered), round(255 * covered / (n * n))))
            else:
                row += b"\0\0\0\0"
        rows.append(bytes(row))
    return rows


def filtered(rows):
    """Each row with the PNG filter that leaves the smallest bytes (the usual heuristic)."""
    out = bytearray()
    prev = bytes(len(rows[0]))
    for row in rows:
        sub = bytes((row[i] - (row[i - 4] if i >= 4 else 0)) & 255 for i in range(len(row)))
        up = bytes((row[i] - prev[i]) & 255 for i in range(len(row)))
        choices = [(0, row), (1, sub), (2, up)]
        kind, data = min(choices, key=lambda c: sum(v if v < 128 else 256 - v for v in c[1]))
        out.append(kind)
        out += data
        prev = row
    return bytes(out)


def write_png(name, size, rows):
    def chunk(kind, data):
        return (struct.pack(">I", len(data)) + kind + data
                + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF))
    header = struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0)
    png = (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header)
           + chunk(b"IDAT", zlib.compress(filtered(rows), 9)) + chunk(b"IEND", b""))
    with open(os.path.join(HERE, name), "wb") as f:
        f.write(png)


# ---- the pictures ----

BADGE = (0.13, 0.15, 0.2)
VISOR = (0.08, 0.09, 0.14)


def driver(colour, accent, style):
    """A helmeted driver seen from the front on a round badge, in 128x128."""
    badge = circle(64, 64, 62)
    helmet_shape = both(circle(64, 60, 42), rect(0, 0, 128, 96))
    visor_shape = rounded(30, 50, 98, 74, 11)
    layers = [
        (badge, colour),
        (circle(64, 64, 57), BADGE),
        (both(ellipse(64, 126, 52, 30), circle(64, 64, 57)), shade(colour, 0.35)),
        (both(rect(50, 90, 78, 104), circle(64, 64, 57)), shade(colour, 0.55)),  # neck
        (helmet_shape, across(tint(colour, 0.25), shade(colour, 0.2), 22, 106)),
    ]
    if style == "stripe":
        stripes = [rect(57, 0, 71, 128)]
    elif style == "twin":
        stripes = [rect(44, 0, 52, 128), rect(76, 0, 84, 128)]
    elif style == "cap":
        stripes = [rect(0, 0, 128, 34)]
    elif style == "diagonal":
        stripes = [polygon([(22, 70), (80, 12), (96, 22), (38, 80)])]
    elif style == "chevron":
        stripes = [polygon([(22, 30), (64, 46), (106, 30), (106, 40), (64, 56), (22, 40)])]
    else:  # "star"
        stripes = [star(64, 34, 12, 5)]
    for s in stripes:
        layers.append((both(s, minus(helmet_shape, visor_shape)), accent))
    layers += [
        (visor_shape, across((0.22, 0.26, 0.36), VISOR, 30, 98)),
        (both(polygon([(40, 54), (56, 54), (46, 70), (34, 70)]), visor_shape), (0.55, 0.62, 0.75)),
        (both(polygon([(60, 54), (66, 54), (56, 70), (50, 70)]), visor_shape), (0.4, 0.46, 0.58)),
    ]
    return layers


WHITE = (0.96, 0.96, 0.96)
DARK = (0.12, 0.12, 0.14)

# The player's four: red, sky blue, green, yellow, as the menus' avatar colours.
PLAYER = [
    ((0.9, 0.3, 0.3), WHITE, "stripe"),
    ((0.3, 0.7, 0.95), WHITE, "twin"),
    ((0.4, 0.85, 0.4), DARK, "chevron"),
    ((0.95, 0.75, 0.2), DARK, "star"),
]
AI = [
    ((0.6, 0.35, 0.85), WHITE, "cap"),
    ((0.98, 0.55, 0.15), DARK, "diagonal"),
    ((0.15, 0.7, 0.65), WHITE, "stripe"),
    ((0.95, 0.45, 0.7), WHITE, "twin"),
    ((0.25, 0.35, 0.75), (0.95, 0.8, 0.25), "chevron"),
    ((0.65, 0.85, 0.2), DARK, "cap"),
    ((0.85, 0.87, 0.9), (0.85, 0.15, 0.15), "diagonal"),
    ((0.55, 0.33, 0.2), (0.95, 0.75, 0.35), "star"),
]


def trophy(metal):
    """A two-handled cup on a stepped base, in 128x128."""
    light, dark = tint(metal, 0.45), shade(metal, 0.35)
    body = across(light, dark, 30, 98)
    bowl = either(rect(30, 18, 98, 44), both(ellipse(64, 44, 34, 34), rect(0, 44, 128, 128)))
    handles = either(
        minus(minus(circle(30, 42, 16), circle(30, 42, 9)), rect(30, 0, 128, 128)),
        minus(minus(circle(98, 42, 16), circle(98, 42, 9)), rect(0, 0, 98, 128)))
    return [
        (handles, shade(metal, 0.15)),
        (bowl, body),
        (rounded(26, 14, 102, 22, 4), tint(metal, 0.3)),  # lip
        (both(ellipse(46, 40, 6, 18), bowl), tint(metal, 0.7)),  # shine
        (polygon([(58, 76), (70, 76), (67, 92), (61, 92)]), body),  # stem
        (polygon([(46, 92), (82, 92), (88, 102), (40, 102)]), body),
        (rounded(34, 102, 94, 116, 3), dark),  # plinth
        (rect(48, 106, 80, 112), tint(metal, 0.25)),  # name plate
        (star(64, 46, 11, 4.5), shade(metal, 0.25)),
    ]


TROPHIES = {
    "trophy_bronze": (0.8, 0.5, 0.25),
    "trophy_silver": (0.75, 0.78, 0.82),
    "trophy_gold": (1.0, 0.78, 0.2),
}


def coin():
    """A gold coin with a raised rim and a star, in 64x64."""
    gold = (1.0, 0.8, 0.2)
    return [
        (circle(32, 32, 30), across(tint(gold, 0.2), shade(gold, 0.35), 2, 62)),
        (circle(32, 32, 25), across(tint(gold, 0.35), shade(gold, 0.1), 7, 57)),
        (minus(circle(32, 32, 22.5), circle(32, 32, 21)), shade(gold, 0.3)),
        (star(32, 32.5, 14, 6), shade(gold, 0.4)),
        (star(31, 31.5, 14, 6), tint(gold, 0.55)),
    ]


def main():
    for i, (colour, accent, style) in enumerate(PLAYER):
        write_png("avatar_%d.png" % i, 128, render(128, driver(colour, accent, style)))
    for i, (colour, accent, style) in enumerate(AI, start=1):
        write_png("ai_avatar_%d.png" % i, 128, render(128, driver(colour, accent, style)))
    for name, metal in TROPHIES.items():
        write_png(name + ".png", 128, render(128, trophy(metal)))
    write_png("coin.png", 64, render(64, coin()))


if __name__ == "__main__":
    main()
