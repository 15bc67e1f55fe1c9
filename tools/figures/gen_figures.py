#!/usr/bin/env python3
"""Draws Pelmora's characters and their scenery.

Writes, under assets/:
  art/figures/<figure>/<part>.svg   the picture parts of every figure
  figures/<figure>.json             bones, parts and animations (src/engine/Skeleton.h)
  art/figures/backdrops/*.svg       boss backdrops, the hero's ledge
  art/figures/cracks/crack<N>.svg   cracked-screen pictures
  art/figures/ui/*.svg              health bar pieces and the boss popup's badge
  art/backgrounds/bg<N>.svg         the four level backgrounds

One world unit is 100 SVG units. Run from the repository root:
  python3 tools/figures/gen_figures.py
"""
import json
import math
import os
import random
import re

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "assets")
INK = "#2a1436"


def write(path, text):
    full = os.path.join(ROOT, path)
    os.makedirs(os.path.dirname(full), exist_ok=True)
    with open(full, "w") as f:
        f.write(text)


def svg(w, h, body, defs=""):
    W, H = int(round(w * 100)), int(round(h * 100))
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{W}" height="{H}" '
            f'viewBox="0 0 {W} {H}">\n<defs>{defs}</defs>\n{body}\n</svg>\n')


def lin(id_, c0, c1, x2=0, y2=1):
    return (f'<linearGradient id="{id_}" x1="0" y1="0" x2="{x2}" y2="{y2}">'
            f'<stop offset="0" stop-color="{c0}"/><stop offset="1" stop-color="{c1}"/></linearGradient>')


def rad(id_, c0, c1, cx="40%", cy="35%", r="70%", o1=1):
    return (f'<radialGradient id="{id_}" cx="{cx}" cy="{cy}" r="{r}">'
            f'<stop offset="0" stop-color="{c0}"/><stop offset="1" stop-color="{c1}" '
            f'stop-opacity="{o1}"/></radialGradient>')


def shade(hexc, f):
    """Lighter (f > 0) or darker (f < 0) copy of a colour."""
    r, g, b = (int(hexc[i:i + 2], 16) for i in (1, 3, 5))
    if f >= 0:
        r, g, b = (int(c + (255 - c) * f) for c in (r, g, b))
    else:
        r, g, b = (int(c * (1 + f)) for c in (r, g, b))
    return f"#{r:02x}{g:02x}{b:02x}"


# ---------------------------------------------------------------- figure builder

class Figure:
    """A figure drawn at `size` times its sketch. The game draws a picture
    fastest at the size it was rasterised for and never larger, so the size is
    baked into the file (the figure plays at scale 1) and a leaf bone that an
    animation grows up to m times (`grow`) carries parts m times larger at a
    rest scale of 1/m: no part is ever drawn above its own size."""

    def __init__(self, name, size=1.0, grow=None):
        self.name = name
        self.size = size
        self.grow = grow or {}
        self.bones = []
        self.parts = []
        self.anims = {}

    def bone(self, name, parent=None, x=0, y=0, rotation=0, sx=1, sy=1):
        b = {"name": name}
        if parent:
            b["parent"] = parent
        m = self.grow.get(name, 1)
        sx, sy = sx / m, sy / m
        for k, v, d in (("x", x * self.size, 0), ("y", y * self.size, 0), ("rotation", rotation, 0),
                        ("scaleX", sx, 1), ("scaleY", sy, 1)):
            if v != d:
                b[k] = round(v, 4)
        self.bones.append(b)

    def part(self, name, bone, w, h, body, defs="", x=0, y=0, px=0.5, py=0.5, rotation=0):
        """A picture part: (x, y) on its bone is the picture's pivot, px and py
        the pivot's place in the picture from its left and top edges."""
        path = f"art/figures/{self.name}/{name}.svg"
        write(path, svg(w, h, body, defs))
        k = self.size * self.grow.get(bone, 1)
        p = {"name": name, "bone": bone, "picture": path, "width": round(w * k, 4),
             "height": round(h * k, 4)}
        # the game's pivot counts from the bottom edge
        for key, v, d in (("x", x * k, 0), ("y", y * k, 0), ("rotation", rotation, 0),
                          ("pivotX", px, 0.5), ("pivotY", 1 - py, 0.5)):
            if abs(v - d) > 1e-9:
                p[key] = round(v, 4)
        self.parts.append(p)

    def group(self, name, bone, pieces):
        """One part made of several pictures that never move apart (fewer
        pictures to draw): pieces are (w, h, body, defs, x, y, px, py) as for part."""
        w, h, body, defs, px, py = compose(pieces)
        self.part(name, bone, w, h, body, defs, 0, 0, px, py)

    def picture(self, name, pieces):
        """A still picture of the figure made of pieces (the boss popup's portrait)."""
        w, h, body, defs, _, _ = compose(pieces)
        write(f"art/figures/{self.name}/{name}.svg", svg(w, h, body, defs))


    def anim(self, name, duration, bones):
        for bone, tl in bones.items():
            for key in tl.get("translate", []):
                key["x"] = round(key["x"] * self.size, 4)
                key["y"] = round(key["y"] * self.size, 4)
            b = next(b for b in self.bones if b["name"] == bone)
            for key in tl.get("scale", []):  # never drawn above the part's own size
                assert key["x"] * b.get("scaleX", 1) <= 1 + 1e-6, (self.name, name, bone, key)
                assert key["y"] * b.get("scaleY", 1) <= 1 + 1e-6, (self.name, name, bone, key)
        self.anims[name] = {"duration": duration, "bones": bones}

    def save(self):
        data = {"name": self.name, "bones": self.bones, "parts": self.parts,
                "animations": self.anims}
        write(f"figures/{self.name}.json", json.dumps(data, indent=1) + "\n")


