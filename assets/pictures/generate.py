#!/usr/bin/env python3
"""Draws the menus' pictures into this folder: python3 generate.py [stem ...]

Every picture is built here from circles, rectangles and polygons, so the files carry no
licence condition and the same script always writes the same bytes. Named stems write
only those pictures (the track thumbnails take a while).

Written: avatar_<i>.png (the player's avatars), ai_avatar_<i>.png (the AI racers),
trophy_bronze/silver/gold.png (128x128) and coin.png (64x64), all with transparent corners;
track_city/desert/snow/coast.png (440x130, the car menu's track thumbnails, one per
environment); icon_nitro/shield/turbo.png (64x64, the store's items);
icon_time_up/wrecked.png (64x64, the missions' game-over reasons); audio_selected.png
and audio_unselected.png (160x64, the settings' ON/OFF plates); star_full.png and
star_empty.png (100x100, the rate-us stars); poster_car.png (360x200, the house ads).
"""
import math
import os
import struct
import sys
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


def render(size, layers, height=None):
    """Layers are (shape, colour), painted in order; returns RGBA rows, top row first.
    A picture is `size` pixels wide and `height` (default: `size`) high."""
    n = SUPERSAMPLE
    top_first = list(reversed(layers))
    rows = []
    for py in range(size if height is None else height):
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
    """`size` is the width; the rows give the height."""
    def chunk(kind, data):
        return (struct.pack(">I", len(data)) + kind + data
                + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF))
    header = struct.pack(">IIBBBBB", size, len(rows), 8, 6, 0, 0, 0)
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


def down(top, bottom, y0, y1):
    """Top-to-bottom shading: skies, sea and ground fading towards the horizon."""
    return lambda x, y: mix(top, bottom, min(1.0, max(0.0, (y - y0) / (y1 - y0))))


def everywhere(x, y):
    return True


def seeded(seed):
    """A small linear congruential generator, so scattered details never change."""
    state = [seed]

    def next_value():
        state[0] = (state[0] * 1103515245 + 12345) % 2147483648
        return state[0] / 2147483648
    return next_value


# The track thumbnails fill the car menu card's picture area, 440x130.
TRACK_W, TRACK_H = 440, 130
HORIZON = 60


class Road:
    """A road from the bottom edge to a vanishing point on the horizon, bending on the way."""

    def __init__(self, bottom_x=220, far_x=236, half_width=118, bend=-40):
        self.bottom_x, self.far_x, self.half, self.bend = bottom_x, far_x, half_width, bend

    def near(self, y):  # 0 at the horizon, 1 at the bottom edge
        return (y - HORIZON) / (TRACK_H - HORIZON)

    def centre(self, y):
        s = self.near(y)
        return self.far_x + (self.bottom_x - self.far_x) * s + self.bend * s * (1 - s)

    def band(self, lo, hi):
        """The strip between fractions `lo` and `hi` of the half width, both sides."""
        def inside(x, y):
            if y < HORIZON:
                return False
            s = self.near(y)
            d = abs(x - self.centre(y)) / (self.half * s + 0.3)
            return lo <= d <= hi
        return inside

    def dashes(self, width, period=2.2):
        """Centre dashes, evenly spaced along the ground, so closer together far away."""
        def inside(x, y):
            if y < HORIZON + 1:
                return False
            s = self.near(y)
            if abs(x - self.centre(y)) > self.half * s * width:
                return False
            return (period / s) % 1.0 < 0.5
        return inside

    def side(self, left, gap=1.0):
        """Ground on one side of the road, beyond `gap` half widths."""
        def inside(x, y):
            if y < HORIZON:
                return False
            s = self.near(y)
            off = (x - self.centre(y)) / (self.half * s + 0.3)
            return off < -gap if left else off > gap
        return inside

    def layers(self, asphalt, edge, line, kerb=None):
        out = [(self.band(0, 1.0), down(shade(asphalt, 0.2), asphalt, HORIZON, TRACK_H)),
               (self.band(0.9, 0.96), edge),
               (self.dashes(0.035), line)]
        if kerb:
            out.insert(1, (self.band(1.0, 1.12), kerb))
        return out


def stripes_of(shape, period, on):
    """`shape` cut into vertical bands: `on` of every `period` pixels kept."""
    return lambda x, y: shape(x, y) and x % period < on


