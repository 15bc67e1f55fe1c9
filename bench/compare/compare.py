#!/usr/bin/env python3
"""Measures the game beside a base revision and the bare window's floor.

Builds BASE's game beside the tree (a detached worktree under OUT), builds
the floor program (bench/compare/floor.c: a GL window presenting one
rectangle), then runs every case for the floor, the base and the tree in turn
in one loop, pinned to the same CPUs, ROUNDS times, and prints the medians:
CPU (user + sys) and peak RSS of each run, and wall time where it matters.
The start-up row is the time from starting the program to the first
coloured frame the X server shows (bench/compare/firstframe.c watches the
screen), in milliseconds: the game starting in its loading scene with its
pictures kept from an earlier run, the floor opening its window; STARTS
starts each round, all of them in the median.

  bench/compare/compare.py --base REV [--rounds 3] [--cpus 0-4] [--starts 5] [--out DIR]

Window runs need an X display; without DISPLAY an Xvfb is started on a free
number for the measurement and stopped after it.
"""
import argparse
import os
import random
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))


def run(cmd, **kw):
    return subprocess.run(cmd, check=True, **kw)


def build_tree(jobs):
    build = os.path.join(ROOT, "build", "release")
    if not os.path.exists(os.path.join(build, "CMakeCache.txt")):
        run(["cmake", "-S", ROOT, "-B", build, "-DCMAKE_BUILD_TYPE=Release"], stdout=subprocess.DEVNULL)
    run(["cmake", "--build", build, "-j", str(jobs), "--target", "pelmora"], stdout=subprocess.DEVNULL)
    return os.path.join(build, "pelmora"), ROOT


def build_base(rev, out, jobs):
    sha = subprocess.run(["git", "-C", ROOT, "rev-parse", "--verify", rev + "^{commit}"], check=True,
                         capture_output=True, text=True).stdout.strip()
    src = os.path.join(out, "base-" + sha[:12])
    if not os.path.exists(src):
        run(["git", "-C", ROOT, "worktree", "add", "--detach", src, sha], stdout=subprocess.DEVNULL)
    build = os.path.join(src, "build", "release")
    if not os.path.exists(os.path.join(build, "CMakeCache.txt")):
        extra = ["-DCMAKE_CXX_COMPILER_LAUNCHER=ccache"] if shutil.which("ccache") else []
        run(["cmake", "-S", src, "-B", build, "-DCMAKE_BUILD_TYPE=Release"] + extra, stdout=subprocess.DEVNULL)
    run(["cmake", "--build", build, "-j", str(jobs), "--target", "pelmora"], stdout=subprocess.DEVNULL)
    return os.path.join(build, "pelmora"), src, sha[:7]


def build_c(out, name, package):
    """bench/compare/NAME.c built against the pkg-config PACKAGE into OUT/NAME."""
    exe = os.path.join(out, name)
    flags = subprocess.run(["pkg-config", "--cflags", "--libs", package], check=True, capture_output=True,
                           text=True).stdout.split()
    run(["cc", "-O2", "-o", exe, os.path.join(ROOT, "bench", "compare", name + ".c")] + flags)
    return exe


def random_play(path, frames, seed=11):
    """A seeded player: the first popup closed, then a random swap every 20 frames."""
    rng = random.Random(seed)
    lines = ["120 press 270 450", "123 release 270 450"]
    f = 200
    while f + 6 < frames:
        x, y = rng.randrange(7), rng.randrange(9)
        dx, dy = rng.choice([(1, 0), (-1, 0), (0, 1), (0, -1)])
        nx, ny = min(6, max(0, x + dx)), min(8, max(0, y + dy))
        lines += [f"{f} press cell {x} {y}", f"{f + 3} hold cell {nx} {ny}", f"{f + 6} release cell {nx} {ny}"]
        f += 20
    with open(path, "w") as fh:
        fh.write("\n".join(lines) + "\n")


