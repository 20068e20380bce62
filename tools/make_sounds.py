#!/usr/bin/env python3
"""Writes the game's 30 numbered sound effects to content/sound/se00.wav .. se29.wav.

Each effect is a short synthesised tone, click or chime (22050 Hz, mono, 16-bit). The output
is deterministic, so running it again reproduces the committed files byte for byte.

    python3 tools/make_sounds.py            # into content/sound/
    python3 tools/make_sounds.py OUT_DIR
"""
import math
import os
import random
import struct
import sys
import wave

RATE = 22050
PEAK = 0.6  # of full scale, leaving room for two effects at once


def envelope(i, n, attack=0.005, release=0.05):
    """Fast attack, exponential-ish decay to silence at the end."""
    t = i / RATE
    a = min(1.0, t / attack) if attack > 0 else 1.0
    left = (n - i) / RATE
    r = min(1.0, left / release) if release > 0 else 1.0
    return a * r


def tone(freqs, seconds, decay=6.0, wave_shape="sine", sweep=0.0):
    """Sum of partials with an exponential decay; `sweep` bends the pitch (octaves per second)."""
    n = int(RATE * seconds)
    out = []
    phases = [0.0] * len(freqs)
    for i in range(n):
        t = i / RATE
        s = 0.0
        for k, f in enumerate(freqs):
            f_now = f * (2.0 ** (sweep * t))
            phases[k] += 2 * math.pi * f_now / RATE
            p = phases[k]
            if wave_shape == "square":
                v = 1.0 if math.sin(p) >= 0 else -1.0
                v *= 0.5
            elif wave_shape == "triangle":
                v = 2 / math.pi * math.asin(math.sin(p))
            else:
                v = math.sin(p)
            s += v / len(freqs)
        out.append(s * math.exp(-decay * t) * envelope(i, n))
    return out


def noise(seconds, seed, decay=10.0, smooth=0.0):
    """Decaying noise; `smooth` (0..1) low-passes it for thuds and whooshes."""
    rng = random.Random(seed)
    n = int(RATE * seconds)
    out, last = [], 0.0
    for i in range(n):
        v = rng.uniform(-1, 1)
        last = smooth * last + (1 - smooth) * v
        out.append(last * math.exp(-decay * i / RATE) * envelope(i, n))
    return out


def notes(seq, gap=0.0):
    """Plays clips one after another, with `gap` seconds of overlap removed between them."""
    out = []
    for clip in seq:
        start = max(0, len(out) - int(gap * RATE))
        out.extend([0.0] * max(0, start + len(clip) - len(out)))
        for i, v in enumerate(clip):
            out[start + i] += v
    return out


def mix(*clips):
    n = max(len(c) for c in clips)
    return [sum(c[i] for c in clips if i < len(c)) for i in range(n)]


def normalise(samples):
    top = max(1e-9, max(abs(v) for v in samples))
    return [v / top * PEAK for v in samples]


# Sound numbers as the game plays them; 2, 17, 18 and 21 are free for scenes.
EFFECTS = {
    0: lambda: notes([tone([784], 0.12, 8), tone([1175], 0.28, 7)], 0.02),      # saved
    1: lambda: notes([tone([880], 0.07, 4), tone([1109], 0.07, 4),
                      tone([1319, 2637], 0.2, 9)], 0.01),                        # item taken
    2: lambda: tone([520], 0.1, 30, sweep=2.0),                                  # soft pop
    3: lambda: mix(noise(0.1, 3, 90), tone([1800], 0.1, 80)),                  # dial click
    4: lambda: notes([tone([523, 1046], 0.1, 5), tone([659, 1318], 0.1, 5),
                      tone([784, 1568], 0.3, 6)], 0.02),                         # right answer
    5: lambda: tone([110, 116], 0.35, 4, "square"),                              # wrong answer
    6: lambda: noise(0.35, 6, 5, 0.92),                                          # whoosh
    7: lambda: tone([220, 330, 440], 0.5, 2, "triangle", sweep=0.6),             # sequence starts
    8: lambda: mix(tone([2400], 0.1, 120), noise(0.1, 8, 150)),                # interface tick
    9: lambda: mix(noise(0.15, 9, 25, 0.8), tone([140], 0.15, 20)),              # clunk
    10: lambda: tone([300, 307], 0.4, 3, "triangle", sweep=-0.8),                # door creak
    11: lambda: tone([180, 186], 0.4, 3, "square", sweep=0.5),                   # heavy door
    12: lambda: tone([1568, 2349, 3136], 0.4, 7),                                # metallic ding
    13: lambda: mix(noise(0.2, 13, 18, 0.95), tone([70], 0.2, 14)),              # thud
    14: lambda: notes([noise(0.05, 14 + k, 60, 0.5) for k in range(5)], 0.0),    # rattle
    15: lambda: noise(0.3, 15, 6, 0.85),                                         # slide
    16: lambda: tone([392, 784, 1176, 1568], 0.5, 3),                            # ending 1 bell
    17: lambda: tone([988, 1480], 0.3, 8),                                       # free chime
    18: lambda: tone([660], 0.15, 15, "triangle"),                               # free blip
    19: lambda: mix(noise(0.1, 19, 70), tone([900], 0.1, 40, "square")),       # latch
    20: lambda: tone([196, 392], 0.4, 6, "triangle", sweep=-0.3),                # twang
    21: lambda: tone([440, 880], 0.2, 10),                                       # free ding
    22: lambda: tone([262, 524, 786], 0.5, 2.5),                                 # ending 2 bell
    23: lambda: notes([mix(noise(0.07, 23, 50, 0.9), tone([110], 0.07, 40)),
                       mix(noise(0.07, 24, 50, 0.9), tone([110], 0.07, 40))], -0.06),  # knock
    24: lambda: notes([tone([2093], 0.06, 20), tone([2637], 0.06, 20),
                       tone([3136], 0.15, 15)], 0.0),                            # sparkle
    25: lambda: tone([440], 0.1, 25, "square"),                                  # step blip
    26: lambda: mix(noise(0.5, 26, 3, 0.97), tone([55, 58], 0.5, 3)),            # rumble
    27: lambda: mix(noise(0.3, 27, 8, 0.9), tone([120], 0.3, 10, sweep=0.7)),    # drawer
    28: lambda: notes([mix(noise(0.05, 28, 80), tone([1200], 0.05, 60)),
                       mix(noise(0.08, 29, 50), tone([800], 0.08, 40))], -0.05),  # key turn
    29: lambda: notes([tone([3520], 0.08, 30), tone([2960], 0.12, 25)], 0.0),    # key clink
}


def write(path, samples):
    frames = b"".join(struct.pack("<h", int(max(-1.0, min(1.0, v)) * 32767)) for v in samples)
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(frames)


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    out_dir = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "..", "content", "sound")
    os.makedirs(out_dir, exist_ok=True)
    for number in range(30):
        samples = normalise(EFFECTS[number]())
        seconds = len(samples) / RATE
        assert 0.1 <= seconds <= 0.5, (number, seconds)
        write(os.path.join(out_dir, "se%02d.wav" % number), samples)


if __name__ == "__main__":
    main()
