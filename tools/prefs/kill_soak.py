#!/usr/bin/env python3
"""Kills the game with SIGKILL around a win's save, again and again, and checks
that the preference file is always whole and never lower than before.

  python3 tools/prefs/kill_soak.py PELMORA [KILLS] [JOBS]

Each worker keeps a data folder of its own, seeded with levels 1..3 won, and
lets the bot win levels 1 to 6 in turn (`--autoplay`), killing the game at a
random moment near the end of the run, where the win panel saves. After every
kill: prefs.txt reads whole (its end line and checksum agree), nothing was
moved aside, no level lost stars, best score or its unlock, and a win whose
game ran to its end is on disk. Prints the figures; exit 1 on any fault.
"""
import os
import random
import signal
import subprocess
import sys
import tempfile
import threading
import time

HERE = os.path.dirname(os.path.abspath(__file__))


def fnv1a(data):
    h = 1469598103934665603
    for c in data:
        h ^= c
        h = (h * 1099511628211) & 0xFFFFFFFFFFFFFFFF
    return h


def read_store(path):
    """The file's values, or a reason it is not whole."""
    raw = open(path, "rb").read()
    end = raw.rfind(b"\nend ")
    if not raw.startswith(b"pelmora-prefs 1\n") or end < 0:
        return None, "no header or end line"
    body, tail = raw[:end + 1], raw[end + 1:].decode().split()
    if len(tail) != 3 or int(tail[2], 16) != fnv1a(body):
        return None, "checksum mismatch"
    values = {}
    for line in body.decode().splitlines()[1:]:
        kind, key, value = line.split(" ", 2)
        values[key] = value
    return values, ""


def records(values):
    tokens = values["DATA"].split(",")
    return [(tokens[4 * i] == "True", int(tokens[4 * i + 1]), int(tokens[4 * i + 2]))
            for i in range(720)]


def worker(exe, kills, rng, out, lock):
    data = tempfile.mkdtemp(prefix="pelmora-kill-")
    subprocess.run([sys.executable, os.path.join(HERE, "seed_progress.py"), data, "3"], check=True)
    path = os.path.join(data, "prefs.txt")
    before, _ = read_store(path)
    done = {"kills": 0, "finished": 0, "faults": [], "saved_then_killed": 0}
    durations = {}
    level = 1
    while done["kills"] < kills and not done["faults"]:
        seed = rng.randrange(1, 4)  # a few games per level, each timed once
        cmd = [exe, "--autoplay", "--level", str(level), "--seed", str(seed), "--data-dir", data]
        key = (level, seed)
        if key not in durations:  # one whole run first: how long it takes, and a win saved
            start = time.monotonic()
            res = subprocess.run(cmd, capture_output=True, text=True)
            durations[key] = time.monotonic() - start
            won = " result=won " in res.stdout
            now, why = read_store(path)
            if now is None:
                done["faults"].append(f"a whole run left a broken file: {why}")
                break
            if won and records(now)[level - 1][1] < 1:
                done["faults"].append(f"a whole run's win of level {level} is not on disk")
            done["finished"] += 1
        else:
            proc = subprocess.Popen(cmd, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            time.sleep(durations[key] * rng.uniform(0.80, 1.02))
            proc.send_signal(signal.SIGKILL)
            proc.wait()
            done["kills"] += 1
            now, why = read_store(path)
            if now is None:
                done["faults"].append(f"a kill left a broken file: {why}")
                break
            if now != before:
                done["saved_then_killed"] += 1  # the save had landed before the kill
        if any(name.startswith("prefs.txt.damaged") for name in os.listdir(data)):
            done["faults"].append("a file was moved aside")
        old, new = records(before), records(now)
        for i in range(720):
            if (new[i][0] and not old[i][0]) or new[i][1] < old[i][1] or new[i][2] < old[i][2]:
                done["faults"].append(f"level {i + 1} was lowered: {old[i]} -> {new[i]}")
                break
        before = now
        level = level % 6 + 1
    with lock:
        out.append(done)


def main():
    if len(sys.argv) < 2:
        print(__doc__)
        return 2
    exe = sys.argv[1]
    kills = int(sys.argv[2]) if len(sys.argv) > 2 else 1000
    jobs = int(sys.argv[3]) if len(sys.argv) > 3 else 4
    out, lock, threads = [], threading.Lock(), []
    for j in range(jobs):
        share = kills // jobs + (1 if j < kills % jobs else 0)
        t = threading.Thread(target=worker, args=(exe, share, random.Random(j + 1), out, lock))
        t.start()
        threads.append(t)
    for t in threads:
        t.join()
    total = sum(d["kills"] for d in out)
    faults = [f for d in out for f in d["faults"]]
    changed = sum(d["saved_then_killed"] for d in out)
    print(f"kill soak: {total} kills, {sum(d['finished'] for d in out)} whole runs, "
          f"{changed} of the kills after the save had landed, {len(faults)} faults")
    for f in faults[:10]:
        print("  " + f)
    return 1 if faults or total < kills else 0


if __name__ == "__main__":
    sys.exit(main())