def compose(pieces):
    """Pieces (w, h, body, defs, x, y, px, py) placed by their pivots into one
    picture: its size, body, defs and the pivot (0, 0) from its left and top."""
    boxes = []
    for (w, h, body, defs, x, y, px, py) in pieces:
        boxes.append((x - px * w, x + (1 - px) * w, y - (1 - py) * h, y + py * h))
    L = min(b[0] for b in boxes)
    R = max(b[1] for b in boxes)
    B = min(b[2] for b in boxes)
    T = max(b[3] for b in boxes)
    body_all, defs_all = "", ""
    for i, ((w, h, body, defs, x, y, px, py), (l, r, b, t)) in enumerate(zip(pieces, boxes)):
        for id_ in re.findall(r'id="([^"]+)"', defs):
            defs = defs.replace(f'id="{id_}"', f'id="p{i}{id_}"')
            body = body.replace(f"url(#{id_})", f"url(#p{i}{id_})")
        defs_all += defs
        body_all += f'<g transform="translate({(l - L) * 100:.1f},{(T - t) * 100:.1f})">{body}</g>'
    return R - L, T - B, body_all, defs_all, -L / (R - L), T / (T - B)


def rot(*keys):
    """[(time, degrees, ease)] -> rotate keys."""
    return [{"time": t, "value": v, "ease": e} for t, v, e in keys]


def mov(*keys):
    return [{"time": t, "x": x, "y": y, "ease": e} for t, x, y, e in keys]


def scl(*keys):
    return [{"time": t, "x": x, "y": y, "ease": e} for t, x, y, e in keys]


# ---------------------------------------------------------------- shared pictures

def eye_svg(size, iris, angry=False, sleepy=False):
    s = size * 100
    c = s / 2
    body = (f'<ellipse cx="{c}" cy="{c}" rx="{c * 0.9}" ry="{c * 0.9}" fill="#fffaf2" '
            f'stroke="{INK}" stroke-width="{s * 0.07}"/>'
            f'<circle cx="{c * 1.05}" cy="{c * 1.08}" r="{c * 0.5}" fill="{iris}"/>'
            f'<circle cx="{c * 1.05}" cy="{c * 1.08}" r="{c * 0.26}" fill="#120818"/>'
            f'<circle cx="{c * 0.85}" cy="{c * 0.85}" r="{c * 0.16}" fill="#ffffff"/>')
    if angry:
        body += (f'<path d="M {s * 0.02} {s * 0.1} L {s} {s * 0.42} L {s} {-1} L 0 {-1} Z" '
                 f'fill="{INK}"/>')
    if sleepy:
        body += f'<rect x="0" y="0" width="{s}" height="{c * 0.8}" fill="{INK}" opacity="0.0"/>'
    return body


def star_svg(s, color="#ffe45c"):
    pts = []
    for i in range(10):
        a = math.pi / 2 + i * math.pi / 5
        r = s * (0.5 if i % 2 == 0 else 0.22)
        pts.append(f"{s / 2 + r * math.cos(a):.1f},{s / 2 - r * math.sin(a):.1f}")
    return (f'<polygon points="{" ".join(pts)}" fill="{color}" stroke="#a86a10" '
            f'stroke-width="{s * 0.04}" stroke-linejoin="round"/>')


def dizzy_ring(w, h):
    W, H = w * 100, h * 100
    body = (f'<ellipse cx="{W / 2}" cy="{H / 2}" rx="{W * 0.42}" ry="{H * 0.28}" fill="none" '
            f'stroke="#fff2a8" stroke-width="5" stroke-dasharray="14 10" opacity="0.8"/>')
    for i, (fx, fy) in enumerate(((0.12, 0.5), (0.5, 0.2), (0.88, 0.5), (0.5, 0.78))):
        s = 34 if i % 2 == 0 else 26
        body += f'<g transform="translate({W * fx - s / 2},{H * fy - s / 2})">{star_svg(s)}</g>'
    return body


# ---------------------------------------------------------------- bosses

BOSSES = [
    # name, display name, skin, belly, accent, eye, horn kind
    ("magmaw", "Magmaw the Molten", "#b8432a", "#ffb347", "#ffdf5e", "#ff5a1f", "horns"),
    ("frostfang", "Frostfang", "#d9ecff", "#9fc9f0", "#5fb3ff", "#2f7fe0", "ice"),
    ("grimshade", "Grimshade the Hexer", "#5a3c8c", "#2b1b4d", "#c77dff", "#4dffb8", "hat"),
    ("bogroot", "Bogroot", "#5f8f3a", "#c9d97a", "#8a5a2b", "#e8c33a", "sprouts"),
]


