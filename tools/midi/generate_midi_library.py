#!/usr/bin/env python3
"""Writes the embedded MIDI library: chord progressions, single chords and scales.

Run from anywhere (Python 3 standard library only):

    python3 tools/midi/generate_midi_library.py [output folder]

The output folder defaults to resources/MidiFiles of this repository. Every file is rewritten,
byte for byte the same on every run, so a diff of resources/MidiFiles shows real changes only.

All files share one shape, because the MIDI-file player reads ticks as beats and loops the
whole file:
- SMF format 0, 480 ticks per quarter note, one track on MIDI channel 1;
- tempo 120 BPM and 4/4 in the track's head (the player follows the host's tempo anyway);
- whole 4/4 bars: the end-of-track event sits on the last bar line, and no note sounds past
  it, since the player sizes its loop from the latest event of the file;
- notes between 36 and 96 (the voicings keep to 40..81), chords held as block chords until
  the next chord starts; a pitch never starts again while it sounds.

Everything is written in C (C major or C minor), so the player's key setting transposes the
whole library alike.
"""

import os
import struct
import sys

TICKS_PER_QUARTER = 480
BEATS_PER_BAR = 4
TEMPO_BPM = 120
LOWEST_NOTE = 36
HIGHEST_NOTE = 96

NOTE_CLASSES = {"C": 0, "D": 2, "E": 4, "F": 5, "G": 7, "A": 9, "B": 11}

# Chord qualities as intervals above the root. Keys are the suffixes of the chord names below.
QUALITIES = {
    "": (0, 4, 7),
    "m": (0, 3, 7),
    "dim": (0, 3, 6),
    "aug": (0, 4, 8),
    "sus2": (0, 2, 7),
    "sus4": (0, 5, 7),
    "6": (0, 4, 7, 9),
    "m6": (0, 3, 7, 9),
    "69": (0, 4, 7, 9, 14),
    "add9": (0, 4, 7, 14),
    "madd9": (0, 3, 7, 14),
    "7": (0, 4, 7, 10),
    "maj7": (0, 4, 7, 11),
    "m7": (0, 3, 7, 10),
    "mmaj7": (0, 3, 7, 11),
    "m7b5": (0, 3, 6, 10),
    "dim7": (0, 3, 6, 9),
    "aug7": (0, 4, 8, 10),
    "7sus4": (0, 5, 7, 10),
    "9": (0, 4, 7, 10, 14),
    "maj9": (0, 4, 7, 11, 14),
    "m9": (0, 3, 7, 10, 14),
    "7b9": (0, 4, 7, 10, 13),
    "7#9": (0, 4, 7, 10, 15),
    "13": (0, 4, 10, 14, 21),
    "maj7#11": (0, 4, 7, 11, 18),
    "m11": (0, 3, 7, 10, 14, 17),
}

