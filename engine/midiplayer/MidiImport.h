#pragma once

#include "engine/sequencer/modifiers/NoteList.h"

#include <juce_core/juce_core.h>

#include <cstddef>

namespace Kelo::Sequencer::MidiPlayer
{
/** Bounds of what is taken as a MIDI file: far beyond any song or progression, and small
    enough that the notes, their render and the copies published to the audio thread stay
    modest. */
constexpr size_t maxFileBytes = 4 * 1024 * 1024;
constexpr size_t maxNotes = 100000;
constexpr double maxBeats = 65536.0;

/** Reads the notes of a Standard MIDI File into list: every note-on of every track (velocity
    above 0) becomes an enabled entry on channel 1 lasting until its matched note-off (0 when
    it has none), with the file's ticks per quarter note as the beat and the velocity scaled
    to 0..1; then 4/4 bars up to the last event of any track.

    Refused, with the list untouched: no bytes, more than maxFileBytes, bytes that are no MIDI
    file, a file without tracks, an SMPTE or zero time division, a note-on or note-off with a
    data byte above 127, more than maxNotes notes or more than maxBeats beats. Message thread. */
juce::Result importNotes (const void* data, size_t size, Modifiers::NoteList& list);

} // namespace Kelo::Sequencer::MidiPlayer
