#!/usr/bin/env python3
"""Sets two level reports side by side per block of 60 levels, pace by pace:
the report against plays on seeds that neither it nor the tuning used.

    compare_reports.py REPORT_DIR OTHER_DIR [--limit 5]

Prints each block's win rate in both and the difference; exits 1 when a
block differs by more than --limit points.
"""
import argparse
import sys


def read(tsv):
    lines = open(tsv).read().splitlines()
    head = lines[0].split("\t")
    out = {}
    for line in lines[1:]:
        f = dict(zip(head, line.split("\t")))
        out[int(f["level"])] = f
    return head, out


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("report")
    ap.add_argument("other")
    ap.add_argument("--limit", type=float, default=5.0)
    a = ap.parse_args()
    head_a, rows_a = read(a.report + "/levels.tsv")
    head_b, rows_b = read(a.other + "/levels.tsv")
    paces = [h[:-5] for h in head_a if h.endswith("_wins") and h in head_b]
    levels = sorted(set(rows_a) & set(rows_b))
    worst = 0.0
    for p in paces:
        print(f"{p}: levels    report   other   difference")
        for start in range(0, len(levels), 60):
            block = levels[start:start + 60]

            def rate(rows):
                return 100 * sum(int(rows[l][p + "_wins"]) for l in block) / sum(
                    int(rows[l][p + "_of"]) for l in block)

            x, y = rate(rows_a), rate(rows_b)
            worst = max(worst, abs(x - y))
            print(f"   {block[0]:>3}-{block[-1]:<4}  {x:7.1f} {y:7.1f} {y - x:+9.1f}")
    print(f"largest difference of a block: {worst:.1f} points (limit {a.limit})")
    sys.exit(1 if worst > a.limit else 0)


if __name__ == "__main__":
    main()
