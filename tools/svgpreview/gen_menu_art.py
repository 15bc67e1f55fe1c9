#!/usr/bin/env python3
"""Writes Pelmora's menu and map art as SVG files under assets/art/.

The loading and home screens (sky, hills, banner, bar, popup card, round
buttons), the switch icons, and the level map: 23 painted tiles with a
winding road through meadow, forest, autumn wood, desert, coast, snow,
volcano and a night of crystals, the level buttons (locked, open, done),
their stars, the marker and the level popup.

Same rules as gen_art.py (whose helpers it uses): only what SDL2_image's
nanosvg rasteriser draws — paths, basic shapes, gradients, opacity.

Run from the repository root:  python3 tools/svgpreview/gen_menu_art.py
"""
import math
import os
import random
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from gen_art import (Doc, circle, ellipse, f, gold_star, mix, path, poly, polyd, rect,  # noqa: E402
                     rounded_poly_d, star_pts, write)

# ------------------------------------------------------------------ the map
# One world unit is 100 SVG units. Tile i spans world y from TOP - H*i down
# to TOP - H*(i+1), x from -W/2 to W/2.
TILE_W, TILE_H, TOP, TILES = 8.0, 10.0, 7.0, 23
U = 100.0

# Biomes from the top of the map down: (name, ground top, ground low, road, road edge)
BIOMES = [
    ("meadow", "#7ccf4f", "#4fa83a", "#f1d79a", "#b88d4e"),
    ("forest", "#3f9a4a", "#2c7a3c", "#d9b77a", "#8d6a3a"),
    ("autumn", "#c58a3a", "#9c6a2c", "#efd6a0", "#8a5a2a"),
    ("desert", "#f0c46c", "#e0a452", "#fff0c8", "#c08a48"),
    ("coast", "#f3dfa2", "#5fc1d8", "#ffffff", "#c6a466"),
    ("snow", "#e8f4ff", "#b9d6f0", "#9fc2e4", "#6f93ba"),
    ("volcano", "#6b4a4a", "#3e2a30", "#d8743a", "#6e2616"),
    ("night", "#3a2a7a", "#1d1450", "#a98cff", "#5a3cae"),
]


def biome_at(world_y):
    """Biome index (float) at a height: 0 at the top, growing downwards."""
    span = (TOP + TILE_H * TILES) / len(BIOMES)
    return max(0.0, min(len(BIOMES) - 1.0, (TOP - world_y) / span - 0.5))


def blend(world_y, field):
    b = biome_at(world_y)
    i = int(math.floor(b))
    j = min(i + 1, len(BIOMES) - 1)
    t = b - i
    t = t * t * (3 - 2 * t)  # soft edges between sceneries
    return mix(BIOMES[i][field], BIOMES[j][field], t)


def road_x(world_y):
    return 2.1 * math.sin(world_y * 2 * math.pi / 17.0) + 0.5 * math.sin(world_y * 2 * math.pi / 6.3)


def to_svg(x, y, tile):
    top = TOP - TILE_H * tile
    return ((x + TILE_W / 2) * U, (top - y) * U)


def tree_round(d, x, y, s, leaf, dark):
    d.add(ellipse(x, y + 34 * s, 26 * s, 8 * s, fill="#000000", fop=0.18))
    d.add(rect(x - 5 * s, y, 10 * s, 34 * s, rx=3 * s, fill="#7a4a22"))
    g = d.rad(x - 10 * s, y - 22 * s, 40 * s, [(0, mix(leaf, "#ffffff", 0.35)), (0.6, leaf), (1, dark)])
    d.add(circle(x, y - 10 * s, 30 * s, fill=g))
    d.add(circle(x - 16 * s, y + 2 * s, 18 * s, fill=g))
    d.add(circle(x + 17 * s, y + 1 * s, 19 * s, fill=g))


