#!/usr/bin/env python3
"""Plays every level through `pelmora --autoplay` at three paces on several
cores and writes tables and a plot of the bot's win rate per level.

    level_report.py PELMORA [--levels 1-720] [--seeds 8] [--pace-seeds 16]
                    [--paces fast,player,slow] [--jobs N] [--out DIR]
                    [--describe LEVELGEN]

The paces are the bot's (`--bot-pace`): `fast` moves as soon as the board is
at rest (the proof that a level can be won; --seeds plays), `player` and
`slow` think 2.0 s and 2.5 s a move and make 15 % random swaps, as a person
does (--pace-seeds plays each). The report's seeds start at 1 (--first-seed);
the tuning never plays them.

Writes DIR/levels.tsv (per level: kind and features, then per pace wins of N,
mean score and mean time left), DIR/blocks.txt (the three paces side by side
per block of 60 levels), DIR/summary.txt (the goals, each with its figure)
and DIR/winrate.svg (the three paces per level, the player target over them).
"""
import argparse
import concurrent.futures
import os
import subprocess
import sys
import tempfile
import time

PACES = ("fast", "player", "slow")
COLOURS = {"fast": "#9aa5b1", "player": "#1b4965", "slow": "#c8553d"}


def target(level):
    """The player pace's aim (levels::TargetWinRate): 95 % to level 20, about
    85 % by level 60, then falling smoothly to 65 % at level 720."""
    if level <= 20:
        return 0.95
    if level <= 60:
        return 0.95 - 0.10 * (level - 20) / 40.0
    return 0.85 - 0.20 * ((level - 60) / 660.0) ** 0.8


def parse_levels(text):
    out = []
    for part in text.split(","):
        if "-" in part:
            a, b = part.split("-")
            out.extend(range(int(a), int(b) + 1))
        elif part:
            out.append(int(part))
    return out


def play(pelmora, level, seed, pace, assets, policy="greedy"):
    start = time.monotonic()
    extra = ["--assets", assets] if assets else []
    # every run keeps its settings and progress in a folder of its own
    with tempfile.TemporaryDirectory(prefix="pelmora-report-") as data:
        proc = subprocess.run(
            [pelmora, "--autoplay", policy, "--bot-pace", pace, "--level", str(level),
             "--seed", str(seed), "--data-dir", data] + extra,
            capture_output=True, text=True, timeout=600)
    wall = time.monotonic() - start
    line = next((l for l in proc.stdout.splitlines() if l.startswith("autoplay ")), "")
    fields = dict(kv.split("=", 1) for kv in line.split()[1:] if "=" in kv)
    if not fields:
        fields = {"result": "error", "score": "0", "time_left": "0", "seconds": "0"}
    fields["wall"] = wall
    return fields


def play_all(pelmora, levels, seeds_of, jobs, assets="", label="level-report"):
    """Plays every (level, pace, seed); returns {(level, pace): [fields...]}."""
    runs = [(l, p, s) for p, seeds in seeds_of.items() for l in levels for s in seeds]
    results = {}
    with concurrent.futures.ThreadPoolExecutor(max_workers=jobs) as pool:
        futures = {pool.submit(play, pelmora, l, s, p, assets): (l, p, s) for l, p, s in runs}
        for done, f in enumerate(concurrent.futures.as_completed(futures), 1):
            l, p, s = futures[f]
            results.setdefault((l, p), []).append(f.result())
            if done % 1000 == 0:
                print(f"{label}: {done}/{len(runs)} runs", file=sys.stderr)
    return results


def describe(levelgen, levels):
    """Each level's kind and features as the generator tells them."""
    out = {}
    if not levelgen:
        return out
    try:
        text = subprocess.run([levelgen, "--describe"], capture_output=True, text=True,
                              check=True).stdout
    except (OSError, subprocess.CalledProcessError):
        return out
    for line in text.splitlines():
        parts = line.split("\t")
        if len(parts) >= 3 and parts[0].isdigit():
            out[int(parts[0])] = (parts[1], parts[2])
    return {l: out.get(l, ("?", "")) for l in levels}