def windows(x0, y0, x1, y1, lit):
    """A tower's lit windows, a grid of small panes, some dark."""
    def inside(x, y):
        if not (x0 + 2 <= x <= x1 - 2 and y0 + 3 <= y <= y1):
            return False
        cx, cy = int((x - x0 - 2) // 5), int((y - y0 - 3) // 6)
        if (x - x0 - 2) % 5 > 2.6 or (y - y0 - 3) % 6 > 3.2:
            return False
        return (cx * 7 + cy * 13 + int(x0)) % 10 < lit
    return inside


def track_city():
    sky = down((0.12, 0.12, 0.32), (0.95, 0.5, 0.35), 0, HORIZON)
    layers = [(everywhere, sky), (circle(330, 52, 14), (1.0, 0.78, 0.45))]
    rnd = seeded(11)
    x = -6
    while x < TRACK_W:  # the far skyline
        w = 14 + rnd() * 16
        top = 16 + rnd() * 30
        layers.append((rect(x, top, x + w, HORIZON), shade((0.3, 0.28, 0.45), 0.2 + rnd() * 0.3)))
        x += w - 2
    x = -4
    while x < TRACK_W:  # nearer towers with lit windows
        w = 22 + rnd() * 20
        top = 4 + rnd() * 34
        if not 150 < x + w / 2 < 300:
            colour = shade((0.22, 0.22, 0.32), rnd() * 0.3)
            layers.append((rect(x, top, x + w, HORIZON + 2), colour))
            layers.append((windows(x, top, x + w, HORIZON - 2, 4), (1.0, 0.85, 0.5)))
        x += w + 3
    road = Road()
    layers.append((rect(0, HORIZON, TRACK_W, TRACK_H), down((0.3, 0.3, 0.34), (0.42, 0.42, 0.46),
                                                          HORIZON, TRACK_H)))  # pavement
    layers += road.layers((0.2, 0.2, 0.23), (0.85, 0.85, 0.85), (0.95, 0.85, 0.3),
                          kerb=(0.6, 0.6, 0.62))
    for i in range(5):  # street lamps down the left pavement
        s = 0.25 + 0.18 * i
        y = HORIZON + s * (TRACK_H - HORIZON)
        x = road.centre(y) - road.half * s * 1.25
        h = 48 * s
        layers.append((rect(x - 0.8 * s - 0.4, y - h, x + 0.8 * s + 0.4, y), (0.15, 0.15, 0.18)))
        layers.append((circle(x, y - h, 2.6 * s + 0.6), (1.0, 0.9, 0.6)))
    return layers


def track_desert():
    sky = down((0.35, 0.62, 0.92), (0.98, 0.86, 0.6), 0, HORIZON)
    sand = (0.93, 0.76, 0.47)
    layers = [(everywhere, sky), (circle(80, 22, 13), (1.0, 0.96, 0.75)),
              (polygon([(250, HORIZON), (268, 34), (300, 34), (312, HORIZON)]), (0.76, 0.45, 0.3)),
              (polygon([(300, HORIZON), (318, 40), (372, 40), (392, HORIZON)]), (0.7, 0.4, 0.27)),
              (rect(268, 34, 300, 38), (0.85, 0.55, 0.36)),
              (rect(318, 40, 372, 44), (0.8, 0.5, 0.33)),
              (rect(0, HORIZON, TRACK_W, TRACK_H), down(tint(sand, 0.2), sand, HORIZON, TRACK_H)),
              (both(ellipse(60, HORIZON + 4, 90, 16), rect(0, 0, TRACK_W, HORIZON + 1)),
               across(tint(sand, 0.25), shade(sand, 0.15), 0, 150)),
              (both(ellipse(400, HORIZON + 6, 80, 12), rect(0, 0, TRACK_W, HORIZON + 1)),
               across(tint(sand, 0.2), shade(sand, 0.12), 320, 480)),
              (ellipse(50, 118, 110, 26), across(tint(sand, 0.3), shade(sand, 0.2), -60, 160)),
              (ellipse(420, 122, 120, 30), across(tint(sand, 0.15), shade(sand, 0.25), 300, 540))]
    road = Road(bend=30)
    layers += road.layers((0.36, 0.33, 0.3), (0.95, 0.92, 0.85), (0.98, 0.8, 0.2))
    green = (0.3, 0.55, 0.3)
    for cx, base, h in ((330, 110, 34), (110, 84, 18)):  # cacti
        w = h * 0.16
        layers += [
            (rounded(cx - w, base - h, cx + w, base, w), green),
            (rounded(cx - 3.2 * w, base - h * 0.7, cx - 1.8 * w, base - h * 0.35, w * 0.7), green),
            (rect(cx - 3.2 * w, base - h * 0.45, cx, base - h * 0.35), green),
            (rounded(cx + 1.8 * w, base - h * 0.85, cx + 3.2 * w, base - h * 0.5, w * 0.7), green),
            (rect(cx, base - h * 0.6, cx + 3.2 * w, base - h * 0.5), green),
            (rect(cx - w * 0.3, base - h + 2, cx + w * 0.1, base), tint(green, 0.25)),
        ]
    return layers


def track_snow():
    sky = down((0.55, 0.68, 0.85), (0.88, 0.92, 0.97), 0, HORIZON)
    snow = (0.94, 0.96, 1.0)
    rock = (0.45, 0.5, 0.62)
    layers = [(everywhere, sky)]
    for peak_x, peak_y, half in ((90, 14, 80), (200, 26, 70), (330, 8, 95), (430, 24, 60)):
        mountain = polygon([(peak_x - half, HORIZON), (peak_x, peak_y), (peak_x + half, HORIZON)])
        cap = polygon([(peak_x - half * 0.35, peak_y + 16), (peak_x, peak_y),
                       (peak_x + half * 0.35, peak_y + 16), (peak_x + half * 0.12, peak_y + 12),
                       (peak_x - half * 0.1, peak_y + 17)])
        layers += [(mountain, across(tint(rock, 0.2), shade(rock, 0.2), peak_x - half, peak_x + half)),
                   (cap, snow)]
    layers += [(rect(0, HORIZON, TRACK_W, TRACK_H), down((0.82, 0.87, 0.95), snow, HORIZON, TRACK_H)),
               (both(ellipse(30, HORIZON + 8, 110, 20), rect(0, 0, TRACK_W, HORIZON + 1)),
                tint((0.8, 0.86, 0.95), 0.3)),
               (both(ellipse(420, HORIZON + 8, 100, 18), rect(0, 0, TRACK_W, HORIZON + 1)),
                tint((0.8, 0.86, 0.95), 0.2))]
    road = Road(bend=-30)
    layers += road.layers((0.4, 0.42, 0.48), (0.98, 0.98, 1.0), (0.9, 0.3, 0.25),
                          kerb=(0.97, 0.98, 1.0))
    pine = (0.12, 0.35, 0.28)
    for cx, base, h in ((80, 124, 46), (120, 96, 30), (146, 76, 16), (360, 124, 48), (330, 94, 28),
                        (308, 76, 14), (30, 84, 22)):
        w = h * 0.38
        layers += [(rect(cx - h * 0.05, base - h * 0.2, cx + h * 0.05, base), (0.35, 0.25, 0.2))]
        for k in range(3):
            top = base - h + k * h * 0.25
            bottom = top + h * 0.45
            width = w * (0.55 + 0.25 * k)
            layers += [(polygon([(cx, top), (cx + width, bottom), (cx - width, bottom)]),
                        across(tint(pine, 0.15), shade(pine, 0.25), cx - width, cx + width)),
                       (polygon([(cx, top), (cx + width * 0.4, top + h * 0.18),
                                 (cx - width * 0.4, top + h * 0.18)]), snow)]
    rnd = seeded(7)
    for _ in range(60):  # falling snow
        layers.append((circle(rnd() * TRACK_W, rnd() * TRACK_H, 0.7 + rnd() * 0.9), (1, 1, 1)))
    return layers


def track_coast():
    sky = down((0.3, 0.6, 0.92), (0.78, 0.9, 0.98), 0, HORIZON)
    sea = (0.12, 0.45, 0.7)
    road = Road(bottom_x=170, far_x=170, half_width=110, bend=-50)
    beach = road.side(False, 1.25)
    sea_shape = road.side(False, 2.2)

    def waves(x, y):
        return sea_shape(x, y) and (x * 0.35 + (y - HORIZON) ** 1.5 * 1.3) % 9 < 0.9

    layers = [(everywhere, sky), (circle(290, 28, 11), (1.0, 0.97, 0.82)),
              (ellipse(110, 16, 26, 5), (1, 1, 1)), (ellipse(130, 12, 16, 5), (1, 1, 1)),
              (rect(200, HORIZON - 4, TRACK_W, HORIZON + 1), sea),
              (polygon([(0, HORIZON + 1), (0, 34), (40, 26), (90, 38), (150, 48), (200, HORIZON + 1)]),
               across((0.35, 0.6, 0.32), (0.25, 0.45, 0.25), 0, 200)),
              (rect(0, HORIZON, TRACK_W, TRACK_H), down((0.3, 0.55, 0.28), (0.38, 0.66, 0.32),
                                                       HORIZON, TRACK_H)),
              (beach, down((0.9, 0.82, 0.6), (0.96, 0.88, 0.66), HORIZON, TRACK_H)),
              (sea_shape, down(tint(sea, 0.15), shade(sea, 0.15), HORIZON, TRACK_H)),
              (waves, tint(sea, 0.55)),
              # a lighthouse on the far point
              (rect(342, 36, 350, HORIZON - 3), (0.96, 0.96, 0.96)),
              (rect(342, 44, 350, 48), (0.85, 0.2, 0.2)),
              (rect(341, 32, 351, 36), (0.2, 0.2, 0.25)),
              (polygon([(340, 32), (346, 27), (352, 32)]), (0.85, 0.2, 0.2)),
              (rect(334, HORIZON - 4, 358, HORIZON), (0.45, 0.42, 0.4))]
    layers += road.layers((0.3, 0.31, 0.34), (0.95, 0.95, 0.95), (0.98, 0.98, 0.98),
                          kerb=(0.85, 0.25, 0.25))
    trunk = (0.5, 0.36, 0.22)
    leaf = (0.15, 0.5, 0.22)
    for cx, base, h in ((84, 128, 80), (126, 92, 40)):  # palms
        top_x = cx + h * 0.18
        layers.append((polygon([(cx - h * 0.05, base), (cx + h * 0.05, base),
                                (top_x + h * 0.025, base - h), (top_x - h * 0.025, base - h)]), trunk))
        for angle in (-160, -120, -60, -20, 20, 160):
            a = math.radians(angle)
            lx, ly = top_x + math.cos(a) * h * 0.22, base - h + math.sin(a) * h * 0.12 + h * 0.05
            layers.append((ellipse(lx, ly, h * 0.24, h * 0.05), leaf))
        layers.append((circle(top_x, base - h, h * 0.05), shade(trunk, 0.3)))
    return layers


TRACKS = {"track_city": track_city, "track_desert": track_desert,
          "track_snow": track_snow, "track_coast": track_coast}


# The store's item icons, 64x64 on transparent ground.
ICON = 64


def nitro():
    """A blue gas bottle with a red valve and a lightning bolt."""
    blue = (0.2, 0.5, 0.95)
    body = rounded(16, 17, 48, 61, 11)
    bolt = [(36, 27), (24, 42), (31, 42), (27, 53), (40, 37), (33, 37), (38, 27)]
    return [
        (rect(27, 6, 37, 19), (0.6, 0.62, 0.66)),  # neck
        (rounded(20, 2, 44, 9, 2), (0.85, 0.2, 0.2)),  # valve
        (rect(44, 4, 52, 7), (0.85, 0.2, 0.2)),
        (body, across(tint(blue, 0.35), shade(blue, 0.35), 16, 48)),
        (both(body, rect(0, 25, 64, 55)), across((0.96, 0.96, 0.96), (0.72, 0.74, 0.78), 16, 48)),
        (polygon(bolt), (0.98, 0.65, 0.1)),
        (both(ellipse(21.5, 39, 2.4, 18), body), tint(blue, 0.7)),  # shine
    ]


def shield():
    """A silver-rimmed shield with a green face and a white star."""
    outline = [(32, 3), (56, 11), (54, 36), (32, 61), (10, 36), (8, 11)]
    face = [(32, 9), (50, 15), (48.5, 34.5), (32, 54), (15.5, 34.5), (14, 15)]
    green = (0.2, 0.72, 0.35)
    return [
        (polygon(outline), across((0.92, 0.93, 0.96), (0.55, 0.58, 0.64), 8, 56)),
        (polygon(face), across(tint(green, 0.2), shade(green, 0.3), 14, 50)),
        (polygon([(32, 9), (50, 15), (48.5, 34.5), (32, 54)]), shade(green, 0.2)),
        (star(32, 31, 12, 5), (0.97, 0.97, 0.97)),
    ]


def turbo():
    """A turbine wheel in an orange housing, its blades swept round the hub."""
    orange = (0.98, 0.55, 0.12)
    blades = []
    for k in range(7):
        a = k * 2 * math.pi / 7
        pts = []
        for t, side in ((0.0, -1), (1.0, -1), (1.0, 1), (0.0, 1)):
            r = 7 + t * 15
            turn = a + t * 0.9 + side * (0.22 - 0.1 * t)
            pts.append((32 + r * math.cos(turn), 32 + r * math.sin(turn)))
        blades.append(polygon(pts))
    return [
        (circle(32, 32, 30), across(tint(orange, 0.25), shade(orange, 0.35), 2, 62)),
        (circle(32, 32, 24), (0.14, 0.15, 0.2)),
        (either(*blades), across((0.95, 0.96, 0.98), (0.6, 0.63, 0.7), 10, 54)),
        (circle(32, 32, 7), (0.55, 0.58, 0.64)),
        (circle(32, 32, 3), (0.2, 0.2, 0.24)),
    ]


def time_up():
    """A stopwatch run out: a red face in a steel case, its hand at twelve."""
    red = (0.85, 0.2, 0.18)
    steel = across((0.92, 0.93, 0.96), (0.55, 0.58, 0.64), 6, 58)
    return [
        (rounded(26, 2, 38, 9, 2), steel),  # crown
        (rect(29, 8, 35, 13), steel),
        (circle(32, 37, 25), steel),
        (circle(32, 37, 20), across(tint(red, 0.2), shade(red, 0.3), 12, 52)),
        (rect(30.5, 20, 33.5, 38), (0.97, 0.97, 0.97)),  # the hand at twelve
        (circle(32, 37, 3.5), (0.97, 0.97, 0.97)),
    ]


def wrecked():
    """A red car on its roof, wheels up."""
    red = (0.85, 0.2, 0.18)
    tyre = (0.12, 0.12, 0.14)
    return [
        (rounded(6, 24, 58, 40, 5), across(tint(red, 0.2), shade(red, 0.3), 6, 58)),  # body
        (polygon([(18, 40), (46, 40), (41, 52), (23, 52)]), shade(red, 0.25)),  # cabin below
        (polygon([(21, 41), (43, 41), (39.5, 49), (24.5, 49)]), (0.55, 0.68, 0.85)),  # glass
        (circle(17, 20, 7), tyre),
        (circle(47, 20, 7), tyre),
        (circle(17, 20, 3), (0.7, 0.72, 0.76)),
        (circle(47, 20, 3), (0.7, 0.72, 0.76)),
    ]


ICONS = {"icon_nitro": nitro, "icon_shield": shield, "icon_turbo": turbo,
         "icon_time_up": time_up, "icon_wrecked": wrecked}

# The settings' audio ON/OFF buttons: the chosen one lit, with a tick; the other dim.
AUDIO_W, AUDIO_H = 160, 64


def audio_plate(selected):
    if not selected:
        return [(rounded(0, 0, AUDIO_W, AUDIO_H, 6), (0.3, 0.32, 0.38)),
                (rounded(3, 3, AUDIO_W - 3, AUDIO_H - 3, 4), (0.22, 0.24, 0.3))]
    blue = (0.2, 0.45, 0.85)
    tick = polygon([(14, 33), (19, 28), (25, 34), (38, 20), (43, 25), (25, 43)])
    return [(rounded(0, 0, AUDIO_W, AUDIO_H, 6), (0.98, 0.86, 0.35)),
            (rounded(4, 4, AUDIO_W - 4, AUDIO_H - 4, 4),
             down(tint(blue, 0.25), shade(blue, 0.15), 4, AUDIO_H - 4)),
            (tick, (0.98, 0.86, 0.35))]


# The rate-us stars: a gold star that fills from the left over an empty slot of the same
# shape, at the dialog's star size.
STAR = 100


def rating_star(filled):
    if not filled:
        return [(star(50, 53, 48, 20), (0.42, 0.45, 0.54)),
                (star(50, 53, 40, 16.5), (0.24, 0.26, 0.33))]
    gold = (1.0, 0.8, 0.2)
    return [(star(50, 53, 48, 20), shade(gold, 0.3)),
            (star(50, 53, 42, 17.5), across(tint(gold, 0.45), gold, 20, 80)),
            (star(44, 44, 14, 6), tint(gold, 0.75))]


# The house ads' poster: a sports car at dusk on an open road, 360x200.
POSTER_W, POSTER_H = 360, 200


def poster_car():
    paint = (0.92, 0.22, 0.16)
    sky = down((0.1, 0.1, 0.3), (0.98, 0.55, 0.3), 0, 120)
    layers = [(everywhere, sky), (circle(270, 112, 30), (1.0, 0.82, 0.5))]
    rnd = seeded(5)
    x = -10
    while x < POSTER_W:  # hills on the horizon
        w = 60 + rnd() * 60
        layers.append((ellipse(x + w / 2, 122, w / 2 + 10, 12 + rnd() * 14),
                       shade((0.3, 0.2, 0.35), 0.2 + rnd() * 0.2)))
        x += w - 10
    layers.append((rect(0, 120, POSTER_W, POSTER_H), down((0.25, 0.24, 0.28), (0.12, 0.12, 0.14),
                                                          120, POSTER_H)))
    for k in range(6):  # the centre line running away
        y = 128 + k * k * 2.2
        layers.append((rect(20 + k * 62, y, 48 + k * 62, y + 2 + k * 0.6), (0.95, 0.85, 0.3)))
    body = polygon([(60, 160), (64, 138), (110, 130), (150, 106), (232, 104), (272, 128),
                    (304, 134), (308, 160)])
    glass = polygon([(158, 112), (228, 110), (254, 128), (140, 130)])
    layers += [
        (ellipse(184, 176, 128, 8), (0.06, 0.06, 0.07)),  # shadow
        (body, across(tint(paint, 0.3), shade(paint, 0.35), 60, 308)),
        (rect(66, 146, 304, 150), shade(paint, 0.45)),  # sill line
        (glass, down((0.55, 0.65, 0.8), (0.15, 0.18, 0.26), 110, 130)),
        (rect(192, 110, 196, 130), shade(paint, 0.3)),  # door pillar
        (rect(296, 136, 308, 142), (1.0, 0.95, 0.7)),  # head lamp
        (rect(60, 140, 68, 146), (0.9, 0.1, 0.1)),  # tail lamp
    ]
    for cx in (104, 262):
        layers += [(circle(cx, 160, 20), (0.06, 0.06, 0.07)),
                   (circle(cx, 160, 12), (0.75, 0.77, 0.82)),
                   (circle(cx, 160, 4), (0.3, 0.3, 0.34))]
    return layers


def pictures():
    """Every picture: file stem -> (width, height, a function drawing its layers)."""
    out = {}
    for i, (colour, accent, style) in enumerate(PLAYER):
        out["avatar_%d" % i] = (128, 128, lambda c=colour, a=accent, s=style: driver(c, a, s))
    for i, (colour, accent, style) in enumerate(AI, start=1):
        out["ai_avatar_%d" % i] = (128, 128, lambda c=colour, a=accent, s=style: driver(c, a, s))
    for name, metal in TROPHIES.items():
        out[name] = (128, 128, lambda m=metal: trophy(m))
    out["coin"] = (64, 64, coin)
    for name, draw in TRACKS.items():
        out[name] = (TRACK_W, TRACK_H, draw)
    for name, draw in ICONS.items():
        out[name] = (ICON, ICON, draw)
    out["audio_selected"] = (AUDIO_W, AUDIO_H, lambda: audio_plate(True))
    out["audio_unselected"] = (AUDIO_W, AUDIO_H, lambda: audio_plate(False))
    out["star_full"] = (STAR, STAR, lambda: rating_star(True))
    out["star_empty"] = (STAR, STAR, lambda: rating_star(False))
    out["poster_car"] = (POSTER_W, POSTER_H, poster_car)
    return out


def main(only):
    """Writes every picture, or only those named on the command line."""
    for name, (width, height, draw) in pictures().items():
        if not only or name in only:
            write_png(name + ".png", width, render(width, draw(), height))


if __name__ == "__main__":
    main(sys.argv[1:])
