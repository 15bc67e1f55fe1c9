#!/usr/bin/env python3
"""Writes the play scene's HUD, panel, banner, star and offer art under
assets/art/ui/ (same nanosvg-safe subset and helpers as gen_art.py).

Run from the repository root:  python3 tools/svgpreview/gen_flow_art.py
"""
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from gen_art import (Doc, circle, ellipse, gold_star, line, mix, path, poly, polyd, rect,  # noqa: E402
                     rounded_poly_d, star_pts, write)

GOLD = "#ffc83a"
INK = "#2a0f55"


def plate(d, x, y, w, h, r, top, bottom, rim="#ffd36b", rim_w=4, shine=True):
    """A rounded plate with a gold rim, a vertical gradient and a soft shine."""
    d.add(rect(x + 2, y + 6, w, h, r, fill="#0b0420", fop=0.45))
    g = d.lin(0, y, 0, y + h, [(0, top), (1, bottom)])
    d.add(rect(x, y, w, h, r, fill=g, stroke=rim, sw=rim_w))
    d.add(rect(x + rim_w + 2, y + rim_w + 2, w - 2 * rim_w - 4, h - 2 * rim_w - 4, max(r - 5, 2),
               stroke="#ffffff", sw=1.5, sop=0.22))
    if shine:
        s = d.lin(0, y, 0, y + h * 0.5, [(0, "#ffffff", 0.28), (1, "#ffffff", 0)])
        d.add(rect(x + rim_w + 4, y + rim_w + 3, w - 2 * rim_w - 8, h * 0.42, max(r - 8, 2), fill=s))


def hud_plate():
    d = Doc(480, 110)
    g = d.lin(0, 0, 0, 110, [(0, "#3b1f86"), (0.6, "#281463"), (1, "#1a0c45")])
    d.add(path("M0,0 H480 V84 Q470,102 446,102 H34 Q10,102 0,84 Z", fill=g))
    d.add(path("M0,84 Q10,102 34,102 H446 Q470,102 480,84", stroke=GOLD, sw=4))
    s = d.lin(0, 0, 0, 50, [(0, "#ffffff", 0.18), (1, "#ffffff", 0)])
    d.add(rect(0, 0, 480, 44, 0, fill=s))
    for x in (160, 320):
        d.add(line(x, 18, x, 86, stroke="#8c6cff", sw=2, sop=0.35))
    write("ui/hud_plate.svg", d)


def pill(name, top, bottom, rim):
    d = Doc(200, 60)
    plate(d, 4, 4, 192, 50, 25, top, bottom, rim=rim, rim_w=3)
    write(f"ui/{name}.svg", d)


def bar(name, stops, gloss=True, stripes=False):
    d = Doc(300, 28)
    g = d.lin(0, 0, 0, 28, stops)
    d.add(rect(0, 0, 300, 28, 14, fill=g))
    if stripes:
        for i in range(-2, 22):
            x = i * 16
            d.add(poly([(x, 28), (x + 8, 28), (x + 20, 0), (x + 12, 0)], fill="#ffffff", fop=0.13))
    if gloss:
        s = d.lin(0, 2, 0, 14, [(0, "#ffffff", 0.55), (1, "#ffffff", 0)])
        d.add(rect(6, 3, 288, 10, 5, fill=s))
    write(f"ui/{name}.svg", d)


def bar_back():
    d = Doc(300, 28)
    d.add(rect(0, 0, 300, 28, 14, fill="#120630", stroke="#ffd36b", sw=2.5))
    d.add(rect(3, 14, 294, 11, 5, fill="#000000", fop=0.25))
    write("ui/bar_back.svg", d)


def round_button(name, top, bottom, icon):
    d = Doc(100, 100)
    d.add(circle(50, 55, 44, fill="#0b0420", fop=0.5))
    g = d.lin(0, 8, 0, 92, [(0, top), (1, bottom)])
    d.add(circle(50, 50, 44, fill=g, stroke=GOLD, sw=4))
    s = d.lin(0, 10, 0, 50, [(0, "#ffffff", 0.45), (1, "#ffffff", 0)])
    d.add(ellipse(50, 30, 30, 17, fill=s))
    icon(d)
    write(f"ui/{name}.svg", d)


def ic_pause(d):
    for x in (34, 56):
        d.add(rect(x, 30, 11, 40, 4, fill="#ffffff", stroke=INK, sw=2))


def ic_play(d):
    d.add(path(rounded_poly_d([(38, 28), (72, 50), (38, 72)], 4), fill="#ffffff", stroke=INK, sw=2))


