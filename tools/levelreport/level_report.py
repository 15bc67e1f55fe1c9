#!/usr/bin/env python3
"""Plays every level with several seeds through `pelmora --autoplay` on all
cores and writes a table and a plot of the bot's win rate per level.

    level_report.py PELMORA [--levels 1-720] [--seeds 5] [--jobs N] [--out DIR]

Writes DIR/levels.tsv (level, wins of N, mean score, mean time left, slowest
run), DIR/summary.txt and DIR/winrate.svg (win rate per level with the
target curve over it).
"""
import argparse
import concurrent.futures
import math
import os
import subprocess
import sys
import tempfile
import time


def target(level):
    """The win rate the difficulty curve aims at: easy first, falling smoothly."""
    # the same curve as levels::TargetWinRate in tools/levelgen
    if level <= 20:
        return 0.95
    return 0.95 - 0.4 * (min(level - 20, 700) / 700.0) ** 0.9


def parse_levels(text):
    out = []
    for part in text.split(","):
        if "-" in part:
            a, b = part.split("-")
            out.extend(range(int(a), int(b) + 1))
        else:
            out.append(int(part))
    return out


def play(pelmora, level, seed, policy, assets):
    start = time.monotonic()
    extra = ["--assets", assets] if assets else []
    # every run keeps its settings and progress in a folder of its own
    with tempfile.TemporaryDirectory(prefix="pelmora-report-") as data:
        proc = subprocess.run(
            [pelmora, "--autoplay", policy, "--level", str(level), "--seed", str(seed),
             "--data-dir", data] + extra,
            capture_output=True, text=True, timeout=600)
    wall = time.monotonic() - start
    line = next((l for l in proc.stdout.splitlines() if l.startswith("autoplay ")), "")
    fields = dict(kv.split("=", 1) for kv in line.split()[1:] if "=" in kv)
    if not fields:
        fields = {"result": "error", "score": "0", "time_left": "0", "seconds": "0"}
    fields["wall"] = wall
    fields["level"] = level
    return fields


