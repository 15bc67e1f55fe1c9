#!/usr/bin/env python3
"""Writes Pelmora's board, jewel and effect art as SVG files under assets/art/.

Every picture is drawn here from geometry (no outside art). Only SVG features
that SDL2_image's nanosvg rasteriser understands are used: paths and basic
shapes, fill/stroke and their opacities, linear and radial gradients and
transforms. No filters, masks, clip paths, text, <use> or <style>.

Run from the repository root:  python3 tools/svgpreview/gen_art.py
"""
import math
import os
import random
import sys

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")
ART = os.path.normpath(os.path.join(ROOT, "assets", "art"))


# ------------------------------------------------------------------ helpers
def f(v):
    if isinstance(v, str):
        return v
    s = f"{v:.2f}".rstrip("0").rstrip(".")
    return "0" if s in ("-0", "") else s


def pts(points):
    return " ".join(f"{f(x)},{f(y)}" for x, y in points)


def hx(c):
    c = c.lstrip("#")
    return tuple(int(c[i:i + 2], 16) for i in (0, 2, 4))


def tohex(rgb):
    return "#" + "".join(f"{max(0, min(255, int(round(v)))):02x}" for v in rgb)


def mix(a, b, t):
    a, b = hx(a), hx(b)
    return tohex(tuple(a[i] + (b[i] - a[i]) * t for i in range(3)))


def stops_xml(stops):
    out = []
    for s in stops:
        off, col = s[0], s[1]
        op = s[2] if len(s) > 2 else 1
        out.append(f'<stop offset="{f(off)}" stop-color="{col}" stop-opacity="{f(op)}"/>')
    return "".join(out)


class Doc:
    def __init__(self, w, h):
        self.w, self.h = w, h
        self.defs = []
        self.body = []
        self.n = 0

    def gid(self, p="g"):
        self.n += 1
        return f"{p}{self.n}"

    def lin(self, x1, y1, x2, y2, stops, units="userSpaceOnUse"):
        i = self.gid("l")
        self.defs.append(
            f'<linearGradient id="{i}" gradientUnits="{units}" x1="{f(x1)}" y1="{f(y1)}" '
            f'x2="{f(x2)}" y2="{f(y2)}">{stops_xml(stops)}</linearGradient>')
        return f"url(#{i})"

    def rad(self, cx, cy, r, stops, fx=None, fy=None, units="userSpaceOnUse", transform=None):
        i = self.gid("r")
        extra = ""
        if fx is not None:
            extra += f' fx="{f(fx)}" fy="{f(fy)}"'
        if transform:
            extra += f' gradientTransform="{transform}"'
        self.defs.append(
            f'<radialGradient id="{i}" gradientUnits="{units}" cx="{f(cx)}" cy="{f(cy)}" '
            f'r="{f(r)}"{extra}>{stops_xml(stops)}</radialGradient>')
        return f"url(#{i})"

    def add(self, s):
        self.body.append(s)

    def svg(self):
        return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{self.w}" height="{self.h}" '
                f'viewBox="0 0 {self.w} {self.h}">\n<defs>\n' + "\n".join(self.defs) +
                "\n</defs>\n" + "\n".join(self.body) + "\n</svg>\n")


def attrs(fill=None, stroke=None, sw=None, op=None, fop=None, sop=None, join=None, cap=None, extra=""):
    a = []
    a.append(f'fill="{fill}"' if fill else 'fill="none"')
    if stroke:
        a.append(f'stroke="{stroke}"')
    if sw is not None:
        a.append(f'stroke-width="{f(sw)}"')
    if op is not None:
        a.append(f'opacity="{f(op)}"')
    if fop is not None:
        a.append(f'fill-opacity="{f(fop)}"')
    if sop is not None:
        a.append(f'stroke-opacity="{f(sop)}"')
    if join:
        a.append(f'stroke-linejoin="{join}"')
    if cap:
        a.append(f'stroke-linecap="{cap}"')
    if extra:
        a.append(extra)
    return " ".join(a)


def poly(points, **k):
    return f'<polygon points="{pts(points)}" {attrs(**k)}/>'


def path(d, **k):
    return f'<path d="{d}" {attrs(**k)}/>'


def circle(cx, cy, r, **k):
    return f'<circle cx="{f(cx)}" cy="{f(cy)}" r="{f(r)}" {attrs(**k)}/>'


def ellipse(cx, cy, rx, ry, rot=0, **k):
    t = f' transform="rotate({f(rot)} {f(cx)} {f(cy)})"' if rot else ""
    return f'<ellipse cx="{f(cx)}" cy="{f(cy)}" rx="{f(rx)}" ry="{f(ry)}"{t} {attrs(**k)}/>'


def rect(x, y, w, h, rx=0, **k):
    r = f' rx="{f(rx)}" ry="{f(rx)}"' if rx else ""
    return f'<rect x="{f(x)}" y="{f(y)}" width="{f(w)}" height="{f(h)}"{r} {attrs(**k)}/>'


def line(x1, y1, x2, y2, **k):
    return f'<line x1="{f(x1)}" y1="{f(y1)}" x2="{f(x2)}" y2="{f(y2)}" {attrs(**k)}/>'


def polyd(points, close=True):
    d = "M" + " L".join(f"{f(x)},{f(y)}" for x, y in points)
    return d + (" Z" if close else "")


def scale_pts(points, c, s, dx=0.0, dy=0.0):
    return [(c[0] + (x - c[0]) * s + dx, c[1] + (y - c[1]) * s + dy) for x, y in points]


def star_pts(cx, cy, ro, ri, n, rot=-90.0):
    out = []
    for i in range(2 * n):
        a = math.radians(rot + i * 180.0 / n)
        r = ro if i % 2 == 0 else ri
        out.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return out


def reg_pts(cx, cy, r, n, rot=-90.0):
    return [(cx + r * math.cos(math.radians(rot + i * 360.0 / n)),
             cy + r * math.sin(math.radians(rot + i * 360.0 / n))) for i in range(n)]


def write(rel, doc):
    p = os.path.join(ART, rel)
    os.makedirs(os.path.dirname(p), exist_ok=True)
    with open(p, "w") as fh:
        fh.write(doc.svg() if isinstance(doc, Doc) else doc)


LIGHT = (-0.55, -0.835)  # light comes from the upper left


def shade(base, light, dark, nx, ny, bias=0.0):
    ln = math.hypot(nx, ny) or 1
    s = (nx * LIGHT[0] + ny * LIGHT[1]) / ln + bias
    s = max(-1.0, min(1.0, s))
    if s >= 0:
        return mix(base, light, 0.1 + 0.72 * s)
    return mix(base, dark, 0.08 + 0.62 * -s)


# ------------------------------------------------------------------ jewels
PAL = {
    0: ("#e8223f", "#ff9aa6", "#5e0514", "#2a0008"),  # red
    1: ("#ff8c1a", "#ffd08a", "#7a3300", "#301200"),  # orange
    2: ("#ffd21a", "#fff6b8", "#8a5c00", "#352200"),  # yellow
    3: ("#2cc84c", "#b4ffb0", "#0a5a1e", "#022208"),  # green
    4: ("#2f7dff", "#a8d2ff", "#0a267a", "#030c30"),  # blue
    5: ("#a83cf2", "#e6bcff", "#3c0a70", "#16032c"),  # purple
    6: ("#b8ecff", "#ffffff", "#2f86aa", "#0c3446"),  # white / cyan
}


def gem_common_top(d, centre, base, light, table_pts, hl=(36, 30), hl_r=(15, 8), sparkle=(34, 28)):
    """Highlights shared by every jewel: gloss on the table and a sparkle."""
    g = d.rad(hl[0], hl[1], hl_r[0], [(0, "#ffffff", 0.85), (0.5, "#ffffff", 0.35), (1, "#ffffff", 0)])
    d.add(ellipse(hl[0], hl[1], hl_r[0], hl_r[1], rot=-35, fill=g))
    sx, sy = sparkle
    sp = star_pts(sx, sy, 7.5, 1.3, 4, rot=-90)
    d.add(poly(sp, fill="#ffffff", fop=0.95))
    d.add(circle(sx, sy, 2.2, fill="#ffffff"))


