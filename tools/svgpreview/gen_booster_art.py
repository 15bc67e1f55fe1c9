#!/usr/bin/env python3
"""Writes the booster art as SVG files under assets/art/boosters/: the three
round booster buttons (multi-colour, row, extra time), their count badges,
attention arrow and armed glow, the instruction card and the pointing hand.

Drawn from geometry with the helpers of gen_art.py and the same limits (no
filters, masks, clip paths, text, <use> or <style>).

Run from the repository root:  python3 tools/svgpreview/gen_booster_art.py
"""
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from gen_art import (Doc, circle, ellipse, line, mix, path, poly, polyd, rect,  # noqa: E402
                     rounded_poly_d, star_pts, write)


# ------------------------------------------------------------------ buttons
def button_base(d, face_in, face_out):
    """A round, raised button on a 120 x 120 canvas; the face's centre is (60, 58)."""
    cx, cy = 60, 58
    sh = d.rad(cx, cy + 6, 58, [(0, "#05020f", 0.6), (0.8, "#05020f", 0.35), (1, "#05020f", 0)])
    d.add(circle(cx, cy + 6, 58, fill=sh))
    # gold ring with a dark ink line
    ring = d.lin(0, cy - 52, 0, cy + 52, [(0, "#fff4c2"), (0.35, "#ffc94a"), (0.7, "#d98a12"),
                                          (1, "#8a4a06")])
    d.add(circle(cx, cy, 52, fill=ring, stroke="#3e1c00", sw=2.4))
    d.add(circle(cx, cy, 49.5, stroke="#fff8d8", sw=1.2, sop=0.7))
    # the face, sunk into the ring
    d.add(circle(cx, cy, 43.5, fill="#2a1000", fop=0.55))
    face = d.rad(cx - 10, cy - 14, 56, [(0, face_in), (0.6, mix(face_in, face_out, 0.55)), (1, face_out)])
    d.add(circle(cx, cy, 42, fill=face))
    inner = d.rad(cx, cy, 42, [(0, "#000000", 0), (0.78, "#000000", 0), (1, "#0a0020", 0.45)])
    d.add(circle(cx, cy, 42, fill=inner))
    return cx, cy


def button_gloss(d, cx, cy):
    g = d.lin(0, cy - 42, 0, cy - 4, [(0, "#ffffff", 0.55), (1, "#ffffff", 0)])
    d.add(ellipse(cx, cy - 22, 31, 17, fill=g))
    d.add(poly(star_pts(cx - 22, cy - 24, 5.5, 1.1, 4), fill="#ffffff", fop=0.9))


def rainbow_orb(d, cx, cy, R):
    """The multi-colour jewel's swirl, drawn small for an icon."""
    cols = ["#ff2a4a", "#ff8a1a", "#ffe21a", "#2fd25a", "#1fd0e0", "#3466ff", "#b03cf2"]
    n = len(cols)
    twist = 2.3

    def spiral(theta0, steps=16):
        return [(cx + R * (k / steps) * math.cos(theta0 + twist * (k / steps)),
                 cy + R * (k / steps) * math.sin(theta0 + twist * (k / steps))) for k in range(steps + 1)]

    halo = d.rad(cx, cy, R * 1.45, [(0, "#ffffff", 0.5), (0.6, "#ffe0ff", 0.25), (1, "#ffffff", 0)])
    d.add(circle(cx, cy, R * 1.45, fill=halo))
    for i in range(n):
        t0 = i * 2 * math.pi / n
        t1 = (i + 1) * 2 * math.pi / n
        arc = [(cx + R * math.cos(t0 + twist + (t1 - t0) * k / 6),
                cy + R * math.sin(t0 + twist + (t1 - t0) * k / 6)) for k in range(1, 6)]
        shape = spiral(t0) + arc + list(reversed(spiral(t1)))
        d.add(poly(shape, fill=cols[i], stroke=cols[i], sw=0.5, join="round"))
    limb = d.rad(cx, cy, R, [(0, "#000000", 0), (0.6, "#000000", 0), (1, "#1a0030", 0.55)])
    d.add(circle(cx, cy, R, fill=limb))
    core = d.rad(cx, cy, R * 0.4, [(0, "#ffffff", 1), (0.4, "#ffffff", 0.7), (1, "#ffffff", 0)])
    d.add(circle(cx, cy, R * 0.4, fill=core))
    d.add(circle(cx, cy, R, stroke="#2a0a40", sw=2))
    d.add(circle(cx, cy, R - 1.5, stroke="#ffffff", sw=1, sop=0.5))
    gl = d.rad(cx - R * 0.3, cy - R * 0.45, R * 0.5, [(0, "#ffffff", 0.9), (1, "#ffffff", 0)])
    d.add(ellipse(cx - R * 0.28, cy - R * 0.42, R * 0.45, R * 0.24, rot=-35, fill=gl))