def svg_plot(rows, paces, path):
    w, h, left, bottom, top, right = 1200, 460, 60, 40, 40, 20
    pw, ph = w - left - right, h - top - bottom
    n = max(r["level"] for r in rows)

    def px(level):
        return left + (level - 1) / max(1, n - 1) * pw

    def py(rate):
        return top + (1 - rate) * ph

    out = [f'<svg xmlns="http://www.w3.org/2000/svg" width="{w}" height="{h}" '
           f'viewBox="0 0 {w} {h}" font-family="sans-serif" font-size="12">',
           f'<rect width="{w}" height="{h}" fill="#fbf8f2"/>']
    for rate in (0, 0.2, 0.3, 0.4, 0.6, 0.8, 1.0):
        y = py(rate)
        out.append(f'<line x1="{left}" y1="{y:.1f}" x2="{w - right}" y2="{y:.1f}" '
                   f'stroke="{"#d33" if rate == 0.3 else "#ddd"}" stroke-width="1"/>')
        out.append(f'<text x="{left - 8}" y="{y + 4:.1f}" text-anchor="end">{int(rate * 100)}%</text>')
    for level in range(0, n + 1, 60):
        x = px(max(1, level))
        out.append(f'<text x="{x:.1f}" y="{h - bottom + 18}" text-anchor="middle">{max(1, level)}</text>')
    # the player pace per level: dots, boss levels purple
    if "player" in paces:
        for r in rows:
            colour = "#6a4c93" if r["level"] % 3 == 0 else "#49a078"
            out.append(f'<circle cx="{px(r["level"]):.1f}" cy="{py(r["player"]["rate"]):.1f}" '
                       f'r="1.6" fill="{colour}" opacity="0.7"/>')
    # each pace's 15-level mean
    for p in paces:
        avg = []
        for i in range(len(rows)):
            window = rows[max(0, i - 7):i + 8]
            avg.append(sum(x[p]["rate"] for x in window) / len(window))
        pts = " ".join(f'{px(r["level"]):.1f},{py(a):.1f}' for r, a in zip(rows, avg))
        out.append(f'<polyline points="{pts}" fill="none" stroke="{COLOURS[p]}" stroke-width="2"/>')
    pts = " ".join(f'{px(l):.1f},{py(target(l)):.1f}' for l in range(1, n + 1))
    out.append(f'<polyline points="{pts}" fill="none" stroke="#e07a1f" stroke-width="2.5" '
               f'stroke-dasharray="8 5"/>')
    legend = ", ".join(f'{p} ({COLOURS[p]})' for p in paces)
    out.append(f'<text x="{left + 10}" y="{top - 22}">win rate per level: lines are the 15-level '
               f'means of the paces {legend}; dots: player pace per level (green ordinary, purple '
               f'boss)</text>')
    out.append(f'<text x="{left + 10}" y="{top - 8}">orange dashed: the player target; red: the '
               f'30% floor</text>')
    out.append('</svg>')
    with open(path, "w") as f:
        f.write("\n".join(out) + "\n")