def tree_pine(d, x, y, s, leaf, dark, snow=False):
    d.add(ellipse(x, y + 36 * s, 22 * s, 7 * s, fill="#000000", fop=0.2))
    d.add(rect(x - 5 * s, y + 18 * s, 10 * s, 18 * s, fill="#5a3618"))
    for k, (w, top, bot) in enumerate([(34, -6, 24), (27, -26, 4), (19, -46, -16)]):
        pts = [(x, y + (top - 14) * s), (x + w * s, y + bot * s), (x - w * s, y + bot * s)]
        g = d.lin(x - w * s, 0, x + w * s, 0, [(0, mix(leaf, "#ffffff", 0.25)), (0.5, leaf), (1, dark)])
        d.add(poly(pts, fill=g))
        if snow:
            d.add(poly([(x, y + (top - 14) * s), (x + w * 0.45 * s, y + (top + 4) * s),
                        (x - w * 0.45 * s, y + (top + 4) * s)], fill="#ffffff", fop=0.9))


def cactus(d, x, y, s):
    g = d.lin(x - 10 * s, 0, x + 10 * s, 0, [(0, "#7fd36a"), (0.5, "#4aa44a"), (1, "#2f7a36")])
    d.add(ellipse(x, y + 30 * s, 20 * s, 6 * s, fill="#000000", fop=0.15))
    d.add(rect(x - 9 * s, y - 30 * s, 18 * s, 60 * s, rx=9 * s, fill=g))
    d.add(path(f"M{f(x - 8 * s)},{f(y)} Q{f(x - 26 * s)},{f(y)} {f(x - 24 * s)},{f(y - 18 * s)}",
               stroke="#4aa44a", sw=9 * s, cap="round"))
    d.add(path(f"M{f(x + 8 * s)},{f(y - 8 * s)} Q{f(x + 24 * s)},{f(y - 8 * s)} {f(x + 22 * s)},{f(y - 26 * s)}",
               stroke="#4aa44a", sw=9 * s, cap="round"))


def palm(d, x, y, s):
    d.add(ellipse(x, y + 30 * s, 24 * s, 7 * s, fill="#000000", fop=0.15))
    d.add(path(f"M{f(x)},{f(y + 30 * s)} Q{f(x + 10 * s)},{f(y)} {f(x + 4 * s)},{f(y - 40 * s)}",
               stroke="#9a6a36", sw=8 * s, cap="round"))
    for a in (-160, -120, -60, -20, 20):
        r = math.radians(a)
        ex, ey = x + 4 * s + math.cos(r) * 36 * s, y - 40 * s + math.sin(r) * 22 * s + 12 * s
        d.add(path(f"M{f(x + 4 * s)},{f(y - 40 * s)} Q{f((x + ex) / 2)},{f(y - 60 * s)} {f(ex)},{f(ey)}",
                   stroke="#2f9a46", sw=9 * s, cap="round"))


def rock(d, x, y, s, col):
    pts = [(x - 22 * s, y + 10 * s), (x - 16 * s, y - 10 * s), (x - 2 * s, y - 18 * s),
           (x + 16 * s, y - 10 * s), (x + 22 * s, y + 10 * s)]
    g = d.lin(x - 20 * s, y - 18 * s, x + 20 * s, y + 10 * s, [(0, mix(col, "#ffffff", 0.35)), (1, mix(col, "#000000", 0.35))])
    d.add(ellipse(x, y + 11 * s, 24 * s, 5 * s, fill="#000000", fop=0.2))
    d.add(path(rounded_poly_d(pts, 5 * s), fill=g))


def flower(d, x, y, s, col):
    for k in range(5):
        a = math.radians(k * 72)
        d.add(circle(x + math.cos(a) * 5 * s, y + math.sin(a) * 5 * s, 4.2 * s, fill=col))
    d.add(circle(x, y, 3.2 * s, fill="#ffe45a"))


def crystal(d, x, y, s, col):
    d.add(ellipse(x, y + 24 * s, 18 * s, 5 * s, fill="#000000", fop=0.25))
    for dx, h, w in ((-10, 34, 8), (0, 50, 10), (11, 30, 8)):
        pts = [(x + dx * s, y - h * s), (x + (dx + w) * s, y - (h - 12) * s), (x + (dx + w) * s, y + 22 * s),
               (x + (dx - w) * s, y + 22 * s), (x + (dx - w) * s, y - (h - 12) * s)]
        g = d.lin(x + (dx - w) * s, 0, x + (dx + w) * s, 0, [(0, mix(col, "#ffffff", 0.6)), (0.5, col), (1, mix(col, "#000000", 0.4))])
        d.add(poly(pts, fill=g, stroke="#ffffff", sw=1.2 * s, sop=0.5))