def button_multi():
    d = Doc(120, 120)
    cx, cy = button_base(d, "#8a5cff", "#2c1470")
    rainbow_orb(d, cx, cy + 1, 24)
    # a magic wand's sparkle trail
    for (sx, sy, s) in [(cx + 25, cy - 22, 7), (cx + 30, cy + 14, 4.5), (cx - 28, cy + 20, 4)]:
        d.add(poly(star_pts(sx, sy, s, s * 0.22, 4), fill="#fff8d0"))
    button_gloss(d, cx, cy)
    write("boosters/button_multi.svg", d)


def small_gem(d, cx, cy, r, base, light, dark):
    d.add(circle(cx, cy + 1.5, r, fill="#05020f", fop=0.4))
    body = d.rad(cx - r * 0.35, cy - r * 0.4, r * 1.5, [(0, light), (0.45, base), (1, dark)])
    pts = [(cx + r * math.cos(math.radians(-90 + 60 * k)), cy + r * math.sin(math.radians(-90 + 60 * k)))
           for k in range(6)]
    d.add(poly(pts, fill=body, stroke=dark, sw=1.4, join="round"))
    inner = [(cx + (x - cx) * 0.5, cy + (y - cy) * 0.5 - 0.8) for x, y in pts]
    d.add(poly(inner, fill=light, fop=0.55))
    d.add(ellipse(cx - r * 0.3, cy - r * 0.45, r * 0.35, r * 0.18, rot=-30, fill="#ffffff", fop=0.8))


def button_row():
    d = Doc(120, 120)
    cx, cy = button_base(d, "#3cc8ff", "#0c3a8a")
    # three jewels in a row, swept by a beam with a head at each end
    beam = d.lin(cx - 38, 0, cx + 38, 0, [(0, "#ffffff", 0), (0.2, "#bff0ff", 0.8), (0.5, "#ffffff", 1),
                                          (0.8, "#bff0ff", 0.8), (1, "#ffffff", 0)])
    glow = d.rad(cx, cy, 40, [(0, "#e0fbff", 0.7), (1, "#7fd8ff", 0)],
                 transform=f"translate({cx} {cy}) scale(1 0.35) translate({-cx} {-cy})")
    d.add(rect(cx - 40, cy - 14, 80, 28, fill=glow))
    small_gem(d, cx - 22, cy, 10.5, "#e8223f", "#ff9aa6", "#5e0514")
    small_gem(d, cx, cy, 10.5, "#ffd21a", "#fff6b8", "#8a5c00")
    small_gem(d, cx + 22, cy, 10.5, "#2cc84c", "#b4ffb0", "#0a5a1e")
    d.add(rect(cx - 34, cy - 2.2, 68, 4.4, rx=2.2, fill=beam))
    for sgn in (-1, 1):
        tip = cx + sgn * 40
        head = [(tip, cy), (tip - sgn * 11, cy - 9), (tip - sgn * 8, cy), (tip - sgn * 11, cy + 9)]
        d.add(path(rounded_poly_d(head, 1.2), fill="#ffffff", stroke="#1a6ad8", sw=1.6, join="round"))
    button_gloss(d, cx, cy)
    write("boosters/button_row.svg", d)


