#!/usr/bin/env python3
"""Composes and renders Pelmora's three music tracks: menu, level and boss.

Each track is a loop of whole bars with a melody, a bass line, chords and
drums, rendered by a small synth of our own (wavetable voices with envelopes,
synthesised drums, an echo on the lead). Everything is mixed into a circular
buffer: a note that rings past the end of the loop goes on at its start, so
the last sample leads into the first exactly as the music would continue and
the loop has no seam. The WAV files are then encoded to Ogg Vorbis with sox.

    python3 tools/music/compose.py            # writes assets/sounds/music_*.ogg
    python3 tools/music/compose.py --wav DIR  # also keeps the WAV files

Needs python3 and sox with its Ogg format (apt-get install sox libsox-fmt-all).
Deterministic: the same script always renders the same samples (the encoded
Ogg files are not byte for byte the same from run to run).
"""
import argparse
import math
import os
import random
import struct
import subprocess
import sys
import tempfile
import wave

RATE = 44100
TABLE = 2048
HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.normpath(os.path.join(HERE, "..", "..", "assets", "sounds"))


# ----------------------------------------------------------------- voices

def wavetable(harmonics):
    """One cycle built from (harmonic, amplitude) pairs, peak 1."""
    t = [0.0] * TABLE
    for h, a in harmonics:
        for i in range(TABLE):
            t[i] += a * math.sin(2 * math.pi * h * i / TABLE)
    peak = max(abs(v) for v in t) or 1.0
    return [v / peak for v in t]


VOICES = {
    # a warm lead: odd and even partials falling off
    "lead": wavetable([(1, 1.0), (2, 0.42), (3, 0.3), (4, 0.14), (5, 0.1), (6, 0.05), (7, 0.04)]),
    # a reedier lead for the boss
    "reed": wavetable([(1, 1.0), (3, 0.55), (5, 0.32), (7, 0.2), (9, 0.12), (11, 0.07)]),
    "bass": wavetable([(1, 1.0), (2, 0.55), (3, 0.25), (4, 0.1)]),
    "pad": wavetable([(1, 1.0), (2, 0.25), (3, 0.12), (4, 0.05)]),
    "bell": wavetable([(1, 1.0), (2, 0.1), (3, 0.35), (5, 0.08)]),
}


def midi_hz(n):
    return 440.0 * 2 ** ((n - 69) / 12.0)


class Mix:
    """A circular mono buffer of whole loops."""

    def __init__(self, samples):
        self.n = samples
        self.buf = [0.0] * samples

    def add(self, start, data, gain=1.0):
        n = self.n
        b = self.buf
        i = start % n
        for v in data:
            b[i] += v * gain
            i += 1
            if i == n:
                i = 0


def note(voice, midi, dur, vel, attack=0.01, decay=0.15, sustain=0.7, release=0.2,
         vibrato=0.0, detune=0.0):
    """A note of `dur` seconds (release after it), as a list of samples."""
    table = VOICES[voice]
    hz = midi_hz(midi)
    total = int((dur + release) * RATE)
    held = int(dur * RATE)
    a = max(1, int(attack * RATE))
    d = max(1, int(decay * RATE))
    out = [0.0] * total
    phase = 0.0
    phase2 = 0.0
    step = hz * TABLE / RATE
    step2 = hz * (1 + detune) * TABLE / RATE
    level = 0.0
    vib_start = int(0.18 * RATE)
    two_pi_5 = 2 * math.pi * 5.2 / RATE
    rel_from = 0.0
    for i in range(total):
        if i < a:
            level = i / a
        elif i < a + d:
            level = 1.0 - (1.0 - sustain) * (i - a) / d
        elif i < held:
            level = sustain
        if i == held:
            rel_from = level
        if i >= held:
            level = rel_from * (1.0 - (i - held) / max(1, total - held)) ** 2
        s = step
        if vibrato and i > vib_start:
            s = step * (1 + vibrato * math.sin(two_pi_5 * i))
        v = table[int(phase) & (TABLE - 1)]
        phase += s
        if detune:
            v = 0.5 * (v + table[int(phase2) & (TABLE - 1)])
            phase2 += step2
        out[i] = v * level * vel
    return out


def pluck(midi, dur, vel):
    """A bell-like pluck: bright at once, dying away."""
    table = VOICES["bell"]
    hz = midi_hz(midi)
    total = int((dur + 0.35) * RATE)
    step = hz * TABLE / RATE
    k = 1.0 / (0.28 * RATE)
    out = [0.0] * total
    phase = 0.0
    for i in range(total):
        env = math.exp(-i * k * 3.0) * min(1.0, i / 60.0)
        out[i] = table[int(phase) & (TABLE - 1)] * env * vel
        phase += step
    return out