def measure(cmd, cpus, env):
    """CPU seconds (user + sys), peak RSS in MB and wall seconds of one run."""
    with tempfile.NamedTemporaryFile("r", suffix=".time") as t:
        full = ["taskset", "-c", cpus, "/usr/bin/time", "-o", t.name, "-f", "%U %S %M %e"] + cmd
        p = subprocess.run(full, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        fields = t.read().split()[-4:]
    if p.returncode != 0 or len(fields) != 4:
        return None
    user, sys_, rss, wall = map(float, fields)
    return user + sys_, rss / 1024.0, wall


def first_frame_ms(watcher, cmd, cpus, env):
    """Milliseconds from the start of CMD to its first coloured frame on the screen."""
    p = subprocess.run([watcher, cpus, "10000", "--"] + cmd, env=env, capture_output=True, text=True)
    try:
        return float(p.stdout.split()[-1]) if p.returncode == 0 else None
    except (IndexError, ValueError):
        return None


STARTUP = "start to first coloured frame"


def cases(floor, out):
    """Each case: name, what the floor runs (or None), what the game runs (args)."""
    play = os.path.join(out, "random_play.input")
    random_play(play, 3600)
    lvl = ["--level", "1", "--seed", "7", "--frames", "600"]
    return [
        (STARTUP, [floor, "540", "900", "1", "10"], []),
        ("level 1 idle, 540x900", [floor, "540", "900", "1", "10"], lvl),
        ("floor at 60 Hz, 540x900", [floor, "540", "900", "60", "10"], None),
        ("home idle", None, ["--scene", "HomeScene", "--frames", "600"]),
        ("map idle (warm cache)", None, ["--scene", "MapScene", "--frames", "600"]),
        ("map idle (cold cache)", None, ["--scene", "MapScene", "--frames", "600", "--cache-dir", "COLD"]),
        ("level 1 idle, 1080x1800", [floor, "1080", "1800", "1", "10"], lvl + ["--width", "1080", "--height", "1800"]),
        ("level 1 idle, 2160x3600", [floor, "2160", "3600", "1", "10"], lvl + ["--width", "2160", "--height", "3600"]),
        ("60 s random play", None, ["--level", "1", "--seed", "7", "--input", play, "--frames", "3600"]),
        ("whole 270 s level headless", None, ["--headless", "--level", "1", "--seed", "7", "--frames", "16500"]),
    ]


def known_options(exe):
    """The options a build takes, read from its --help (an older base may lack some)."""
    text = subprocess.run([exe, "--help"], capture_output=True, text=True).stdout
    return {w.strip(",") for w in text.split() if w.startswith("--")}


def supported(args, known):
    """ARGS without the options (and their values) the build does not know."""
    out, skip = [], False
    for i, x in enumerate(args):
        if skip:
            skip = False
            continue
        if x.startswith("--") and x not in known:
            skip = i + 1 < len(args) and not args[i + 1].startswith("--")
            continue
        out.append(x)
    return out


def start_xvfb():
    for n in range(90, 140):
        if not os.path.exists(f"/tmp/.X11-unix/X{n}") and not os.path.exists(f"/tmp/.X{n}-lock"):
            p = subprocess.Popen(["Xvfb", f":{n}", "-screen", "0", "2400x3800x24", "-nolisten", "tcp"],
                                 stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            for _ in range(100):
                if os.path.exists(f"/tmp/.X11-unix/X{n}"):
                    return p, f":{n}"
                time.sleep(0.05)
            p.kill()
    sys.exit("compare: no Xvfb could be started")


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--base", required=True, help="the revision to compare with")
    ap.add_argument("--rounds", type=int, default=3)
    ap.add_argument("--cpus", default="0-4", help="CPUs every run is pinned to (taskset list)")
    ap.add_argument("--out", default=os.path.join(ROOT, "build", "compare"))
    ap.add_argument("--jobs", type=int, default=os.cpu_count() or 2)
    ap.add_argument("--only", default="", help="run only the cases whose name contains this")
    ap.add_argument("--starts", type=int, default=5, help="starts measured each round (start-up row)")
    a = ap.parse_args()
    os.makedirs(a.out, exist_ok=True)

    tree, tree_src = build_tree(a.jobs)
    base, base_src, base_name = build_base(a.base, a.out, a.jobs)
    floor = build_c(a.out, "floor", "sdl2")  # the bare window
    watcher = build_c(a.out, "firstframe", "x11")  # watches the screen for the first frame

    xvfb = None
    env = dict(os.environ)
    if not env.get("DISPLAY"):
        xvfb, env["DISPLAY"] = start_xvfb()
    games = [("tree", tree, tree_src, known_options(tree)), (base_name, base, base_src, known_options(base))]
    results = {}  # (case, who) -> list of (cpu, rss, wall)
    todo = [c for c in cases(floor, a.out) if a.only in c[0]]

    def game_command(who, exe, src, known, args, data):
        # a cache per window size: a large window's rasters would
        # fill the folder past its limit, and the next run would
        # find it emptied (a cold start counted as a warm one)
        size = "x".join(args[args.index(o) + 1] for o in ("--width", "--height") if o in args)
        cache = os.path.join(a.out, "cache-" + who + ("-" + size if size else ""))
        cmd_args = [os.path.join(data, "cold") if x == "COLD" else x for x in args]
        if "--cache-dir" not in cmd_args:
            cmd_args += ["--cache-dir", cache]
        return [exe] + supported(["--data-dir", data, "--assets", os.path.join(src, "assets"), "--ads", "house"]
                                 + cmd_args, known)

    def start_up(who, exe, src, known):
        """The median of the start-up times of a few fresh starts (a new data folder each)."""
        times = []
        for _ in range(a.starts):
            data = tempfile.mkdtemp(prefix="pelmora-compare-")
            ms = first_frame_ms(watcher, game_command(who, exe, src, known, [], data), a.cpus, env)
            shutil.rmtree(data, ignore_errors=True)
            if ms is not None:
                times.append(ms)
        return times

    try:
        if any(c[0] == STARTUP for c in todo):
            for who, exe, src, known in games:  # the loading scene's pictures kept once before
                data = tempfile.mkdtemp(prefix="pelmora-compare-")
                subprocess.run(game_command(who, exe, src, known, ["--frames", "30"], data), env=env,
                               stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
                shutil.rmtree(data, ignore_errors=True)
        for r in range(a.rounds):
            for name, floor_cmd, args in todo:
                if name == STARTUP:
                    for _ in range(a.starts):
                        ms = first_frame_ms(watcher, floor_cmd, a.cpus, env)
                        if ms is not None:
                            results.setdefault((name, "floor"), []).append(ms)
                    for who, exe, src, known in games:
                        results.setdefault((name, who), []).extend(start_up(who, exe, src, known))
                    continue
                if floor_cmd:
                    m = measure(floor_cmd, a.cpus, env)
                    if m:
                        results.setdefault((name, "floor"), []).append(m)
                if args is None:
                    continue
                for who, exe, src, known in games:
                    data = tempfile.mkdtemp(prefix="pelmora-compare-")
                    m = measure(game_command(who, exe, src, known, args, data), a.cpus, env)
                    shutil.rmtree(data, ignore_errors=True)
                    if m:
                        results.setdefault((name, who), []).append(m)
            print(f"round {r + 1} of {a.rounds} done", file=sys.stderr)
    finally:
        if xvfb:
            xvfb.kill()

    def cell(key):
        ms = results.get(key)
        if not ms:
            return "-"
        if key[0] == STARTUP:
            return f"{statistics.median(ms):.0f} ms"
        cpu = statistics.median(m[0] for m in ms)
        rss = statistics.median(m[1] for m in ms)
        wall = statistics.median(m[2] for m in ms)
        text = f"{cpu:.2f} s, {rss:.0f} MB"
        if "headless" in key[0]:
            text += f", {wall:.2f} s wall"
        return text

    cols = ["tree", base_name, "floor"]
    print(f"CPU user+sys and peak RSS, medians of {a.rounds} rounds, pinned to CPUs {a.cpus}"
          f" (start-up: median of {a.starts} starts a round)")
    print("| run | " + " | ".join(cols) + " |")
    print("|---|" + "---|" * len(cols))
    for name, _, _ in todo:
        print(f"| {name} | " + " | ".join(cell((name, c)) for c in cols) + " |")


if __name__ == "__main__":
    main()