def lava_pool(d, x, y, s):
    g = d.rad(x, y, 40 * s, [(0, "#fff08a"), (0.35, "#ff9a2a"), (0.8, "#d8381a"), (1, "#6e1a10")])
    d.add(ellipse(x, y, 40 * s, 16 * s, fill=g))


def snowman(d, x, y, s):
    d.add(ellipse(x, y + 28 * s, 20 * s, 5 * s, fill="#6f93ba", fop=0.4))
    d.add(circle(x, y + 12 * s, 17 * s, fill="#ffffff", stroke="#b9d6f0", sw=2 * s))
    d.add(circle(x, y - 12 * s, 12 * s, fill="#ffffff", stroke="#b9d6f0", sw=2 * s))
    d.add(poly([(x, y - 12 * s), (x + 12 * s, y - 10 * s), (x, y - 8 * s)], fill="#ff8a1a"))
    d.add(circle(x - 4 * s, y - 16 * s, 1.8 * s, fill="#222"))
    d.add(circle(x + 3 * s, y - 16 * s, 1.8 * s, fill="#222"))
    d.add(rect(x - 14 * s, y - 3 * s, 28 * s, 5 * s, rx=2 * s, fill="#e8223f"))


def mushroom(d, x, y, s, cap):
    d.add(ellipse(x, y + 14 * s, 14 * s, 4 * s, fill="#000000", fop=0.2))
    d.add(rect(x - 5 * s, y - 2 * s, 10 * s, 16 * s, rx=4 * s, fill="#fff4dc"))
    d.add(path(f"M{f(x - 16 * s)},{f(y)} Q{f(x)},{f(y - 28 * s)} {f(x + 16 * s)},{f(y)} Z", fill=cap))
    for dx, dy in ((-7, -6), (5, -9), (1, -3)):
        d.add(circle(x + dx * s, y + dy * s, 2.4 * s, fill="#ffffff", fop=0.9))


def decorate(d, tile, rnd):
    """Scenery along both sides of the buttons and a few small things between rows."""
    top = TOP - TILE_H * tile
    items = []
    for k in range(16):
        side = -1 if k % 2 == 0 else 1
        x = side * rnd.uniform(2.55, 3.85)
        y = top - rnd.uniform(0.2, TILE_H - 0.2)
        items.append((x, y, rnd.uniform(0.8, 1.2), "big"))
    for k in range(10):
        x = rnd.uniform(-2.4, 2.4)
        row = math.floor((3.0 - (top - rnd.uniform(0, TILE_H))) / 1.5)
        y = 3.0 - 1.5 * row - 0.75 + rnd.uniform(-0.12, 0.12)
        if top - TILE_H < y < top:
            items.append((x, y, rnd.uniform(0.45, 0.6), "small"))
    items.sort(key=lambda it: -it[1])  # far (higher) first
    for x, y, s, kind in items:
        if abs(x - road_x(y)) < 0.55:
            continue
        b = int(round(biome_at(y)))
        name = BIOMES[b][0]
        sx, sy = to_svg(x, y, tile)
        if kind == "small":
            if name in ("meadow", "forest"):
                flower(d, sx, sy, s * 1.6, rnd.choice(["#ff5a8a", "#ffffff", "#ffd21a", "#a83cf2"]))
            elif name == "autumn":
                mushroom(d, sx, sy, s * 1.2, "#e8442f")
            elif name == "desert":
                rock(d, sx, sy, s * 0.7, "#c89a5a")
            elif name == "coast":
                d.add(ellipse(sx, sy, 14 * s, 5 * s, fill="#ffffff", fop=0.5))
            elif name == "snow":
                d.add(path(polyd(star_pts(sx, sy, 9 * s, 3 * s, 6)), fill="#ffffff", fop=0.9))
            elif name == "volcano":
                d.add(circle(sx, sy, 5 * s, fill="#ff7a2a", fop=0.8))
            else:
                d.add(path(polyd(star_pts(sx, sy, 8 * s, 3 * s, 4)), fill="#fff6b8", fop=0.9))
            continue
        if name == "meadow":
            (tree_round(d, sx, sy, s, "#5cc04a", "#2f7a2a") if rnd.random() < 0.7
             else flower(d, sx, sy, s * 2.2, "#ff5a8a"))
        elif name == "forest":
            tree_pine(d, sx, sy, s, "#2f9a4a", "#14532a")
        elif name == "autumn":
            (tree_round(d, sx, sy, s, rnd.choice(["#f08a2a", "#e8542a", "#f4c23a"]), "#8a3a12")
             if rnd.random() < 0.75 else mushroom(d, sx, sy, s * 1.6, "#e8442f"))
        elif name == "desert":
            cactus(d, sx, sy, s) if rnd.random() < 0.6 else rock(d, sx, sy, s, "#c8945a")
        elif name == "coast":
            palm(d, sx, sy, s)
        elif name == "snow":
            (tree_pine(d, sx, sy, s, "#2f7a6a", "#123e3a", snow=True) if rnd.random() < 0.75
             else snowman(d, sx, sy, s))
        elif name == "volcano":
            lava_pool(d, sx, sy, s) if rnd.random() < 0.4 else rock(d, sx, sy, s * 1.2, "#4a3434")
        else:
            crystal(d, sx, sy, s, rnd.choice(["#8a6cff", "#4ad8ff", "#ff6ad8"]))


