#!/usr/bin/env python3
"""Synthesises the game's sound clips into this folder: python3 generate.py

Every clip is made here from sine waves and seeded noise, so the files carry no licence
condition and the same script always writes the same bytes.
"""
import math
import os
import random
import struct
import wave

RATE = 22050
HERE = os.path.dirname(os.path.abspath(__file__))


def write(name, samples, rate=RATE):
    path = os.path.join(HERE, name)
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(rate)
        w.writeframes(b"".join(struct.pack("<h", int(max(-1.0, min(1.0, s)) * 32000)) for s in samples))


def envelope(i, n, attack=0.01, release=0.1):
    t = i / n
    a = min(1.0, t / attack) if attack > 0 else 1.0
    r = min(1.0, (1.0 - t) / release) if release > 0 else 1.0
    return a * r


def engine_loop():
    # A whole number of cycles of every partial, so the loop has no click at its seam.
    n = RATE // 2
    base = 2 * math.pi * 60 / RATE  # 30 cycles in half a second
    return [0.35 * math.sin(base * i) + 0.2 * math.sin(2 * base * i) + 0.12 * math.sin(3 * base * i + 1)
            + 0.08 * math.sin(8 * base * i) * (0.5 + 0.5 * math.sin(base / 6 * i)) for i in range(n)]


def skid():
    rng = random.Random(7)
    n = int(RATE * 0.4)
    out, low = [], 0.0
    for i in range(n):
        low += 0.25 * (rng.uniform(-1, 1) - low)
        squeal = 0.3 * math.sin(2 * math.pi * (1800 + 200 * math.sin(i / 900)) * i / RATE)
        out.append((0.5 * low + squeal) * envelope(i, n, 0.05, 0.3))
    return out


def hit():
    rng = random.Random(11)
    n = int(RATE * 0.3)
    out = []
    for i in range(n):
        t = i / RATE
        thump = math.sin(2 * math.pi * (90 - 120 * t) * t) * math.exp(-t * 14)
        crunch = rng.uniform(-1, 1) * math.exp(-t * 25)
        out.append(0.7 * thump + 0.45 * crunch)
    return out


def coin():
    n = int(RATE * 0.18)
    out = []
    for i in range(n):
        f = 988 if i < n * 0.35 else 1319
        out.append(0.5 * math.sin(2 * math.pi * f * i / RATE) * envelope(i, n, 0.02, 0.5))
    return out


def checkpoint():
    notes = [523.25, 659.25, 783.99, 1046.5]
    step = int(RATE * 0.12)
    out = []
    for k, f in enumerate(notes):
        m = step if k < len(notes) - 1 else step * 2
        for i in range(m):
            s = math.sin(2 * math.pi * f * i / RATE) + 0.3 * math.sin(4 * math.pi * f * i / RATE)
            out.append(0.35 * s * envelope(i, m, 0.02, 0.6))
    return out


def music_loop():
    rate = 11025
    beat = rate // 4  # 240 beats a minute, 16 beats: a four-second loop
    bass = [110.0, 110.0, 146.83, 130.81]
    arp = [440.0, 523.25, 659.25, 523.25]
    out = []
    for b in range(16):
        root = bass[b // 4]
        for i in range(beat):
            t = i / rate
            s = 0.3 * math.sin(2 * math.pi * root * t) * math.exp(-t * 3)
            s += 0.15 * math.sin(2 * math.pi * arp[b % 4] * (root / 110.0) * t) * math.exp(-t * 8)
            out.append(s)
    return out, rate


if __name__ == "__main__":
    write("engine.wav", engine_loop())
    write("skid.wav", skid())
    write("hit.wav", hit())
    write("coin.wav", coin())
    write("checkpoint.wav", checkpoint())
    samples, rate = music_loop()
    write("music.wav", samples, rate)
