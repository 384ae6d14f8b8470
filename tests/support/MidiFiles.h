#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <initializer_list>

namespace Kelo::Test
{
/** Writes a Standard MIDI File of one track whose notes sound together on channel 1, velocity
    100, from its start for `lengthInTicks`; replaces any file there. Returns the file. */
inline juce::File writeChordFile (const juce::File& file, std::initializer_list<int> notes = { 60, 64, 67 },
                                  int ticksPerQuarterNote = 480, double lengthInTicks = 480.0)
{
    juce::MidiMessageSequence track;
    for (const int n : notes)
    {
        track.addEvent (juce::MidiMessage::noteOn (1, n, (juce::uint8) 100), 0.0);
        track.addEvent (juce::MidiMessage::noteOff (1, n), lengthInTicks);
    }
    track.updateMatchedPairs();

    juce::MidiFile midi;
    midi.setTicksPerQuarterNote (ticksPerQuarterNote);
    midi.addTrack (track);

    file.getParentDirectory().createDirectory();
    file.deleteFile();
    juce::FileOutputStream out (file);
    midi.writeTo (out);
    return file;
}
} // namespace Kelo::Test