def boss_figure(name, skin, belly, accent, eye, kind):
    f = Figure(name, 0.62)
    dark = shade(skin, -0.45)
    light = shade(skin, 0.35)
    # bones: feet at the root; y grows upwards
    f.bone("root")
    f.bone("hips", "root", 0, 0.62)
    f.bone("legL", "hips", -0.38, 0.05)
    f.bone("legR", "hips", 0.38, 0.05)
    f.bone("torso", "hips", 0, 0.08)
    f.bone("armL", "torso", -0.82, 0.95, 0)
    f.bone("armR", "torso", 0.82, 0.95, 0)
    f.bone("head", "torso", 0, 1.18)
    f.bone("jaw", "head", 0, 0.12)
    f.bone("brow", "head", 0, 0.52)
    f.bone("stars", "head", 0, 1.05, 0, 0.01, 0.01)

    # legs
    defs = lin("g", skin, dark)
    leg = (f'<path d="M 12 6 Q 8 40 10 62 L 6 78 Q 4 90 20 92 L 52 92 Q 62 90 58 78 L 52 60 '
           f'Q 54 34 50 6 Z" fill="url(#g)" stroke="{INK}" stroke-width="5" stroke-linejoin="round"/>'
           f'<path d="M 12 84 L 56 84" stroke="{INK}" stroke-width="3" opacity="0.35"/>')
    f.part("legL", "legL", 0.64, 0.95, leg, defs, 0, 0, 0.5, 0.06)
    f.part("legR", "legR", 0.64, 0.95, leg.replace("M 12 6", "M 12 6"), defs, 0, 0, 0.5, 0.06)

    # torso with belly
    defs = rad("t", light, dark, "40%", "30%", "80%") + rad("b", shade(belly, 0.3), belly)
    torso = (f'<path d="M 30 150 Q 0 120 14 60 Q 30 8 95 6 Q 160 8 176 60 Q 190 120 160 150 '
             f'Q 95 168 30 150 Z" fill="url(#t)" stroke="{INK}" stroke-width="6" stroke-linejoin="round"/>'
             f'<ellipse cx="95" cy="100" rx="52" ry="46" fill="url(#b)" opacity="0.95"/>')
    if name == "magmaw":
        torso += ('<path d="M 60 60 L 78 88 L 70 112 M 130 56 L 116 90 L 126 118 M 95 70 L 98 130" '
                  'stroke="#ffdf5e" stroke-width="6" fill="none" stroke-linecap="round" opacity="0.9"/>')
    elif name == "frostfang":
        for i in range(7):
            x = 30 + i * 22
            torso += (f'<path d="M {x} 20 q 8 14 0 26" stroke="#ffffff" stroke-width="6" fill="none" '
                      f'stroke-linecap="round" opacity="0.85"/>')
    elif name == "grimshade":
        torso += ('<path d="M 95 20 L 95 160" stroke="#c77dff" stroke-width="5" opacity="0.6"/>'
                  '<circle cx="95" cy="82" r="18" fill="#4dffb8" stroke="#1a3a2a" stroke-width="4"/>'
                  '<circle cx="90" cy="77" r="6" fill="#eafff6"/>')
    else:
        torso += ('<path d="M 40 40 q 20 10 10 30 M 150 46 q -18 12 -6 30" stroke="#3c6024" '
                  'stroke-width="6" fill="none" stroke-linecap="round"/>'
                  '<circle cx="60" cy="120" r="7" fill="#8a5a2b"/><circle cx="132" cy="128" r="5" fill="#8a5a2b"/>')
    f.part("torso", "torso", 1.9, 1.62, torso, defs, 0, 0.7)

    # arms and fists
    defs = lin("a", light, dark, 1, 0)
    arm = (f'<path d="M 14 6 Q 2 50 10 82 Q 30 92 48 82 Q 54 46 42 6 Q 28 -2 14 6 Z" fill="url(#a)" '
           f'stroke="{INK}" stroke-width="5" stroke-linejoin="round"/>')
    arm_defs = defs
    defs = rad("f", light, dark, "35%", "30%", "75%")
    fist = (f'<circle cx="34" cy="34" r="29" fill="url(#f)" stroke="{INK}" stroke-width="5"/>'
            f'<path d="M 18 24 q 8 -6 14 0 M 34 22 q 8 -6 14 0" stroke="{INK}" stroke-width="3.5" '
            f'fill="none" opacity="0.55"/>')
    if name == "magmaw":
        fist += '<circle cx="26" cy="28" r="8" fill="#ffdf5e" opacity="0.7"/>'
    for side in ("armL", "armR"):
        f.group(side, side, [(0.56, 0.9, arm, arm_defs, 0, 0.08, 0.5, 0.08),
                             (0.68, 0.68, fist, defs, 0, -0.78, 0.5, 0.5)])

    # head
    defs = rad("h", light, skin, "38%", "30%", "75%")
    head = (f'<path d="M 20 100 Q 4 40 50 16 Q 80 2 110 16 Q 156 40 140 100 Q 130 128 80 130 '
            f'Q 30 128 20 100 Z" fill="url(#h)" stroke="{INK}" stroke-width="6" stroke-linejoin="round"/>'
            f'<ellipse cx="48" cy="92" rx="14" ry="8" fill="#ff7a9a" opacity="0.35"/>'
            f'<ellipse cx="112" cy="92" rx="14" ry="8" fill="#ff7a9a" opacity="0.35"/>')
    head_pieces = [(1.6, 1.34, head, defs, 0, 0.55, 0.5, 0.5),
                   (0.36, 0.36, eye_svg(0.36, eye), "", -0.3, 0.68, 0.5, 0.5),
                   (0.36, 0.36, eye_svg(0.36, eye), "", 0.3, 0.68, 0.5, 0.5)]
    brow = (f'<path d="M 6 30 Q 30 6 56 22 M 104 22 Q 130 6 154 30" stroke="{INK}" stroke-width="11" '
            f'fill="none" stroke-linecap="round"/>')
    # mouth / jaw with teeth
    mouth = (f'<path d="M 8 10 Q 50 56 92 10 Q 50 26 8 10 Z" fill="#5a1020" stroke="{INK}" '
             f'stroke-width="5" stroke-linejoin="round"/>'
             f'<path d="M 22 15 L 28 28 L 34 18 Z M 66 18 L 72 28 L 78 15 Z" fill="#fffaf2" '
             f'stroke="{INK}" stroke-width="2"/>')

    # accessory
    if kind == "horns":
        defs = lin("k", "#fff1c4", "#b88a3a")
        horns = (f'<path d="M 30 90 Q 0 60 14 8 Q 30 50 58 66 Z" fill="url(#k)" stroke="{INK}" '
                 f'stroke-width="5" stroke-linejoin="round"/>'
                 f'<path d="M 170 90 Q 200 60 186 8 Q 170 50 142 66 Z" fill="url(#k)" stroke="{INK}" '
                 f'stroke-width="5" stroke-linejoin="round"/>')
        head_pieces.append((2.0, 1.0, horns, defs, 0, 1.15, 0.5, 0.5))
    elif kind == "ice":
        defs = lin("k", "#ffffff", "#7cc6ff")
        spikes = ""
        for i, (x, hgt) in enumerate(((30, 50), (60, 78), (100, 96), (140, 78), (170, 50))):
            spikes += (f'<path d="M {x - 18} 100 L {x} {100 - hgt} L {x + 18} 100 Z" fill="url(#k)" '
                       f'stroke="#2a5a8a" stroke-width="4" stroke-linejoin="round"/>')
        head_pieces.append((2.0, 1.0, spikes, defs, 0, 1.2, 0.5, 0.5))
    elif kind == "hat":
        defs = lin("k", "#7a4cc0", "#2b1b4d")
        hat = (f'<path d="M 10 150 Q 100 120 190 150 Q 100 170 10 150 Z" fill="url(#k)" stroke="{INK}" '
               f'stroke-width="5"/>'
               f'<path d="M 50 146 Q 70 60 120 6 Q 110 70 150 146 Z" fill="url(#k)" stroke="{INK}" '
               f'stroke-width="5" stroke-linejoin="round"/>'
               f'<path d="M 58 128 Q 100 118 146 128" stroke="#c77dff" stroke-width="10" fill="none"/>'
               f'<g transform="translate(100,82)">{star_svg(30, "#4dffb8")}</g>')
        hat = f'<g transform="scale(1,0.765)">{hat}</g>'  # drawn 1.7 high, shown 1.3
        head_pieces.append((2.0, 1.3, hat, defs, 0, 1.32, 0.5, 0.5))
    else:
        defs = lin("k", "#9fe06a", "#3c6024")
        sprouts = (f'<path d="M 100 100 Q 96 50 100 30" stroke="#3c6024" stroke-width="7" fill="none"/>'
                   f'<path d="M 100 40 Q 60 0 40 34 Q 70 50 100 40 Z" fill="url(#k)" stroke="{INK}" stroke-width="4"/>'
                   f'<path d="M 100 34 Q 140 -6 164 30 Q 132 48 100 34 Z" fill="url(#k)" stroke="{INK}" stroke-width="4"/>'
                   f'<circle cx="40" cy="84" r="12" fill="#e86a8a" stroke="{INK}" stroke-width="3"/>'
                   f'<circle cx="40" cy="84" r="4" fill="#ffe45c"/>')
        head_pieces.append((2.0, 1.0, sprouts, defs, 0, 1.18, 0.5, 0.5))
    # the head with its eyes and crown is one picture; brow and mouth move on it
    f.group("head", "head", head_pieces)
    f.part("brow", "brow", 1.6, 0.4, brow, "", 0, 0.36)
    f.part("jaw", "jaw", 1.0, 0.5, mouth, "", 0, 0.08)
    # the face for the boss popup: head, brow (on its bone at 0.52) and mouth (at 0.12)
    f.picture("portrait", head_pieces + [(1.6, 0.4, brow, "", 0, 0.88, 0.5, 0.5),
                                         (1.0, 0.5, mouth, "", 0, 0.2, 0.5, 0.5)])
    f.part("stars", "stars", 1.6, 0.7, dizzy_ring(1.6, 0.7))

    # animations (keys relative to the setup pose)
    f.anim("idle", 1.6, {
        "hips": {"translate": mov((0, 0, 0, "inOut"), (0.8, 0, -0.05, "inOut"), (1.6, 0, 0, "linear"))},
        # idle moves without turning or growing: every part is drawn as rasterised
        "head": {"translate": mov((0, 0, 0, "inOut"), (0.9, 0.02, -0.03, "inOut"), (1.6, 0, 0, "linear"))},
        "armL": {"translate": mov((0, 0, 0, "inOut"), (0.8, -0.03, 0.02, "inOut"), (1.6, 0, 0, "linear"))},
        "armR": {"translate": mov((0, 0, 0, "inOut"), (0.8, 0.03, 0.02, "inOut"), (1.6, 0, 0, "linear"))},
        "brow": {"translate": mov((0, 0, 0, "stepped"), (1.3, 0, 0.05, "stepped"), (1.45, 0, 0, "linear"))},
        "jaw": {"translate": mov((0, 0, 0, "inOut"), (0.8, 0, -0.025, "inOut"), (1.6, 0, 0, "linear"))},
    })
    f.anim("hit", 0.55, {
        "hips": {"translate": mov((0, 0, 0, "out"), (0.08, 0.08, 0.02, "out"), (0.55, 0, 0, "linear"))},
        "torso": {"scale": scl((0, 1, 1, "out"), (0.08, 0.92, 1, "back"), (0.55, 1, 1, "linear"))},
        "head": {"rotate": rot((0, 0, "out"), (0.1, -18, "back"), (0.55, 0, "linear"))},
        "armL": {"rotate": rot((0, 0, "out"), (0.1, -40, "inOut"), (0.55, 0, "linear"))},
        "armR": {"rotate": rot((0, 0, "out"), (0.1, 40, "inOut"), (0.55, 0, "linear"))},
        "brow": {"translate": mov((0, 0, 0, "out"), (0.1, 0, 0.1, "inOut"), (0.55, 0, 0, "linear"))},
        "jaw": {"scale": scl((0, 1, 1, "out"), (0.1, 0.8, 0.45, "inOut"), (0.55, 1, 1, "linear"))},
    })
    f.anim("attack", 1.1, {
        "hips": {"translate": mov((0, 0, 0, "inOut"), (0.4, 0, -0.12, "in"), (0.55, 0, 0.08, "out"),
                                  (1.1, 0, 0, "linear"))},
        "torso": {"scale": scl((0, 1, 1, "inOut"), (0.4, 0.94, 1, "in"), (0.55, 1, 0.9, "out"),
                               (1.1, 1, 1, "linear"))},
        "armL": {"rotate": rot((0, 0, "inOut"), (0.4, -150, "in"), (0.55, -20, "out"), (1.1, 0, "linear"))},
        "armR": {"rotate": rot((0, 0, "inOut"), (0.4, 150, "in"), (0.55, 20, "out"), (1.1, 0, "linear"))},

        "head": {"translate": mov((0, 0, 0, "inOut"), (0.4, 0, 0.05, "in"), (0.55, 0, -0.08, "out"),
                                  (1.1, 0, 0, "linear"))},
        "brow": {"translate": mov((0, 0, 0, "inOut"), (0.3, 0, -0.08, "inOut"), (1.1, 0, 0, "linear"))},
        "jaw": {"scale": scl((0, 1, 1, "inOut"), (0.4, 1, 0.4, "in"), (0.55, 1, 1, "out"),
                             (1.1, 1, 1, "linear"))},
    })
    f.anim("dizzy", 1.2, {
        # a sway from side to side; only the head turns
        "hips": {"translate": mov((0, -0.09, -0.1, "inOut"), (0.6, 0.09, -0.1, "inOut"), (1.2, -0.09, -0.1, "linear"))},
        "head": {"rotate": rot((0, 12, "inOut"), (0.6, -12, "inOut"), (1.2, 12, "linear"))},
        "armL": {"rotate": rot((0, 25, "linear"), (1.2, 25, "linear"))},
        "armR": {"rotate": rot((0, -25, "linear"), (1.2, -25, "linear"))},
        "brow": {"translate": mov((0, 0, -0.09, "linear"), (1.2, 0, -0.09, "linear"))},
        "jaw": {"scale": scl((0, 1, 0.5, "linear"), (1.2, 1, 0.5, "linear"))},
        "stars": {"scale": scl((0, 100, 100, "linear"), (1.2, 100, 100, "linear")),
                  "rotate": rot((0, 0, "linear"), (0.6, 10, "linear"), (1.2, 0, "linear"))},
    })
    f.save()


