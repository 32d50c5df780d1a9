#!/usr/bin/env python3
"""Synthesises the game's sound effects and music as 16-bit mono WAV files.

    synth.py --list          prints the output paths (relative to the generated asset root)
    synth.py --out DIR       writes them under DIR (unchanged files are left untouched)

Everything is made from sine, triangle and noise voices with soft envelopes: short, round
effects and two gentle loops. The loops are rendered on a circular buffer, so a note that rings
past the end continues at the start and the music loops without a click.
"""

import argparse
import io
import math
import os
import random
import struct
import sys
import wave

RATE = 22050
TAU = 2 * math.pi

SFX = "Resources/SoundEffect"
MUSIC = "Resources/Music"


def note_hz(n):
    """Frequency of a note given in semitones from A4 (440 Hz)."""
    return 440.0 * 2 ** (n / 12)


# Semitones from A4 of some notes, for writing tunes legibly.
N = {name: i - 9 + 12 * (octave - 4)
     for octave in range(2, 7)
     for i, name in enumerate(["C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B"])
     for name in [f"{name}{octave}"]}


def _n(name):
    return N[name]


class Buffer:
    def __init__(self, seconds, loop=False):
        self.samples = [0.0] * int(seconds * RATE)
        self.loop = loop

    def add(self, start, values):
        n = len(self.samples)
        i0 = int(start * RATE)
        for k, v in enumerate(values):
            i = i0 + k
            if i >= n:
                if not self.loop:
                    break
                i %= n
            self.samples[i] += v

    def wav(self, gain=1.0):
        peak = max(1e-9, max(abs(s) for s in self.samples))
        scale = gain * 0.89 / peak if peak * gain > 0.89 else gain
        out = io.BytesIO()
        with wave.open(out, "wb") as w:
            w.setnchannels(1)
            w.setsampwidth(2)
            w.setframerate(RATE)
            w.writeframes(b"".join(struct.pack("<h", int(max(-1, min(1, s * scale)) * 32767)) for s in self.samples))
        return out.getvalue()


def envelope(i, n, attack, release):
    a = int(attack * RATE)
    r = int(release * RATE)
    if i < a:
        return i / max(1, a)
    if i > n - r:
        return max(0.0, (n - i) / max(1, r))
    return 1.0


def tone(freq, seconds, volume=0.3, attack=0.005, release=0.08, shape="sine", sweep=0.0, vibrato=0.0,
         decay=0.0, harmonics=()):
    """A single voice; sweep moves the pitch by that many semitones over the note."""
    n = int(seconds * RATE)
    phase = 0.0
    out = []
    for i in range(n):
        t = i / RATE
        f = freq * 2 ** (sweep * i / max(1, n) / 12)
        if vibrato:
            f *= 1 + 0.006 * math.sin(TAU * vibrato * t)
        phase += TAU * f / RATE
        if shape == "triangle":
            v = 2 / math.pi * math.asin(math.sin(phase))
        else:
            v = math.sin(phase)
        for k, amp in harmonics:
            v += amp * math.sin(phase * k)
        e = envelope(i, n, attack, release)
        if decay:
            e *= math.exp(-decay * t)
        out.append(v * e * volume)
    return out


def noise(seconds, volume=0.2, attack=0.002, release=0.05, smooth=0.0, seed=1):
    rnd = random.Random(seed)
    n = int(seconds * RATE)
    out, last = [], 0.0
    for i in range(n):
        x = rnd.uniform(-1, 1)
        last = last * smooth + x * (1 - smooth)
        out.append(last * envelope(i, n, attack, release) * volume)
    return out


def bell(freq, seconds, volume=0.25):
    return tone(freq, seconds, volume, attack=0.002, release=seconds * 0.5, decay=4.0,
                harmonics=((2, 0.35), (3, 0.12), (4.2, 0.08)))


# ---------------------------------------------------------------- effects

def tickle():
    b = Buffer(0.32)
    b.add(0, tone(note_hz(_n("E5")), 0.16, 0.35, sweep=7, harmonics=((2, 0.2),)))
    b.add(0.1, tone(note_hz(_n("B5")), 0.2, 0.3, sweep=5, release=0.12, harmonics=((2, 0.15),)))
    return b


def click():
    b = Buffer(0.09)
    b.add(0, tone(note_hz(_n("A5")), 0.06, 0.4, attack=0.001, release=0.04, sweep=-5))
    b.add(0, noise(0.02, 0.08, smooth=0.5))
    return b


def turn_click():
    b = Buffer(0.06)
    b.add(0, tone(1800, 0.03, 0.3, attack=0.0005, release=0.025))
    return b


def crystal():
    b = Buffer(0.9)
    for k, name in enumerate(["E6", "B5", "G#6", "E6"]):
        b.add(k * 0.07, bell(note_hz(_n(name)), 0.6, 0.22))
    return b


def loot():
    b = Buffer(0.3)
    b.add(0, bell(note_hz(_n("B5")), 0.12, 0.3))
    b.add(0.07, bell(note_hz(_n("E6")), 0.22, 0.3))
    return b