# Chord progressions: file name -> (chords, beats per chord, voicing). Beats default to one bar
# per chord; "parallel" keeps every chord in root position so the whole block moves with the
# bass instead of moving each voice to its nearest note.
PROGRESSIONS = {
    # Triads and suspensions, diatonic with the common borrowed chords.
    "Basics - 2Chord - Bridge": (["F", "G"],),
    "Basics - 2Chord - Crickets": (["Am", "Em"],),
    "Basics - 2Chord - Drama Queen": (["Cm", "Ab"],),
    "Basics - 2Chord - Elephant Egg": (["C", "Bb"],),
    "Basics - 2Chord - Galactic Pool": (["C", "E"],),
    "Basics - 2Chord - Gameshow": (["C", "D"],),
    "Basics - 2Chord - Heart": (["Am", "F"],),
    "Basics - 2Chord - Motor Oil": (["Cm", "Bb"],),
    "Basics - 2Chord - NOICE": (["F", "C"],),
    "Basics - 2Chord - NightTime Beach": (["Cm", "Gm"], [8, 8]),
    "Basics - 2Chord - Olive Oil": (["Cm", "F"],),
    "Basics - 2Chord - Optimist": (["C", "G"],),
    "Basics - 2Chord - Realistic": (["C", "Am"],),
    "Basics - 2Chord - Sitonit": (["C", "Csus4"], [6, 2]),
    "Basics - 2Chord - Snake Oil": (["Cm", "Db"],),
    "Basics - 2Chord - Sunset Beach": (["C", "F"], [8, 8]),
    "Basics - 2Chord - You Know It": (["G", "C"],),
    "Basics - 3Chord - Campfire": (["C", "F", "C", "G"],),
    "Basics - 4Chord - DoublePoppy": (["C", "G", "Am", "F"], [2, 2, 2, 2]),
    "Basics - 4Chord - Gravitas": (["Cm", "Ab", "Eb", "Bb"],),
    "Basics - 4Chord - Herbs Merbs": (["C", "Am", "F", "G"],),
    "Basics - 4Chord - Heroine": (["Am", "F", "C", "G"],),
    "Basics - 4Chord - Limes": (["C", "Em", "F", "G"],),
    "Basics - 4Chord - Long Beach": (["C", "F", "Am", "G"], [8, 8, 8, 8]),
    "Basics - 4Chord - Poppy": (["C", "G", "Am", "F"],),
    "Basics - 4Chord - Settle In": (["F", "G", "Em", "Am"],),
    "Basics - 4Chord - Smokey": (["Cm", "Fm", "Ab", "G"],),
    "Basics - 4Chord - Wholesome": (["C", "F", "C", "G"], [2, 2, 2, 2]),
    "Basics - 4Chord - Wonder Hit": (["F", "C", "G", "Am"],),
    # Triads with inversions and cadences.
    "Classical - 4Chord - Chorale": (["C", "Am", "Dm/F", "G"],),
    "Classical - 4Chord - Deus": (["C", "F", "C/G", "G"],),
    "Classical - 4Chord - Lament": (["Cm", "Bb", "Ab", "G"],),
    "Classical - 4Chord - Ode": (["C", "G/B", "Am", "G"],),
    "Classical - 4Chord - The Furnace": (["Cm", "Ab", "Fm", "G"],),
    "Classical - 8Chord - Acceptance": (["C", "G/B", "Am", "Am/G", "F", "C/E", "Dm", "G"],),
    "Classical - 8Chord - Circle": (["C", "F", "Bdim", "Em", "Am", "Dm", "G", "C"],),
    "Classical - 8Chord - Procession": (["Cm", "Fm", "Bb", "Eb", "Ab", "Ddim", "G", "Cm"],),
    # Sevenths, ninths and altered dominants.
    "Jazzy - 2Chord - Diftung": (["Dm9", "G13"],),
    "Jazzy - 2Chord - Growing Pains": (["Cm9", "F9"],),
    "Jazzy - 2Chord - Hafder": (["Cmaj7", "Ebmaj7"],),
    "Jazzy - 2Chord - In 10s": (["Am9", "Dm9"],),
    "Jazzy - 2Chord - Kar Le Urban": (["Cm7", "Abmaj7"],),
    "Jazzy - 2Chord - Kinda Thing": (["C69", "Bb9"],),
    "Jazzy - 2Chord - Modula": (["Cmaj7", "Dbmaj7"],),
    "Jazzy - 2Chord - Resolving": (["G7b9", "Cmaj9"],),
    "Jazzy - 2Chord - Revolving": (["Dm7", "G7"], [2, 2]),
    "Jazzy - 2Chord - The Thing": (["Cm7", "F7"],),
    "Jazzy - 2Chord - Velvet": (["Cmaj9", "Fmaj9"],),
    "Jazzy - 3Chord - Afternoon Vibe": (["Dm9", "G9", "Cmaj9"], [4, 4, 8]),
    "Jazzy - 3Chord - Androids": (["Cm9", "Abmaj7#11", "G7b9"], [4, 4, 8]),
    "Jazzy - 3Chord - Late Lounge": (["Dm7b5", "G7b9", "Cm9"], [4, 4, 8]),
    "Jazzy - 3Chord - Pool Vibers": (["Fmaj9", "Em7", "Dm9"], [4, 4, 8]),
    "Jazzy - 3Chord - Shalom": (["Cm9", "Fm9", "G7b9"], [8, 4, 4]),
    "Jazzy - 3Chord - Weirdo": (["Cmaj7#11", "Gbmaj7", "Bb13"], [4, 4, 8]),
    "Jazzy - 4Chord - 3625": (["Em7", "A7", "Dm7", "G7"],),
    "Jazzy - 4Chord - Hazi": (["Cmaj9", "Am9", "Dm9", "G13"],),
    "Jazzy - 4Chord - Our Next Guest": (["Cmaj7", "A7", "Dm7", "G7"], [2, 2, 2, 2]),
    "Jazzy - 4Chord - Rooftop": (["Fmaj9", "G13", "Em7", "Am9"],),
    "Jazzy - 4Chord - SideSteppin": (["Dm9", "Db7", "Cmaj9", "A7b9"],),
    "Jazzy - 4Chord - Sun Bun": (["Fmaj7", "Em7", "Dm7", "Cmaj7"],),
    # Anticipated changes: each chord after the first arrives half a beat early.
    "Jazzy - 4Chord - Syncopinco": (["Cm9", "Fm9", "Bb13", "Ebmaj7"], [3.5, 4, 4, 4.5]),
    # Added tones, suspensions, modal mixture and chromatic mediants.
    "Modern - 2Chord - Down the Hill": (["Cadd9", "G/B"],),
    "Modern - 2Chord - Further Down": (["Abmaj7", "Gsus4"],),
    "Modern - 2Chord - Going Away": (["Csus2", "Fsus2"],),
    "Modern - 2Chord - I Feel Sick": (["Cm", "Abm"],),
    "Modern - 2Chord - Jump is the Way": (["C", "D/C"],),
    "Modern - 2Chord - Love You Bye": (["Am7", "Fmaj7"],),
    "Modern - 2Chord - No Why": (["Cm7", "Dbmaj7"],),
    "Modern - 2Chord - Opulent Reserves": (["Cmaj7", "Abmaj7"], [8, 8]),
    "Modern - 2Chord - Please Stop": (["Fm7", "Gsus4"],),
    "Modern - 2Chord - Pool Divers": (["Fmaj7", "Cadd9/E"],),
    "Modern - 2Chord - Seriously": (["Cm", "Fm/Ab"],),
    "Modern - 2Chord - This is Better": (["Fadd9", "Cadd9"],),
    "Modern - 2Chord - Up is the Way": (["Em7", "Fmaj7"], [4, 4], "parallel"),
    "Modern - 3Chord - Peaceful Resolution": (["Fmaj7", "Gsus4", "Cadd9"], [4, 4, 8]),
    "Modern - 3Chord - Smile": (["C", "E7", "F"], [4, 4, 8]),
    "Modern - 3Chord - The Sun": (["Cadd9", "Fadd9", "Gsus4"], [8, 4, 4]),
    "Modern - 4Chord - Back and Forth": (["Cadd9", "G/B", "Am7", "G/B"],),
    "Modern - 4Chord - Discovery": (["Fmaj7", "G", "Em7", "Am"],),
    "Modern - 4Chord - Double Gun": (["Cm", "Eb", "Bb", "Ab"], [2, 2, 2, 2]),
    "Modern - 4Chord - Giving Up": (["Fm7", "Eb", "Db", "Cm"],),
    "Modern - 4Chord - Golden": (["C", "Gsus4", "Am7", "Fadd9"],),
    "Modern - 4Chord - Herbs Verbs": (["C", "Am7", "Fmaj7", "G7sus4"],),
    "Modern - 4Chord - Killer Vamp": (["Cm9", "Fm9", "Abmaj7", "G7#9"], [2, 2, 2, 2]),
    "Modern - 4Chord - Late Bloomer": (["Dm7", "Fmaj7", "Am7", "G"],),
    "Modern - 4Chord - Moony": (["Cmaj7", "Em7", "Abmaj7", "Gsus4"],),
    "Modern - 4Chord - Peaceful Dissolution": (["Cadd9", "Fmaj7", "Fm6", "Cmaj7"],),
    "Modern - 4Chord - Quirky": (["C", "Eb", "Ab", "G"],),
    "Modern - 4Chord - Rise Up": (["F", "G", "Am", "C"], [4, 4, 4, 4], "parallel"),
    "Modern - 4Chord - Sci Fi": (["Cm", "Abm", "E", "Gaug"],),
    "Modern - 4Chord - Showoff": (["F", "G", "E7", "Am"],),
    "Modern - 4Chord - So Close": (["Fadd9", "Gsus4", "Em7", "Am7"],),
    "Modern - 4Chord - Spiders": (["Cm", "Db", "Bdim7", "Ab"],),
    "Modern - 4Chord - Time Capsule": (["Fmaj7", "E7", "Am7", "C7"],),
    "Modern - 4Chord - Unexpected": (["C", "G", "Ab", "Bb"],),
    "Modern - 4Chord- Mars Ascending": (["Csus2", "Dsus2", "Ebsus2", "Fsus2"], [4, 4, 4, 4], "parallel"),
    "Modern - 5Chord - Omni": (["Cadd9", "G/B", "Am7", "Fmaj7", "Gsus4"], [4, 4, 4, 2, 2]),
    "Modern - 5Chord - Open Up": (["Csus2", "Fmaj7", "Am7", "Gsus4", "G"], [4, 4, 4, 2, 2]),
    "Modern - 5Chord - Please Stay": (["Am7", "Fmaj7", "C", "G/B", "E7"], [4, 4, 4, 2, 2]),
}