def pct(x):
    return f"{100 * x:.1f}"


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("pelmora")
    ap.add_argument("--levels", default="1-720")
    ap.add_argument("--seeds", type=int, default=8, help="plays a level at the fast pace")
    ap.add_argument("--pace-seeds", type=int, default=16,
                    help="plays a level at the player and the slow pace")
    ap.add_argument("--first-seed", type=int, default=1)
    ap.add_argument("--paces", default=",".join(PACES))
    ap.add_argument("--jobs", type=int, default=os.cpu_count() or 2)
    ap.add_argument("--out", default="build/level-report")
    ap.add_argument("--assets", default="", help="another assets folder (to try other maps)")
    ap.add_argument("--describe", default="", help="the levelgen tool, for kinds and features")
    a = ap.parse_args()
    os.makedirs(a.out, exist_ok=True)
    levels = parse_levels(a.levels)
    paces = [p for p in a.paces.split(",") if p]
    seeds_of = {p: list(range(a.first_seed, a.first_seed + (a.seeds if p == "fast" else a.pace_seeds)))
                for p in paces}
    started = time.monotonic()
    results = play_all(a.pelmora, levels, seeds_of, a.jobs, a.assets)
    total = time.monotonic() - started
    kinds = describe(a.describe, levels)

    rows = []
    for l in levels:
        row = {"level": l, "kind": kinds.get(l, ("?", ""))[0], "features": kinds.get(l, ("?", ""))[1]}
        for p in paces:
            rs = results[(l, p)]
            wins = sum(r["result"] == "won" for r in rs)
            row[p] = {
                "wins": wins, "n": len(rs), "rate": wins / len(rs),
                "score": sum(int(r["score"]) for r in rs) / len(rs),
                "time_left": sum(int(r["time_left"]) for r in rs) / len(rs),
                "errors": sum(r["result"] == "error" for r in rs),
                "wall": max(r["wall"] for r in rs),
            }
        rows.append(row)

    with open(os.path.join(a.out, "levels.tsv"), "w") as f:
        f.write("level\tkind\tfeatures" + "".join(
            f"\t{p}_wins\t{p}_of\t{p}_mean_score\t{p}_mean_time_left" for p in paces) + "\n")
        for r in rows:
            f.write(f'{r["level"]}\t{r["kind"]}\t{r["features"]}' + "".join(
                f'\t{r[p]["wins"]}\t{r[p]["n"]}\t{r[p]["score"]:.0f}\t{r[p]["time_left"]:.1f}'
                for p in paces) + "\n")
    svg_plot(rows, paces, os.path.join(a.out, "winrate.svg"))

    def rate(chunk, p):
        return sum(r[p]["wins"] for r in chunk) / max(1, sum(r[p]["n"] for r in chunk))

    # the three paces side by side, a block of 60 levels a line
    head = "levels    " + "".join(f"{p + ' %':>10}" for p in paces) + "   player target"
    block_lines = [head]
    for step in range(0, len(rows), 60):
        chunk = rows[step:step + 60]
        aim = sum(target(r["level"]) for r in chunk) / len(chunk)
        block_lines.append(f"{chunk[0]['level']:>3}-{chunk[-1]['level']:<5}" +
                           "".join(f"{pct(rate(chunk, p)):>10}" for p in paces) +
                           f"   {pct(aim):>6}")
    block_lines.append("all       " + "".join(f"{pct(rate(rows, p)):>10}" for p in paces))
    blocks = "\n".join(block_lines) + "\n"
    with open(os.path.join(a.out, "blocks.txt"), "w") as f:
        f.write(blocks)

    lines = [f"runs: {sum(len(s) for s in seeds_of.values()) * len(levels)} "
             f"({', '.join(f'{p} seeds {s[0]}-{s[-1]}' for p, s in seeds_of.items())}), "
             f"{total:.0f} s on {a.jobs} jobs", ""]
    lines.append(blocks)
    by = {r["level"]: r for r in rows}
    if "player" in paces:
        early = [r for r in rows if r["level"] <= 20]
        if early:
            lines.append(f"player, levels 1-20: {pct(rate(early, 'player'))}% won (goal 95)")
        near60 = [r for r in rows if 51 <= r["level"] <= 70]
        if near60:
            lines.append(f"player, levels 51-70: {pct(rate(near60, 'player'))}% won (goal about 85)")
        late = [r for r in rows if r["level"] >= 661]
        if late:
            lines.append(f"player, levels 661-720: {pct(rate(late, 'player'))}% won (goal 60-70)")
        low = [r["level"] for r in rows if r["player"]["rate"] < 0.3]
        lines.append(f"player, levels below 30%: {len(low)}" +
                     (f" ({', '.join(map(str, low[:40]))})" if low else ""))
        off = []
        for r in rows:
            if r["level"] % 3:
                continue
            near = [by[l]["player"]["rate"] for l in (r["level"] - 1, r["level"] + 1) if l in by]
            if near and abs(r["player"]["rate"] - sum(near) / len(near)) > 0.10:
                off.append(f'{r["level"]} ({pct(r["player"]["rate"])} vs {pct(sum(near) / len(near))})')
        lines.append(f"player, boss levels more than 10 points from their neighbours: {len(off)}" +
                     (f" ({', '.join(off[:30])})" if off else ""))
        intro = [r for r in rows if "introduces" in r["features"]]
        weak = [f'{r["level"]} ({pct(r["player"]["rate"])})' for r in intro
                if r["player"]["rate"] < 0.9]
        lines.append(f"player, levels that introduce an element: {len(intro)}, under 90%: "
                     f"{len(weak)}" + (f" ({', '.join(weak)})" if weak else ""))
    if "slow" in paces:
        zero = [r["level"] for r in rows if r["slow"]["wins"] == 0]
        lines.append(f"slow, levels never won: {len(zero)}" +
                     (f" ({', '.join(map(str, zero[:40]))})" if zero else ""))
    if "fast" in paces:
        short = [f'{r["level"]} ({r["fast"]["wins"]}/{r["fast"]["n"]})' for r in rows
                 if r["fast"]["wins"] < r["fast"]["n"] - 1]
        lines.append(f"fast, levels won fewer than all but one of their plays: {len(short)}" +
                     (f" ({', '.join(short[:40])})" if short else ""))
    if kinds:
        same = [f'{x["level"]}-{y["level"]}' for x, y in zip(rows, rows[1:])
                if x["kind"] == y["kind"] and x["features"].split(" ")[0] == y["features"].split(" ")[0]]
        lines.append(f"neighbours with the same kind and layer profile: {len(same)}" +
                     (f" ({', '.join(same[:20])})" if same else ""))
    errors = sum(r[p]["errors"] for r in rows for p in paces)
    if errors:
        lines.append(f"runs without a result line: {errors}")
    slowest = max(((r[p]["wall"], r["level"], p) for r in rows for p in paces))
    lines.append(f"slowest run: level {slowest[1]} at the {slowest[2]} pace, {slowest[0]:.2f} s")
    text = "\n".join(lines) + "\n"
    with open(os.path.join(a.out, "summary.txt"), "w") as f:
        f.write(text)
    sys.stdout.write(text)


if __name__ == "__main__":
    main()