def ring_gem(name, idx, outline_d, rings, centre, extra_shadow=True, bias_cycle=(0.0,),
             table_shift=(-1.2, -1.5), sparkle=(34, 30), hl=(37, 31), hl_r=(15, 8)):
    """A faceted jewel: `rings` is a list of polygons from the girdle inwards
    (same vertex count); facets join consecutive rings, the last is the table."""
    base, light, dark, ink = PAL[idx]
    d = Doc(100, 100)
    # soft contact shadow so the jewel lifts off the tile
    sh = d.rad(50, 56, 46, [(0, "#000000", 0.45), (0.75, "#000000", 0.25), (1, "#000000", 0)])
    if extra_shadow:
        d.add(path(outline_d, fill=sh, extra='transform="translate(0 2.5)"'))
    # rim
    d.add(path(outline_d, fill=dark, stroke=ink, sw=2.2, join="round"))
    body = d.rad(38, 32, 70, [(0, light), (0.35, base), (1, dark)])
    girdle = rings[0]
    d.add(poly(girdle, fill=body))
    # facets between rings
    nring = len(rings)
    for r in range(nring - 1):
        a, b = rings[r], rings[r + 1]
        n = len(a)
        for i in range(n):
            j = (i + 1) % n
            quad = [a[i], a[j], b[j], b[i]]
            mx = (a[i][0] + a[j][0]) / 2 - centre[0]
            my = (a[i][1] + a[j][1]) / 2 - centre[1]
            bias = bias_cycle[i % len(bias_cycle)] + (0.12 if r % 2 else 0.0)
            col = shade(base, light, dark, mx, my, bias)
            d.add(poly(quad, fill=col, stroke=mix(col, light, 0.5), sw=0.6, sop=0.55, join="round"))
    table = rings[-1]
    tg = d.lin(table[0][0] - 20, min(p[1] for p in table) - 5, centre[0] + 18, centre[1] + 22,
               [(0, light), (0.45, mix(base, light, 0.35)), (1, base)])
    d.add(poly(table, fill=tg, stroke=mix(light, "#ffffff", 0.5), sw=0.8, sop=0.7, join="round"))
    # inner glow in the table
    ig = d.rad(centre[0] - 4, centre[1] - 6, 22, [(0, "#ffffff", 0.45), (1, "#ffffff", 0)])
    d.add(poly(table, fill=ig))
    # rim light on the outline
    d.add(path(outline_d, stroke="#ffffff", sw=1.0, sop=0.22, join="round"))
    gem_common_top(d, centre, base, light, table, hl=hl, hl_r=hl_r, sparkle=sparkle)
    write(f"jewels/{name}.svg", d)


def jewel_round():
    base, light, dark, ink = PAL[0]
    d = Doc(100, 100)
    c = (50, 50)
    sh = d.rad(50, 53, 46, [(0, "#000000", 0.45), (0.8, "#000000", 0.25), (1, "#000000", 0)])
    d.add(circle(50, 52.5, 44, fill=sh))
    d.add(circle(50, 50, 44, fill=dark, stroke=ink, sw=2.2))
    body = d.rad(38, 32, 70, [(0, light), (0.35, base), (1, dark)])
    d.add(circle(50, 50, 41.5, fill=body))
    G = [(50 + 41 * math.cos(math.radians(-90 + k * 22.5)), 50 + 41 * math.sin(math.radians(-90 + k * 22.5)))
         for k in range(16)]
    T = [(48.8 + 21 * math.cos(math.radians(-90 + j * 45)), 48.5 + 21 * math.sin(math.radians(-90 + j * 45)))
         for j in range(8)]
    S = [(49.4 + 31 * math.cos(math.radians(-90 + j * 45 + 22.5)),
          49.2 + 31 * math.sin(math.radians(-90 + j * 45 + 22.5))) for j in range(8)]

    def fac(points, bias):
        cxm = sum(p[0] for p in points) / len(points) - 50
        cym = sum(p[1] for p in points) / len(points) - 50
        col = shade(base, light, dark, cxm, cym, bias)
        d.add(poly(points, fill=col, stroke=mix(col, light, 0.55), sw=0.6, sop=0.6, join="round"))

    for j in range(8):
        jn = (j + 1) % 8
        jp = (j - 1) % 8
        # upper girdle facets
        fac([S[j], G[2 * j], G[(2 * j + 1) % 16]], -0.05)
        fac([S[j], G[(2 * j + 1) % 16], G[(2 * j + 2) % 16]], 0.12)
        # kite (bezel) facets
        fac([T[j], S[j], G[2 * j], S[jp]], 0.05)
        # star facets
        fac([T[j], T[jn], S[j]], 0.22)
    tg = d.lin(30, 28, 64, 66, [(0, light), (0.5, mix(base, light, 0.35)), (1, base)])
    d.add(poly(T, fill=tg, stroke=mix(light, "#ffffff", 0.5), sw=0.8, sop=0.7, join="round"))
    ig = d.rad(46, 44, 22, [(0, "#ffffff", 0.45), (1, "#ffffff", 0)])
    d.add(poly(T, fill=ig))
    d.add(circle(50, 50, 43.2, stroke="#ffffff", sw=1.0, sop=0.22))
    gem_common_top(d, c, base, light, T, hl=(37, 31), sparkle=(33, 30))
    write("jewels/jewel0.svg", d)


def rounded_poly_d(points, r):
    """Closed path through `points` with corners rounded by radius-ish r."""
    n = len(points)
    segs = []
    for i in range(n):
        p0 = points[i - 1]
        p1 = points[i]
        p2 = points[(i + 1) % n]
        v1 = (p0[0] - p1[0], p0[1] - p1[1])
        v2 = (p2[0] - p1[0], p2[1] - p1[1])
        l1 = math.hypot(*v1)
        l2 = math.hypot(*v2)
        t = min(r, l1 / 2.2, l2 / 2.2)
        a = (p1[0] + v1[0] / l1 * t, p1[1] + v1[1] / l1 * t)
        b = (p1[0] + v2[0] / l2 * t, p1[1] + v2[1] / l2 * t)
        segs.append((a, p1, b))
    d = f"M{f(segs[0][0][0])},{f(segs[0][0][1])}"
    for i, (a, p1, b) in enumerate(segs):
        if i > 0:
            d += f" L{f(a[0])},{f(a[1])}"
        d += f" Q{f(p1[0])},{f(p1[1])} {f(b[0])},{f(b[1])}"
    return d + " Z"


def chamfer(points, t):
    out = []
    n = len(points)
    for i in range(n):
        p0, p1, p2 = points[i - 1], points[i], points[(i + 1) % n]
        v1 = (p0[0] - p1[0], p0[1] - p1[1])
        v2 = (p2[0] - p1[0], p2[1] - p1[1])
        l1, l2 = math.hypot(*v1), math.hypot(*v2)
        out.append((p1[0] + v1[0] / l1 * t, p1[1] + v1[1] / l1 * t))
        out.append((p1[0] + v2[0] / l2 * t, p1[1] + v2[1] / l2 * t))
    return out


def jewel_square():
    c = (50, 50)
    sq = [(8, 8), (92, 8), (92, 92), (8, 92)]
    outline = rounded_poly_d(sq, 13)
    g = chamfer([(10.5, 10.5), (89.5, 10.5), (89.5, 89.5), (10.5, 89.5)], 9)
    rings = [g, scale_pts(g, c, 0.78, -0.6, -0.8), scale_pts(g, c, 0.56, -1.0, -1.4)]
    ring_gem("jewel1", 1, outline, rings, c, bias_cycle=(0.0, 0.1), sparkle=(32, 31), hl=(36, 32))


def jewel_diamond():
    c = (50, 50)
    rh = [(50, 4), (89, 50), (50, 96), (11, 50)]
    outline = rounded_poly_d(rh, 5)
    g0 = [(50, 8.5), (85, 50), (50, 91.5), (15, 50)]
    # add edge midpoints for a split (brilliant-like) crown
    g = []
    for i in range(4):
        a, b = g0[i], g0[(i + 1) % 4]
        g += [a, ((a[0] + b[0]) / 2, (a[1] + b[1]) / 2)]
    rings = [g, scale_pts(g, c, 0.72, -0.5, -1.0), scale_pts(g, c, 0.42, -0.8, -1.8)]
    ring_gem("jewel2", 2, outline, rings, c, bias_cycle=(0.14, -0.1), sparkle=(40, 30), hl=(40, 33),
             hl_r=(12, 6))


def jewel_triangle():
    tri = [(50, 4), (97, 89), (3, 89)]
    c = (50, 60)
    outline = rounded_poly_d(tri, 9)
    inner = [(50, 9.5), (91.5, 85.5), (8.5, 85.5)]
    g = chamfer(inner, 7)
    rings = [g, scale_pts(g, c, 0.72, -0.4, -0.8), scale_pts(g, c, 0.44, -0.6, -1.2)]
    ring_gem("jewel3", 3, outline, rings, c, bias_cycle=(0.0, 0.12), sparkle=(44, 48), hl=(44, 52),
             hl_r=(12, 6))


def jewel_hex():
    c = (50, 50)
    hexo = reg_pts(50, 50, 46, 6, rot=0)
    outline = rounded_poly_d(hexo, 7)
    g = reg_pts(50, 50, 42.5, 6, rot=0)
    g2 = []
    for i in range(6):
        a, b = g[i], g[(i + 1) % 6]
        g2 += [a, ((a[0] + b[0]) / 2, (a[1] + b[1]) / 2)]
    rings = [g2, scale_pts(g2, c, 0.74, -0.6, -0.9), scale_pts(g2, c, 0.46, -1.0, -1.5)]
    ring_gem("jewel4", 4, outline, rings, c, bias_cycle=(0.1, -0.06), sparkle=(33, 33), hl=(36, 34))