# ---------------------------------------------------------------- heroes

HEROES = [
    # name, facing as drawn, body colour, trim, skin, eye
    ("pip", "Right", "#ff8a3d", "#ffe0b8", "#ffb070", "#3a2a1a"),
    ("luma", "Left", "#6a5cff", "#ffd6f0", "#ffd9c2", "#6a2ab8"),
    ("bolt", "Forward", "#8fd0e6", "#ffd84a", "#cfe8f0", "#1a6a8a"),
    ("mossy", "Right", "#5abf7a", "#f4f0dc", "#9ea3b4", "#2a6a3a"),
]


def hero_figure(name, facing, body, trim, skin, eye):
    f = Figure(name, 0.95)
    dark = shade(body, -0.4)
    look = {"Right": 1, "Left": -1, "Forward": 0}[facing]
    f.bone("root")
    f.bone("hips", "root", 0, 0.42)
    f.bone("legL", "hips", -0.16, 0)
    f.bone("legR", "hips", 0.16, 0)
    f.bone("torso", "hips", 0, 0.02)
    f.bone("armL", "torso", -0.34, 0.52, -10)
    f.bone("armR", "torso", 0.34, 0.52, 10)
    f.bone("head", "torso", 0, 0.68)
    f.bone("eyes", "head", 0.07 * look, 0.38)
    f.bone("stars", "head", 0, 0.95, 0, 0.01, 0.01)

    defs = lin("g", shade(body, -0.2), dark)
    leg = (f'<path d="M 8 4 L 28 4 L 28 30 Q 34 32 34 38 L 4 38 Q 2 30 8 30 Z" fill="url(#g)" '
           f'stroke="{INK}" stroke-width="4" stroke-linejoin="round"/>')
    f.part("legL", "legL", 0.38, 0.42, leg, defs, 0, 0, 0.5, 0.05)
    f.part("legR", "legR", 0.38, 0.42, leg, defs, 0, 0, 0.5, 0.05)
    defs = rad("t", shade(body, 0.35), dark, "40%", "30%", "80%")
    torso = (f'<path d="M 14 70 Q 4 20 40 8 Q 50 4 60 8 Q 96 20 86 70 Q 50 80 14 70 Z" '
             f'fill="url(#t)" stroke="{INK}" stroke-width="5" stroke-linejoin="round"/>'
             f'<path d="M 22 56 Q 50 66 78 56" stroke="{trim}" stroke-width="8" fill="none"/>'
             f'<circle cx="50" cy="34" r="8" fill="{trim}" stroke="{INK}" stroke-width="3"/>')
    if name == "bolt":
        torso += ('<rect x="34" y="20" width="32" height="22" rx="4" fill="#24324a" stroke="#ffd84a" '
                  'stroke-width="3"/><circle cx="43" cy="31" r="4" fill="#5cff9a"/>'
                  '<circle cx="57" cy="31" r="4" fill="#ff5c7a"/>')
    f.part("torso", "torso", 1.0, 0.8, torso, defs, 0, 0.34)
    defs = lin("a", shade(body, 0.2), dark, 1, 0)
    arm = (f'<path d="M 8 4 Q 2 30 8 50 L 26 50 Q 30 30 24 4 Z" fill="url(#a)" stroke="{INK}" '
           f'stroke-width="4" stroke-linejoin="round"/>'
           f'<circle cx="17" cy="52" r="10" fill="{skin}" stroke="{INK}" stroke-width="4"/>')
    f.part("armL", "armL", 0.34, 0.64, arm, defs, 0, 0.04, 0.5, 0.06)
    f.part("armR", "armR", 0.34, 0.64, arm, defs, 0, 0.04, 0.5, 0.06)

    defs = rad("h", shade(skin, 0.4), skin, "38%", "32%", "75%")
    if name == "pip":  # fox ears and a snout facing right
        head = (f'<path d="M 18 40 L 10 0 L 46 24 Z M 102 40 L 110 0 L 74 24 Z" fill="{body}" '
                f'stroke="{INK}" stroke-width="5" stroke-linejoin="round"/>'
                f'<ellipse cx="60" cy="62" rx="46" ry="42" fill="url(#h)" stroke="{INK}" stroke-width="5"/>'
                f'<path d="M 80 70 Q 116 74 112 84 Q 96 94 72 86 Z" fill="#fff4e6" stroke="{INK}" stroke-width="4"/>'
                f'<circle cx="112" cy="80" r="6" fill="{INK}"/>')
    elif name == "luma":  # hood and fringe, nose to the left
        head = (f'<path d="M 8 70 Q 4 10 60 6 Q 116 10 112 70 L 104 96 L 16 96 Z" fill="{body}" '
                f'stroke="{INK}" stroke-width="5" stroke-linejoin="round"/>'
                f'<ellipse cx="56" cy="64" rx="38" ry="36" fill="url(#h)" stroke="{INK}" stroke-width="4"/>'
                f'<path d="M 22 44 Q 50 20 92 40 Q 60 36 30 56 Z" fill="#3a2a6a"/>'
                f'<path d="M 22 70 Q 14 74 22 78" stroke="{INK}" stroke-width="3" fill="none"/>'
                f'<g transform="translate(48,-2)">{star_svg(24, "#ffd84a")}</g>')
    elif name == "bolt":  # a round robot head facing the player
        head = (f'<line x1="60" y1="22" x2="60" y2="2" stroke="{INK}" stroke-width="5"/>'
                f'<circle cx="60" cy="6" r="7" fill="#ff5c7a" stroke="{INK}" stroke-width="3"/>'
                f'<rect x="12" y="20" width="96" height="80" rx="30" fill="url(#h)" stroke="{INK}" stroke-width="5"/>'
                f'<rect x="24" y="38" width="72" height="44" rx="18" fill="#24324a"/>'
                f'<rect x="4" y="50" width="10" height="24" rx="4" fill="#ffd84a" stroke="{INK}" stroke-width="3"/>'
                f'<rect x="106" y="50" width="10" height="24" rx="4" fill="#ffd84a" stroke="{INK}" stroke-width="3"/>')
    else:  # mossy: a cat knight with a helmet, muzzle to the right
        head = (f'<path d="M 22 36 L 16 4 L 48 22 Z M 98 36 L 104 4 L 72 22 Z" fill="{skin}" '
                f'stroke="{INK}" stroke-width="5" stroke-linejoin="round"/>'
                f'<ellipse cx="60" cy="62" rx="46" ry="40" fill="url(#h)" stroke="{INK}" stroke-width="5"/>'
                f'<path d="M 16 50 Q 60 6 104 50 L 104 40 Q 60 -4 16 40 Z" fill="#c9ccd8" stroke="{INK}" stroke-width="4"/>'
                f'<path d="M 60 14 L 60 0" stroke="{body}" stroke-width="8" stroke-linecap="round"/>'
                f'<path d="M 84 80 q 10 4 20 0 M 86 88 q 10 4 20 2" stroke="{INK}" stroke-width="2.5" fill="none"/>'
                f'<ellipse cx="96" cy="74" rx="6" ry="4" fill="#ff8aa8"/>')
    f.part("head", "head", 1.2, 1.04, head, defs, 0, 0.42)
    if name == "bolt":
        eyes = ('<rect x="6" y="6" width="22" height="14" rx="7" fill="#5cfff0"/>'
                '<rect x="44" y="6" width="22" height="14" rx="7" fill="#5cfff0"/>'
                '<rect x="10" y="9" width="6" height="5" rx="2" fill="#ffffff"/>'
                '<rect x="48" y="9" width="6" height="5" rx="2" fill="#ffffff"/>')
        f.part("eyes", "eyes", 0.72, 0.26, eyes, "", 0, -0.02)
    else:
        e = 0.22 * 100
        eyes = (f'<g>{eye_svg(0.22, eye)}</g><g transform="translate({e + 10},0)">{eye_svg(0.22, eye)}</g>')
        f.part("eyes", "eyes", 0.54, 0.22, eyes, "")
    f.part("stars", "stars", 1.2, 0.5, dizzy_ring(1.2, 0.5))

    f.anim("idle", 1.4, {
        "hips": {"translate": mov((0, 0, 0, "inOut"), (0.7, 0, 0.04, "inOut"), (1.4, 0, 0, "linear"))},
        "head": {"translate": mov((0, 0, 0, "inOut"), (0.8, 0.015, -0.02, "inOut"), (1.4, 0, 0, "linear"))},
        "armL": {"translate": mov((0, 0, 0, "inOut"), (0.7, -0.02, 0.015, "inOut"), (1.4, 0, 0, "linear"))},
        "armR": {"translate": mov((0, 0, 0, "inOut"), (0.7, 0.02, 0.015, "inOut"), (1.4, 0, 0, "linear"))},
        "eyes": {"scale": scl((0, 1, 1, "stepped"), (1.1, 1, 0.15, "stepped"), (1.22, 1, 1, "linear"))},
    })
    f.anim("cheer", 0.9, {
        "hips": {"translate": mov((0, 0, 0, "out"), (0.12, 0, -0.06, "out"), (0.36, 0, 0.42, "in"),
                                  (0.62, 0, 0, "out"), (0.75, 0, -0.04, "inOut"), (0.9, 0, 0, "linear"))},
        "torso": {"scale": scl((0, 1, 1, "out"), (0.12, 1, 0.88, "out"), (0.36, 0.95, 1, "in"),
                               (0.62, 1, 0.9, "out"), (0.9, 1, 1, "linear"))},
        "armL": {"rotate": rot((0, 0, "out"), (0.3, -150, "inOut"), (0.5, -130, "inOut"), (0.9, 0, "linear"))},
        "armR": {"rotate": rot((0, 0, "out"), (0.3, 150, "inOut"), (0.5, 130, "inOut"), (0.9, 0, "linear"))},
        "head": {"rotate": rot((0, 0, "out"), (0.36, 8, "inOut"), (0.9, 0, "linear"))},
    })
    f.anim("hurt", 0.6, {
        "torso": {"rotate": rot((0, 0, "out"), (0.1, 10, "back"), (0.6, 0, "linear"))},
        "head": {"rotate": rot((0, 0, "out"), (0.1, 16, "back"), (0.6, 0, "linear"))},
        "hips": {"translate": mov((0, 0, 0, "out"), (0.1, -0.06, -0.03, "out"), (0.6, 0, 0, "linear"))},
        "eyes": {"scale": scl((0, 1, 1, "linear"), (0.1, 1, 0.3, "linear"), (0.45, 1, 0.3, "linear"),
                              (0.6, 1, 1, "linear"))},
    })
    f.anim("attack", 0.8, {
        "torso": {"rotate": rot((0, 0, "inOut"), (0.3, 12, "in"), (0.42, -14, "out"), (0.8, 0, "linear"))},
        "armR": {"rotate": rot((0, 0, "inOut"), (0.3, 120, "in"), (0.42, -40, "out"), (0.8, 0, "linear"))},
        "armL": {"rotate": rot((0, 0, "inOut"), (0.3, -20, "in"), (0.42, 20, "out"), (0.8, 0, "linear"))},
        "hips": {"translate": mov((0, 0, 0, "inOut"), (0.3, -0.05, 0, "in"), (0.42, 0.12, 0, "out"),
                                  (0.8, 0, 0, "linear"))},
    })
    f.anim("defeat", 1.2, {
        "hips": {"translate": mov((0, 0, -0.08, "linear"), (1.2, 0, -0.08, "linear"))},
        "torso": {"rotate": rot((0, -6, "inOut"), (0.6, 6, "inOut"), (1.2, -6, "linear"))},
        "head": {"rotate": rot((0, 12, "inOut"), (0.6, -12, "inOut"), (1.2, 12, "linear"))},
        "armL": {"rotate": rot((0, 20, "linear"), (1.2, 20, "linear"))},
        "armR": {"rotate": rot((0, -20, "linear"), (1.2, -20, "linear"))},
        "stars": {"scale": scl((0, 100, 100, "linear"), (1.2, 100, 100, "linear")),
                  "rotate": rot((0, 0, "linear"), (0.6, 10, "linear"), (1.2, 0, "linear"))},
    })
    f.save()