def kick(vel):
    total = int(0.32 * RATE)
    out = [0.0] * total
    phase = 0.0
    for i in range(total):
        t = i / RATE
        hz = 45 + 110 * math.exp(-t * 28)
        phase += 2 * math.pi * hz / RATE
        out[i] = math.sin(phase) * math.exp(-t * 9) * vel * min(1.0, i / 30.0)
    return out


def snare(vel, rnd):
    total = int(0.22 * RATE)
    out = [0.0] * total
    phase = 0.0
    prev = 0.0
    for i in range(total):
        t = i / RATE
        n = rnd.uniform(-1, 1)
        hp = n - prev * 0.6
        prev = n
        phase += 2 * math.pi * 185 / RATE
        out[i] = (0.7 * hp * math.exp(-t * 18) + 0.45 * math.sin(phase) * math.exp(-t * 30)) * vel
    return out


def hat(vel, rnd, length=0.05):
    total = int(length * RATE)
    out = [0.0] * total
    prev = 0.0
    for i in range(total):
        n = rnd.uniform(-1, 1)
        out[i] = (n - prev) * 0.5 * math.exp(-i / (length * RATE) * 5) * vel
        prev = n
    return out


def echo(buf, delay, feedback, taps, mix):
    """A feedback echo on a loop, already in its steady state."""
    n = len(buf)
    out = list(buf)
    g = mix
    for k in range(1, taps + 1):
        off = k * delay
        for i in range(n):
            out[i] += buf[(i - off) % n] * g
        g *= feedback
    return out


# --------------------------------------------------------------- harmony

MAJOR = [0, 2, 4, 5, 7, 9, 11]
MINOR = [0, 2, 3, 5, 7, 8, 10]


def chord_tones(root, quality):
    third = 3 if quality == "m" else 4
    return [root, root + third, root + 7]


def scale_notes(key, mode, lo, hi):
    return [n for n in range(lo, hi + 1) if (n - key) % 12 in mode]