def drop_points(n_arc, tip=(50, 5), cc=(50, 62), r=33.0, bulge=0.0):
    dx, dy = cc[0] - tip[0], cc[1] - tip[1]
    dist = math.hypot(dx, dy)
    alpha = math.asin(r / dist)
    base_ang = math.atan2(-dy, -dx)  # from centre towards tip
    # tangent points are at angle base +- (90deg - alpha) from the centre
    a0 = base_ang + (math.pi / 2 - alpha)
    a1 = base_ang - (math.pi / 2 - alpha) + 2 * math.pi
    out = [tip]
    for k in range(n_arc + 1):
        a = a0 + (a1 - a0) * k / n_arc
        out.append((cc[0] + r * math.cos(a), cc[1] + r * math.sin(a)))
    return out


def jewel_drop():
    tip, cc, r = (50, 5), (50, 61.5), 33.5
    c = (50, 60)
    # silhouette: slightly curved shoulders into a round belly
    dense = drop_points(40, tip, cc, r)
    outline = "M" + " L".join(f"{f(x)},{f(y)}" for x, y in dense) + " Z"
    coarse = drop_points(10, (50, 10.5), cc, r - 3.5)
    rings = [coarse, scale_pts(coarse, c, 0.74, -0.5, -1.0), scale_pts(coarse, c, 0.46, -0.8, -1.6)]
    ring_gem("jewel5", 5, outline, rings, c, bias_cycle=(0.0, 0.1), sparkle=(38, 46), hl=(40, 48),
             hl_r=(12, 7))


def jewel_star6():
    base, light, dark, ink = PAL[6]
    d = Doc(100, 100)
    c = (50, 50)
    outer = star_pts(50, 50, 47, 27.5, 6, rot=-90)
    outline = rounded_poly_d(outer, 3.5)
    sh = d.rad(50, 54, 48, [(0, "#000000", 0.5), (0.8, "#000000", 0.3), (1, "#000000", 0)])
    d.add(path(outline, fill=sh, extra='transform="translate(0 2.5)"'))
    d.add(path(outline, fill=dark, stroke=ink, sw=2.4, join="round"))
    inner = star_pts(50, 50, 43, 25, 6, rot=-90)
    # each arm split along its ridge into a lit and a shaded half
    n = len(inner)
    for i in range(0, n, 2):
        tipp = inner[i]
        vprev = inner[i - 1]
        vnext = inner[(i + 1) % n]
        for v in (vprev, vnext):
            mx = (tipp[0] + v[0]) / 2 - 50
            my = (tipp[1] + v[1]) / 2 - 50
            col = shade(base, light, dark, mx, my, 0.05)
            d.add(poly([c, tipp, v], fill=col, stroke=mix(col, "#ffffff", 0.5), sw=0.6, sop=0.6,
                       join="round"))
    table = reg_pts(49, 48.5, 13, 6, rot=-90)
    tg = d.lin(38, 36, 60, 62, [(0, "#ffffff"), (0.6, "#e4fbff"), (1, "#9fdcf2")])
    d.add(poly(table, fill=tg, stroke="#ffffff", sw=0.8, sop=0.8, join="round"))
    ice = d.rad(50, 50, 40, [(0, "#dffaff", 0), (0.7, "#7fe0ff", 0.0), (1, "#5fd0ff", 0.35)])
    d.add(path(outline, fill=ice))
    d.add(path(outline, stroke="#ffffff", sw=1.0, sop=0.35, join="round"))
    gem_common_top(d, c, base, light, table, hl=(40, 34), hl_r=(11, 6), sparkle=(40, 33))
    write("jewels/jewel6.svg", d)


def jewel_multi():
    d = Doc(100, 100)
    R = 42.0
    cx, cy = 50.0, 50.0
    halo = d.rad(50, 50, 50, [(0, "#ffffff", 0), (0.78, "#ffffff", 0), (0.86, "#ffe9ff", 0.45),
                              (1, "#ffffff", 0)])
    d.add(circle(50, 50, 50, fill=halo))
    d.add(circle(50, 52, 44, fill=d.rad(50, 52, 44, [(0, "#000000", 0.4), (1, "#000000", 0)])))
    cols = ["#ff2a4a", "#ff8a1a", "#ffe21a", "#2fd25a", "#1fd0e0", "#3466ff", "#b03cf2"]
    n = len(cols)
    twist = 2.3  # radians of swirl from centre to rim

    def spiral(theta0, steps=22):
        return [(cx + R * (k / steps) * math.cos(theta0 + twist * (k / steps)),
                 cy + R * (k / steps) * math.sin(theta0 + twist * (k / steps))) for k in range(steps + 1)]

    for i in range(n):
        t0 = i * 2 * math.pi / n
        t1 = (i + 1) * 2 * math.pi / n
        s0 = spiral(t0)
        s1 = spiral(t1)
        arc = []
        for k in range(1, 8):
            a = t0 + twist + (t1 - t0) * k / 8
            arc.append((cx + R * math.cos(a), cy + R * math.sin(a)))
        shape = s0 + arc + list(reversed(s1))
        d.add(poly(shape, fill=cols[i], stroke=cols[i], sw=0.6, join="round"))
    # swirl ridges
    for i in range(n):
        s = spiral(i * 2 * math.pi / n + 0.18)
        d.add(path(polyd(s[3:], close=False), stroke="#ffffff", sw=1.6, sop=0.35, cap="round",
                   join="round"))
    # sphere shading
    limb = d.rad(50, 50, R, [(0, "#000000", 0), (0.62, "#000000", 0), (1, "#1a0030", 0.6)])
    d.add(circle(50, 50, R, fill=limb))
    core = d.rad(50, 50, 16, [(0, "#ffffff", 1), (0.35, "#ffffff", 0.75), (1, "#ffffff", 0)])
    d.add(circle(50, 50, 16, fill=core))
    gloss = d.rad(38, 30, 20, [(0, "#ffffff", 0.9), (0.5, "#ffffff", 0.35), (1, "#ffffff", 0)])
    d.add(ellipse(38, 31, 19, 10, rot=-35, fill=gloss))
    d.add(circle(50, 50, R, stroke="#2a0a40", sw=2.4))
    d.add(circle(50, 50, R - 1.8, stroke="#ffffff", sw=1.2, sop=0.55))
    d.add(poly(star_pts(50, 50, 11, 2, 4, rot=-90), fill="#ffffff"))
    for (sx, sy, s) in [(80, 22, 6), (19, 76, 4.5), (84, 70, 3.5)]:
        d.add(poly(star_pts(sx, sy, s, s * 0.2, 4, rot=-90), fill="#ffffff", fop=0.95))
    write("jewels/jewel_multi.svg", d)


def gold_star(d, cx, cy, ro, ri, glow=True, ink="#6e3a00", sw=3.0):
    base, light, dark = "#ffc21f", "#fff5b8", "#b36200"
    if glow:
        g = d.rad(cx, cy, ro * 1.2, [(0, "#fff0a0", 0.75), (0.45, "#ffc640", 0.35), (1, "#ff9a00", 0)])
        d.add(circle(cx, cy, ro * 1.2, fill=g))
    outer = star_pts(cx, cy, ro, ri, 5, rot=-90)
    od = rounded_poly_d(outer, ro * 0.1)
    d.add(path(od, fill=dark, stroke=ink, sw=sw, join="round"))
    inner = star_pts(cx, cy, ro * 0.9, ri * 0.9, 5, rot=-90)
    n = len(inner)
    c = (cx, cy)
    for i in range(0, n, 2):
        tipp = inner[i]
        for v in (inner[i - 1], inner[(i + 1) % n]):
            mx = (tipp[0] + v[0]) / 2 - cx
            my = (tipp[1] + v[1]) / 2 - cy
            col = shade(base, light, dark, mx, my, 0.1)
            d.add(poly([c, tipp, v], fill=col, stroke=mix(col, light, 0.5), sw=0.5, sop=0.6, join="round"))
    hi = d.rad(cx - ro * 0.2, cy - ro * 0.3, ro * 0.45, [(0, "#ffffff", 0.8), (1, "#ffffff", 0)])
    d.add(circle(cx - ro * 0.2, cy - ro * 0.3, ro * 0.45, fill=hi))
    d.add(path(od, stroke="#fff3c0", sw=0.9, sop=0.5, join="round"))


def objective_star():
    d = Doc(100, 100)
    gold_star(d, 50, 53, 44, 20, glow=True)
    d.add(poly(star_pts(37, 36, 6, 1.1, 4), fill="#ffffff"))
    write("jewels/star.svg", d)