def button_time():
    d = Doc(120, 120)
    cx, cy = button_base(d, "#52e07a", "#0d5a2c")
    ox, oy, r = cx - 3, cy + 3, 25
    rim = d.lin(0, oy - r, 0, oy + r, [(0, "#fff2b0"), (0.5, "#e0a030"), (1, "#8a4a08")])
    d.add(circle(ox, oy + 2, r + 2, fill="#05020f", fop=0.35))
    d.add(rect(ox - 4, oy - r - 6, 8, 6, rx=1.5, fill="#e8b040", stroke="#3e1e00", sw=1.2))
    d.add(circle(ox, oy, r, fill=rim, stroke="#3e1e00", sw=1.8))
    face = d.rad(ox - 5, oy - 6, r, [(0, "#ffffff"), (0.7, "#f2ecff"), (1, "#c8bce8")])
    d.add(circle(ox, oy, r - 5, fill=face, stroke="#6a3a08", sw=1))
    for i in range(12):
        a = math.radians(i * 30)
        r0 = r - 8 if i % 3 else r - 10.5
        d.add(line(ox + r0 * math.cos(a), oy + r0 * math.sin(a), ox + (r - 6.8) * math.cos(a),
                   oy + (r - 6.8) * math.sin(a), stroke="#3a2460", sw=1.3 if i % 3 else 2, cap="round"))
    d.add(line(ox, oy, ox, oy - 12, stroke="#2a1850", sw=2.6, cap="round"))
    d.add(line(ox, oy, ox + 8, oy + 3, stroke="#2a1850", sw=2.6, cap="round"))
    d.add(circle(ox, oy, 2.2, fill="#e0223a"))
    # the plus of the extra seconds
    px, py = cx + 22, cy - 18
    d.add(circle(px, py + 1.5, 12, fill="#05020f", fop=0.4))
    pg = d.rad(px - 3, py - 4, 14, [(0, "#fff7c0"), (0.6, "#ffb21a"), (1, "#c86400")])
    d.add(circle(px, py, 11.5, fill=pg, stroke="#5a2800", sw=1.6))
    d.add(rect(px - 6.5, py - 2, 13, 4, rx=1.6, fill="#ffffff", stroke="#7a3a00", sw=0.8))
    d.add(rect(px - 2, py - 6.5, 4, 13, rx=1.6, fill="#ffffff", stroke="#7a3a00", sw=0.8))
    d.add(rect(px - 5.8, py - 1.3, 11.6, 2.6, rx=1.2, fill="#ffffff"))
    button_gloss(d, cx, cy)
    write("boosters/button_time.svg", d)


def badge(name, base, light, dark):
    d = Doc(48, 48)
    d.add(circle(24, 26, 21, fill="#05020f", fop=0.45))
    d.add(circle(24, 24, 21, fill="#ffffff", stroke="#2a0a40", sw=2))
    g = d.rad(20, 17, 24, [(0, light), (0.5, base), (1, dark)])
    d.add(circle(24, 24, 17.5, fill=g))
    d.add(ellipse(20, 15, 10, 5, rot=-20, fill="#ffffff", fop=0.45))
    write(f"boosters/{name}.svg", d)


def attention_arrow():
    """A chunky gold arrow pointing down; its tip is at the bottom centre."""
    d = Doc(64, 64)
    shaft = [(25, 3), (39, 3), (39, 30), (54, 30), (32, 58), (10, 30), (25, 30)]
    t = "translate(0 0)"
    d.add(path(rounded_poly_d(shaft, 2.5), fill="#05020f", fop=0.45,
               extra=f'transform="translate(2 3) {t}"'))
    g = d.lin(14, 0, 50, 0, [(0, "#fff6c8"), (0.45, "#ffc533"), (1, "#e07d00")])
    d.add(path(rounded_poly_d(shaft, 2.5), fill=g, stroke="#4a2200", sw=2.6, join="round",
               extra=f'transform="{t}"'))
    d.add(path(polyd([(29, 7), (29, 32)], close=False), stroke="#ffffff", sw=2.2, sop=0.75, cap="round",
               extra=f'transform="{t}"'))
    write("boosters/arrow.svg", d)


def armed_glow():
    d = Doc(100, 100)
    g = d.rad(50, 50, 50, [(0, "#fff6c8", 0), (0.5, "#fff0a0", 0.05), (0.68, "#ffd84a", 0.75),
                           (0.82, "#ffb020", 0.4), (1, "#ff8a00", 0)])
    d.add(circle(50, 50, 50, fill=g))
    for i in range(8):
        a = math.radians(i * 45 + 22.5)
        d.add(poly(star_pts(50 + 41 * math.cos(a), 50 + 41 * math.sin(a), 4.5, 0.9, 4), fill="#ffffff",
                   fop=0.85))
    write("boosters/glow.svg", d)


