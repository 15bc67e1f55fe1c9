#!/usr/bin/env python3
"""Checks tuned levels on seeds they were not tuned on: plays levels 21-720
on a fresh block of seeds, and every level that plays more than 20 points
under its aimed rate there (a redraw that was only lucky on the tuning
seeds) is drawn again, easier, until the tuning seeds and the fresh block
together put it near its aim. Keeps the best draw seen. Writes
tools/levelgen/Tuning.inc and the maps.

    confirm_levels.py --fresh-first 1033 [--fresh-seeds 16] [--jobs 8]

The fresh block lies above the tuning seeds (1001-1032) and far from the
report's seeds (from 1).
"""
import argparse
import os
import subprocess
import sys

sys.path.insert(0, os.path.dirname(__file__))
import tune_levels as T  # noqa: E402


def play(levels, first, seeds, jobs, out):
    return T.play(levels, seeds, jobs, out, first=first)


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--fresh-first", type=int, required=True)
    ap.add_argument("--fresh-seeds", type=int, default=16)
    ap.add_argument("--rounds", type=int, default=3)
    ap.add_argument("--jobs", type=int, default=3)
    a = ap.parse_args()
    work = os.path.join(T.ROOT, "build", "level-confirm", str(a.fresh_first))
    tuning = T.load_tuning()
    T.regenerate()
    fresh = play(range(21, 721), a.fresh_first, a.fresh_seeds, a.jobs, os.path.join(work, "fresh"))
    bad = [l for l, x in fresh.items() if x < T.aim(l) - 0.2]
    print(f"{len(bad)} levels far under their aim on the fresh seeds: {bad}", flush=True)
    tuned = play(bad, 1001, 32, a.jobs, os.path.join(work, "tuned")) if bad else {}
    both = 32 + a.fresh_seeds
    best = {l: ((tuned[l] * 32 + fresh[l] * a.fresh_seeds) / both, list(tuning.get(l, [0, 0])))
            for l in bad}
    todo = list(bad)
    for rnd in range(a.rounds):
        if not todo:
            break
        for l in todo:
            variant, nudge = tuning.get(l, [0, 0])
            tuning[l] = [variant + 1, max(-40, nudge - 4)]
        T.save_tuning(tuning)
        T.regenerate()
        x = play(todo, 1001, 32, a.jobs, os.path.join(work, f"round{rnd + 1}a"))
        y = play(todo, a.fresh_first, a.fresh_seeds, a.jobs, os.path.join(work, f"round{rnd + 1}b"))
        still = []
        for l in todo:
            rate = (x[l] * 32 + y[l] * a.fresh_seeds) / both
            if rate > best[l][0]:
                best[l] = (rate, list(tuning[l]))
            if rate < T.aim(l) - 0.12:
                still.append(l)
        print(f"round {rnd + 1}: {len(still)} still under their aim", flush=True)
        todo = still
    for l in bad:
        tuning[l] = best[l][1]
    T.save_tuning(tuning)
    T.regenerate()


if __name__ == "__main__":
    main()