# ---------------------------------------------------------------- scenery

def backdrops():
    # animated backdrops: a lava halo (turns) and an aurora veil (sways)
    defs = rad("r", "#ffb347", "#ff3d1f", "50%", "50%", "50%", 0)
    body = '<circle cx="200" cy="200" r="190" fill="url(#r)" opacity="0.55"/>'
    for i in range(12):
        a = i * 30
        body += (f'<path d="M 200 40 L 214 110 L 200 96 L 186 110 Z" fill="#ffdf5e" opacity="0.55" '
                 f'transform="rotate({a} 200 200)"/>')
    body += '<circle cx="200" cy="200" r="128" fill="none" stroke="#ffdf5e" stroke-width="5" stroke-dasharray="18 12" opacity="0.6"/>'
    write("art/figures/backdrops/halo_fire.svg", svg(4, 4, body, defs))
    def veil(id_, c0, c1):
        return (f'<linearGradient id="{id_}" x1="0" y1="0" x2="0" y2="1">'
                f'<stop offset="0" stop-color="{c0}" stop-opacity="0"/>'
                f'<stop offset="0.35" stop-color="{c0}" stop-opacity="0.85"/>'
                f'<stop offset="0.7" stop-color="{c1}" stop-opacity="0.55"/>'
                f'<stop offset="1" stop-color="{c1}" stop-opacity="0"/></linearGradient>')
    defs = veil("v", "#7cf0ff", "#5a7dff") + veil("w", "#b4ffd8", "#7cc6ff")
    body = ('<path d="M 0 200 Q 100 40 200 140 Q 300 240 400 100 L 400 240 Q 300 300 200 230 Q 100 170 0 260 Z" '
            'fill="url(#v)"/>'
            '<path d="M 0 150 Q 120 90 220 170 Q 320 230 400 150 L 400 210 Q 320 280 220 230 Q 120 160 0 220 Z" '
            'fill="url(#w)"/>')
    rs = random.Random(11)
    for i in range(9):
        x, y = rs.uniform(20, 380), rs.uniform(20, 140)
        body += (f'<path d="M {x:.0f} {y:.0f} l 4 10 l 10 3 l -10 3 l -4 10 l -4 -10 l -10 -3 l 10 -3 Z" '
                 f'fill="#ffffff" opacity="0.75"/>')
    write("art/figures/backdrops/aurora.svg", svg(4, 3, body, defs))
    # still backdrops: a hexer's tower and a swamp
    defs = lin("s", "#3b1f6a", "#120a26")
    body = ('<path d="M 0 300 L 0 230 Q 60 200 110 230 L 140 140 L 150 60 L 170 20 L 190 60 L 200 140 '
            'L 240 220 Q 300 190 340 220 L 400 210 L 400 300 Z" fill="url(#s)"/>'
            '<rect x="160" y="80" width="20" height="28" rx="8" fill="#4dffb8" opacity="0.85"/>'
            '<circle cx="330" cy="70" r="34" fill="#e8e0ff" opacity="0.85"/>'
            '<circle cx="344" cy="62" r="30" fill="#3b1f6a" opacity="0.9"/>')
    write("art/figures/backdrops/tower.svg", svg(4, 3, body, defs))
    defs = lin("s", "#2f5a2a", "#0f2414")
    body = ('<path d="M 0 300 L 0 200 Q 50 170 90 200 Q 140 150 200 190 Q 260 140 310 190 Q 360 170 400 196 '
            'L 400 300 Z" fill="url(#s)"/>'
            '<path d="M 60 200 L 60 120 M 60 140 L 40 120 M 60 150 L 84 126 M 330 190 L 330 100 '
            'M 330 130 L 300 104 M 330 120 L 352 96" stroke="#1a2e14" stroke-width="10" stroke-linecap="round"/>')
    for x, y in ((120, 120), (250, 100), (200, 150), (360, 140)):
        body += f'<circle cx="{x}" cy="{y}" r="5" fill="#e8ff7a" opacity="0.85"/>'
    write("art/figures/backdrops/swamp.svg", svg(4, 3, body, defs))
    # the hero's ledge: a floating grassy island with flowers
    defs = lin("g", "#8ae06a", "#3f9a3a") + lin("d", "#a8734a", "#5a3620")
    body = ('<path d="M 10 40 Q 110 10 210 40 L 180 90 Q 110 120 40 90 Z" fill="url(#d)" stroke="#2a1436" stroke-width="4"/>'
            '<path d="M 6 42 Q 110 4 214 42 Q 200 58 110 56 Q 20 58 6 42 Z" fill="url(#g)" stroke="#2a1436" stroke-width="4"/>'
            '<circle cx="40" cy="34" r="6" fill="#ff8aa8"/><circle cx="180" cy="36" r="6" fill="#ffe45c"/>'
            '<circle cx="150" cy="28" r="5" fill="#ffffff"/>')
    write("art/figures/backdrops/ledge.svg", svg(2.2, 1.2, body, defs))


