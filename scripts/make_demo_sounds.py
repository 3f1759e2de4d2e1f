#!/usr/bin/env python3
"""Writes the demo game's sounds (examples/demo/sounds/*.wav) from nothing but arithmetic,
so every byte of them is made here. Run from anywhere: python3 scripts/make_demo_sounds.py"""
import math
import os
import struct
import wave

RATE = 22050
HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "..", "examples", "demo", "sounds")


def write(name, samples):
    with wave.open(os.path.join(OUT, name + ".wav"), "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(b"".join(struct.pack("<h", max(-32767, min(32767, round(s * 32767)))) for s in samples))


def bounce():
    # A short blip that drops in pitch and dies away quickly.
    n = int(0.08 * RATE)
    phase, out = 0.0, []
    for i in range(n):
        t = i / RATE
        phase += 2 * math.pi * (900 - 4000 * t) / RATE
        out.append(0.4 * math.exp(-t * 40) * math.sin(phase))
    return out


def chime():
    # Two bell-like notes a fifth apart, the second a little later.
    n = int(0.5 * RATE)
    out = []
    for i in range(n):
        t = i / RATE
        s = math.exp(-t * 8) * math.sin(2 * math.pi * 1046.5 * t)
        if t > 0.08:
            u = t - 0.08
            s += math.exp(-u * 8) * math.sin(2 * math.pi * 1568.0 * u)
        out.append(0.25 * s)
    return out


def ambience():
    # A soft chord that swells and settles; two seconds, every partial a whole number of
    # cycles long so the loop joins without a click.
    seconds = 2
    n = seconds * RATE
    partials = [(110.0, 0.5), (165.0, 0.3), (220.0, 0.2), (277.5, 0.15)]
    out = []
    for i in range(n):
        t = i / RATE
        swell = 0.75 + 0.25 * math.sin(2 * math.pi * t / seconds)
        out.append(0.12 * swell * sum(a * math.sin(2 * math.pi * f * t) for f, a in partials))
    return out


if __name__ == "__main__":
    os.makedirs(OUT, exist_ok=True)
    write("snd_bounce", bounce())
    write("snd_chime", chime())
    write("snd_ambience", ambience())
