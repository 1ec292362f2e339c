#!/usr/bin/env python3
"""Writes the feedback sounds of the collector (PCM WAVE, 16-bit stereo, 44 100 Hz).

SoundSuccess.wav: a short bright rising two-note chime (about 1.1 s).
SoundUnsuccess.wav: a low falling double buzz (about 0.8 s).
Run from this folder; the files are committed, so this only needs running after a change.
"""
import math
import struct
import wave

RATE = 44100


def note(freq, seconds, volume, decay, harmonics=((1, 1.0),), square=False):
    frames = []
    n = int(RATE * seconds)
    attack = int(RATE * 0.008)
    for i in range(n):
        t = i / RATE
        env = math.exp(-decay * t)
        if i < attack:
            env *= i / attack
        tail = n - i
        if tail < attack:
            env *= tail / attack
        v = 0.0
        for mult, amp in harmonics:
            s = math.sin(2 * math.pi * freq * mult * t)
            if square:
                s = max(-1.0, min(1.0, 3.0 * s))
            v += amp * s
        frames.append(volume * env * v)
    return frames


def silence(seconds):
    return [0.0] * int(RATE * seconds)


def write(name, samples):
    peak = max(abs(s) for s in samples) or 1.0
    scale = 0.8 * 32767 / peak
    with wave.open(name, "wb") as w:
        w.setnchannels(2)
        w.setsampwidth(2)
        w.setframerate(RATE)
        data = bytearray()
        for s in samples:
            v = int(s * scale)
            data += struct.pack("<hh", v, v)
        w.writeframes(bytes(data))


bell = ((1, 1.0), (2, 0.35), (3, 0.12))
success = note(1046.5, 0.16, 1.0, 6.0, bell) + note(1568.0, 0.94, 1.0, 4.5, bell)
write("sounds/SoundSuccess.wav", success)

buzz = ((1, 1.0), (2, 0.3))
unsuccess = (note(330.0, 0.3, 1.0, 2.0, buzz, square=True) + silence(0.08)
             + note(220.0, 0.42, 1.0, 2.5, buzz, square=True))
write("sounds/SoundUnsuccess.wav", unsuccess)