def melody_for(rnd, chords, bar_beats, key, mode, lo, hi, motifs):
    """A melody over the chords, one chord a bar, built from rhythm motifs of
    two bars; the last bar of every phrase of eight lands on a chord tone."""
    scale = scale_notes(key, mode, lo, hi)
    notes = []
    prev = scale[len(scale) // 2]
    for bar0 in range(0, len(chords), 2):
        motif = motifs[(bar0 // 8) % len(motifs)]
        end_of_phrase = (bar0 % 8) == 6
        for start, dur in motif:
            bar = bar0 + int(start // bar_beats)
            if bar >= len(chords):
                continue
            root, quality = chords[bar]
            tones = [n for n in scale if (n - root) % 12 in [(t - root) % 12 for t in chord_tones(root, quality)]]
            strong = abs(start - round(start)) < 1e-6 and int(round(start)) % 2 == 0
            if strong or end_of_phrase:
                cand = sorted(tones, key=lambda n: (abs(n - prev), n))[:3]
                pick = cand[0] if rnd.random() < 0.55 else rnd.choice(cand)
            else:
                i = min(range(len(scale)), key=lambda j: abs(scale[j] - prev))
                move = rnd.choice([-2, -1, -1, 1, 1, 2, 0])
                i = max(0, min(len(scale) - 1, i + move))
                pick = scale[i]
            notes.append((bar0 * bar_beats + start, dur, pick))
            prev = pick
        if end_of_phrase:
            # hold a chord tone through the phrase's last bar
            root, quality = chords[min(bar0 + 1, len(chords) - 1)]
            last = sorted([n for n in scale if (n - root) % 12 in (0, 4 if quality != "m" else 3, 7)],
                          key=lambda n: abs(n - prev))[0]
            notes = [x for x in notes if x[0] < (bar0 + 1) * bar_beats + 1]
            notes.append(((bar0 + 1) * bar_beats + 1, bar_beats - 1.5, last))
            prev = last
    return notes


# ----------------------------------------------------------------- tracks

def parse(prog):
    out = []
    names = {"C": 0, "D": 2, "E": 4, "F": 5, "G": 7, "A": 9, "B": 11}
    for tok in prog.split():
        root = names[tok[0]]
        rest = tok[1:]
        if rest.startswith("b"):
            root -= 1
            rest = rest[1:]
        elif rest.startswith("#"):
            root += 1
            rest = rest[1:]
        out.append((root, "m" if rest == "m" else ""))
    return out


TRACKS = {
    "menu": dict(
        bpm=90, key=0, mode=MAJOR, lead="lead", seed=11,
        prog="C Am F G  F G Em Am  C Am F G  F G C C  "
             "Am F C G  Am F G G  F G Em Am  Dm G C C",
        motifs=[[(0, 1.5), (1.5, 0.5), (2, 1), (3, 1), (4, 1.5), (5.5, 0.5), (6, 2)],
                [(0, 1), (1, 0.5), (1.5, 0.5), (2, 2), (4, 0.5), (4.5, 0.5), (5, 1), (6, 2)]],
        lo=64, hi=84, bass="half", drums="soft", chords="pad_arp", lead_gain=0.30),
    "level": dict(
        bpm=120, key=7, mode=MAJOR, lead="lead", seed=23,
        prog="G Em C D  G Em C D  Em C G D  Em C D D  "
             "C D Bm Em  C D G G  Am D G Em  C D G G",
        motifs=[[(0, 0.5), (0.5, 0.5), (1, 1), (2, 0.5), (2.5, 1.5), (4, 0.5), (4.5, 0.5), (5, 0.5),
                 (5.5, 0.5), (6, 1.5), (7.5, 0.5)],
                [(0, 1), (1, 1), (2, 0.5), (2.5, 0.5), (3, 1), (4, 1.5), (5.5, 0.5), (6, 2)],
                [(0, 0.5), (0.5, 0.5), (1, 0.5), (1.5, 0.5), (2, 2), (4, 0.5), (4.5, 1), (5.5, 0.5),
                 (6, 2)]],
        lo=67, hi=88, bass="bounce", drums="pop", chords="skank", lead_gain=0.28),
    "boss": dict(
        bpm=140, key=2, mode=MINOR, lead="reed", seed=37,
        prog="Dm Dm Bb C  Dm Dm Bb A  Gm Bb Dm A  Gm Bb C A  "
             "Dm F C Gm  Dm F A A  Bb C Dm Dm  Gm A Dm Dm  Bb Gm A A  Dm C Bb A",
        motifs=[[(0, 0.5), (0.5, 0.5), (1, 0.5), (1.5, 0.5), (2, 1), (3, 1), (4, 0.5), (4.5, 0.5),
                 (5, 1), (6, 0.5), (6.5, 0.5), (7, 1)],
                [(0, 1.5), (1.5, 0.5), (2, 0.5), (2.5, 0.5), (3, 1), (4, 1.5), (5.5, 0.5), (6, 2)]],
        lo=62, hi=86, bass="drive", drums="drive", chords="pad_arp16", lead_gain=0.26),
}


def render(name, track):
    rnd = random.Random(track["seed"])
    chords = parse(track["prog"])
    beat = int(round(60.0 / track["bpm"] * RATE))
    bar_beats = 4
    bars = len(chords)
    n = bars * bar_beats * beat
    sec_beat = beat / RATE
    lead = Mix(n)
    mix = Mix(n)
    drum_rnd = random.Random(track["seed"] + 1)

    def at(b):
        return int(round(b * beat))

    # melody, with an echo of its own
    mel = melody_for(rnd, chords, bar_beats, track["key"], track["mode"], track["lo"], track["hi"],
                     track["motifs"])
    for start, dur, pitch in mel:
        lead.add(at(start), note(track["lead"], pitch, dur * sec_beat * 0.92, 1.0, attack=0.012,
                                 decay=0.12, sustain=0.75, release=0.18, vibrato=0.004,
                                 detune=0.003))
    wet = echo(lead.buf, at(0.75), 0.45, 3, 0.32)
    for i in range(n):
        mix.buf[i] += wet[i] * track["lead_gain"]

    # bass and chords, one chord a bar
    for bar, (root, quality) in enumerate(chords):
        b0 = bar * bar_beats
        r = 36 + ((root - 36) % 12)  # C2..B2
        fifth = r + 7
        if track["bass"] == "half":
            pattern = [(0, 1.8, r), (2, 1.3, fifth if bar % 2 else r), (3.5, 0.45, r + 12)]
        elif track["bass"] == "bounce":
            pattern = [(0, 0.45, r), (1, 0.45, r), (1.5, 0.45, fifth), (2, 0.45, r + 12),
                       (3, 0.45, fifth), (3.5, 0.45, r)]
        else:
            pattern = [(k * 0.5, 0.4, r + (12 if k in (3, 7) else 0)) for k in range(8)]
        for st, du, p in pattern:
            mix.add(at(b0 + st), note("bass", p, du * sec_beat, 0.5, attack=0.005, decay=0.1,
                                      sustain=0.6, release=0.06))
        tones = [60 + ((t - 60) % 12) for t in chord_tones(root, quality)]
        if track["chords"] in ("pad_arp", "pad_arp16"):
            for t in tones:
                mix.add(at(b0), note("pad", t - 12, bar_beats * sec_beat * 0.98, 0.075, attack=0.35,
                                     decay=0.4, sustain=0.8, release=0.5, detune=0.006))
            step = 0.5 if track["chords"] == "pad_arp" else 0.25
            seq = sorted(tones) + [sorted(tones)[0] + 12]
            k = 0
            s = 0.0
            while s < bar_beats - 1e-9:
                p = seq[[0, 1, 2, 3, 2, 1][k % 6]]
                mix.add(at(b0 + s), pluck(p + (12 if track["chords"] == "pad_arp" else 0),
                                          step * sec_beat, 0.08 if step == 0.5 else 0.06))
                s += step
                k += 1
        else:  # offbeat chord stabs and a soft pad below
            for s in (0.5, 1.5, 2.5, 3.5):
                for t in tones:
                    mix.add(at(b0 + s), pluck(t, 0.3 * sec_beat, 0.06))
            for t in tones:
                mix.add(at(b0), note("pad", t - 12, bar_beats * sec_beat * 0.98, 0.045, attack=0.3,
                                     decay=0.3, sustain=0.8, release=0.4, detune=0.005))

    # drums
    k_hit, s_hit = kick(0.9), snare(0.5, drum_rnd)
    h_hit, h_open = hat(0.22, drum_rnd), hat(0.2, drum_rnd, 0.16)
    for bar in range(bars):
        b0 = bar * bar_beats
        style = track["drums"]
        if style == "soft":
            for s in (0, 2.5):
                mix.add(at(b0 + s), k_hit, 0.55)
            for s in (1, 3):
                mix.add(at(b0 + s), s_hit, 0.3)
            for s in range(8):
                mix.add(at(b0 + s * 0.5), h_hit, 0.35 if s % 2 else 0.2)
        elif style == "pop":
            for s in (0, 1.5, 2):
                mix.add(at(b0 + s), k_hit, 0.7)
            for s in (1, 3):
                mix.add(at(b0 + s), s_hit, 0.55)
            for s in range(8):
                mix.add(at(b0 + s * 0.5), h_open if s == 7 else h_hit, 0.5 if s % 2 else 0.3)
        else:
            for s in range(4):
                mix.add(at(b0 + s), k_hit, 0.75)
            for s in (1, 3):
                mix.add(at(b0 + s), s_hit, 0.6)
            for s in range(16):
                mix.add(at(b0 + s * 0.25), h_hit, 0.35 if s % 2 else 0.22)
            if bar % 8 == 0:
                mix.add(at(b0), hat(0.5, drum_rnd, 0.9), 0.5)

    # gentle saturation, then a quiet peak
    out = [math.tanh(v * 1.4) for v in mix.buf]
    peak = max(abs(v) for v in out) or 1.0
    g = 0.42 / peak  # music sits under the effects
    return [v * g for v in out], n


def write_wav(path, samples):
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(b"".join(struct.pack("<h", int(max(-1, min(1, v)) * 32767)) for v in samples))


def seam_report(samples):
    """The jump from the last sample to the first against the loop's own
    sample-to-sample steps."""
    steps = sorted(abs(samples[i + 1] - samples[i]) for i in range(0, len(samples) - 1, 7))
    typical = steps[int(len(steps) * 0.99)]
    return abs(samples[0] - samples[-1]), typical


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--wav", help="also keep the WAV files in this folder")
    ap.add_argument("--only", choices=sorted(TRACKS), help="render one track")
    args = ap.parse_args()
    tmp = tempfile.mkdtemp()
    for name, track in TRACKS.items():
        if args.only and name != args.only:
            continue
        samples, n = render(name, track)
        seam, typical = seam_report(samples)
        wav = os.path.join(args.wav or tmp, f"music_{name}.wav")
        os.makedirs(os.path.dirname(wav), exist_ok=True)
        write_wav(wav, samples)
        ogg = os.path.join(OUT, f"music_{name}.ogg")
        subprocess.run(["sox", wav, "-C", "3", ogg], check=True)
        print(f"{name}: {n / RATE:.2f} s, seam step {seam:.4f} (99% of steps under {typical:.4f})")
    return 0


if __name__ == "__main__":
    sys.exit(main())
