#!/usr/bin/env python3
"""A quick sweep for tuning the generator's curve: makes every level at each
of a few fixed hardnesses (levelgen --hardness) and plays a sample of them
at one pace on the tuning seeds (from 1001, never the report's), then prints
the win rate per hardness for ordinary and boss levels and per kind.

    sweep.py [--hardness 0.2,0.6,1.0] [--levels 40-720/17] [--seeds 4]
             [--pace player] [--jobs 8]
"""
import argparse
import os
import subprocess
import sys

sys.path.insert(0, os.path.dirname(__file__))
import level_report as R  # noqa: E402

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
RELEASE = os.path.join(ROOT, "build", "release")


def assets_with(maps_dir, into):
    """An assets folder that is the game's, with other maps."""
    os.makedirs(into, exist_ok=True)
    src = os.path.join(ROOT, "assets")
    for name in os.listdir(src):
        link = os.path.join(into, name)
        if name != "Maps" and not os.path.lexists(link):
            os.symlink(os.path.join(src, name), link)
    maps = os.path.join(into, "Maps")
    if os.path.lexists(maps):
        os.remove(maps)
    os.symlink(maps_dir, maps)
    return into


def levels_of(text):
    if "/" in text:
        span, step = text.split("/")
        a, b = map(int, span.split("-"))
        return list(range(a, b + 1, int(step)))
    return R.parse_levels(text)


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--hardness", default="0.2,0.6,1.0")
    ap.add_argument("--levels", default="40-720/7")
    ap.add_argument("--seeds", type=int, default=4)
    ap.add_argument("--first-seed", type=int, default=1001)
    ap.add_argument("--pace", default="player")
    ap.add_argument("--jobs", type=int, default=8)
    ap.add_argument("--work", default=os.path.join(ROOT, "build", "level-sweep"))
    a = ap.parse_args()
    levels = levels_of(a.levels)
    seeds = list(range(a.first_seed, a.first_seed + a.seeds))
    kinds = {}
    for line in subprocess.run([os.path.join(RELEASE, "levelgen"), "--describe"],
                               capture_output=True, text=True, check=True).stdout.splitlines():
        parts = line.split("\t")
        kinds[int(parts[0])] = parts[1].split("/")[0] + " " + parts[2].split(" ")[0]
    for h in a.hardness.split(","):
        maps = os.path.join(a.work, h, "Maps")
        subprocess.run([os.path.join(RELEASE, "levelgen"), "--hardness", h, maps], check=True,
                       stdout=subprocess.DEVNULL)
        assets = assets_with(maps, os.path.join(a.work, h, "assets"))
        res = R.play_all(os.path.join(RELEASE, "pelmora"), levels, {a.pace: seeds}, a.jobs, assets,
                         label=f"sweep {h}")
        won = {l: sum(r["result"] == "won" for r in res[(l, a.pace)]) for l in levels}
        n = len(seeds)
        ordinary = [l for l in levels if l % 3]
        boss = [l for l in levels if l % 3 == 0]
        line = f"h={h}: ordinary {100 * sum(won[l] for l in ordinary) / max(1, n * len(ordinary)):.0f}%"
        line += f", boss {100 * sum(won[l] for l in boss) / max(1, n * len(boss)):.0f}%"
        by = {}
        for l in ordinary:
            by.setdefault(kinds.get(l, "?"), []).append(won[l])
        line += " | " + ", ".join(f"{k} {100 * sum(v) / (n * len(v)):.0f}%({len(v)})"
                                  for k, v in sorted(by.items()))
        print(line, flush=True)


if __name__ == "__main__":
    main()
