#pragma once

// The arpeggiator settings module's tests: the real product state under the editor stand-in
// (the product's scheme, an undo holder), MIDI files written into the private home folder,
// and a click on an invisible control as JUCE delivers it.

#include "product/State.h"
#include "tests/support/MessageLoop.h"
#include "tests/support/MidiFiles.h"
#include "tests/ui/editor/EditorTestSupport.h"

#include <gtest/gtest.h>

namespace Kelo::Test
{
/** The sound of a short chord (three notes four semitones apart) as a Standard MIDI File. */
inline void writeMidiFile (const juce::File& file, int firstNote = 60)
{
    writeChordFile (file, { firstNote, firstNote + 4, firstNote + 8 }, 96, 96.0);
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