def adventure_start():
    b = Buffer(0.95)
    for k, name in enumerate(["C5", "E5", "G5"]):
        b.add(k * 0.12, tone(note_hz(_n(name)), 0.18, 0.25, shape="triangle", release=0.06))
    b.add(0.36, tone(note_hz(_n("C6")), 0.5, 0.28, shape="triangle", release=0.3, vibrato=5))
    b.add(0.36, tone(note_hz(_n("G5")), 0.5, 0.15, release=0.3))
    return b


def house_up():
    b = Buffer(0.6)
    b.add(0, tone(note_hz(_n("C4")), 0.5, 0.3, sweep=19, attack=0.05, release=0.15, shape="triangle"))
    b.add(0, noise(0.5, 0.05, attack=0.1, release=0.2, smooth=0.9))
    return b


def house_shaking():
    b = Buffer(0.55)
    for k in range(6):
        b.add(k * 0.08, tone(note_hz(_n("G3")) * (1.06 if k % 2 else 1), 0.07, 0.3, release=0.03, shape="triangle"))
        b.add(k * 0.08, noise(0.04, 0.06, smooth=0.6, seed=k + 3))
    return b


def house_down():
    b = Buffer(0.8)
    b.add(0, tone(note_hz(_n("C3")), 0.3, 0.5, sweep=-7, attack=0.002, release=0.2))
    b.add(0, noise(0.15, 0.15, smooth=0.85))
    b.add(0.2, bell(note_hz(_n("G5")), 0.5, 0.18))
    b.add(0.3, bell(note_hz(_n("C6")), 0.5, 0.18))
    return b


def stone():
    b = Buffer(2.2)
    b.add(0, tone(note_hz(_n("C4")), 1.6, 0.25, sweep=24, attack=0.6, release=0.4, vibrato=6, harmonics=((2, 0.2),)))
    for k, name in enumerate(["C6", "E6", "G6", "C7" if "C7" in N else "B6", "G6", "E6"]):
        b.add(0.9 + k * 0.12, bell(note_hz(_n(name)), 0.8, 0.14))
    b.add(0.5, noise(1.5, 0.04, attack=0.8, release=0.6, smooth=0.95))
    return b


def unlock_cat():
    b = Buffer(1.5)
    tune = [("G5", 0.0), ("C6", 0.12), ("E6", 0.24), ("G6", 0.36)]
    for name, t in tune:
        b.add(t, tone(note_hz(_n(name)), 0.2, 0.22, shape="triangle"))
    b.add(0.5, bell(note_hz(_n("C6")), 1.0, 0.2))
    b.add(0.5, bell(note_hz(_n("E6")), 1.0, 0.16))
    b.add(0.5, bell(note_hz(_n("G6")), 1.0, 0.14))
    return b


def gift_given():
    b = Buffer(0.7)
    for k, name in enumerate(["A5", "C#6", "E6"]):
        b.add(k * 0.09, bell(note_hz(_n(name)), 0.45, 0.22))
    return b


def card_flip():
    # A card of the summon reveal turning over: a soft swish and a light tick.
    b = Buffer(0.16)
    b.add(0, noise(0.1, 0.1, attack=0.01, release=0.06, smooth=0.7, seed=11))
    b.add(0.05, tone(note_hz(_n("E6")), 0.06, 0.18, attack=0.001, release=0.04))
    return b


def rare_reveal():
    # A rare card: a rising shimmer that lands on a bright chord.
    b = Buffer(1.1)
    for k, name in enumerate(["G5", "B5", "D6", "G6"]):
        b.add(k * 0.05, bell(note_hz(_n(name)), 0.5, 0.16))
    b.add(0.22, bell(note_hz(_n("B6")), 0.8, 0.18))
    b.add(0.22, bell(note_hz(_n("D6")), 0.8, 0.12))
    b.add(0, noise(0.6, 0.03, attack=0.2, release=0.3, smooth=0.95, seed=5))
    return b


def toast():
    # A purchase or a claim went through: two quick rising notes.
    b = Buffer(0.32)
    b.add(0, bell(note_hz(_n("C6")), 0.14, 0.24))
    b.add(0.08, bell(note_hz(_n("G6")), 0.22, 0.24))
    return b


def level_up():
    # The cat reached a new level: a short fanfare.
    b = Buffer(0.9)
    for k, name in enumerate(["C5", "E5", "G5", "C6"]):
        b.add(k * 0.08, tone(note_hz(_n(name)), 0.14, 0.22, shape="triangle", release=0.05))
    b.add(0.32, bell(note_hz(_n("E6")), 0.55, 0.18))
    b.add(0.32, bell(note_hz(_n("G6")), 0.55, 0.14))
    return b


# ---------------------------------------------------------------- music

