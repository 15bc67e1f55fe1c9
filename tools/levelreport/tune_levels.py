#!/usr/bin/env python3
"""Tunes single levels towards the aimed win rate of the player pace (the bot
thinking 2.0 s a move, 15 % random swaps): plays the levels, and
each level whose win rate lies far from the aim is made again from another
draw with its hardness nudged; repeats for a few rounds. A level still
outside the band when the rounds run out goes back to the draw that played
closest to it. Writes tools/levelgen/Tuning.inc and the maps.

    tune_levels.py [--rounds 4] [--seeds 32] [--jobs 3] [--report DIR]
                   [--first-seed 1001] [--force LEVELS]

Every redraw kept because it passed on the same seeds is a little luckier
on them than it will be elsewhere, so few rounds on many seeds keep the
tuned levels honest; many rounds on a narrow band fit the seeds, not the
levels.

A boss is held to its neighbours' rate rather than to the curve, and a
level that introduces something to at least 92 %.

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
import level_report as R  # noqa: E402

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
TUNING = os.path.join(ROOT, "tools", "levelgen", "Tuning.inc")
RELEASE = os.path.join(ROOT, "build", "release")
# How far below and above the aimed rate a level may play before it is drawn
# again. Below is the narrower side: a level far under its neighbours is a
# wall to the player, one a little above is a breather.
BELOW, ABOVE = 0.15, 0.2


def aim(level):
    """The rate the levels are made for (levels::AimedWinRate)."""
    come_in = min(1.0, max(0.0, (level - 40) / 15.0))
    early = min(1.0, max(0.0, min((level - 40) / 8.0, (95 - level) / 30.0)))
    late = min(1.0, max(0.0, (level - 600) / 120.0))
    return R.target(level) - 0.08 * come_in - 0.06 * early + 0.04 * late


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
    """The player pace's win rate per level of a report's levels.tsv."""
    out = {}
    lines = open(tsv).read().splitlines()
    head = lines[0].split("\t")
    wins = head.index("player_wins") if "player_wins" in head else 1
    of = head.index("player_of") if "player_of" in head else 2
    for line in lines[1:]:
        f = line.split("\t")
        out[int(f[0])] = int(f[wins]) / int(f[of])
    return out


def play(levels, seeds, jobs, out, first=1001):
    subprocess.run([sys.executable, os.path.join(ROOT, "tools", "levelreport", "level_report.py"),
                    os.path.join(RELEASE, "pelmora"), "--levels", ",".join(map(str, levels)),
                    "--paces", "player", "--pace-seeds", str(seeds), "--first-seed", str(first),
                    "--jobs", str(jobs), "--out", out],
                   check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    return rates(os.path.join(out, "levels.tsv"))


def regenerate():
    subprocess.run(["cmake", "--build", RELEASE, "-j", "3", "--target", "levelgen"], check=True,
                   stdout=subprocess.DEVNULL)
    subprocess.run([os.path.join(RELEASE, "levelgen"), os.path.join(ROOT, "assets", "Maps")],
                   check=True, stdout=subprocess.DEVNULL)


# A boss is held to its neighbours (the mean of the levels either side of
# it) within this much; a level that introduces something to this rate.
BOSS_BAND, GENTLE = 0.08, 0.92
RATES = {}  # the last measured rate of every level, for the bosses' neighbours
GENTLE_LEVELS = set()


def neighbours(level):
    near = [RATES[n] for n in (level - 1, level + 1) if n in RATES]
    return sum(near) / len(near) if near else None


def verdict(level, rate):
    """-1 too hard, +1 too easy, 0 fine."""
    t = aim(level)
    if level <= 20:
        return -1 if rate < 0.8 else 0
    if level in GENTLE_LEVELS and rate < GENTLE:
        return -1
    near = neighbours(level) if level % 3 == 0 else None
    if near is not None:
        return -1 if rate < near - BOSS_BAND else 1 if rate > near + BOSS_BAND else 0
    # a band on both sides, so that the tuning moves the levels towards the
    # curve and not only up
    if rate < t - BELOW:
        return -1
    if rate > t + ABOVE:
        return 1
    return 0


def miss(level, rate):
    """How far a rate lies outside the band around the curve (0 inside it)."""
    t = aim(level)
    if level <= 20:
        return max(0.0, 0.8 - rate)
    if level in GENTLE_LEVELS and rate < GENTLE:
        return GENTLE - rate
    near = neighbours(level) if level % 3 == 0 else None
    if near is not None:
        return max(0.0, abs(rate - near) - BOSS_BAND)
    return max(0.0, t - BELOW - rate, rate - t - ABOVE)


def save_rates(r, seeds, path):
    """The last measured rate of every level, in the table form --report reads."""
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as f:
        f.write("level\tplayer_wins\tplayer_of\n")
        for l, x in sorted(r.items()):
            f.write(f"{l}\t{round(x * seeds)}\t{seeds}\n")


def introducing():
    """The levels that introduce an element or kind: made gentle on purpose,
    never drawn again to be harder."""
    out = subprocess.run([os.path.join(RELEASE, "levelgen"), "--describe"], capture_output=True,
                         text=True, check=True).stdout
    return {int(line.split("\t")[0]) for line in out.splitlines() if " introduces " in line}


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--rounds", type=int, default=4)
    ap.add_argument("--seeds", type=int, default=32)
    ap.add_argument("--jobs", type=int, default=3)
    ap.add_argument("--report", default="", help="a folder with levels.tsv of the maps as they are")
    ap.add_argument("--only-hard", action="store_true", help="redraw only the levels too hard")
    ap.add_argument("--first-seed", type=int, default=1001)
    ap.add_argument("--force", default="", type=lambda t: [int(x) for x in t.split(",") if x],
                    help="levels drawn again easier in the first round whatever they played")
    a = ap.parse_args()
    tuning = load_tuning()
    work = os.path.join(ROOT, "build", "level-tune")
    regenerate()  # the maps of the generator as it stands
    if a.report:
        r = rates(os.path.join(a.report, "levels.tsv"))
    else:
        r = play(range(1, 721), a.seeds, a.jobs, os.path.join(work, "all"), a.first_seed)
    RATES.update(r)
    gentle = introducing()
    GENTLE_LEVELS.update(gentle)
    # the draw that played closest to the band so far, for the levels that
    # are still outside it when the rounds run out
    best = {l: (miss(l, x), list(tuning.get(l, [0, 0])), x) for l, x in r.items()}
    for rnd in range(a.rounds):
        flagged = {l: verdict(l, x) for l, x in r.items()
                   if verdict(l, x) < 0 or (verdict(l, x) > 0 and not a.only_hard
                                            and l not in gentle)}
        if rnd == 0:
            flagged.update({l: -1 for l in a.force})
        print(f"round {rnd + 1}: {sum(v < 0 for v in flagged.values())} too hard, "
              f"{sum(v > 0 for v in flagged.values())} too easy", flush=True)
        if not flagged:
            break
        for l, v in flagged.items():
            variant, nudge = tuning.get(l, [0, 0])
            # a level far out of its band (a wall) takes a bigger step
            step = 8 if miss(l, r[l]) > 0.2 or (rnd == 0 and l in a.force) else 4
            tuning[l] = [variant + 1, max(-40, min(40, nudge + step * v))]
        save_tuning(tuning)
        regenerate()
        played = play(sorted(flagged), a.seeds, a.jobs, os.path.join(work, f"round{rnd + 1}"),
                      a.first_seed)
        RATES.update(played)
        for l, x in played.items():
            if miss(l, x) < best[l][0]:
                best[l] = (miss(l, x), list(tuning.get(l, [0, 0])), x)
        r.update(played)
    back = [l for l, x in r.items() if miss(l, x) > best[l][0]]
    for l in back:
        tuning[l], r[l] = best[l][1], best[l][2]
    print(f"{len(back)} levels back to their best draw", flush=True)
    save_rates(r, a.seeds, os.path.join(work, "last", "levels.tsv"))
    save_tuning(tuning)
    regenerate()


if __name__ == "__main__":
    main()