def map_tile(i):
    w, h = TILE_W * U, TILE_H * U
    d = Doc(int(w), int(h))
    top = TOP - TILE_H * i
    bot = top - TILE_H
    # ground: a vertical blend through the biome colours, three stops per tile
    stops = []
    for k in range(5):
        t = k / 4
        y = top - t * TILE_H
        stops.append((t, mix(blend(y, 1), blend(y, 2), 0.35 + 0.3 * math.sin(y * 0.9) ** 2)))
    # a little past the edges, so the picture is opaque to its border and drawn unblended
    d.add(rect(-4, -4, w + 8, h + 8, fill=d.lin(0, 0, 0, h, stops)))
    rnd = random.Random(1000 + i)
    # ground patches (grass tufts, sand ripples, snow drifts)
    for k in range(26):
        x = rnd.uniform(0, w)
        y = rnd.uniform(0, h)
        wy = top - y / U
        col = mix(blend(wy, 1), "#ffffff" if rnd.random() < 0.5 else "#000000", 0.12)
        d.add(ellipse(x, y, rnd.uniform(40, 120), rnd.uniform(14, 36), fill=col, fop=0.55))
    # the coast: water along the right side, the night: a starry glow
    for k in range(9):
        y = k * h / 8
        wy = top - y / U
        b = biome_at(wy)
        if 3.6 < b < 5.0:
            strength = 1 - abs(b - 4.3) / 0.8
            wx = w - 70 - 40 * math.sin(wy * 1.3)
            g = d.lin(wx - 80, 0, w, 0, [(0, "#7fdcf0", 0), (0.3, "#5fc1d8", 0.9 * strength), (1, "#2a86c8", strength)])
            d.add(rect(wx - 80, y - 70, w - wx + 80, 140, fill=g))
        if b > 6.4:
            for m in range(6):
                d.add(circle(rnd.uniform(0, w), y + rnd.uniform(-60, 60), rnd.uniform(1.5, 3.5),
                             fill="#ffffff", fop=rnd.uniform(0.4, 0.9)))
    # the winding road, a little past both edges so tiles join
    samples = []
    n = 60
    for k in range(n + 1):
        wy = top + 0.5 - (TILE_H + 1.0) * k / n
        samples.append((road_x(wy), wy))
    for width, field, op in ((0.62, 4, 0.9), (0.5, 3, 1.0)):
        for k in range(n):
            (x0, y0), (x1, y1) = samples[k], samples[k + 1]
            a, b = to_svg(x0, y0, i), to_svg(x1, y1, i)
            d.add(path(f"M{f(a[0])},{f(a[1])} L{f(b[0])},{f(b[1])}", stroke=blend(y0, field),
                       sw=width * U, cap="round", sop=op))
    # stepping stones along the road
    for k in range(0, n, 3):
        x0, y0 = samples[k]
        a = to_svg(x0, y0, i)
        d.add(ellipse(a[0] + rnd.uniform(-10, 10), a[1], 9, 5, fill=blend(y0, 4), fop=0.45))
    decorate(d, i, rnd)
    # a soft shade at both edges frames the buttons
    for x0, x1 in ((0, 90), (w, w - 90)):
        g = d.lin(x0, 0, x1, 0, [(0, "#000000", 0.28), (1, "#000000", 0)])
        d.add(rect(min(x0, x1), 0, 90, h, fill=g))
    write(f"map/tile{i}.svg", d)


