#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <array>
#include <bitset>

namespace Kelo::Audio
{
/** The notes of ordinary MIDI on all 16 channels (JUCE's legacy MPE mode, pitch-bend range 2
    semitones), as juce::MPENote records handed to an MPEInstrument listener.

    Unlike juce::MPEInstrument it keeps its notes in fixed storage and takes no lock, so the
    audio thread can run it: no allocation, no locks. One note per channel and key. */
class NoteTracker
{
public:
    explicit NoteTracker (juce::MPEInstrument::Listener& listenerToCall) : listener (listenerToCall) { reset(); }

    /** Note on and off, pitch bend, sustain pedal (64), all sound off (120) and all notes off
        (123); anything else is ignored. */
    void processNextMidiEvent (const juce::MidiMessage& message) noexcept;

    /** Forgets every note without telling the listener. */
    void reset() noexcept;

    int getNumPlayingNotes() const noexcept { return numNotes; }

    static constexpr int maxNotes = 16 * 128;
    static constexpr float pitchbendRange = 2.0f;

private:
    void noteOn (int channel, int note, juce::MPEValue velocity) noexcept;
    void noteOff (int channel, int note, juce::MPEValue velocity) noexcept;
    void pitchbend (int channel, juce::MPEValue value) noexcept;
    void sustain (int channel, bool down) noexcept;
    void releaseChannel (int channel) noexcept;
    int find (int channel, int note) const noexcept;
    void remove (int index) noexcept;

    juce::MPEInstrument::Listener& listener;
    std::array<juce::MPENote, maxNotes> notes;
    int numNotes = 0;
    std::array<juce::MPEValue, 16> channelPitchbend;
    std::bitset<16> sustained;
};

} // namespace Kelo::Audio