# Single chords on C4, exactly the notes of the named quality, held for one bar.
CHORDS = {
    "Chords - 3 Notes - Augmented": "aug",
    "Chords - 3 Notes - Diminished": "dim",
    "Chords - 3 Notes - Major": "",
    "Chords - 3 Notes - Minor": "m",
    "Chords - 3 Notes - Sus 2": "sus2",
    "Chords - 3 Notes - Sus 4": "sus4",
    "Chords - 4 Notes -  Dim 7": "dim7",
    "Chords - 4 Notes - Aug 7": "aug7",
    "Chords - 4 Notes - H Dim 7": "m7b5",
    "Chords - 4 Notes - Maj Min 7": "7",
    "Chords - 4 Notes - Major 7": "maj7",
    "Chords - 4 Notes - Minor 7": "m7",
}

# Scales from C4 as semitone steps of one octave: (ascending, descending or None for the same).
SCALES = {
    "Scales - Basics - Dorian": ((0, 2, 3, 5, 7, 9, 10), None),
    "Scales - Basics - Locrian": ((0, 1, 3, 5, 6, 8, 10), None),
    "Scales - Basics - Lydian": ((0, 2, 4, 6, 7, 9, 11), None),
    "Scales - Basics - Major": ((0, 2, 4, 5, 7, 9, 11), None),
    "Scales - Basics - Minor": ((0, 2, 3, 5, 7, 8, 10), None),
    "Scales - Basics - Mixolydian": ((0, 2, 4, 5, 7, 9, 10), None),
    "Scales - Basics - Phrygian": ((0, 1, 3, 5, 7, 8, 10), None),
    "Scales - Pentatonic - Major": ((0, 2, 4, 7, 9), None),
    "Scales - Pentatonic - Minor": ((0, 3, 5, 7, 10), None),
    "Scales - Special - Augmented": ((0, 3, 4, 7, 8, 11), None),
    "Scales - Special - Diminished": ((0, 2, 3, 5, 6, 8, 9, 11), None),
    "Scales - Special - Harmonic Min": ((0, 2, 3, 5, 7, 8, 11), None),
    "Scales - Special - Hijaz Kar": ((0, 1, 4, 5, 7, 8, 11), None),
    "Scales - Special - Hijaz": ((0, 1, 4, 5, 7, 8, 10), None),
    # Melodic minor the classical way: raised sixth and seventh going up, natural minor down.
    "Scales - Special - Melodic Min": ((0, 2, 3, 5, 7, 9, 11), (0, 2, 3, 5, 7, 8, 10)),
    "Scales - Special - Whole Tone": ((0, 2, 4, 6, 8, 10), None),
}