def level_button(name, base, light, dark, rim, locked=False, done=False):
    d = Doc(110, 110)
    d.add(ellipse(55, 96, 40, 10, fill="#000000", fop=0.3))
    d.add(circle(55, 52, 46, fill=d.lin(0, 8, 0, 98, [(0, mix(rim, "#ffffff", 0.4)), (1, mix(rim, "#000000", 0.4))])))
    d.add(circle(55, 52, 39, fill=d.rad(42, 36, 52, [(0, light), (0.55, base), (1, dark)])))
    d.add(ellipse(48, 32, 24, 12, rot=-20, fill="#ffffff", fop=0.35))
    if locked:
        # a padlock
        d.add(path("M41,52 L41,42 Q41,28 55,28 Q69,28 69,42 L69,52", stroke="#e6e6ee", sw=7, cap="round"))
        d.add(rect(35, 48, 40, 30, rx=6, fill=d.lin(0, 48, 0, 78, [(0, "#ffd86a"), (1, "#c08a1a")]),
                   stroke="#7a5210", sw=2))
        d.add(circle(55, 60, 5, fill="#5a3a08"))
        d.add(rect(53, 60, 4, 10, rx=2, fill="#5a3a08"))
    if done:
        d.add(path(polyd(star_pts(55, 52, 36, 15, 5)), fill="#ffffff", fop=0.12))
    write(f"map/{name}.svg", d)


def small_star(name, full):
    d = Doc(100, 100)
    if full:
        gold_star(d, 50, 52, 44, 20, glow=False, sw=4)
    else:
        d.add(path(rounded_poly_d(star_pts(50, 52, 44, 20, 5), 4), fill="#3a2a4a", fop=0.75,
                   stroke="#1a0f24", sw=4))
        d.add(path(rounded_poly_d(star_pts(50, 54, 30, 13, 5), 3), fill="#ffffff", fop=0.08))
    write(f"map/{name}.svg", d)


def marker():
    d = Doc(70, 86)
    d.add(ellipse(35, 82, 16, 4, fill="#000000", fop=0.35))
    g = d.rad(26, 22, 40, [(0, "#ff9ab0"), (0.5, "#ff3a6a"), (1, "#9a0a34")])
    d.add(path("M35,80 C22,62 6,48 6,30 C6,13 19,3 35,3 C51,3 64,13 64,30 C64,48 48,62 35,80 Z",
               fill=g, stroke="#5a0020", sw=2.5))
    gold_star(d, 35, 30, 18, 8, glow=False, sw=2)
    d.add(ellipse(24, 16, 9, 5, rot=-30, fill="#ffffff", fop=0.5))
    write("map/marker.svg", d)


def popup_card():
    d = Doc(420, 470)
    d.add(rect(8, 18, 404, 446, rx=40, fill="#000000", fop=0.35))
    d.add(rect(4, 8, 412, 446, rx=40, fill=d.lin(0, 0, 0, 460, [(0, "#ffe7a8"), (1, "#e8a84a")]),
               stroke="#8a4a12", sw=6))
    d.add(rect(22, 80, 376, 356, rx=28, fill=d.lin(0, 80, 0, 436, [(0, "#fff8e4"), (1, "#ffe7bc")]),
               stroke="#d8963a", sw=3))
    for x in (40, 380):
        d.add(circle(x, 60, 6, fill="#c87a2a"))
        d.add(circle(x, 420, 6, fill="#c87a2a"))
    write("map/popup.svg", d)


