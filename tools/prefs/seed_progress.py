#!/usr/bin/env python3
"""Writes a preference file with some levels won, for screenshots and manual checks.

  python3 tools/prefs/seed_progress.py DATA_DIR WON [LASTLEVEL] [KIND:KEY=VALUE ...]

Levels 1..WON are won (stars cycle 3, 2, 1 with matching best scores), level
WON + 1 is open, the rest locked; "LevelComplete" is WON and the map comes
back to LASTLEVEL's row (default WON + 1). Backgrounds follow the default
progress. Each KIND:KEY=VALUE (KIND i, f or s) sets one more value or
replaces one, as written: f:LASTPOS=nan. Uses the store's own text form: one value a line and an end line
with the count and the FNV-1a sum of the lines before it.
"""
import os
import sys

RANGES = [(24, 0), (46, 3), (48, 1), (85, 2), (101, 0), (121, 1), (140, 2), (181, 3),
          (223, 2), (241, 1), (279, 0), (720, 2)]


def background(level):
    for last, b in RANGES:
        if level <= last:
            return b
    return 2


def fnv1a(text):
    h = 1469598103934665603
    for c in text.encode():
        h ^= c
        h = (h * 1099511628211) & 0xFFFFFFFFFFFFFFFF
    return h


def main():
    if len(sys.argv) < 3:
        print(__doc__)
        return 2
    folder, won = sys.argv[1], int(sys.argv[2])
    extra = [a for a in sys.argv[3:] if "=" in a]
    plain = [a for a in sys.argv[3:] if "=" not in a]
    last = int(plain[0]) if plain else won + 1
    data = ""
    for level in range(1, 721):
        stars = [3, 2, 1][(level - 1) % 3] if level <= won else 0
        score = {3: 84500, 2: 63200, 1: 41800, 0: 0}[stars]
        locked = "False" if level <= won + 1 else "True"
        data += f"{locked},{stars},{score},{background(level)},"
    i = last - 1
    values = {
        "DATA": ("s", data),
        "LASTPOS": ("f", f"{3.0 - 1.5 * (i // 5) + 0.5:.9g}"),
        "LASTPOSX": ("f", f"{-2.0 + (i % 5):.9g}"),
        "LevelComplete": ("i", str(won)),
        "one": ("i", "1"),
    }
    for item in extra:
        kind, rest = item.split(":", 1)
        key, value = rest.split("=", 1)
        values[key] = (kind, value)
    body = "pelmora-prefs 1\n"
    for key in sorted(values):
        kind, value = values[key]
        body += f"{kind} {key} {value}\n"
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, "prefs.txt"), "w") as fh:
        fh.write(body + f"end {len(values)} {fnv1a(body):016x}\n")
    return 0


if __name__ == "__main__":
    sys.exit(main())
