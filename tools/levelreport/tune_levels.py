#!/usr/bin/env python3
"""Tunes single levels towards the difficulty curve: plays the levels, and
each level whose win rate lies far from the curve is made again from another
draw with its hardness nudged; repeats for a few rounds. Writes
tools/levelgen/Tuning.inc and the maps.

    tune_levels.py [--rounds 6] [--seeds 6] [--jobs 3] [--report DIR]

--report starts from a finished report's levels.tsv instead of playing
every level first. The tuning plays seeds from 1001 on, so that the level
report (seeds from 1) measures the tuned levels on plays they were not tuned
on.
"""
import argparse
import os
import re
import subprocess
import sys

sys.path.insert(0, os.path.dirname(__file__))
import level_report  # noqa: E402

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
TUNING = os.path.join(ROOT, "tools", "levelgen", "Tuning.inc")
RELEASE = os.path.join(ROOT, "build", "release")


def load_tuning():
    out = {}
    for m in re.finditer(r"\{(\d+), (\d+), (-?\d+)\}", open(TUNING).read()):
        level, variant, nudge = map(int, m.groups())
        if level:
            out[level] = [variant, nudge]
    return out


def save_tuning(t):
    lines = ["// Written by tools/levelreport/tune_levels.py: {level, variant, nudge}.",
             "constexpr Tune kTuning[] = {", "    {0, 0, 0},"]
    lines += [f"    {{{l}, {v}, {n}}}," for l, (v, n) in sorted(t.items())]
    lines.append("};")
    open(TUNING, "w").write("\n".join(lines) + "\n")


def rates(tsv):
    out = {}
    for line in open(tsv).read().splitlines()[1:]:
        f = line.split("\t")
        out[int(f[0])] = int(f[1]) / int(f[2])
    return out


def play(levels, seeds, jobs, out):
    subprocess.run([sys.executable, os.path.join(ROOT, "tools", "levelreport", "level_report.py"),
                    os.path.join(RELEASE, "pelmora"), "--levels", ",".join(map(str, levels)),
                    "--seeds", str(seeds), "--first-seed", "1001", "--jobs", str(jobs),
                    "--out", out],
                   check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    return rates(os.path.join(out, "levels.tsv"))


def regenerate():
    subprocess.run(["cmake", "--build", RELEASE, "-j", "3", "--target", "levelgen"], check=True,
                   stdout=subprocess.DEVNULL)
    subprocess.run([os.path.join(RELEASE, "levelgen"), os.path.join(ROOT, "assets", "Maps")],
                   check=True, stdout=subprocess.DEVNULL)


def verdict(level, rate):
    """-1 too hard, +1 too easy, 0 fine."""
    t = level_report.target(level)
    floor = 0.8 if level <= 20 else max(0.35, t - 0.25)
    if rate < floor:
        return -1
    if level > 20 and rate > t + 0.3:
        return 1
    return 0


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--rounds", type=int, default=8)
    ap.add_argument("--seeds", type=int, default=8)
    ap.add_argument("--jobs", type=int, default=3)
    ap.add_argument("--report", default="")
    ap.add_argument("--only-hard", action="store_true", help="redraw only the levels too hard")
    a = ap.parse_args()
    tuning = load_tuning()
    work = os.path.join(ROOT, "build", "level-tune")
    regenerate()  # the maps of the generator as it stands
    if a.report:
        r = rates(os.path.join(a.report, "levels.tsv"))
    else:
        r = play(range(1, 721), a.seeds, a.jobs, os.path.join(work, "all"))
    for rnd in range(a.rounds):
        flagged = {l: verdict(l, x) for l, x in r.items()
                   if verdict(l, x) < 0 or (verdict(l, x) > 0 and not a.only_hard)}
        print(f"round {rnd + 1}: {sum(v < 0 for v in flagged.values())} too hard, "
              f"{sum(v > 0 for v in flagged.values())} too easy", flush=True)
        if not flagged:
            break
        for l, v in flagged.items():
            variant, nudge = tuning.get(l, [0, 0])
            tuning[l] = [variant + 1, max(-40, min(40, nudge + 4 * v))]
        save_tuning(tuning)
        regenerate()
        r.update(play(sorted(flagged), a.seeds, a.jobs, os.path.join(work, f"round{rnd + 1}")))
    save_tuning(tuning)
    regenerate()


if __name__ == "__main__":
    main()