# Where chord voicings sit: the bass in the low octave, the upper voices around middle C.
BASS_RANGE = (40, 52)
UPPER_LOW = (52, 67)   # allowed lowest note of the upper voicing
UPPER_HIGH = 81        # highest note allowed in the upper voicing
UPPER_CENTRE = 65.0


def parse_chord(symbol):
    """'Abmaj7/C' -> (root pitch class, intervals, bass pitch class)."""
    head, _, bass = symbol.partition("/")

    def note_class(text):
        pc = NOTE_CLASSES[text[0]]
        used = 1
        if len(text) > 1 and text[1] in "b#":
            pc += -1 if text[1] == "b" else 1
            used = 2
        return pc % 12, used

    root, used = note_class(head)
    quality = head[used:]
    if quality not in QUALITIES:
        raise ValueError("unknown chord quality in " + symbol)
    bass_pc = root if not bass else note_class(bass)[0]
    if bass and len(bass) != note_class(bass)[1]:
        raise ValueError("bad bass note in " + symbol)
    return root, QUALITIES[quality], bass_pc


def upper_classes(root, intervals):
    """The pitch classes the upper voices play, lowest interval first. Five notes and more
    leave the root to the bass, as a pianist's rootless voicing would."""
    classes = []
    for interval in intervals:
        pc = (root + interval) % 12
        if pc not in classes:
            classes.append(pc)
    if len(classes) >= 5:
        classes.remove(root % 12)
    return classes