def cracks():
    rnd = random.Random(7)
    for n in range(4):
        cx, cy = rnd.uniform(140, 340), rnd.uniform(220, 560)
        body = f'<circle cx="{cx:.0f}" cy="{cy:.0f}" r="46" fill="#ffffff" opacity="0.12"/>'
        lines = []
        for i in range(9 + n):
            a = rnd.uniform(0, 2 * math.pi)
            x, y = cx, cy
            pts = [f"{x:.0f},{y:.0f}"]
            for _ in range(5):
                a += rnd.uniform(-0.5, 0.5)
                step = rnd.uniform(40, 110)
                x += step * math.cos(a)
                y += step * math.sin(a)
                pts.append(f"{x:.0f},{y:.0f}")
            lines.append(" ".join(pts))
        for pl in lines:
            body += (f'<polyline points="{pl}" fill="none" stroke="#1a1030" stroke-width="7" '
                     f'stroke-linejoin="round" opacity="0.45"/>'
                     f'<polyline points="{pl}" fill="none" stroke="#ffffff" stroke-width="3" '
                     f'stroke-linejoin="round" opacity="0.95"/>')
        for r in (60, 110):
            pts = []
            for i in range(14):
                a = i * 2 * math.pi / 14
                rr = r * rnd.uniform(0.8, 1.2)
                pts.append(f"{cx + rr * math.cos(a):.0f},{cy + rr * math.sin(a):.0f}")
            body += (f'<polygon points="{" ".join(pts)}" fill="none" stroke="#ffffff" stroke-width="2.5" '
                     f'opacity="0.75"/>')
        write(f"art/figures/cracks/crack{n}.svg", svg(4.8, 8, body))


