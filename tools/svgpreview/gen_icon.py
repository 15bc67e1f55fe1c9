#!/usr/bin/env python3
"""Draws the game's application icon, data/icons/pelmora.svg: a violet tile
with a gold rim and the big faceted purple jewel of the title screen.

Bold shapes only, so that it still reads at 16 px; the same nanosvg-safe
subset as gen_art.py (the PNG sizes are rasterised from it by the build).

Run from the repository root:  python3 tools/svgpreview/gen_icon.py
"""
import os

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "data", "icons",
                   "pelmora.svg")


def poly(points, fill, extra=""):
    pts = " ".join(f"{x},{y}" for x, y in points)
    return f'<polygon points="{pts}" fill="{fill}"{extra}/>'


def main():
    # the jewel: top corners, girdle ends, table points on the girdle, bottom point
    a, m, b = (70, 60), (128, 60), (186, 60)
    c, p, q, d = (30, 106), (98, 106), (158, 106), (226, 106)
    e = (128, 226)
    facets = [
        ((a, c, p), "#c77dff"),
        ((a, p, m), "#e2b8ff"),
        ((m, p, q), "#f3dcff"),
        ((m, q, b), "#d59bff"),
        ((b, q, d), "#9d4edd"),
        ((c, p, e), "#8a2be2"),
        ((p, q, e), "#a855f7"),
        ((q, d, e), "#5b1a9e"),
    ]
    parts = [
        '<svg xmlns="http://www.w3.org/2000/svg" width="256" height="256" viewBox="0 0 256 256">',
        "<defs>",
        '<radialGradient id="tile" gradientUnits="userSpaceOnUse" cx="100" cy="80" r="200">'
        '<stop offset="0" stop-color="#6d3fd6"/><stop offset="0.6" stop-color="#3a137f"/>'
        '<stop offset="1" stop-color="#1c0848"/></radialGradient>',
        '<linearGradient id="rim" gradientUnits="userSpaceOnUse" x1="0" y1="8" x2="0" y2="248">'
        '<stop offset="0" stop-color="#ffe9a3"/><stop offset="0.5" stop-color="#ffc23a"/>'
        '<stop offset="1" stop-color="#b86e0a"/></linearGradient>',
        "</defs>",
        '<rect x="10" y="10" width="236" height="236" rx="52" ry="52" fill="url(#tile)" '
        'stroke="url(#rim)" stroke-width="10"/>',
        '<ellipse cx="128" cy="226" rx="70" ry="12" fill="#0b0322" fill-opacity="0.5"/>',
    ]
    for pts, fill in facets:
        parts.append(poly(pts, fill, ' stroke="#2a0850" stroke-width="2" stroke-linejoin="round"'))
    outline = (a, b, d, e, c)
    parts.append(poly(outline, "none",
                      ' stroke="#1e0640" stroke-width="7" stroke-linejoin="round"'))
    # a four-pointed sparkle on the jewel's upper left
    sx, sy, r, w = 84, 84, 26, 6
    parts.append(poly(((sx, sy - r), (sx + w, sy - w), (sx + r, sy), (sx + w, sy + w), (sx, sy + r),
                       (sx - w, sy + w), (sx - r, sy), (sx - w, sy - w)), "#ffffff",
                      ' fill-opacity="0.95"'))
    parts.append("</svg>")
    os.makedirs(os.path.dirname(OUT), exist_ok=True)
    with open(OUT, "w") as fh:
        fh.write("\n".join(parts) + "\n")


if __name__ == "__main__":
    main()
