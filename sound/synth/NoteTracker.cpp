/*
 * Turns a MIDI stream into juce::MPENote records held in a fixed array and reports each change to
 * the listener. processNextMidiEvent drops messages without a channel from 1 to 16 and routes the
 * rest to noteOn, noteOff, pitchbend, sustain or releaseChannel. These share the notes array with
 * its count, the last bend per channel and the per-channel sustain bits. Lookup is a linear search
 * by channel and initial note, and removal shifts later entries down, so notes stay in the order
 * they started.
 */
#include "sound/synth/NoteTracker.h"

namespace Kelo::Audio
{
void NoteTracker::reset() noexcept
{
    // Setting the count alone empties the list; old records stay in storage but nothing reads past
    // numNotes.
    numNotes = 0;
    // The centre value means no bend, so a note after a reset starts at its key's own pitch.
    channelPitchbend.fill (juce::MPEValue::centreValue());
    sustained.reset();
}

void NoteTracker::processNextMidiEvent (const juce::MidiMessage& m) noexcept
{
    const int channel = m.getChannel(); // 1 to 16, 0 for system messages

    // System messages report channel 0; this check also keeps the channel - 1 indexing of
    // channelPitchbend and sustained inside 0 to 15.
    if (channel < 1 || channel > 16)
        return;

    if (m.isNoteOn())
        noteOn (channel, m.getNoteNumber(), juce::MPEValue::from7BitInt (m.getVelocity()));
    else if (m.isNoteOff())
        noteOff (channel, m.getNoteNumber(), juce::MPEValue::from7BitInt (m.getVelocity()));
    else if (m.isPitchWheel())
        pitchbend (channel, juce::MPEValue::from14BitInt (m.getPitchWheelValue()));
    else if (m.isSustainPedalOn() || m.isSustainPedalOff())
        sustain (channel, m.isSustainPedalOn());
    else if (m.isAllNotesOff() || m.isAllSoundOff())
        releaseChannel (channel);
}

int NoteTracker::find (int channel, int note) const noexcept
{
    for (int i = 0; i < numNotes; ++i)
        if (notes[(size_t) i].midiChannel == channel && notes[(size_t) i].initialNote == note)
            return i;

    return -1;
}

void NoteTracker::remove (int index) noexcept
{
    // Shifting rather than swapping in the last entry keeps the start order; removing the last
    // index moves nothing.
    for (int i = index; i + 1 < numNotes; ++i)
        notes[(size_t) i] = notes[(size_t) i + 1];

    --numNotes;
}

void NoteTracker::noteOn (int channel, int note, juce::MPEValue velocity) noexcept
{
    // A key pressed again on its channel first ends the note it still plays.
    if (const int existing = find (channel, note); existing >= 0)
    {
        // Copied before remove overwrites the slot, so the listener gets the note with its key
        // state off.
        auto released = notes[(size_t) existing];
        released.keyState = juce::MPENote::off;
        remove (existing);
        listener.noteReleased (released);
    }

    // find and remove above leave at most one note per channel and key, so 16 × 128 = maxNotes
    // entries at most; the check only guards the array write.
    if (numNotes >= maxNotes) // cannot happen: one note per channel and key
        return;

    const auto bend = channelPitchbend[(size_t) channel - 1];
    // Pressure starts at its minimum and timbre at its centre; a held pedal makes the new note
    // keyDownAndSustained.
    juce::MPENote added ((juce::uint8) channel, (juce::uint8) note, velocity, bend, juce::MPEValue::minValue(),
                         juce::MPEValue::centreValue(),
                         sustained[(size_t) channel - 1] ? juce::MPENote::keyDownAndSustained : juce::MPENote::keyDown);
    // A bend at the wheel's extremes gives asSignedFloat of about ±1, so with a range of 2 the
    // note starts about ±2 semitones off; the centre gives 0.
    added.totalPitchbendInSemitones = bend.asSignedFloat() * pitchbendRange;
    notes[(size_t) numNotes++] = added;
    listener.noteAdded (added);
}

void NoteTracker::noteOff (int channel, int note, juce::MPEValue velocity) noexcept
{
    const int index = find (channel, note);

    if (index < 0)
        return;

    auto& n = notes[(size_t) index];
    n.noteOffVelocity = velocity;

    // With the pedal down, releasing the key only marks the note sustained; it ends when the pedal
    // lifts or the channel is released.
    if (n.keyState == juce::MPENote::keyDownAndSustained)
    {
        n.keyState = juce::MPENote::sustained;
        listener.noteKeyStateChanged (n);
        return;
    }

    // A second note off for a note already sustained changes nothing but its stored release
    // velocity.
    if (n.keyState == juce::MPENote::sustained)
        return;

    auto released = n;
    released.keyState = juce::MPENote::off;
    remove (index);
    listener.noteReleased (released);
}

void NoteTracker::pitchbend (int channel, juce::MPEValue value) noexcept
{
    // Kept per channel so notes started later on this channel begin at the current bend.
    channelPitchbend[(size_t) channel - 1] = value;

    for (int i = 0; i < numNotes; ++i)
    {
        auto& n = notes[(size_t) i];

        if (n.midiChannel == channel)
        {
            n.pitchbend = value;
            n.totalPitchbendInSemitones = value.asSignedFloat() * pitchbendRange;
            listener.notePitchbendChanged (n);
        }
    }
}

void NoteTracker::sustain (int channel, bool down) noexcept
{
    sustained[(size_t) channel - 1] = down;

    // Counting down, remove (i) shifts only entries already visited, so no note is skipped.
    for (int i = numNotes - 1; i >= 0; --i)
    {
        auto& n = notes[(size_t) i];

        if (n.midiChannel != channel)
            continue;

        // Pedal down catches only held keys; lifting it returns held keys to keyDown and ends the
        // notes whose keys were already up.
        if (down && n.keyState == juce::MPENote::keyDown)
        {
            n.keyState = juce::MPENote::keyDownAndSustained;
            listener.noteKeyStateChanged (n);
        }
        else if (! down && n.keyState == juce::MPENote::keyDownAndSustained)
        {
            n.keyState = juce::MPENote::keyDown;
            listener.noteKeyStateChanged (n);
        }
        else if (! down && n.keyState == juce::MPENote::sustained)
        {
            auto released = n;
            released.keyState = juce::MPENote::off;
            remove (i);
            listener.noteReleased (released);
        }
    }
}

void NoteTracker::releaseChannel (int channel) noexcept
{
    // Counting down for the same reason as in sustain; every note on the channel ends whatever its
    // pedal state, while the pedal bit and the stored bend are left as they were.
    for (int i = numNotes - 1; i >= 0; --i)
    {
        if (notes[(size_t) i].midiChannel != channel)
            continue;

        auto released = notes[(size_t) i];
        released.keyState = juce::MPENote::off;
        remove (i);
        listener.noteReleased (released);
    }
}

} // namespace Kelo::Audio