def close_voicing(classes, lowest):
    notes = [lowest]
    for pc in classes[1:]:
        note = notes[-1] + 1
        while note % 12 != pc:
            note += 1
        notes.append(note)
    return notes


def candidate_voicings(classes):
    """Close-position inversions, plus the chord stacked in the order of its intervals (third,
    fifth, seventh, ninth ...), which spreads extended chords the way players voice them."""
    ordered = sorted(classes, key=lambda pc: (pc - classes[0]) % 12)
    orders = [ordered[r:] + ordered[:r] for r in range(len(ordered))]
    if classes not in orders:
        orders.append(classes)
    for order in orders:
        for lowest in range(UPPER_LOW[0], UPPER_LOW[1] + 1):
            if lowest % 12 == order[0]:
                notes = close_voicing(order, lowest)
                if notes[-1] <= UPPER_HIGH:
                    yield notes


def movement(previous, notes):
    """Total distance the voices travel; unequal voice counts compare each note with the
    nearest note of the other chord."""
    if len(previous) == len(notes):
        return sum(abs(a - b) for a, b in zip(sorted(previous), sorted(notes)))
    there = sum(min(abs(n - p) for p in previous) for n in notes)
    back = sum(min(abs(p - n) for n in notes) for p in previous)
    return (there + back) / 2.0


def voice_progression(symbols, parallel):
    voicings = []
    previous_upper = None
    previous_bass = None
    for symbol in symbols:
        root, intervals, bass_pc = parse_chord(symbol)
        classes = upper_classes(root, intervals)

        if parallel:
            lowest = 60 + (root - 60) % 12
            upper = close_voicing(classes, lowest)
        else:
            def cost(notes):
                centre = sum(notes) / len(notes)
                spread = abs(centre - UPPER_CENTRE)
                if previous_upper is None:
                    return spread
                return movement(previous_upper, notes) + 0.35 * spread

            upper = min(candidate_voicings(classes), key=cost)

        basses = [n for n in range(BASS_RANGE[0], BASS_RANGE[1]) if n % 12 == bass_pc]
        target = previous_bass if previous_bass is not None else 46
        bass = min(basses, key=lambda n: (abs(n - target), n))
        while bass >= upper[0] - 2:
            bass -= 12

        voicings.append((bass, upper))
        previous_upper, previous_bass = upper, bass
    return voicings


class Track:
    """Events of one track as (tick, order, bytes); note-offs sort before note-ons on a tick."""

    def __init__(self):
        self.events = []

    def meta(self, tick, kind, data):
        self.events.append((tick, 0, bytes([0xFF, kind]) + vlq(len(data)) + data))

    def note(self, start, length, pitch, velocity):
        if not (LOWEST_NOTE <= pitch <= HIGHEST_NOTE) or not (1 <= velocity <= 127) or length <= 0:
            raise ValueError("note out of range: %r" % ((start, length, pitch, velocity),))
        self.events.append((start + length, 1, bytes([0x80, pitch, 0])))
        self.events.append((start, 2, bytes([0x90, pitch, velocity])))

    def encode(self, end_tick):
        body = bytearray()
        now = 0
        for tick, _, data in sorted(self.events, key=lambda e: (e[0], e[1], e[2][1:2])):
            if tick > end_tick:
                raise ValueError("event past the end of the file")
            body += vlq(tick - now) + data
            now = tick
        body += vlq(end_tick - now) + bytes([0xFF, 0x2F, 0x00])
        return b"MTrk" + struct.pack(">I", len(body)) + bytes(body)