def ui():
    defs = lin("f", "#ff7a6a", "#c8203a")
    body = ('<rect x="2" y="2" width="296" height="26" rx="13" fill="url(#f)"/>'
            '<rect x="10" y="5" width="280" height="7" rx="3.5" fill="#ffffff" opacity="0.35"/>')
    write("art/figures/ui/health_fill.svg", svg(3, 0.3, body, defs))
    defs = lin("b", "#3a1f5a", "#1a0f30")
    body = ('<rect x="3" y="3" width="314" height="38" rx="19" fill="url(#b)" stroke="#ffd86a" stroke-width="4"/>')
    write("art/figures/ui/health_back.svg", svg(3.2, 0.44, body, defs))
    defs = rad("h", "#ff9aa8", "#c8203a", "40%", "35%", "70%")
    body = ('<path d="M 30 52 C 6 36 2 18 14 9 C 24 2 30 10 30 14 C 30 10 36 2 46 9 C 58 18 54 36 30 52 Z" '
            'fill="url(#h)" stroke="#2a1436" stroke-width="4"/>'
            '<ellipse cx="20" cy="18" rx="6" ry="4" fill="#ffffff" opacity="0.7"/>')
    write("art/figures/ui/heart.svg", svg(0.6, 0.56, body, defs))
    defs = lin("s", "#ffe9a8", "#e8a33a")
    body = ('<path d="M 10 10 L 190 10 L 170 40 L 190 70 L 10 70 L 30 40 Z" fill="url(#s)" '
            'stroke="#7a3a10" stroke-width="4" stroke-linejoin="round"/>')
    write("art/figures/ui/ribbon.svg", svg(2, 0.8, body, defs))