def ribbon():
    d = Doc(380, 96)
    d.add(poly([(0, 30), (50, 30), (50, 86), (24, 74), (0, 86)], fill="#a8162c"))
    d.add(poly([(380, 30), (330, 30), (330, 86), (356, 74), (380, 86)], fill="#a8162c"))
    d.add(rect(30, 8, 320, 70, rx=14, fill=d.lin(0, 8, 0, 78, [(0, "#ff6a7a"), (0.5, "#e8223f"), (1, "#a8162c")]),
               stroke="#6a0a18", sw=3))
    d.add(rect(44, 14, 292, 16, rx=8, fill="#ffffff", fop=0.25))
    write("map/ribbon.svg", d)


def round_button(name, face, light, dark, symbol):
    d = Doc(100, 100)
    d.add(ellipse(50, 92, 38, 7, fill="#000000", fop=0.3))
    d.add(circle(50, 48, 45, fill=d.lin(0, 2, 0, 94, [(0, "#ffffff"), (1, "#b9a6d8")])))
    d.add(circle(50, 48, 39, fill=d.rad(38, 32, 52, [(0, light), (0.6, face), (1, dark)])))
    d.add(ellipse(42, 26, 22, 10, rot=-15, fill="#ffffff", fop=0.35))
    symbol(d)
    write(name, d)


def sym_close(d):
    d.add(path("M34,32 L66,64 M66,32 L34,64", stroke="#ffffff", sw=11, cap="round"))


def sym_home(d):
    d.add(poly([(50, 24), (74, 46), (66, 46), (66, 70), (34, 70), (34, 46), (26, 46)], fill="#ffffff"))
    d.add(rect(45, 54, 10, 16, rx=2, fill="#3a7ad8"))


# (the music and sound switch icons are drawn by hand: assets/art/ui/music_*.svg, sound_*.svg)


def sym_share(d):
    for x, y in ((34, 48), (64, 32), (64, 64)):
        d.add(circle(x, y, 8, fill="#ffffff"))
    d.add(path("M34,48 L64,32 M34,48 L64,64", stroke="#ffffff", sw=5))


def sym_rate(d):
    d.add(path(rounded_poly_d(star_pts(50, 50, 26, 11, 5), 3), fill="#fff3a0", stroke="#ffffff", sw=2))


def sym_more(d):
    for x, y in ((36, 34), (58, 34), (36, 56), (58, 56)):
        d.add(rect(x - 2, y - 2, 18, 18, rx=5, fill="#ffffff"))


def focus_ring():
    # stretched over any button: a bright rounded outline with a soft glow
    d = Doc(200, 200)
    d.add(rect(6, 6, 188, 188, rx=40, stroke="#fff3a0", sw=12, sop=0.35))
    d.add(rect(10, 10, 180, 180, rx=36, stroke="#ffd21a", sw=7))
    d.add(rect(14, 14, 172, 172, rx=32, stroke="#ffffff", sw=2.5, sop=0.9))
    write("ui/focus_ring.svg", d)


def key_cursor():
    # the keyboard cursor on a board cell: four bright corner brackets
    d = Doc(108, 108)
    for sx, sy in ((0, 0), (1, 0), (0, 1), (1, 1)):
        x0 = 6 if sx == 0 else 102
        y0 = 6 if sy == 0 else 102
        dx = 30 if sx == 0 else -30
        dy = 30 if sy == 0 else -30
        dpath = f"M{x0},{y0 + dy} L{x0},{y0} L{x0 + dx},{y0}"
        d.add(path(dpath, stroke="#3a1466", sw=11, cap="round", join="round", sop=0.6))
        d.add(path(dpath, stroke="#ffe45a", sw=7, cap="round", join="round"))
    d.add(rect(10, 10, 88, 88, rx=16, fill="#ffffff", fop=0.12))
    write("ui/key_cursor.svg", d)


# ------------------------------------------------------------------ the menus
# The loading and home backdrops are three portrait screens wide: the screen's
# own 480 x 800 picture in the middle, more sky and hills on both sides, so a
# wide window is covered without stretching (the screen crops what it does not show).
BACKDROP_W, BACKDROP_H, BACKDROP_MID = 1440, 800, 480