def ic_restart(d):
    d.add(path("M50,26 A24,24 0 1 1 27,56", stroke=INK, sw=12, cap="round"))
    d.add(path("M50,26 A24,24 0 1 1 27,56", stroke="#ffffff", sw=7, cap="round"))
    d.add(poly([(44, 12), (62, 26), (44, 40)], fill="#ffffff", stroke=INK, sw=2, join="round"))


def ic_home(d):
    d.add(path("M50,24 L76,48 H68 V74 H56 V58 H44 V74 H32 V48 H24 Z", fill="#ffffff", stroke=INK,
               sw=2.5, join="round"))


def ic_next(d):
    d.add(path(rounded_poly_d([(30, 30), (52, 50), (30, 70)], 3), fill="#ffffff", stroke=INK, sw=2))
    d.add(path(rounded_poly_d([(50, 30), (72, 50), (50, 70)], 3), fill="#ffffff", stroke=INK, sw=2))


def ic_music(d):
    d.add(path("M40,66 V32 L70,26 V58", stroke=INK, sw=9, join="round", cap="round"))
    d.add(path("M40,66 V32 L70,26 V58", stroke="#ffffff", sw=5, join="round", cap="round"))
    for cx, cy in ((34, 66), (64, 60)):
        d.add(ellipse(cx, cy, 9, 7, rot=-20, fill="#ffffff", stroke=INK, sw=2))


def ic_sound(d):
    d.add(path("M26,42 H38 L54,28 V72 L38,58 H26 Z", fill="#ffffff", stroke=INK, sw=2.5, join="round"))
    for r in (10, 18):
        d.add(path(f"M{60},{50 - r} A{r},{r} 0 0 1 {60},{50 + r}", stroke="#ffffff", sw=5, cap="round"))


def ic_close(d):
    for a, b in (((34, 34), (66, 66)), ((66, 34), (34, 66))):
        d.add(line(a[0], a[1], b[0], b[1], stroke=INK, sw=14, cap="round"))
        d.add(line(a[0], a[1], b[0], b[1], stroke="#ffffff", sw=8, cap="round"))


def panel():
    d = Doc(400, 460)
    plate(d, 8, 8, 384, 440, 34, "#4a2aa6", "#24105e", rim=GOLD, rim_w=6, shine=False)
    g = d.rad(200, 60, 260, [(0, "#b59bff", 0.35), (1, "#b59bff", 0)])
    d.add(rect(14, 14, 372, 428, 28, fill=g))
    for cx, cy in ((30, 30), (370, 30), (30, 430), (370, 430)):
        d.add(circle(cx, cy, 6, fill=GOLD, stroke="#7a4a00", sw=1.5))
    write("ui/panel.svg", d)


def ribbon(name, top, bottom, dark):
    d = Doc(460, 130)
    for s in (-1, 1):
        cx = 230 + s * 190
        tail = [(cx - 42 * s, 46), (cx + 40 * s, 46), (cx + 22 * s, 74), (cx + 40 * s, 102),
                (cx - 42 * s, 102)]
        d.add(poly(tail, fill=dark, stroke="#1a0730", sw=3, join="round"))
    g = d.lin(0, 18, 0, 112, [(0, top), (1, bottom)])
    body = "M40,32 Q230,4 420,32 L410,110 Q230,84 50,110 Z"
    d.add(path(body, fill=g, stroke="#1a0730", sw=4, join="round"))
    d.add(path("M58,40 Q230,16 402,40", stroke="#ffffff", sw=3, sop=0.4))
    d.add(path("M60,100 Q230,76 400,100", stroke="#000000", sw=3, sop=0.2))
    write(f"ui/{name}.svg", d)


def star_gold():
    d = Doc(100, 100)
    gold_star(d, 50, 52, 44, 20, glow=False)
    write("ui/star_gold.svg", d)


def star_slot():
    d = Doc(100, 100)
    outer = star_pts(50, 52, 44, 20, 5)
    d.add(path(rounded_poly_d(outer, 4.4), fill="#140733", stroke="#7d62c9", sw=3, join="round"))
    inner = star_pts(50, 54, 34, 15, 5)
    d.add(path(rounded_poly_d(inner, 3), fill="#000000", fop=0.3))
    write("ui/star_slot.svg", d)


