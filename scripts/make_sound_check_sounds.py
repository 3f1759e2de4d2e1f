#!/usr/bin/env python3
"""Writes the sounds of tests/games/sound_checks: pure tones whose frequency and level the
sound tests measure, and a tiny MIDI tune. Run: python3 scripts/make_sound_check_sounds.py"""
import math
import os
import struct
import wave

RATE = 48000
HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "..", "tests", "games", "sound_checks", "sounds")


def tone(name, hz, seconds, level=0.5):
    with wave.open(os.path.join(OUT, name + ".wav"), "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        n = round(seconds * RATE)
        w.writeframes(b"".join(struct.pack("<h", round(level * 32767 * math.sin(2 * math.pi * hz * i / RATE)))
                               for i in range(n)))


def midi(name):
    # Format 0, 96 ticks a quarter note at the default 120 beats a minute: three notes.
    events = b""
    for note in (60, 64, 67):
        events += bytes([0x00, 0x90, note, 100]) + bytes([0x60, 0x80, note, 0])
    events += bytes([0x00, 0xFF, 0x2F, 0x00])
    data = b"MThd" + struct.pack(">IHHH", 6, 0, 1, 96) + b"MTrk" + struct.pack(">I", len(events)) + events
    with open(os.path.join(OUT, name + ".mid"), "wb") as f:
        f.write(data)


if __name__ == "__main__":
    os.makedirs(OUT, exist_ok=True)
    tone("sine", 440, 1.0)    # a whole number of cycles: the loop joins cleanly
    tone("blip", 880, 0.05)
    tone("hum", 1000, 1.0)
    midi("tune")
