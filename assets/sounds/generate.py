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


def looped(samples, fade):
    # Blends the tail into the head, so a noise loop has no click at its seam.
    n = len(samples) - fade
    out = samples[:n]
    for i in range(fade):
        k = i / fade
        out[i] = out[i] * k + samples[n + i] * (1 - k)
    return out


def booster_loop():
    rng = random.Random(23)
    n, fade = RATE, RATE // 10
    out, low, band = [], 0.0, 0.0
    for i in range(n + fade):
        low += 0.08 * (rng.uniform(-1, 1) - low)
        band += 0.5 * (rng.uniform(-1, 1) - band)
        roar = 0.25 * math.sin(2 * math.pi * 70 * i / RATE) + 0.1 * math.sin(2 * math.pi * 140 * i / RATE)
        out.append(1.6 * low + 0.12 * band + roar)
    return looped(out, fade)


def bolt():
    # A short metallic clink: inharmonic partials that die quickly.
    n = int(RATE * 0.25)
    out = []
    for i in range(n):
        t = i / RATE
        s = sum(a * math.sin(2 * math.pi * f * t) for f, a in ((1250, 0.4), (2630, 0.25), (4110, 0.15)))
        out.append(s * math.exp(-t * 18) * envelope(i, n, 0.005, 0.2))
    return out


def magnet():
    # A humming sweep upwards with a wobble.
    n = int(RATE * 0.5)
    out, phase = [], 0.0
    for i in range(n):
        t = i / RATE
        phase += 2 * math.pi * (220 + 500 * t + 30 * math.sin(2 * math.pi * 18 * t)) / RATE
        out.append((0.35 * math.sin(phase) + 0.15 * math.sin(2 * phase)) * envelope(i, n, 0.03, 0.3))
    return out


def health():
    notes = [659.25, 987.77]
    step = int(RATE * 0.14)
    out = []
    for k, f in enumerate(notes):
        m = step if k == 0 else step * 2
        for i in range(m):
            s = math.sin(2 * math.pi * f * i / RATE) + 0.25 * math.sin(6 * math.pi * f * i / RATE)
            out.append(0.35 * s * envelope(i, m, 0.02, 0.7))
    return out


def smash(seed, pitch):
    # A traffic car knocked away by the booster: a thump, a crunch and scattered glass.
    rng = random.Random(seed)
    n = int(RATE * 0.5)
    pings = [(rng.uniform(0.03, 0.3), rng.uniform(2500, 5000)) for _ in range(6)]
    out = []
    for i in range(n):
        t = i / RATE
        thump = math.sin(2 * math.pi * (pitch - 100 * t) * t) * math.exp(-t * 10)
        crunch = rng.uniform(-1, 1) * math.exp(-t * 12)
        glass = sum(math.sin(2 * math.pi * f * (t - s)) * math.exp(-(t - s) * 30) for s, f in pings if t >= s)
        out.append(0.6 * thump + 0.4 * crunch + 0.08 * glass)
    return out


def explosion():
    rng = random.Random(31)
    n = int(RATE * 0.9)
    out, low = [], 0.0
    for i in range(n):
        t = i / RATE
        low += 0.06 * (rng.uniform(-1, 1) - low)
        boom = math.sin(2 * math.pi * (55 - 30 * t) * t) * math.exp(-t * 5)
        out.append((2.2 * low * math.exp(-t * 3.5) + 0.5 * boom) * envelope(i, n, 0.005, 0.3))
    return out


def level_failed():
    # Three falling notes, the last one held.
    notes = [392.0, 329.63, 261.63]
    step = int(RATE * 0.28)
    out = []
    for k, f in enumerate(notes):
        m = step if k < len(notes) - 1 else step * 3
        for i in range(m):
            t = i / RATE
            vib = 1 + (0.01 * math.sin(2 * math.pi * 5 * t) if k == len(notes) - 1 else 0)
            s = math.sin(2 * math.pi * f * vib * t) + 0.4 * math.sin(4 * math.pi * f * vib * t)
            out.append(0.3 * s * envelope(i, m, 0.02, 0.5))
    return out


def beep(freq, seconds):
    # The start lights: a clean tone with a quick decay.
    n = int(RATE * seconds)
    out = []
    for i in range(n):
        t = i / RATE
        s = math.sin(2 * math.pi * freq * t) + 0.25 * math.sin(6 * math.pi * freq * t)
        out.append(0.4 * s * envelope(i, n, 0.005, 0.35))
    return out


def race_finish():
    # A rising fanfare of four notes, the last one held.
    notes = [523.25, 659.25, 783.99, 1046.5]
    step = int(RATE * 0.14)
    out = []
    for k, f in enumerate(notes):
        m = step if k < len(notes) - 1 else step * 5
        for i in range(m):
            t = i / RATE
            s = math.sin(2 * math.pi * f * t) + 0.3 * math.sin(4 * math.pi * f * t)
            out.append(0.3 * s * envelope(i, m, 0.01, 0.4))
    return out


if __name__ == "__main__":
    write("engine.wav", engine_loop())
    write("skid.wav", skid())
    write("hit.wav", hit())
    write("coin.wav", coin())
    write("checkpoint.wav", checkpoint())
    samples, rate = music_loop()
    write("music.wav", samples, rate)
    write("booster.wav", booster_loop())
    write("bolt.wav", bolt())
    write("magnet.wav", magnet())
    write("health.wav", health())
    for k, (seed, pitch) in enumerate(((41, 120), (43, 95), (47, 150)), start=1):
        write("smash%d.wav" % k, smash(seed, pitch))
    write("explosion.wav", explosion())
    write("level_failed.wav", level_failed())
    write("countdown.wav", beep(660.0, 0.3))
    write("go.wav", beep(1320.0, 0.6))
    write("race_finish.wav", race_finish())