def sky(d, w, h, top, bottom):
    d.add(rect(-4, -4, w + 8, h + 8,
               fill=d.lin(0, 0, 0, h, [(0, top), (0.6, bottom), (1, mix(bottom, "#ffffff", 0.2))])))
    rnd = random.Random(7)
    for k in range(int(40 * w / 480)):
        d.add(circle(rnd.uniform(0, w), rnd.uniform(0, h * 0.55), rnd.uniform(1, 2.6), fill="#ffffff",
                     fop=rnd.uniform(0.3, 0.9)))
    sun_x = BACKDROP_MID + 480 * 0.78 if w > 480 else w * 0.78
    d.add(circle(sun_x, h * 0.16, 46, fill=d.rad(sun_x, h * 0.16, 90, [(0, "#fff6d0", 0.9), (0.5, "#ffd6f0", 0.3), (1, "#ffd6f0", 0)])))


def hills(d, w, h, cols):
    for k, (col, base, amp, ph) in enumerate(cols):
        pts = [(0, h)]
        for i in range(41):
            x = w * i / 40
            pts.append((x, base + amp * math.sin(x / w * math.pi * 2.2 + ph) + amp * 0.4 * math.sin(x / w * 9 + ph)))
        pts.append((w, h))
        d.add(path(polyd(pts), fill=d.lin(0, base - amp, 0, h, [(0, mix(col, "#ffffff", 0.15)), (1, mix(col, "#000000", 0.3))])))


def floating_gems(d, w, h, seed):
    rnd = random.Random(seed)
    cols = ["#e8223f", "#ff8c1a", "#ffd21a", "#2cc84c", "#2f7dff", "#a83cf2"]
    for k in range(int(11 * w / 480)):
        x, y, r = rnd.uniform(20, w - 20), rnd.uniform(h * 0.05, h * 0.62), rnd.uniform(9, 20)
        c = rnd.choice(cols)
        pts = [(x, y - r), (x + r, y - r * 0.2), (x, y + r), (x - r, y - r * 0.2)]
        d.add(poly(pts, fill=d.lin(x - r, y - r, x + r, y + r, [(0, mix(c, "#ffffff", 0.55)), (1, mix(c, "#000000", 0.3))]),
                   fop=0.85))
        d.add(poly([(x, y - r), (x + r * 0.45, y - r * 0.25), (x, y), (x - r * 0.45, y - r * 0.25)], fill="#ffffff", fop=0.35))


def loading_bg():
    w, h = BACKDROP_W, BACKDROP_H
    d = Doc(w, h)
    sky(d, w, h, "#2a1466", "#c45ab8")
    floating_gems(d, w, h, 3)
    hills(d, w, h, [("#6a3aa8", 560, 40, 0.3), ("#4a2a8a", 620, 34, 1.8), ("#2c1860", 690, 28, 3.1)])
    write("menu/loading_bg.svg", d)


def home_bg():
    w, h = BACKDROP_W, BACKDROP_H
    d = Doc(w, h)
    sky(d, w, h, "#3a7ad8", "#9ad8ff")
    # a castle on the far hill
    cx, cy = BACKDROP_MID + 340, 470
    d.add(rect(cx - 50, cy - 60, 100, 80, fill="#b9a6d8"))
    for x in (cx - 60, cx + 40):
        d.add(rect(x, cy - 100, 24, 120, fill="#a890d0"))
        d.add(poly([(x - 6, cy - 100), (x + 12, cy - 136), (x + 30, cy - 100)], fill="#e8223f"))
    d.add(rect(cx - 12, cy - 20, 24, 40, rx=12, fill="#5a3a8a"))
    hills(d, w, h, [("#7ad86a", 520, 36, 0.7), ("#4fb84a", 600, 40, 2.4), ("#2f8a3a", 690, 30, 4.0)])
    rnd = random.Random(11)
    for k in range(21):
        x = rnd.uniform(10, w - 10)
        y = 640 + rnd.uniform(0, 120)
        d.add(circle(x, y - 22, 22, fill=d.rad(x - 8, y - 30, 30, [(0, "#9aef7a"), (1, "#2f8a2a")])))
        d.add(rect(x - 4, y - 6, 8, 22, fill="#7a4a22"))
    floating_gems(d, w, h * 0.7, 5)
    write("menu/home_bg.svg", d)