def selector():
    d = Doc(100, 100)
    # soft outer glow from stacked translucent strokes
    for w, o in [(12, 0.10), (9, 0.14), (6.5, 0.2)]:
        d.add(rect(6, 6, 88, 88, rx=17, stroke="#ffd877", sw=w, sop=o))
    g = d.lin(0, 0, 100, 100, [(0, "#fffbe6"), (0.5, "#ffd35a"), (1, "#ff9d2a")])
    d.add(rect(6, 6, 88, 88, rx=17, stroke="#5a2c00", sw=5.2, sop=0.8))
    d.add(rect(6, 6, 88, 88, rx=17, stroke=g, sw=3.4))
    d.add(rect(6, 6, 88, 88, rx=17, stroke="#ffffff", sw=1.0, sop=0.8))
    # corner sparkles
    for (x, y) in [(9, 9), (91, 9), (9, 91), (91, 91)]:
        d.add(poly(star_pts(x, y, 7, 1.4, 4), fill="#ffffff", fop=0.95))
    write("jewels/selector.svg", d)


def hint_glow():
    d = Doc(100, 100)
    g = d.rad(50, 50, 50, [(0, "#fff6c8", 0.3), (0.55, "#fff0b0", 0.45), (0.86, "#ffd36a", 0.7),
                           (1, "#ffb030", 0)])
    d.add(circle(50, 50, 50, fill=g))
    write("jewels/hint_glow.svg", d)


# ------------------------------------------------------------------ cells
def cell_base(d):
    d.add(rect(0, 0, 100, 100, fill="#150f3a", fop=0.62))
    pad = d.lin(0, 0, 0, 100, [(0, "#3b2f86", 0.42), (1, "#1a1248", 0.25)])
    d.add(rect(3, 3, 94, 94, rx=12, fill=pad))
    d.add(rect(3.6, 3.6, 92.8, 92.8, rx=11.4, stroke="#ffffff", sw=1.2, sop=0.07))
    # grid seam: a dark line split between neighbouring tiles
    d.add(rect(0.6, 0.6, 98.8, 98.8, stroke="#05031a", sw=1.2, sop=0.55))


