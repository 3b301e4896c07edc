#!/usr/bin/env python3
"""Writes the background tune: a gentle marimba melody over soft chords, 40 s.

Every note's tail wraps around to the start, so the tune loops without a seam.
usage: tune.py OUT.wav
"""

import array
import math
import sys
import wave

RATE = 22050
BEAT = 0.625  # 96 beats a minute: calm, not sleepy
BARS = 16
LENGTH = int(round(BARS * 4 * BEAT * RATE))

CHORDS = {"C": (48, 52, 55), "Am": (45, 48, 52), "F": (41, 45, 48), "G": (43, 47, 50),
          "Em": (40, 43, 47)}
PROGRESSION = ["C", "Am", "F", "G", "C", "Am", "F", "G", "F", "G", "Em", "Am", "F", "G", "C", "C"]

# Melody in eighth notes per bar; 0 is a rest. MIDI note numbers.
E4, G4, A4, B4, C5, D5, E5, F5, G5, A5, B5, C6 = 64, 67, 69, 71, 72, 74, 76, 77, 79, 81, 83, 84
MELODY = [
    [E5, 0, G5, 0, A5, G5, E5, 0],
    [C5, 0, E5, 0, D5, C5, A4, 0],
    [A4, 0, C5, 0, D5, 0, C5, A4],
    [B4, 0, D5, 0, G5, 0, 0, 0],
    [E5, 0, G5, 0, C6, 0, B5, A5],
    [A5, 0, E5, 0, D5, C5, E5, 0],
    [F5, 0, E5, 0, D5, 0, C5, A4],
    [B4, 0, C5, 0, D5, 0, 0, 0],
    [A4, C5, F5, 0, E5, 0, C5, 0],
    [D5, 0, B4, 0, G4, 0, B4, D5],
    [E5, 0, G5, 0, E5, D5, B4, 0],
    [C5, 0, E5, 0, A5, 0, G5, 0],
    [F5, 0, A5, 0, G5, F5, E5, 0],
    [D5, 0, G5, 0, F5, E5, D5, 0],
    [E5, 0, D5, 0, C5, 0, G4, 0],
    [C5, 0, 0, 0, 0, 0, 0, 0],
]


def freq(midi):
    return 440.0 * 2 ** ((midi - 69) / 12)


def voice(midi, kind):
    f = freq(midi)
    seconds = {"mallet": 1.3, "bass": 1.6, "pad": 1.0}[kind]
    out = []
    for i in range(int(seconds * RATE)):
        t = i / RATE
        attack = min(1.0, t / 0.006)
        if kind == "mallet":
            s = (math.sin(2 * math.pi * f * t) + 0.18 * math.sin(4 * math.pi * f * t) +
                 0.3 * math.sin(8 * math.pi * f * t) * math.exp(-t / 0.03))
            s *= math.exp(-t / 0.32)
        elif kind == "bass":
            s = (math.sin(2 * math.pi * f * t) + 0.25 * math.sin(4 * math.pi * f * t))
            s *= math.exp(-t / 0.55)
        else:
            s = math.sin(2 * math.pi * f * t) + 0.1 * math.sin(6 * math.pi * f * t)
            s *= math.exp(-t / 0.28)
        out.append(s * attack)
    # a short release keeps the cut-off silent
    for k in range(200):
        out[-200 + k] *= 1 - k / 200
    return out


def main(path):
    buf = array.array("d", [0.0]) * LENGTH
    cache = {}

    def put(start, midi, kind, gain):
        key = (midi, kind)
        if key not in cache:
            cache[key] = voice(midi, kind)
        s0 = int(round(start * RATE))
        for i, v in enumerate(cache[key]):
            buf[(s0 + i) % LENGTH] += v * gain

    for bar, chord in enumerate(PROGRESSION):
        t0 = bar * 4 * BEAT
        root, third, fifth = CHORDS[chord]
        put(t0, root - 12 + 12, "bass", 0.5)
        put(t0 + 2 * BEAT, root - 12 + 12 if bar % 2 else fifth - 12, "bass", 0.42)
        for step in range(8):
            note = (root, third, fifth, third)[step % 4] + 12
            put(t0 + step * BEAT / 2, note, "pad", 0.12 if step % 2 else 0.16)
        for step, note in enumerate(MELODY[bar]):
            if note:
                put(t0 + step * BEAT / 2, note, "mallet", 0.42)

    peak = max(abs(v) for v in buf) or 1.0
    pcm = array.array("h", (int(v / peak * 32000) for v in buf))
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(pcm.tobytes())


if __name__ == "__main__":
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    main(sys.argv[1])
