#!/usr/bin/env python3
"""Writes the game's two looping music tracks to content/sound/.

    bgm_room.wav     16 s, a calm arpeggio over soft chords (the room)
    bgm_ending.wav   12 s, a warmer, brighter progression (the endings)

22050 Hz, mono, 16-bit. Notes that ring past the end of a track wrap around to its start, so
the track loops without a click. The output is deterministic: running this again reproduces
the committed files byte for byte.

    python3 tools/make_music.py            # into content/sound/
    python3 tools/make_music.py OUT_DIR
"""
import math
import os
import struct
import sys
import wave

RATE = 22050
PEAK = 0.45  # of full scale: music sits under the sound effects


def midi_hz(note):
    return 440.0 * 2.0 ** ((note - 69) / 12.0)


def add_note(buf, start, seconds, note, gain, decay, partials, attack=0.01):
    """Adds a plucked or bowed note into the circular buffer `buf` from sample `start`."""
    n = len(buf)
    f = midi_hz(note)
    count = int(seconds * RATE)
    steps = [2 * math.pi * f * k / RATE for k, _ in partials]
    for i in range(count):
        t = i / RATE
        env = min(1.0, t / attack) * math.exp(-decay * t)
        tail = min(1.0, (count - i) / (0.05 * RATE))  # fade out the last 50 ms
        s = 0.0
        for (_, amp), step in zip(partials, steps):
            s += amp * math.sin(step * i)
        buf[(start + i) % n] += gain * env * tail * s


PLUCK = [(1, 1.0), (2, 0.35), (3, 0.12)]
PAD = [(1, 1.0), (2, 0.2), (0.5, 0.3)]


def render(bpm, bars, chords, pattern, melody=None):
    """`chords`: one list of MIDI notes per bar; `pattern`: indexes into the chord per eighth."""
    beat = 60.0 / bpm
    eighth = beat / 2
    bar_len = 4 * beat
    total = int(round(bars * bar_len * RATE))
    buf = [0.0] * total
    for b in range(bars):
        chord = chords[b % len(chords)]
        bar_start = b * bar_len
        for note in chord[:3]:  # a soft pad, an octave down
            add_note(buf, int(bar_start * RATE), bar_len * 1.1, note - 12, 0.10, 0.6, PAD, 0.4)
        for k, idx in enumerate(pattern):
            start = bar_start + k * eighth
            add_note(buf, int(start * RATE), 1.6, chord[idx], 0.22, 2.8, PLUCK)
    if melody:
        for start_beats, length_beats, note in melody:
            add_note(buf, int(start_beats * beat * RATE), length_beats * beat + 0.6, note, 0.16,
                     1.2, [(1, 1.0), (2, 0.1)], 0.03)
    peak = max(abs(s) for s in buf) or 1.0
    return [s / peak * PEAK for s in buf]


def write(path, samples):
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(b"".join(struct.pack("<h", int(round(s * 32767))) for s in samples))


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(
        os.path.dirname(os.path.abspath(__file__)), "..", "content", "sound")
    os.makedirs(out, exist_ok=True)
    # The room: A minor, F, C, G at 60 bpm, four bars of 4 s.
    room = render(
        bpm=60,
        bars=4,
        chords=[[57, 60, 64, 69], [53, 57, 60, 65], [48, 52, 55, 60], [55, 59, 62, 67]],
        pattern=[0, 1, 2, 3, 2, 1, 2, 1])
    write(os.path.join(out, "bgm_room.wav"), room)
    # The endings: D major, B minor, G, A at 80 bpm, four bars of 3 s, with a slow tune on top.
    ending = render(
        bpm=80,
        bars=4,
        chords=[[62, 66, 69, 74], [59, 62, 66, 71], [55, 59, 62, 67], [57, 61, 64, 69]],
        pattern=[0, 2, 1, 3, 0, 2, 1, 3],
        melody=[(0, 2, 78), (2, 2, 76), (4, 3, 74), (7, 1, 71), (8, 2, 74), (10, 2, 76),
                (12, 4, 73)])
    write(os.path.join(out, "bgm_ending.wav"), ending)


if __name__ == "__main__":
    main()