def hsv(h, s, v):
    h = h % 360
    c = v * s
    x = c * (1 - abs((h / 60) % 2 - 1))
    m = v - c
    r, g, b = [(c, x, 0), (x, c, 0), (0, c, x), (0, x, c), (x, 0, c), (c, 0, x)][int(h // 60)]
    return tohex(((r + m) * 255, (g + m) * 255, (b + m) * 255))


# One colour per layer count, cool to hot, each a clear step from the last
# (and from the plain cell's dark violet), so the depth reads at a glance in
# the margin that a jewel leaves free.
LAYER_COLOURS = ["#2fb9c9", "#3cc45a", "#e8d43a", "#f3902d", "#e6453b", "#d9348f", "#7d5cff",
                 "#f4f1ff"]


def digit_path(n, x0, y0, w, h):
    """The strokes of a digit 1..9 in the box (x0, y0, w, h), as one path."""
    x1, y1, ym = x0 + w, y0 + h, y0 + h / 2
    P = lambda pts_: "M" + " L".join(f"{f(x)},{f(y)}" for x, y in pts_)
    shapes = {
        1: [[(x0 + w * 0.25, y0 + h * 0.2), (x0 + w * 0.6, y0), (x0 + w * 0.6, y1)]],
        2: [[(x0, y0), (x1, y0), (x1, ym), (x0, ym), (x0, y1), (x1, y1)]],
        3: [[(x0, y0), (x1, y0), (x1, y1), (x0, y1)], [(x0 + w * 0.2, ym), (x1, ym)]],
        4: [[(x0, y0), (x0, ym), (x1, ym)], [(x1, y0), (x1, y1)]],
        5: [[(x1, y0), (x0, y0), (x0, ym), (x1, ym), (x1, y1), (x0, y1)]],
        6: [[(x1, y0), (x0, y0), (x0, y1), (x1, y1), (x1, ym), (x0, ym)]],
        7: [[(x0, y0), (x1, y0), (x0 + w * 0.35, y1)]],
        8: [[(x0, y0), (x1, y0), (x1, y1), (x0, y1), (x0, y0)], [(x0, ym), (x1, ym)]],
        9: [[(x1, ym), (x0, ym), (x0, y0), (x1, y0), (x1, y1), (x0, y1)]],
    }
    return " ".join(P(stroke) for stroke in shapes[n])


def cell_layers(n):
    """Cell with n-1 layers still to clear: a stack of bevelled slabs, each a
    step smaller, in the colour of its count (LAYER_COLOURS); from 4 layers up
    the count itself stands in a badge in the top right corner."""
    layers = n - 1
    d = Doc(100, 100)
    cell_base(d)
    col = LAYER_COLOURS[layers - 1]
    light = layers == 8  # the pearl of the deepest cells takes dark rims
    rimc = "#3a2a10" if light else mix(col, "#ffffff", 0.55)
    step = 4.0 if layers > 4 else 5.5
    for i in range(layers):
        ins = 2.0 + i * step
        w = 100 - 2 * ins
        rx = max(5.0, 14 - i * 1.2)
        c = mix(col, "#000000", 0.10 * (i % 2))
        shd = mix(c, "#000000", 0.6)
        d.add(rect(ins, ins + 1.3, w, w - 0.4, rx=rx, fill=shd, fop=0.75))
        g = d.lin(0, ins, 0, ins + w, [(0, mix(c, "#ffffff", 0.25)), (1, mix(c, "#000000", 0.2))])
        d.add(rect(ins, ins, w, w - 0.8, rx=rx, fill=g, op=0.78 if i == 0 else 0.5))
        d.add(rect(ins + 0.7, ins + 0.6, w - 1.4, w - 2.0, rx=rx - 0.6, stroke=rimc, sw=1.2,
                   sop=0.8))
    # centre sheen so jewels read on top
    sheen = d.rad(50, 44, 30, [(0, "#ffffff", 0.14), (1, "#ffffff", 0)])
    d.add(circle(50, 44, 30, fill=sheen))
    if layers >= 4:
        # the count, in a badge tucked into the corner beside the jewel
        cx, cy, r = 87, 13, 10.5
        d.add(circle(cx, cy + 1.2, r, fill="#000000", fop=0.45))
        d.add(circle(cx, cy, r, fill="#1b1038", stroke=col, sw=2.2))
        d.add(path(digit_path(layers, cx - 3.9, cy - 6.2, 7.8, 12.4), stroke="#ffffff", sw=2.8,
                   join="round", cap="round"))
    write(f"cells/cell{n}.svg", d)


def cell1():
    d = Doc(100, 100)
    cell_base(d)
    write("cells/cell1.svg", d)


def lock():
    d = Doc(100, 100)
    steel = d.lin(0, 0, 0, 10, [(0, "#f2f6ff"), (0.5, "#9aa6c0"), (1, "#4a5270")])

    def link_h(cx, cy):
        d.add(rect(cx - 7, cy - 4, 14, 8, rx=4, stroke="#1c1f30", sw=4.4))
        d.add(rect(cx - 7, cy - 4, 14, 8, rx=4, stroke="#c4cde0", sw=2.6))
        d.add(rect(cx - 7, cy - 4.6, 14, 8, rx=4, stroke="#ffffff", sw=0.8, sop=0.6))

    def link_v(cx, cy):
        d.add(rect(cx - 4, cy - 7, 8, 14, rx=4, stroke="#1c1f30", sw=4.4))
        d.add(rect(cx - 4, cy - 7, 8, 14, rx=4, stroke="#c4cde0", sw=2.6))
        d.add(rect(cx - 4.6, cy - 7, 8, 14, rx=4, stroke="#ffffff", sw=0.8, sop=0.6))

    def bar_h(cx, cy):
        d.add(rect(cx - 6, cy - 2.2, 12, 4.4, rx=2.2, fill="#8e98b4", stroke="#1c1f30", sw=1.4))
        d.add(line(cx - 4, cy - 0.8, cx + 4, cy - 0.8, stroke="#ffffff", sw=1, sop=0.7, cap="round"))

    def bar_v(cx, cy):
        d.add(rect(cx - 2.2, cy - 6, 4.4, 12, rx=2.2, fill="#8e98b4", stroke="#1c1f30", sw=1.4))
        d.add(line(cx - 0.8, cy - 4, cx - 0.8, cy + 4, stroke="#ffffff", sw=1, sop=0.7, cap="round"))

    # chain running round the tile
    e = 9.0
    xs = [e + 10.25 * k for k in range(9)]
    for k, x in enumerate(xs):
        (link_h if k % 2 == 0 else bar_h)(x, e)
        (link_h if k % 2 == 0 else bar_h)(x, 100 - e)
    for k, y in enumerate(xs[1:-1], start=1):
        (link_v if k % 2 == 0 else bar_v)(e, y)
        (link_v if k % 2 == 0 else bar_v)(100 - e, y)
    # padlock at the bottom
    sh = d.rad(50, 82, 22, [(0, "#000000", 0.5), (1, "#000000", 0)])
    d.add(ellipse(50, 84, 22, 14, fill=sh))
    d.add(path("M40,72 L40,64 A10,10 0 0 1 60,64 L60,72", stroke="#1c1f30", sw=7.5, cap="round"))
    d.add(path("M40,72 L40,64 A10,10 0 0 1 60,64 L60,72", stroke="#c8d0e2", sw=4.5, cap="round"))
    d.add(path("M40.8,70 L40.8,64 A9.2,9.2 0 0 1 50,54.8", stroke="#ffffff", sw=1.2, sop=0.7, cap="round"))
    brass = d.lin(0, 68, 0, 95, [(0, "#fff0a8"), (0.35, "#f0b53a"), (1, "#8a4c08")])
    d.add(rect(33, 68, 34, 26, rx=6, fill=brass, stroke="#4a2400", sw=2.2))
    d.add(rect(35.5, 70.2, 29, 3, rx=1.5, fill="#ffffff", fop=0.45))
    d.add(circle(50, 79.5, 3.6, fill="#3a1a00"))
    d.add(poly([(48.2, 81), (51.8, 81), (52.6, 88.5), (47.4, 88.5)], fill="#3a1a00"))
    for x in (37.5, 62.5):
        d.add(circle(x, 90, 1.3, fill="#fff3c4", stroke="#6a3a00", sw=0.5))
    write("cells/lock.svg", d)


def ice():
    d = Doc(100, 100)
    body = d.lin(0, 0, 100, 100, [(0, "#e8fbff", 0.62), (0.45, "#9fdcf5", 0.34), (1, "#5fb2e4", 0.5)])
    d.add(rect(2.5, 2.5, 95, 95, rx=12, fill=body))
    # bevel
    d.add(rect(2.5, 2.5, 95, 95, rx=12, stroke="#dff7ff", sw=2.2, sop=0.95))
    d.add(rect(6.5, 6.5, 87, 87, rx=9, stroke="#ffffff", sw=1.4, sop=0.45))
    top = d.lin(0, 2, 0, 16, [(0, "#ffffff", 0.7), (1, "#ffffff", 0)])
    d.add(path("M14.5,2.5 L85.5,2.5 A12,12 0 0 1 97.5,14.5 L97.5,16 L2.5,16 L2.5,14.5 A12,12 0 0 1 14.5,2.5 Z",
               fill=top))
    # streaks of light
    d.add(poly([(12, 40), (40, 12), (48, 12), (12, 48)], fill="#ffffff", fop=0.22))
    d.add(poly([(12, 56), (56, 12), (60, 12), (12, 60)], fill="#ffffff", fop=0.14))
    d.add(poly([(60, 88), (88, 60), (88, 66), (66, 88)], fill="#ffffff", fop=0.16))
    # cracks
    cr = dict(stroke="#ffffff", sw=1.3, sop=0.85, cap="round", join="round")
    d.add(path("M97,30 L80,38 L72,34 L62,44 L56,43", **cr))
    d.add(path("M80,38 L84,50 L78,58", **cr))
    d.add(path("M3,72 L16,68 L22,76 L31,73", **cr))
    d.add(path("M16,68 L14,58", **cr))
    d.add(path("M40,97 L44,86 L52,84", **dict(cr, sw=1.0)))
    dark = dict(stroke="#2d7fb4", sw=0.8, sop=0.6, cap="round", join="round")
    d.add(path("M97,31.4 L80.6,39.4 L72.2,35.6 L62.4,45.4", **dark))
    d.add(path("M3,73.4 L16.4,69.6 L22.2,77.4", **dark))
    # frost specks
    rnd = random.Random(7)
    for _ in range(14):
        x, y = rnd.uniform(8, 92), rnd.uniform(8, 92)
        if 28 < x < 72 and 28 < y < 72:
            continue
        d.add(circle(x, y, rnd.uniform(0.6, 1.4), fill="#ffffff", fop=0.7))
    write("cells/ice.svg", d)


def silent():
    d = Doc(100, 100)
    d.add(rect(2, 2, 96, 96, rx=6, fill="#0a0618", fop=0.32))
    wood = d.lin(0, 0, 0, 14, [(0, "#d9a25e"), (0.5, "#a9703a"), (1, "#6e4420")])
    woodv = d.lin(0, 0, 14, 0, [(0, "#d09a56"), (0.5, "#a06834"), (1, "#6a401c")])
    ink = "#2e1806"
    t = 14
    # side planks first, then top and bottom over them
    d.add(rect(3, 3 + t - 2, t, 100 - 2 * t - 2, fill=woodv, stroke=ink, sw=1.6))
    d.add(rect(100 - 3 - t, 3 + t - 2, t, 100 - 2 * t - 2, fill=woodv, stroke=ink, sw=1.6,
               extra=f'transform="translate(0 0)"'))
    d.add(rect(3, 3, 94, t, rx=2.5, fill=wood, stroke=ink, sw=1.6))
    d.add(rect(3, 100 - 3 - t, 94, t, rx=2.5, fill=wood, stroke=ink, sw=1.6))
    grain = dict(stroke="#5a3414", sw=0.8, sop=0.55, cap="round")
    d.add(path("M10,8 Q30,6 48,9 T88,8", **grain))
    d.add(path("M14,12.5 Q40,11 62,13 T92,12", **grain))
    d.add(path("M8,89 Q30,87 52,90 T90,88", **grain))
    d.add(path("M16,93 Q40,92 60,94 T86,93", **grain))
    d.add(path("M8,24 Q6,44 9,60 T8,78", **grain))
    d.add(path("M12.5,30 Q11,50 13,66", **grain))
    d.add(path("M92,22 Q94,42 91,58 T92,78", **grain))
    d.add(path("M87.5,30 Q89,50 87,70", **grain))
    # highlights on the top bevel
    d.add(line(5, 4.6, 95, 4.6, stroke="#ffe3b0", sw=1.0, sop=0.6, cap="round"))
    d.add(line(5, 84.6, 95, 84.6, stroke="#ffe3b0", sw=1.0, sop=0.5, cap="round"))
    # iron corner brackets with nails
    iron = d.lin(0, 0, 0, 20, [(0, "#8c93a8"), (1, "#3a3f52")])
    for (x, y, sx, sy) in [(3, 3, 1, 1), (97, 3, -1, 1), (3, 97, 1, -1), (97, 97, -1, -1)]:
        p = [(x, y), (x + sx * 20, y), (x + sx * 20, y + sy * 7), (x + sx * 7, y + sy * 7),
             (x + sx * 7, y + sy * 20), (x, y + sy * 20)]
        d.add(poly(p, fill=iron, stroke="#15171f", sw=1.3, join="round"))
        for (nx, ny) in [(x + sx * 4, y + sy * 4), (x + sx * 14.5, y + sy * 3.6), (x + sx * 3.6, y + sy * 14.5)]:
            d.add(circle(nx, ny, 1.6, fill="#d8dcea", stroke="#15171f", sw=0.6))
    write("cells/silent.svg", d)


# ------------------------------------------------------------------ frame
T = 12.0  # rim thickness in picture units (0.12 board units when 100 units = 1 cell)
PROFILE = [  # from the board side (0) to the outside (1)
    (0.00, "#3a2008"), (0.12, "#8a5718"), (0.30, "#f2c866"), (0.44, "#fff1bd"),
    (0.60, "#dea54a"), (0.82, "#8e5a1a"), (1.00, "#3e2308"),
]


def frame_edge(name, horizontal, board_at_low):
    if horizontal:
        d = Doc(100, 12)
        g = d.lin(0, 0 if board_at_low else T, 0, T if board_at_low else 0, PROFILE)
        d.add(rect(0, 0, 100, T, fill=g))
    else:
        d = Doc(12, 100)
        g = d.lin(0 if board_at_low else T, 0, T if board_at_low else 0, 0, PROFILE)
        d.add(rect(0, 0, T, 100, fill=g))
    write(f"frame/{name}.svg", d)


def frame_corner_out(name, px, py):
    """Rounded outer corner: a quarter disc centred on the cell corner (px,py)."""
    d = Doc(12, 12)
    g = d.rad(px, py, T, PROFILE)
    # start on the horizontal-edge side, arc round to the vertical-edge side
    sx = 0 if px == T else T  # point along x away from the corner
    sy = 0 if py == T else T
    sweep = {("tl"): 1, ("tr"): 1, ("bl"): 1, ("br"): 1}
    d.add(path(f"M{f(px)},{f(py)} L{f(sx)},{f(py)} A{f(T)},{f(T)} 0 0 {1 if (px == py) else 0} {f(px)},{f(sy)} Z",
               fill=g))
    write(f"frame/{name}.svg", d)


def frame_corner_in(name, px, py):
    """Mitred inner corner: (px,py) is the board-side corner of the square.
    The part next to the vertical rim carries the vertical rim's profile, the
    part next to the horizontal rim the horizontal one; they meet on the
    diagonal through (px,py)."""
    d = Doc(12, 12)
    qx, qy = T - px, T - py  # opposite corner
    gx = d.lin(px, 0, qx, 0, PROFILE)  # profile across a vertical rim
    gy = d.lin(0, py, 0, qy, PROFILE)  # profile across a horizontal rim
    d.add(rect(0, 0, T, T, fill=gx))
    # triangle on the horizontal rim's side: it contains the corner (qx, py)
    d.add(poly([(px, py), (qx, py), (qx, qy)], fill=gy))
    write(f"frame/{name}.svg", d)


OFFSETS = """# Pelmora board frame pieces: name width height offset_x offset_y
# Board units: 1 = one cell. Offsets are the piece centre relative to the centre
# of its anchor cell. x grows to the right, y grows downwards (row y-1 is the
# row above, so "top" is the y-1 side). An engine whose world y points up
# negates offset_y when it converts to world coordinates.
# Rim thickness 0.12: an edge lies just outside its cell side, from 0.5 to 0.62.
edge_left 0.12 1 -0.56 0
edge_right 0.12 1 0.56 0
edge_top 1 0.12 0 -0.56
edge_bottom 1 0.12 0 0.56
# Outer corners fill the 0.12 x 0.12 gap outside a convex cell corner, where
# e.g. edge_left and edge_top of the same cell stop short of each other.
corner_out_tl 0.12 0.12 -0.56 -0.56
corner_out_tr 0.12 0.12 0.56 -0.56
corner_out_bl 0.12 0.12 -0.56 0.56
corner_out_br 0.12 0.12 0.56 0.56
# Inner corners, hole at (x,y). The two neighbours' edges both lie inside the
# hole and cross in a 0.12 x 0.12 square at the hole's corner; the piece covers
# that square with a mitred join. In every case the anchor is the cell whose
# lower-right corner (anchor + (0.5, 0.5)) is that corner of the hole, and the
# square sits on the hole's side of it:
#  corner[6] left (x-1,y) + above (x,y-1): right edge of (x-1,y) is x-0.5..x-0.38,
#    bottom edge of (x,y-1) is y-0.5..y-0.38 -> square centre (x-0.44, y-0.44),
#    anchor (x-1,y-1) -> offset (+0.56, +0.56)
#  corner[4] left (x-1,y) + below (x,y+1): x-0.5..x-0.38 and top edge of (x,y+1)
#    y+0.38..y+0.5 -> centre (x-0.44, y+0.44), anchor (x-1,y) -> (+0.56, +0.44)
#  corner[7] right (x+1,y) + above (x,y-1): left edge of (x+1,y) x+0.38..x+0.5 and
#    y-0.5..y-0.38 -> centre (x+0.44, y-0.44), anchor (x,y-1) -> (+0.44, +0.56)
#  corner[5] right (x+1,y) + below (x,y+1): x+0.38..x+0.5 and y+0.38..y+0.5
#    -> centre (x+0.44, y+0.44), anchor (x,y) -> (+0.44, +0.44)
# Draw inner corners after the edges (they sit on top of the crossing).
corner_in_4 0.12 0.12 0.56 0.44
corner_in_5 0.12 0.12 0.44 0.44
corner_in_6 0.12 0.12 0.56 0.56
corner_in_7 0.12 0.12 0.44 0.56
"""


def frame():
    frame_edge("edge_left", False, board_at_low=False)   # board on the right
    frame_edge("edge_right", False, board_at_low=True)   # board on the left
    frame_edge("edge_top", True, board_at_low=False)     # board below
    frame_edge("edge_bottom", True, board_at_low=True)   # board above
    frame_corner_out("corner_out_tl", T, T)
    frame_corner_out("corner_out_tr", 0, T)
    frame_corner_out("corner_out_bl", T, 0)
    frame_corner_out("corner_out_br", 0, 0)
    # board-side corner of each inner square (see OFFSETS)
    frame_corner_in("corner_in_6", 0, 0)
    frame_corner_in("corner_in_4", 0, T)
    frame_corner_in("corner_in_7", T, 0)
    frame_corner_in("corner_in_5", T, T)
    with open(os.path.join(ART, "frame", "offsets.txt"), "w") as fh:
        fh.write(OFFSETS)


# ------------------------------------------------------------------ effects
def shard(cx, cy, size, ang, rnd):
    """A small faceted gem fragment as three polygons (light, mid, dark)."""
    k = [rnd.uniform(0.7, 1.0) for _ in range(4)]
    a = math.radians(ang)
    ca, sa = math.cos(a), math.sin(a)

    def P(u, v):
        return (cx + (u * ca - v * sa) * size, cy + (u * sa + v * ca) * size)

    tip = P(1.0 * k[0], 0)
    l = P(-0.35, -0.45 * k[1])
    r = P(-0.35, 0.45 * k[2])
    back = P(-0.7 * k[3], 0)
    mid = P(0.05, 0)
    return [(tip, l, mid), (tip, mid, r), (l, back, r, mid)]


def crash():
    d = Doc(100, 100)
    g = d.rad(50, 50, 40, [(0, "#ffffff", 0.8), (0.3, "#ffffff", 0.35), (1, "#ffffff", 0)])
    d.add(circle(50, 50, 40, fill=g))
    rnd = random.Random(3)
    for i in range(11):
        ang = i * 360 / 11 + rnd.uniform(-12, 12)
        dist = rnd.uniform(22, 36)
        size = rnd.uniform(7, 11)
        cx = 50 + dist * math.cos(math.radians(ang))
        cy = 50 + dist * math.sin(math.radians(ang))
        parts = shard(cx, cy, size, ang, rnd)
        for p, col in zip(parts, ["#ffffff", "#d8dce8", "#9aa2b8"]):
            d.add(poly(p, fill=col, stroke="#5a6078", sw=0.6, sop=0.7, join="round"))
    for (x, y, s) in [(50, 50, 10), (30, 26, 5), (74, 70, 4.5), (72, 28, 4)]:
        d.add(poly(star_pts(x, y, s, s * 0.18, 4), fill="#ffffff"))
    write("effects/crash.svg", d)


def explosion():
    d = Doc(100, 100)
    g = d.rad(50, 50, 50, [(0, "#ffffff", 1), (0.18, "#fff6c0", 1), (0.4, "#ffb22e", 0.9),
                           (0.7, "#ff5a14", 0.5), (1, "#ff3000", 0)])
    d.add(circle(50, 50, 50, fill=g))
    rnd = random.Random(11)
    spikes = []
    n = 14
    for i in range(2 * n):
        a = math.radians(i * 180 / n + rnd.uniform(-4, 4))
        r = (rnd.uniform(38, 47) if i % 2 == 0 else rnd.uniform(20, 26))
        spikes.append((50 + r * math.cos(a), 50 + r * math.sin(a)))
    fl = d.rad(50, 50, 46, [(0, "#ffffff", 1), (0.35, "#ffe680", 0.95), (0.75, "#ff8a1e", 0.7),
                            (1, "#ff4a10", 0.2)])
    d.add(poly(spikes, fill=fl, join="round"))
    core = d.rad(50, 50, 22, [(0, "#ffffff", 1), (0.6, "#fffbe0", 0.9), (1, "#fff0a0", 0)])
    d.add(circle(50, 50, 22, fill=core))
    # a ring of sparks
    for i in range(10):
        a = math.radians(i * 36 + 18)
        x, y = 50 + 44 * math.cos(a), 50 + 44 * math.sin(a)
        d.add(circle(x, y, 1.8, fill="#fff4c0"))
    write("effects/explosion.svg", d)


def glow():
    d = Doc(100, 100)
    g = d.rad(50, 50, 50, [(0, "#ffb040", 0), (0.6, "#ffb040", 0.05), (0.86, "#ffc860", 0.75),
                           (0.93, "#ff9a2a", 0.4), (1, "#ff7010", 0)])
    d.add(circle(50, 50, 50, fill=g))
    d.add(circle(50, 50, 43, stroke="#fff2c0", sw=1.4, sop=0.6))
    write("effects/glow.svg", d)


def zigzag(x0, x1, y, amp, n, rnd):
    out = [(x0, y)]
    for i in range(1, n):
        out.append((x0 + (x1 - x0) * i / n + rnd.uniform(-2, 2), y + (amp if i % 2 else -amp) * rnd.uniform(0.5, 1.0)))
    out.append((x1, y))
    return out


def thunder_mark():
    d = Doc(100, 100)
    g = d.rad(50, 50, 50, [(0, "#f0fcff", 0.85), (0.35, "#8fe0ff", 0.5), (0.7, "#4aa8ff", 0.2),
                           (1, "#4a9cff", 0)],
              transform="translate(50 50) scale(1 0.4) translate(-50 -50)")
    d.add(rect(0, 28, 100, 44, fill=g))
    rnd = random.Random(5)
    zz = zigzag(3, 97, 50, 8, 8, rnd)
    dz = polyd(zz, close=False)
    d.add(path(dz, stroke="#2a7cff", sw=11, sop=0.3, cap="round", join="round"))
    d.add(path(dz, stroke="#7fd6ff", sw=6.5, sop=0.85, cap="round", join="round"))
    d.add(path(dz, stroke="#ffffff", sw=3.0, cap="round", join="round"))
    zz2 = zigzag(12, 88, 51, 5, 7, random.Random(9))
    d.add(path(polyd(zz2, close=False), stroke="#e8faff", sw=1.2, sop=0.7, cap="round", join="round"))
    for x in (5, 95):
        d.add(circle(x, 50, 6, fill=d.rad(x, 50, 6, [(0, "#ffffff", 1), (1, "#8fe0ff", 0)])))
        d.add(poly(star_pts(x, 50, 7, 1.4, 4), fill="#ffffff"))
    write("effects/thunder_mark.svg", d)


def arrow():
    d = Doc(800, 100)
    # tapered glow band from a faint tail (left) to the head (right)
    band = d.lin(0, 0, 800, 0, [(0, "#6ab8ff", 0), (0.35, "#6ab8ff", 0.25), (0.9, "#9ad8ff", 0.55),
                                (1, "#c8f0ff", 0.7)])
    d.add(poly([(0, 48), (0, 52), (720, 80), (790, 50), (720, 20)], fill=band))
    mid = d.lin(0, 0, 800, 0, [(0, "#bfe8ff", 0), (0.5, "#bfe8ff", 0.6), (1, "#ffffff", 0.95)])
    d.add(poly([(20, 49), (20, 51), (740, 62), (790, 50), (740, 38)], fill=mid))
    core = d.lin(0, 0, 800, 0, [(0, "#ffffff", 0), (0.4, "#ffffff", 0.8), (1, "#ffffff", 1)])
    rnd = random.Random(21)
    zz = zigzag(40, 760, 50, 9, 28, rnd)
    d.add(path(polyd(zz, close=False), stroke=core, sw=3.2, cap="round", join="round"))
    zz2 = zigzag(200, 770, 50, 14, 22, random.Random(4))
    d.add(path(polyd(zz2, close=False), stroke="#9fe0ff", sw=1.4, sop=0.7, cap="round", join="round"))
    # the head
    hg = d.rad(760, 50, 45, [(0, "#ffffff", 1), (0.35, "#d8f4ff", 0.8), (1, "#6ab8ff", 0)])
    d.add(circle(760, 50, 45, fill=hg))
    d.add(poly([(730, 32), (796, 50), (730, 68), (744, 50)], fill="#ffffff", stroke="#8fdcff", sw=2,
               join="round"))
    write("effects/arrow.svg", d)


def clock():
    d = Doc(100, 100)
    cx, cy, r = 76, 76, 20
    sh = d.rad(cx, cy + 2, r + 4, [(0, "#000000", 0.5), (1, "#000000", 0)])
    d.add(circle(cx, cy + 2, r + 4, fill=sh))
    rim = d.lin(0, cy - r, 0, cy + r, [(0, "#fff2b0"), (0.5, "#e0a030"), (1, "#8a4a08")])
    d.add(circle(cx, cy, r, fill=rim, stroke="#3e1e00", sw=1.6))
    face = d.rad(cx - 4, cy - 5, r, [(0, "#ffffff"), (0.7, "#f2ecff"), (1, "#c8bce8")])
    d.add(circle(cx, cy, r - 4.2, fill=face, stroke="#6a3a08", sw=0.8))
    for i in range(12):
        a = math.radians(i * 30)
        r0 = r - 6.4 if i % 3 else r - 8.2
        d.add(line(cx + r0 * math.cos(a), cy + r0 * math.sin(a), cx + (r - 5.4) * math.cos(a),
                   cy + (r - 5.4) * math.sin(a), stroke="#3a2460", sw=1.2 if i % 3 else 1.8, cap="round"))
    d.add(line(cx, cy, cx, cy - 10.5, stroke="#2a1850", sw=2.2, cap="round"))
    d.add(line(cx, cy, cx + 7, cy + 2.5, stroke="#2a1850", sw=2.2, cap="round"))
    d.add(line(cx, cy, cx - 4, cy + 9, stroke="#e0223a", sw=1, cap="round"))
    d.add(circle(cx, cy, 1.8, fill="#e0223a"))
    # crown button
    d.add(rect(cx - 3, cy - r - 4.5, 6, 4.5, rx=1.2, fill="#e8b040", stroke="#3e1e00", sw=1))
    d.add(ellipse(cx - 7, cy - 9, 6, 3, rot=-35, fill="#ffffff", fop=0.6))
    write("effects/clock.svg", d)


def star_win():
    d = Doc(100, 100)
    g = d.rad(50, 50, 50, [(0, "#fff8c8", 0.9), (0.4, "#ffd04a", 0.45), (1, "#ff9a00", 0)])
    d.add(circle(50, 50, 50, fill=g))
    ray = d.rad(50, 50, 50, [(0, "#fffbe0", 0.95), (0.6, "#ffd860", 0.6), (1, "#ffb020", 0)])
    for i in range(16):
        a = math.radians(i * 22.5)
        L = 50 if i % 2 == 0 else 38
        w = math.radians(4.5 if i % 2 == 0 else 3)
        p = [(50 + 8 * math.cos(a - 0.5), 50 + 8 * math.sin(a - 0.5)),
             (50 + L * math.cos(a - w), 50 + L * math.sin(a - w)),
             (50 + L * math.cos(a + w), 50 + L * math.sin(a + w)),
             (50 + 8 * math.cos(a + 0.5), 50 + 8 * math.sin(a + 0.5))]
        d.add(poly(p, fill=ray))
    gold_star(d, 50, 52, 24, 11, glow=False, sw=2.2)
    rnd = random.Random(13)
    for i in range(9):
        a = math.radians(i * 40 + rnd.uniform(-10, 10))
        rr = rnd.uniform(32, 44)
        s = rnd.uniform(2.5, 5)
        d.add(poly(star_pts(50 + rr * math.cos(a), 50 + rr * math.sin(a), s, s * 0.22, 4), fill="#ffffff"))
    write("effects/star_win.svg", d)


def ice_shards():
    d = Doc(100, 100)
    rnd = random.Random(17)
    g = d.rad(50, 50, 36, [(0, "#e8fbff", 0.6), (1, "#9fdcf5", 0)])
    d.add(circle(50, 50, 36, fill=g))
    for i in range(12):
        ang = i * 30 + rnd.uniform(-10, 10)
        dist = rnd.uniform(18, 36)
        size = rnd.uniform(6, 11)
        cx = 50 + dist * math.cos(math.radians(ang))
        cy = 50 + dist * math.sin(math.radians(ang))
        parts = shard(cx, cy, size, ang + rnd.uniform(-40, 40), rnd)
        for p, col, op in zip(parts, ["#ffffff", "#c8f0ff", "#7cc8ee"], [0.95, 0.8, 0.75]):
            d.add(poly(p, fill=col, fop=op, stroke="#e8fbff", sw=0.6, join="round"))
    for (x, y, s) in [(50, 50, 8), (28, 66, 4), (70, 30, 4)]:
        d.add(poly(star_pts(x, y, s, s * 0.2, 4), fill="#ffffff"))
    write("effects/ice_shards.svg", d)


def lock_shards():
    d = Doc(100, 100)
    g = d.rad(50, 50, 34, [(0, "#fff6d0", 0.55), (1, "#ffd070", 0)])
    d.add(circle(50, 50, 34, fill=g))
    # broken shackle half, flying up-left
    d.add(path("M30,40 L30,30 A10,10 0 0 1 44,21", stroke="#1c1f30", sw=7, cap="round",
               extra='transform="rotate(-20 36 30)"'))
    d.add(path("M30,40 L30,30 A10,10 0 0 1 44,21", stroke="#c8d0e2", sw=4.2, cap="round",
               extra='transform="rotate(-20 36 30)"'))
    brass = d.lin(0, 50, 0, 80, [(0, "#fff0a8"), (0.4, "#f0b53a"), (1, "#8a4c08")])
    # padlock body split in two halves
    d.add(poly([(40, 54), (58, 54), (53, 66), (56, 78), (40, 78)], fill=brass, stroke="#4a2400", sw=1.8,
               join="round", extra='transform="rotate(-14 48 66)"'))
    d.add(poly([(62, 56), (76, 56), (76, 80), (64, 80), (60, 70)], fill=brass, stroke="#4a2400", sw=1.8,
               join="round", extra='transform="rotate(18 68 68)"'))
    # loose chain links
    for (x, y, rot) in [(74, 30, 30), (22, 66, -20), (80, 82, 70), (52, 22, 80)]:
        d.add(rect(x - 6, y - 3.5, 12, 7, rx=3.5, stroke="#1c1f30", sw=4, extra=f'transform="rotate({rot} {x} {y})"'))
        d.add(rect(x - 6, y - 3.5, 12, 7, rx=3.5, stroke="#c4cde0", sw=2.2,
                   extra=f'transform="rotate({rot} {x} {y})"'))
    for (x, y, s) in [(50, 44, 6), (30, 80, 3.5), (84, 48, 3.5)]:
        d.add(poly(star_pts(x, y, s, s * 0.2, 4), fill="#ffffff"))
    write("effects/lock_shards.svg", d)


def bolt():
    """A lightning bolt lying along +x: broad at the back (left), sharp tip at the right."""
    d = Doc(200, 50)
    g = d.rad(100, 25, 100, [(0, "#e8fbff", 0.55), (0.5, "#7fd0ff", 0.25), (1, "#4a9cff", 0)],
              transform="translate(100 25) scale(1 0.25) translate(-100 -25)")
    d.add(rect(0, 0, 200, 50, fill=g))
    # two slanted blades offset by a jog, each with its barb: the classic bolt
    raw = [(2, 20), (84, 8), (76, 22), (198, 26), (114, 40), (122, 28), (2, 34)]
    b = [(x, 25 + (y - 24) * 1.3) for x, y in raw]
    bd = rounded_poly_d(b, 1.5)
    d.add(path(bd, fill="#8fdcff", fop=0.3, stroke="#6ac8ff", sw=7, sop=0.3, join="round"))
    core = d.lin(0, 0, 200, 0, [(0, "#a8dcff"), (0.55, "#ffffff"), (1, "#ffffff")])
    d.add(path(bd, fill=core, stroke="#3a9cff", sw=1.8, join="round"))
    d.add(path(polyd([(10, 27), (78, 19)], close=False), stroke="#ffffff", sw=1.4, sop=0.9, cap="round"))
    d.add(path(polyd([(84, 30), (186, 29)], close=False), stroke="#ffffff", sw=1.2, sop=0.9, cap="round"))
    write("effects/bolt.svg", d)


def mini_star():
    d = Doc(100, 100)
    g = d.rad(50, 52, 50, [(0, "#fff0a0", 0.6), (0.5, "#ffc640", 0.25), (1, "#ff9a00", 0)])
    d.add(circle(50, 52, 50, fill=g))
    gold_star(d, 50, 53, 38, 17, glow=False, sw=4)
    write("effects/mini_star.svg", d)


def red_flash():
    d = Doc(100, 160)
    g = d.rad(50, 80, 62, [(0, "#ff1030", 0), (0.5, "#ff1030", 0), (0.8, "#e0102a", 0.45),
                           (1, "#b00018", 0.85)], transform="translate(50 80) scale(1 1.6) translate(-50 -80)")
    d.add(rect(0, 0, 100, 160, fill=g))
    write("effects/red_flash.svg", d)


def bomb_mark():
    """Embers orbiting the jewel plus a small fuse spark on its upper right."""
    d = Doc(100, 100)
    ring = d.rad(50, 50, 50, [(0, "#ff6a00", 0), (0.78, "#ff6a00", 0), (0.88, "#ffb040", 0.55),
                              (1, "#ff5a00", 0)])
    d.add(circle(50, 50, 50, fill=ring))
    for i in range(8):
        a = math.radians(i * 45 + 22.5)
        x, y = 50 + 44 * math.cos(a), 50 + 44 * math.sin(a)
        e = d.rad(x, y, 5, [(0, "#ffffff", 1), (0.4, "#ffd060", 0.9), (1, "#ff6000", 0)])
        d.add(circle(x, y, 5, fill=e))
    # fuse spark at the top right
    sp = d.rad(82, 18, 14, [(0, "#ffffff", 1), (0.3, "#ffe080", 0.9), (1, "#ff7000", 0)])
    d.add(circle(82, 18, 14, fill=sp))
    d.add(poly(star_pts(82, 18, 11, 2.2, 4, rot=-90), fill="#ffffff"))
    d.add(poly(star_pts(82, 18, 7, 1.6, 4, rot=-45), fill="#fff2a0"))
    write("effects/bomb_mark.svg", d)


# ------------------------------------------------------------------ backgrounds
def background_play():
    W, H = 480, 800
    d = Doc(W, H)
    sky = d.lin(0, 0, 0, H, [(0, "#0b0826"), (0.35, "#1d1148"), (0.7, "#241457"), (1, "#0d0828")])
    d.add(rect(0, 0, W, H, fill=sky))
    # a warm glow low in the middle, a cool one at the top
    d.add(circle(240, 520, 420, fill=d.rad(240, 520, 420, [(0, "#6a2a8a", 0.45), (1, "#6a2a8a", 0)])))
    d.add(circle(120, 90, 300, fill=d.rad(120, 90, 300, [(0, "#2a4a9a", 0.35), (1, "#2a4a9a", 0)])))
    # subtle lattice pattern: a diamond trellis
    step = 48
    lat = []
    for k in range(-20, 30):
        x = k * step
        lat.append(f"M{x},0 L{x + H},{H}")
        lat.append(f"M{x},0 L{x - H},{H}")
    d.add(path(" ".join(lat), stroke="#b9a0ff", sw=1, sop=0.045))
    # little diamonds on the trellis crossings
    dots = []
    for i in range(-1, W // step + 2):
        for j in range(-1, H // step + 2):
            cx = i * step + (step / 2 if j % 2 else 0)
            cy = j * step / 2
            dots.append(f"M{f(cx)},{f(cy - 2.2)} L{f(cx + 2.2)},{f(cy)} L{f(cx)},{f(cy + 2.2)} L{f(cx - 2.2)},{f(cy)} Z")
    d.add(path(" ".join(dots), fill="#d8c8ff", fop=0.06))
    # bokeh circles (shared bounding-box gradients)
    bok = {}
    for name, col in [("v", "#b46cff"), ("m", "#ff6cc8"), ("t", "#5ce0ff"), ("g", "#ffd27a"), ("w", "#ffffff")]:
        bok[name] = d.rad("50%", "50%", "50%", [(0, col, 0.55), (0.55, col, 0.35), (0.85, col, 0.22), (1, col, 0)],
                          units="objectBoundingBox")
    rnd = random.Random(2024)
    for _ in range(34):
        r = rnd.choice([6, 9, 12, 16, 22, 30, 40])
        x, y = rnd.uniform(-20, W + 20), rnd.uniform(-20, H + 20)
        op = rnd.uniform(0.12, 0.4) * (1.0 if r < 20 else 0.6)
        d.add(circle(x, y, r, fill=bok[rnd.choice("vvmtgw")], op=op))
    # tiny twinkles
    for _ in range(60):
        x, y = rnd.uniform(0, W), rnd.uniform(0, H)
        d.add(circle(x, y, rnd.uniform(0.6, 1.5), fill="#ffffff", fop=rnd.uniform(0.2, 0.7)))
    for _ in range(7):
        x, y, s = rnd.uniform(20, W - 20), rnd.uniform(20, H - 20), rnd.uniform(4, 7)
        d.add(poly(star_pts(x, y, s, s * 0.2, 4), fill="#ffffff", fop=0.5))
    # vignette
    vig = d.rad(240, 400, 340, [(0, "#000000", 0), (0.6, "#000000", 0), (1, "#05020f", 0.7)],
                transform="translate(240 400) scale(1 1.667) translate(-240 -400)")
    d.add(rect(0, 0, W, H, fill=vig))
    write("ui/background_play.svg", d)


def board_back():
    W, H = 760, 940
    d = Doc(W, H)
    # soft edge made of stacked translucent panels
    for i, op in enumerate([0.10, 0.12, 0.14, 0.16]):
        ins = i * 4
        d.add(rect(ins, ins + 6, W - 2 * ins, H - 2 * ins - 6, rx=44 - ins, fill="#05020f", fop=op))
    body = d.lin(0, 18, 0, H - 18, [(0, "#2a1d62", 0.82), (0.5, "#1a1244", 0.8), (1, "#120b34", 0.86)])
    d.add(rect(18, 18, W - 36, H - 36, rx=30, fill=body))
    sheen = d.rad(W / 2, 120, 420, [(0, "#8a70ff", 0.16), (1, "#8a70ff", 0)])
    d.add(rect(18, 18, W - 36, H - 36, rx=30, fill=sheen))
    d.add(rect(19.5, 19.5, W - 39, H - 39, rx=28.5, stroke="#c9a0ff", sw=2, sop=0.22))
    d.add(rect(24, 24, W - 48, H - 48, rx=25, stroke="#000000", sw=3, sop=0.25))
    write("ui/board_back.svg", d)


def main():
    os.makedirs(ART, exist_ok=True)
    jewel_round()
    jewel_square()
    jewel_diamond()
    jewel_triangle()
    jewel_hex()
    jewel_drop()
    jewel_star6()
    jewel_multi()
    objective_star()
    selector()
    hint_glow()
    cell1()
    for n in range(2, 10):
        cell_layers(n)
    lock()
    ice()
    silent()
    frame()
    crash()
    explosion()
    glow()
    thunder_mark()
    arrow()
    clock()
    star_win()
    ice_shards()
    lock_shards()
    bolt()
    mini_star()
    red_flash()
    bomb_mark()
    background_play()
    board_back()
    print("art written to", ART)


if __name__ == "__main__":
    sys.exit(main())