def sparkle_ring(name, col, n=10):
    """The star decoration around a banner: small stars and sparkles on an arc."""
    d = Doc(520, 260)
    for i in range(n):
        a = math.radians(180 + 180 * i / (n - 1))
        cx, cy = 260 + 230 * math.cos(a), 210 + 170 * math.sin(a)
        r = 16 if i % 2 == 0 else 9
        if col == "gold":
            gold_star(d, cx, cy, r, r * 0.45, glow=i % 2 == 0, sw=1.5)
        else:
            d.add(path(rounded_poly_d(star_pts(cx, cy, r, r * 0.45, 5), r * 0.1), fill="#8d86b8",
                       stroke="#3b3366", sw=1.5))
    for i in range(14):
        a = math.radians(190 + 160 * i / 13)
        cx, cy = 260 + 200 * math.cos(a) + (i % 3) * 6, 220 + 140 * math.sin(a)
        d.add(poly(star_pts(cx, cy, 6, 1.2, 4, rot=0), fill="#ffffff", fop=0.85 if col == "gold" else 0.4))
    write(f"ui/{name}.svg", d)


def logo_time():
    d = Doc(120, 120)
    d.add(circle(60, 64, 46, fill="#0b0420", fop=0.4))
    g = d.lin(0, 14, 0, 106, [(0, "#7fe3ff"), (1, "#1f7fd6")])
    d.add(circle(60, 60, 46, fill=g, stroke=GOLD, sw=5))
    d.add(circle(60, 60, 36, fill="#ffffff", stroke="#1a4a80", sw=2))
    for i in range(12):
        a = math.radians(i * 30)
        r0 = 29 if i % 3 else 25
        d.add(line(60 + r0 * math.cos(a), 60 + r0 * math.sin(a), 60 + 33 * math.cos(a),
                   60 + 33 * math.sin(a), stroke="#1a4a80", sw=3 if i % 3 == 0 else 1.5, cap="round"))
    d.add(line(60, 60, 60, 36, stroke="#2a0f55", sw=5, cap="round"))
    d.add(line(60, 60, 76, 68, stroke="#e0303a", sw=4, cap="round"))
    d.add(circle(60, 60, 5, fill="#2a0f55"))
    d.add(rect(52, 4, 16, 10, 3, fill=GOLD, stroke="#7a4a00", sw=1.5))
    d.add(path("M84,28 l8,-8 l8,8", fill="#ffffff", stroke="#1a4a80", sw=2))
    d.add(rect(78, 74, 36, 28, 8, fill="#3ad06a", stroke="#0d5a26", sw=2.5))
    d.add(path("M96,80 V96 M88,88 H104", stroke="#ffffff", sw=5, cap="round"))
    write("ui/logo_time.svg", d)


def logo_multi():
    d = Doc(120, 120)
    cols = ["#ff4d5e", "#ffb02e", "#ffe84a", "#3ad06a", "#38b6ff", "#a35bff"]
    for i, c in enumerate(cols):
        a0, a1 = math.radians(i * 60 - 90), math.radians(i * 60 - 30)
        d.add(path(f"M60,60 L{60 + 48 * math.cos(a0):.1f},{60 + 48 * math.sin(a0):.1f} "
                   f"A48,48 0 0 1 {60 + 48 * math.cos(a1):.1f},{60 + 48 * math.sin(a1):.1f} Z", fill=c))
    d.add(circle(60, 60, 48, stroke=GOLD, sw=5))
    g = d.rad(48, 44, 40, [(0, "#ffffff", 0.85), (1, "#ffffff", 0)])
    d.add(circle(60, 60, 44, fill=g))
    d.add(poly(star_pts(60, 60, 20, 8, 4, rot=0), fill="#ffffff", stroke="#7a4a00", sw=1.5))
    write("ui/logo_multi.svg", d)


def logo_row():
    """The row booster's own symbol (its button's three jewels swept by a beam), on a face like the others'."""
    from gen_booster_art import small_gem  # noqa: E402
    d = Doc(120, 120)
    cx, cy = 60, 60
    d.add(circle(cx, cy + 4, 46, fill="#0b0420", fop=0.4))
    face = d.rad(cx - 10, cy - 14, 62, [(0, "#3cc8ff"), (0.6, mix("#3cc8ff", "#0c3a8a", 0.55)), (1, "#0c3a8a")])
    d.add(circle(cx, cy, 46, fill=face, stroke=GOLD, sw=5))
    beam = d.lin(cx - 44, 0, cx + 44, 0, [(0, "#ffffff", 0), (0.2, "#bff0ff", 0.8), (0.5, "#ffffff", 1),
                                          (0.8, "#bff0ff", 0.8), (1, "#ffffff", 0)])
    glow = d.rad(cx, cy, 46, [(0, "#e0fbff", 0.7), (1, "#7fd8ff", 0)],
                 transform=f"translate({cx} {cy}) scale(1 0.35) translate({-cx} {-cy})")
    d.add(rect(cx - 44, cy - 16, 88, 32, fill=glow))
    small_gem(d, cx - 25, cy, 12, "#e8223f", "#ff9aa6", "#5e0514")
    small_gem(d, cx, cy, 12, "#ffd21a", "#fff6b8", "#8a5c00")
    small_gem(d, cx + 25, cy, 12, "#2cc84c", "#b4ffb0", "#0a5a1e")
    d.add(rect(cx - 38, cy - 2.5, 76, 5, rx=2.5, fill=beam))
    for sgn in (-1, 1):
        tip = cx + sgn * 44
        head = [(tip, cy), (tip - sgn * 12, cy - 10), (tip - sgn * 9, cy), (tip - sgn * 12, cy + 10)]
        d.add(path(rounded_poly_d(head, 1.2), fill="#ffffff", stroke="#1a6ad8", sw=1.6, join="round"))
    write("ui/logo_row.svg", d)