# ------------------------------------------------------- instruction overlay
def instruction_card():
    W, H = 840, 200
    d = Doc(W, H)
    for i, op in enumerate([0.12, 0.14, 0.16]):
        ins = i * 3
        d.add(rect(ins, ins + 8, W - 2 * ins, H - 2 * ins - 8, rx=46 - ins, fill="#05020f", fop=op))
    body = d.lin(0, 12, 0, H - 12, [(0, "#4a2f9a", 0.96), (0.55, "#2a1a6a", 0.95), (1, "#1c1050", 0.96)])
    d.add(rect(12, 12, W - 24, H - 30, rx=36, fill=body))
    sheen = d.rad(W / 2, 20, 380, [(0, "#b89cff", 0.35), (1, "#b89cff", 0)],
                  transform=f"translate({W / 2} 20) scale(1 0.3) translate({-W / 2} -20)")
    d.add(rect(12, 12, W - 24, H - 30, rx=36, fill=sheen))
    rim = d.lin(0, 12, 0, H - 18, [(0, "#fff0b0"), (0.5, "#ffc23a"), (1, "#b86a08")])
    d.add(rect(13.5, 13.5, W - 27, H - 33, rx=34.5, stroke=rim, sw=4))
    d.add(rect(20, 20, W - 40, H - 46, rx=29, stroke="#ffffff", sw=1.5, sop=0.18))
    for (sx, sy, s) in [(44, 40, 9), (W - 46, H - 52, 8), (W - 80, 38, 5)]:
        d.add(poly(star_pts(sx, sy, s, s * 0.2, 4), fill="#fff3c0", fop=0.9))
    write("boosters/card.svg", d)


def hand():
    """A white cartoon glove pointing down; the fingertip is at (50, 136) of 100 x 140."""
    d = Doc(100, 140)
    ink = "#3a1a50"
    glove = d.lin(20, 0, 90, 0, [(0, "#ffffff"), (0.6, "#f4eefc"), (1, "#cfc2e6")])
    shadow = 'transform="translate(3 4)"'
    # the pointing finger, from the fist down to the tip
    finger = "M40,64 L40,124 Q40,137 50,137 Q60,137 60,124 L60,64 Z"
    # the fist: a rounded block with the curled fingers and the thumb
    fist = "M22,30 Q20,18 32,16 L70,16 Q82,18 80,32 L80,66 Q80,84 62,86 L38,86 Q20,84 20,66 Z"
    cuff = "M26,2 L76,2 Q80,2 80,8 L80,20 Q80,24 76,24 L26,24 Q22,24 22,20 L22,8 Q22,2 26,2 Z"
    for dd in (fist, finger, cuff):
        d.add(path(dd, fill="#05020f", fop=0.35, extra=shadow))
    d.add(path(fist, fill=glove, stroke=ink, sw=3, join="round"))
    # curled fingers
    for y in (44, 58):
        d.add(path(f"M62,{y} Q74,{y - 2} 78,{y + 4}", stroke=ink, sw=2.4, cap="round"))
    d.add(path("M30,48 Q24,60 34,70 Q40,74 44,68", fill="#f7f2fd", stroke=ink, sw=2.6, join="round"))
    d.add(path(finger, fill=glove, stroke=ink, sw=3, join="round"))
    d.add(path("M44,118 Q50,122 56,118", stroke=ink, sw=1.6, sop=0.5, cap="round"))
    d.add(path("M44,96 Q50,99 56,96", stroke=ink, sw=1.6, sop=0.5, cap="round"))
    cg = d.lin(0, 2, 0, 24, [(0, "#ffe27a"), (0.5, "#ffb830"), (1, "#d9780a")])
    d.add(path(cuff, fill=cg, stroke=ink, sw=3, join="round"))
    d.add(path("M30,8 L72,8", stroke="#fff6d0", sw=2.2, sop=0.8, cap="round"))
    # shine on the glove
    d.add(ellipse(34, 30, 8, 4, rot=-20, fill="#ffffff", fop=0.9))
    d.add(path("M45,72 L45,118", stroke="#ffffff", sw=2.4, sop=0.9, cap="round"))
    write("boosters/hand.svg", d)


def main():
    button_multi()
    button_row()
    button_time()
    badge("badge_ready", "#2fc85a", "#b8ffb8", "#0a5a1e")
    badge("badge_offer", "#ff9a1a", "#ffe0a0", "#9a4200")
    attention_arrow()
    armed_glow()
    instruction_card()
    hand()
    print("booster art written")


if __name__ == "__main__":
    sys.exit(main())
