#!/usr/bin/env python3
"""Draws the music and sound switch icons (on and off) and the share icon
into assets/art/ui/.

A round violet button with a gold rim and a soft top shine; a white note for
music, a white speaker with sound waves for sound; the off icons dim the glyph
and cross it with a red bar.
"""
import os

OUT = os.path.join(os.path.dirname(__file__), "..", "..", "assets", "art", "ui")

HEAD = """<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 100 100" width="100" height="100">
<defs>
<radialGradient id="face" cx="50%" cy="35%" r="70%">
<stop offset="0" stop-color="{light}"/><stop offset="1" stop-color="{dark}"/>
</radialGradient>
<linearGradient id="rim" x1="0" y1="0" x2="0" y2="1">
<stop offset="0" stop-color="#ffe9a3"/><stop offset="1" stop-color="#c98a1e"/>
</linearGradient>
</defs>
<circle cx="50" cy="52" r="46" fill="#12062a" opacity="0.55"/>
<circle cx="50" cy="49" r="45" fill="url(#rim)"/>
<circle cx="50" cy="49" r="39" fill="url(#face)"/>
<ellipse cx="50" cy="30" rx="27" ry="13" fill="#ffffff" opacity="0.16"/>
"""

NOTE = """<g fill="{ink}" stroke="{ink}" stroke-linejoin="round">
<path d="M41 30 L69 24 L69 60" fill="none" stroke-width="6"/>
<path d="M41 30 L41 66" fill="none" stroke-width="6"/>
<ellipse cx="34" cy="67" rx="9" ry="7" stroke="none"/>
<ellipse cx="62" cy="61" rx="9" ry="7" stroke="none"/>
</g>
"""

SPEAKER = """<g fill="{ink}" stroke="{ink}" stroke-linecap="round" stroke-linejoin="round">
<path d="M26 41 L37 41 L51 29 L51 69 L37 57 L26 57 Z" stroke-width="3"/>
<path d="M59 40 Q65 49 59 58" fill="none" stroke-width="5"/>
<path d="M66 33 Q77 49 66 65" fill="none" stroke-width="5" opacity="{wave}"/>
</g>
"""

SHARE = """<g fill="{ink}" stroke="{ink}" stroke-width="5" stroke-linecap="round">
<path d="M35 50 L63 34 M35 50 L63 66" fill="none"/>
<circle cx="33" cy="50" r="9" stroke="none"/>
<circle cx="65" cy="33" r="9" stroke="none"/>
<circle cx="65" cy="67" r="9" stroke="none"/>
</g>
"""

SLASH = """<path d="M27 74 L73 24" stroke="#3a0718" stroke-width="12" stroke-linecap="round"/>
<path d="M27 74 L73 24" stroke="#ff4d6d" stroke-width="7" stroke-linecap="round"/>
"""


def icon(glyph, on):
    light, dark = ("#8f5cff", "#3d1590") if on else ("#6f6390", "#2d2446")
    ink = "#ffffff" if on else "#c9c2dc"
    body = HEAD.format(light=light, dark=dark)
    body += glyph.format(ink=ink, wave="1" if on else "0.35")
    if not on:
        body += SLASH
    return body + "</svg>\n"


def main():
    os.makedirs(OUT, exist_ok=True)
    for name, glyph in (("music", NOTE), ("sound", SPEAKER)):
        for state, on in (("on", True), ("off", False)):
            with open(os.path.join(OUT, f"{name}_{state}.svg"), "w") as f:
                f.write(icon(glyph, on))
    with open(os.path.join(OUT, "share.svg"), "w") as f:
        f.write(icon(SHARE, True).replace('opacity="{wave}"', ""))


if __name__ == "__main__":
    main()
