#pragma once

// The arpeggiator settings module's tests: the real product state under the editor stand-in
// (the product's scheme, an undo holder), MIDI files written into the private home folder,
// and a click on an invisible control as JUCE delivers it.

#include "product/State.h"
#include "tests/support/MessageLoop.h"
#include "tests/ui/editor/EditorTestSupport.h"

#include <gtest/gtest.h>

namespace Kelo::Test
{
/** The sound of a short chord as a Standard MIDI File. */
inline void writeMidiFile (const juce::File& file, int firstNote = 60)
{
    juce::MidiMessageSequence seq;
    for (int i = 0; i < 3; ++i)
    {
        seq.addEvent (juce::MidiMessage::noteOn (1, firstNote + 4 * i, (juce::uint8) 100), 0.0);
        seq.addEvent (juce::MidiMessage::noteOff (1, firstNote + 4 * i), 96.0);
    }
    seq.updateMatchedPairs();

    juce::MidiFile midi;
    midi.setTicksPerQuarterNote (96);
    midi.addTrack (seq);

    file.getParentDirectory().createDirectory();
    file.deleteFile();
    juce::FileOutputStream out (file);
    midi.writeTo (out);
}

/** A press and release in the middle of an invisible click area. */
inline void click (juce::Component& area) { clickThrough (area); }

/** Lets the 10 ms polls of the listeners see the latest values. */
inline void tick()
{
    runMessageLoopFor (40);
}

struct ArpFixture : ::testing::Test
{
    ArpFixture()
    {
        // The private home of the test process, never the user's.
        folder = juce::File::getSpecialLocation (juce::File::userHomeDirectory).getChildFile ("ArpFiles");
        folder.createDirectory();
    }

    ~ArpFixture() override { folder.deleteRecursively(); }

    juce::File midiFile (const juce::String& name, int firstNote = 60)
    {
        auto f = folder.getChildFile (name);
        writeMidiFile (f, firstNote);
        return f;
    }

    juce::StringArray history() { return host.history(); }

    Audio::Plugins::OrvexArp::State state;
    ProductEditorStandIn host;
    juce::File folder;
};

} // namespace Kelo::Test