def logo():
    d = Doc(400, 200)
    # a big gem over a ribbon banner; the title is written over the banner by the screen
    g = d.lin(150, 10, 250, 110, [(0, "#e6bcff"), (0.5, "#a83cf2"), (1, "#3c0a70")])
    d.add(poly([(200, 6), (250, 44), (200, 112), (150, 44)], fill=g, stroke="#2a0850", sw=3))
    d.add(poly([(200, 6), (222, 44), (200, 112), (178, 44)], fill="#ffffff", fop=0.2))
    d.add(poly([(150, 44), (250, 44), (200, 56)], fill="#ffffff", fop=0.3))
    d.add(poly([(0, 120), (40, 110), (40, 176), (18, 160), (0, 178)], fill="#b8741a"))
    d.add(poly([(400, 120), (360, 110), (360, 176), (382, 160), (400, 178)], fill="#b8741a"))
    d.add(rect(26, 92, 348, 80, rx=22, fill=d.lin(0, 92, 0, 172, [(0, "#ffe27a"), (0.5, "#ffb21a"), (1, "#c8740a")]),
               stroke="#6a3a00", sw=4))
    d.add(rect(44, 98, 312, 18, rx=9, fill="#ffffff", fop=0.35))
    write("menu/logo.svg", d)


def bar():
    d = Doc(340, 46)
    d.add(rect(2, 2, 336, 42, rx=21, fill="#1a0a36", stroke="#ffd86a", sw=3))
    write("menu/bar_frame.svg", d)
    d = Doc(324, 30)
    d.add(rect(0, 0, 324, 30, rx=15, fill=d.lin(0, 0, 0, 30, [(0, "#b4ff8a"), (0.5, "#4ad84a"), (1, "#1f8a2a")])))
    d.add(rect(8, 4, 308, 8, rx=4, fill="#ffffff", fop=0.45))
    write("menu/bar_fill.svg", d)


def menu_card():
    d = Doc(400, 300)
    d.add(rect(6, 14, 388, 282, rx=34, fill="#000000", fop=0.35))
    d.add(rect(2, 4, 396, 284, rx=34, fill=d.lin(0, 0, 0, 290, [(0, "#5a2aa8"), (1, "#2a1266")]),
               stroke="#ffd86a", sw=5))
    d.add(rect(24, 20, 352, 24, rx=12, fill="#ffffff", fop=0.12))
    write("menu/popup_card.svg", d)


def main():
    for i in range(TILES):
        map_tile(i)
    level_button("button_locked", "#8a8a9a", "#d8d8e4", "#4a4a5a", "#6a6a7a", locked=True)
    level_button("button_open", "#3a8aff", "#b8dcff", "#143a9a", "#ffffff")
    level_button("button_done", "#ff9a1a", "#ffe08a", "#b8520a", "#fff3c0", done=True)
    small_star("star_full", True)
    small_star("star_empty", False)
    small_star("popup_star_full", True)
    small_star("popup_star_empty", False)
    marker()
    popup_card()
    ribbon()
    round_button("map/close.svg", "#e8223f", "#ff9aa6", "#7a0a1a", sym_close)
    round_button("map/home.svg", "#3a7ad8", "#a8d2ff", "#143a8a", sym_home)
    round_button("menu/icon_share.svg", "#2cc84c", "#b4ffb0", "#0a5a1e", sym_share)
    round_button("menu/icon_rate.svg", "#ff8c1a", "#ffd08a", "#7a3300", sym_rate)
    round_button("menu/icon_more.svg", "#e8223f", "#ff9aa6", "#5e0514", sym_more)
    focus_ring()
    key_cursor()
    loading_bg()
    home_bg()
    logo()
    bar()
    menu_card()
    print("menu and map art written")


if __name__ == "__main__":
    sys.exit(main())