def svg_plot(rows, path):
    w, h, left, bottom, top, right = 1200, 420, 60, 40, 20, 20
    pw, ph = w - left - right, h - top - bottom
    n = max(r["level"] for r in rows)

    def px(level):
        return left + (level - 1) / max(1, n - 1) * pw

    def py(rate):
        return top + (1 - rate) * ph

    out = [f'<svg xmlns="http://www.w3.org/2000/svg" width="{w}" height="{h}" '
           f'viewBox="0 0 {w} {h}" font-family="sans-serif" font-size="12">',
           f'<rect width="{w}" height="{h}" fill="#fbf8f2"/>']
    for rate in (0, 0.2, 0.4, 0.6, 0.8, 1.0):
        y = py(rate)
        out.append(f'<line x1="{left}" y1="{y:.1f}" x2="{w - right}" y2="{y:.1f}" '
                   f'stroke="{"#d33" if rate == 0.2 else "#ddd"}" stroke-width="1"/>')
        out.append(f'<text x="{left - 8}" y="{y + 4:.1f}" text-anchor="end">{int(rate * 100)}%</text>')
    for level in range(0, n + 1, 60):
        x = px(max(1, level))
        out.append(f'<text x="{x:.1f}" y="{h - bottom + 18}" text-anchor="middle">{max(1, level)}</text>')
    # the bars: one per level, boss levels darker
    bw = max(1.0, pw / n)
    for r in rows:
        y = py(r["rate"])
        colour = "#6a4c93" if r["level"] % 3 == 0 else "#49a078"
        out.append(f'<rect x="{px(r["level"]) - bw / 2:.2f}" y="{y:.1f}" width="{bw:.2f}" '
                   f'height="{top + ph - y:.1f}" fill="{colour}" opacity="0.75"/>')
    # a moving average and the target curve
    avg = []
    for i, r in enumerate(rows):
        window = rows[max(0, i - 7):i + 8]
        avg.append(sum(x["rate"] for x in window) / len(window))
    pts = " ".join(f'{px(r["level"]):.1f},{py(a):.1f}' for r, a in zip(rows, avg))
    out.append(f'<polyline points="{pts}" fill="none" stroke="#1b4965" stroke-width="2"/>')
    pts = " ".join(f'{px(l):.1f},{py(target(l)):.1f}' for l in range(1, n + 1))
    out.append(f'<polyline points="{pts}" fill="none" stroke="#e07a1f" stroke-width="2.5" '
               f'stroke-dasharray="8 5"/>')
    out.append(f'<text x="{left + 10}" y="{top + 14}">bot win rate per level (green ordinary, '
               f'purple boss), blue: 15-level mean, orange dashed: target, red: 20% floor</text>')
    out.append('</svg>')
    with open(path, "w") as f:
        f.write("\n".join(out) + "\n")


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("pelmora")
    ap.add_argument("--levels", default="1-720")
    ap.add_argument("--seeds", type=int, default=5)
    ap.add_argument("--first-seed", type=int, default=1)
    ap.add_argument("--jobs", type=int, default=os.cpu_count() or 2)
    ap.add_argument("--policy", default="greedy")
    ap.add_argument("--out", default="build/level-report")
    ap.add_argument("--assets", default="", help="another assets folder (to try other maps)")
    a = ap.parse_args()
    os.makedirs(a.out, exist_ok=True)
    levels = parse_levels(a.levels)
    seeds = list(range(a.first_seed, a.first_seed + a.seeds))
    runs = [(l, s) for l in levels for s in seeds]
    results = {}
    started = time.monotonic()
    with concurrent.futures.ThreadPoolExecutor(max_workers=a.jobs) as pool:
        futures = {pool.submit(play, a.pelmora, l, s, a.policy, a.assets): (l, s) for l, s in runs}
        for done, f in enumerate(concurrent.futures.as_completed(futures), 1):
            results[futures[f]] = f.result()
            if done % 200 == 0:
                print(f"level-report: {done}/{len(runs)} runs", file=sys.stderr)
    total = time.monotonic() - started

    rows = []
    for l in levels:
        rs = [results[(l, s)] for s in seeds]
        wins = sum(r["result"] == "won" for r in rs)
        rows.append({
            "level": l, "wins": wins, "n": len(rs), "rate": wins / len(rs),
            "score": sum(int(r["score"]) for r in rs) / len(rs),
            "time_left": sum(int(r["time_left"]) for r in rs) / len(rs),
            "game_seconds": max(float(r["seconds"]) for r in rs),
            "wall": max(r["wall"] for r in rs),
            "errors": sum(r["result"] == "error" for r in rs),
        })
    with open(os.path.join(a.out, "levels.tsv"), "w") as f:
        f.write("level\twins\tof\tmean_score\tmean_time_left\tlongest_game_s\tslowest_run_s\n")
        for r in rows:
            f.write(f'{r["level"]}\t{r["wins"]}\t{r["n"]}\t{r["score"]:.0f}\t{r["time_left"]:.1f}\t'
                    f'{r["game_seconds"]:.1f}\t{r["wall"]:.3f}\n')
    svg_plot(rows, os.path.join(a.out, "winrate.svg"))

    by = {r["level"]: r for r in rows}
    lines = [f"runs: {len(runs)} (seeds {seeds[0]}-{seeds[-1]} on every level, policy {a.policy}), "
             f"{total:.0f} s on {a.jobs} jobs"]
    for l in (1, 100, 300, 500, 720):
        if l in by:
            r = by[l]
            lines.append(f"level {l}: {r['wins']} of {r['n']} won")
    early = [r for r in rows if r["level"] <= 20]
    if early:
        lines.append(f"levels 1-20: {100 * sum(r['wins'] for r in early) / sum(r['n'] for r in early):.0f}% won")
    low = [r for r in rows if r["rate"] < 0.2]
    lines.append(f"levels below 20%: {len(low)}" + (f" ({', '.join(str(r['level']) for r in low[:30])})" if low else ""))
    bosses = [r for r in rows if r["level"] % 3 == 0]
    never = [r["level"] for r in bosses if r["wins"] == 0]
    lines.append(f"boss levels never beaten: {len(never)}" + (f" ({', '.join(map(str, never[:30]))})" if never else ""))
    cliffs = []
    for i, r in enumerate(rows):
        window = [x["rate"] for x in rows[max(0, i - 5):i + 6] if x is not r]
        if window and r["rate"] < sum(window) / len(window) - 0.5:
            cliffs.append(r["level"])
    lines.append(f"cliffs (50 points below the neighbours): {len(cliffs)}" + (f" ({', '.join(map(str, cliffs[:30]))})" if cliffs else ""))
    gaps = []
    for i, r in enumerate(rows):
        window = [x["rate"] for x in rows[max(0, i - 5):i + 6] if x is not r]
        if window:
            gaps.append((sum(window) / len(window) - r["rate"], r["level"]))
    if gaps:
        gap, level = max(gaps)
        lines.append(f"deepest level under its neighbours: level {level}, {100 * gap:.0f} points")
    slow = max(rows, key=lambda r: r["wall"])
    lines.append(f"slowest run: level {slow['level']}, {slow['wall']:.2f} s of real time "
                 f"({slow['game_seconds']:.0f} s of game time)")
    errors = sum(r["errors"] for r in rows)
    if errors:
        lines.append(f"runs without a result line: {errors}")
    for step in range(0, len(rows), 60):
        chunk = rows[step:step + 60]
        lines.append(f"levels {chunk[0]['level']}-{chunk[-1]['level']}: "
                     f"{100 * sum(r['wins'] for r in chunk) / sum(r['n'] for r in chunk):.0f}% won")
    text = "\n".join(lines) + "\n"
    with open(os.path.join(a.out, "summary.txt"), "w") as f:
        f.write(text)
    sys.stdout.write(text)


if __name__ == "__main__":
    main()