def _song(bpm, chords, melody, bass_pattern, seconds_per_bar, voice_volume=0.12, pad="triangle"):
    bars = len(chords)
    b = Buffer(bars * seconds_per_bar, loop=True)
    beat = 60.0 / bpm
    for bar, chord in enumerate(chords):
        t0 = bar * seconds_per_bar
        for n in chord:
            b.add(t0, tone(note_hz(n), seconds_per_bar, voice_volume * 0.5, attack=0.3, release=0.6, shape=pad))
        for step, (offset, length) in enumerate(bass_pattern):
            root = chord[0] - 12
            b.add(t0 + offset * beat, tone(note_hz(root if step % 2 == 0 else root + 7), length * beat, voice_volume,
                                           attack=0.01, release=0.15, shape="triangle"))
    t = 0.0
    for name, beats in melody:
        if name:
            b.add(t, tone(note_hz(_n(name)), beats * beat * 0.95, voice_volume * 1.1, attack=0.01, release=0.25,
                          vibrato=5, harmonics=((2, 0.12), (3, 0.04))))
        t += beats * beat
    return b


def home_music():
    # C - Am - F - G, twice, at a bouncy 100 beats per minute (8 bars of 4 beats: 19.2 seconds).
    C, Am, F, G = ([_n("C4"), _n("E4"), _n("G4")], [_n("A3"), _n("C4"), _n("E4")],
                   [_n("F3"), _n("A3"), _n("C4")], [_n("G3"), _n("B3"), _n("D4")])
    chords = [C, Am, F, G, C, Am, F, G]
    melody = [("E5", 1), ("G5", 1), ("A5", 0.5), ("G5", 0.5), ("E5", 1),
              ("C5", 1), ("E5", 1), ("D5", 2),
              ("C5", 1), ("D5", 0.5), ("E5", 0.5), ("F5", 1), ("A5", 1),
              ("G5", 2), (None, 1), ("D5", 1),
              ("E5", 1), ("G5", 1), ("C6", 1), ("A5", 1),
              ("G5", 1), ("E5", 1), ("C5", 2),
              ("D5", 1), ("F5", 1), ("A5", 1), ("G5", 1),
              ("E5", 1), ("D5", 1), ("C5", 2)]
    return _song(100, chords, melody, [(0, 1), (1, 1), (2, 1), (3, 1)], 2.4)


def backstory_music():
    # A slow, dreamy Am - F - C - G at 72 beats per minute (8 bars: 26.7 seconds).
    Am, F, C, G = ([_n("A3"), _n("C4"), _n("E4")], [_n("F3"), _n("A3"), _n("C4")],
                   [_n("C4"), _n("E4"), _n("G4")], [_n("G3"), _n("B3"), _n("D4")])
    chords = [Am, F, C, G, Am, F, C, G]
    melody = [("E5", 2), ("A5", 1), ("G5", 1), ("F5", 3), ("C5", 1),
              ("E5", 2), ("G5", 2), ("D5", 4),
              ("C5", 1), ("E5", 1), ("A5", 2), ("F5", 2), ("A5", 2),
              ("G5", 2), ("E5", 1), ("C5", 1), ("D5", 4)]
    return _song(72, chords, melody, [(0, 2), (2, 2)], 4 * 60 / 72, voice_volume=0.1, pad="sine")


SOUNDS = {
    f"{SFX}/TickleCatSFX.wav": tickle,
    f"{SFX}/ButtonClick.wav": click,
    f"{SFX}/TurnTableClick.wav": turn_click,
    f"{SFX}/CrystalSound.wav": crystal,
    f"{SFX}/LootCollect.wav": loot,
    f"{SFX}/GiftGiven.wav": gift_given,
    f"{SFX}/AdventureStart.wav": adventure_start,
    f"{SFX}/HouseUp.wav": house_up,
    f"{SFX}/HouseShaking.wav": house_shaking,
    f"{SFX}/HouseDown.wav": house_down,
    f"{SFX}/StoneSummon.wav": stone,
    f"{SFX}/UnlockNewCat.wav": unlock_cat,
    f"{SFX}/CardFlip.wav": card_flip,
    f"{SFX}/RareReveal.wav": rare_reveal,
    f"{SFX}/Toast.wav": toast,
    f"{SFX}/LevelUp.wav": level_up,
    f"{MUSIC}/HomeBGM.wav": home_music,
    f"{MUSIC}/BackstoryBGM.wav": backstory_music,
}


def _write_if_changed(path, data):
    try:
        with open(path, "rb") as f:
            if f.read() == data:
                return False
    except FileNotFoundError:
        pass
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path + ".tmp", "wb") as f:
        f.write(data)
    os.replace(path + ".tmp", path)
    return True


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--list", action="store_true")
    ap.add_argument("--out")
    args = ap.parse_args()
    if args.list:
        sys.stdout.buffer.write("".join(p + "\n" for p in SOUNDS).encode("utf-8"))
        return 0
    if not args.out:
        ap.error("--out is needed")
    changed = sum(_write_if_changed(os.path.join(args.out, p), make().wav()) for p, make in SOUNDS.items())
    print(f"audio: {len(SOUNDS)} sounds, {changed} changed")
    return 0


if __name__ == "__main__":
    sys.exit(main())