def backgrounds():
    themes = [
        ("#0b0826", "#241457", "#6a2a8a", "#b46cff", "hills"),   # twilight violet
        ("#06202a", "#0f4a4a", "#1f8a6a", "#8affc8", "forest"),  # emerald forest
        ("#0a1030", "#1a3a7a", "#3a7aca", "#9ad8ff", "sea"),     # moonlit sea
        ("#2a0a14", "#5a1a2a", "#c8503a", "#ffc86a", "dunes"),   # ember dunes
    ]
    rnd = random.Random(3)
    for n, (top, mid, glow, spark, kind) in enumerate(themes):
        defs = (f'<linearGradient id="sky" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="{top}"/>'
                f'<stop offset="0.55" stop-color="{mid}"/><stop offset="1" stop-color="{top}"/></linearGradient>'
                + rad("glow", glow, glow, "50%", "50%", "50%", 0))
        body = '<rect x="0" y="0" width="480" height="800" fill="url(#sky)"/>'
        body += '<ellipse cx="240" cy="170" rx="300" ry="190" fill="url(#glow)" opacity="0.5"/>'
        for _ in range(40):
            x, y, r = rnd.uniform(0, 480), rnd.uniform(0, 300), rnd.uniform(0.8, 2.6)
            body += f'<circle cx="{x:.0f}" cy="{y:.0f}" r="{r:.1f}" fill="{spark}" opacity="{rnd.uniform(0.3, 0.9):.2f}"/>'
        base = shade(mid, -0.35)
        far = shade(mid, -0.15)
        if kind == "hills":
            body += (f'<path d="M 0 300 Q 80 220 160 280 Q 260 200 340 270 Q 420 220 480 260 L 480 800 L 0 800 Z" fill="{far}"/>'
                     f'<path d="M 0 340 Q 120 280 240 330 Q 360 290 480 330 L 480 800 L 0 800 Z" fill="{base}"/>')
        elif kind == "forest":
            body += f'<path d="M 0 320 L 480 320 L 480 800 L 0 800 Z" fill="{base}"/>'
            for i in range(12):
                x = i * 44 + rnd.uniform(-8, 8)
                h = rnd.uniform(90, 150)
                body += (f'<path d="M {x - 30:.0f} 330 L {x:.0f} {330 - h:.0f} L {x + 30:.0f} 330 Z" '
                         f'fill="{far if i % 2 else base}"/>')
        elif kind == "sea":
            body += f'<circle cx="360" cy="110" r="46" fill="#eef6ff" opacity="0.85"/>'
            body += f'<path d="M 0 300 L 480 300 L 480 800 L 0 800 Z" fill="{base}"/>'
            for i in range(6):
                y = 310 + i * 14
                body += (f'<path d="M 0 {y} Q 60 {y - 6} 120 {y} T 240 {y} T 360 {y} T 480 {y}" '
                         f'stroke="{spark}" stroke-width="2" fill="none" opacity="{0.5 - i * 0.07:.2f}"/>')
        else:
            body += f'<circle cx="120" cy="120" r="54" fill="#ffd86a" opacity="0.7"/>'
            body += (f'<path d="M 0 290 Q 120 230 260 290 Q 380 250 480 280 L 480 800 L 0 800 Z" fill="{far}"/>'
                     f'<path d="M 0 330 Q 160 290 300 330 Q 400 310 480 330 L 480 800 L 0 800 Z" fill="{base}"/>')
        body += (f'<rect x="0" y="330" width="480" height="470" fill="{shade(top, -0.2)}" opacity="0.55"/>')
        for _ in range(14):
            x, y, r = rnd.uniform(0, 480), rnd.uniform(360, 780), rnd.uniform(10, 40)
            body += f'<circle cx="{x:.0f}" cy="{y:.0f}" r="{r:.0f}" fill="{glow}" opacity="0.08"/>'
        write(f"art/backgrounds/bg{n}.svg",
              f'<svg xmlns="http://www.w3.org/2000/svg" width="480" height="800" viewBox="0 0 480 800">'
              f'\n<defs>{defs}</defs>\n{body}\n</svg>\n')


def main():
    for name, _, skin, belly, accent, eye, kind in BOSSES:
        boss_figure(name, skin, belly, accent, eye, kind)
    for name, facing, body, trim, skin, eye in HEROES:
        hero_figure(name, facing, body, trim, skin, eye)
    backdrops()
    cracks()
    ui()
    backgrounds()


if __name__ == "__main__":
    main()