def vlq(value):
    out = [value & 0x7F]
    value >>= 7
    while value:
        out.append(0x80 | (value & 0x7F))
        value >>= 7
    return bytes(reversed(out))


def beats_to_ticks(beats):
    ticks = beats * TICKS_PER_QUARTER
    if ticks != int(ticks):
        raise ValueError("beat position off the tick grid")
    return int(ticks)


def new_track(title):
    track = Track()
    track.meta(0, 0x03, title.encode("utf-8"))
    track.meta(0, 0x51, struct.pack(">I", round(60_000_000 / TEMPO_BPM))[1:])
    track.meta(0, 0x58, bytes([4, 2, 24, 8]))
    return track


def smf(track, total_beats):
    if total_beats <= 0 or total_beats % BEATS_PER_BAR:
        raise ValueError("length is not a whole number of 4/4 bars")
    header = b"MThd" + struct.pack(">IHHH", 6, 0, 1, TICKS_PER_QUARTER)
    return header + track.encode(beats_to_ticks(total_beats))


def progression_file(title, spec):
    symbols = spec[0]
    beats = spec[1] if len(spec) > 1 else [BEATS_PER_BAR] * len(symbols)
    parallel = len(spec) > 2 and spec[2] == "parallel"
    if len(beats) != len(symbols):
        raise ValueError(title + ": one length per chord")

    track = new_track(title)
    position = 0.0
    for index, (bass, upper) in enumerate(voice_progression(symbols, parallel)):
        start = beats_to_ticks(position)
        length = beats_to_ticks(beats[index])
        on_bar = position % BEATS_PER_BAR == 0
        accent = 6 if on_bar else 0
        track.note(start, length, bass, 86 + accent)
        for voice, pitch in enumerate(upper):
            top = voice == len(upper) - 1
            track.note(start, length, pitch, (82 if top else 74 + 2 * (voice % 2)) + accent)
        position += beats[index]
    return smf(track, position)


def chord_file(title, quality):
    track = new_track(title)
    for pitch in (60 + i for i in QUALITIES[quality]):
        track.note(0, beats_to_ticks(BEATS_PER_BAR), pitch, 88 if pitch == 60 else 80)
    return smf(track, BEATS_PER_BAR)


def scale_file(title, up, down):
    """Eighth notes from C4 up to C5 and back down, the last C held to the bar line."""
    down = down if down is not None else up
    pitches = [60 + s for s in up] + [72] + [60 + s for s in reversed(down)]
    eighth = TICKS_PER_QUARTER // 2
    eighths_per_bar = 2 * BEATS_PER_BAR
    bars = -(-len(pitches) // eighths_per_bar)
    total = bars * BEATS_PER_BAR

    track = new_track(title)
    for index, pitch in enumerate(pitches):
        length = eighth if index < len(pitches) - 1 else beats_to_ticks(total) - index * eighth
        velocity = 92 if pitch in (60, 72) else (84 if index % 2 == 0 else 74)
        track.note(index * eighth, length, pitch, velocity)
    return smf(track, total)


def build_library():
    files = {}
    for title, spec in PROGRESSIONS.items():
        files[title + ".mid"] = progression_file(title, spec)
    for title, quality in CHORDS.items():
        files[title + ".mid"] = chord_file(title, quality)
    for title, (up, down) in SCALES.items():
        files[title + ".mid"] = scale_file(title, up, down)
    return files


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    folder = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "..", "..", "resources", "MidiFiles")
    os.makedirs(folder, exist_ok=True)

    files = build_library()
    stale = [n for n in os.listdir(folder) if n.endswith(".mid") and n not in files]
    for name in stale:
        os.remove(os.path.join(folder, name))
    for name, data in sorted(files.items()):
        with open(os.path.join(folder, name), "wb") as out:
            out.write(data)
    print("wrote %d MIDI files to %s" % (len(files), os.path.normpath(folder)))


if __name__ == "__main__":
    main()