def instruction_art():
    """The star brought down to the bottom of its column."""
    d = Doc(220, 260)
    for y in range(4):
        for x in range(3):
            d.add(rect(10 + x * 68, 10 + y * 62, 62, 56, 10, fill="#3a2388" if (x + y) % 2 else "#2e1b70",
                       stroke="#6b52c9", sw=1.5))
    d.add(rect(78, 10, 62, 242, 12, fill="#ffd36b", fop=0.16, stroke=GOLD, sw=2.5))
    for y in (78, 130, 182):
        d.add(path(f"M98,{y} L109,{y + 14} L120,{y}", stroke="#ffffff", sw=5, join="round", cap="round",
                   sop=0.9))
    gold_star(d, 109, 38, 24, 11, glow=True, sw=2)
    d.add(rect(84, 222, 50, 8, 4, fill="#3ad06a"))
    write("ui/instruction_art.svg", d)


def bolt_icon():
    d = Doc(60, 80)
    pts_ = [(36, 2), (8, 44), (26, 44), (18, 78), (52, 30), (33, 30), (44, 2)]
    d.add(poly([(x + 2, y + 3) for x, y in pts_], fill="#0b0420", fop=0.45, join="round"))
    g = d.lin(0, 0, 0, 80, [(0, "#fff6a8"), (0.5, "#ffc21f"), (1, "#ff7a1a")])
    d.add(poly(pts_, fill=g, stroke="#7a2a00", sw=3, join="round"))
    d.add(poly([(36, 8), (16, 40), (24, 40)], fill="#ffffff", fop=0.5))
    write("ui/bolt.svg", d)


def dim_glow():
    d = Doc(200, 200)
    g = d.rad(100, 100, 100, [(0, "#fff3b0", 0.75), (0.5, "#ffc640", 0.25), (1, "#ff9a00", 0)])
    d.add(circle(100, 100, 100, fill=g))
    for i in range(12):
        a = math.radians(i * 30)
        d.add(poly([(100, 100), (100 + 98 * math.cos(a - 0.07), 100 + 98 * math.sin(a - 0.07)),
                    (100 + 98 * math.cos(a + 0.07), 100 + 98 * math.sin(a + 0.07))], fill="#fff3b0", fop=0.25))
    write("ui/rays.svg", d)


def main():
    hud_plate()
    pill("pill_time", "#2d7be0", "#163b8a", GOLD)
    pill("pill_dark", "#2a165e", "#170a3d", "#a58bff")
    bar("time_fill", [(0, "#8ff0ff"), (0.5, "#33c1ff"), (1, "#1767d8")])
    bar("energy_fill", [(0, "#fff27a"), (0.5, "#ffb82e"), (1, "#ff6a1a")], stripes=True)
    bar_back()
    round_button("btn_pause", "#8a5cff", "#4a22b8", ic_pause)
    round_button("btn_play", "#52d97a", "#1c8a43", ic_play)
    round_button("btn_restart", "#ffb648", "#d96a12", ic_restart)
    round_button("btn_home", "#4fb2ff", "#1a5fc9", ic_home)
    round_button("btn_next", "#52d97a", "#1c8a43", ic_next)
    round_button("btn_music", "#c070ff", "#6a28b8", ic_music)
    round_button("btn_sound", "#c070ff", "#6a28b8", ic_sound)
    round_button("btn_close", "#ff6a7a", "#c0243a", ic_close)
    panel()
    ribbon("banner_win", "#ffd84a", "#f08a12", "#b8560a")
    ribbon("banner_lose", "#8d96b8", "#4c5478", "#323856")
    star_gold()
    star_slot()
    sparkle_ring("stars_win", "gold")
    sparkle_ring("stars_lose", "grey")
    logo_time()
    logo_multi()
    logo_row()
    instruction_art()
    dim_glow()
    bolt_icon()
    print("flow art written")


if __name__ == "__main__":
    sys.exit(main())
