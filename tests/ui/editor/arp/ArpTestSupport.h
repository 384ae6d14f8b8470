#pragma once

// The arpeggiator settings module's tests: the real product state under the editor stand-in
// (the product's scheme, an undo holder), MIDI files written into the private home folder,
// and a click on an invisible control as JUCE delivers it.

#include "core/events/SharedTimer.h"
#include "product/State.h"
#include "tests/support/MessageLoop.h"
#include "tests/support/MidiFiles.h"
#include "tests/ui/editor/EditorTestSupport.h"
#include "ui/editor/arp/ArpParamModule.h"

#include <gtest/gtest.h>

#include <memory>

namespace Kelo::Test
{
/** The sound of a short chord (three notes four semitones apart) as a Standard MIDI File. */
inline void writeMidiFile (const juce::File& file, int firstNote = 60)
{
    writeChordFile (file, { firstNote, firstNote + 4, firstNote + 8 }, 96, 96.0);
}

/** A press and release in the middle of an invisible click area. */
inline void click (juce::Component& area) { clickThrough (area); }

/** Lets the listeners' polls see the latest values: one turn of the shared poll, at once. */
inline void tick()
{
    pollListenersNow();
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

/** Listeners registered on the shared poll, after a turn of it has dropped the removed ones. */
inline size_t sharedPolls()
{
    pollListenersNow();
    return Events::SharedTimer::get().broadcaster.getNumEntries();
}

/** The whole settings module where the plug-in places it, over the fixture's state. */
struct ArpModuleFixture : ArpFixture
{
    ArpModuleFixture()
    {
        module = std::make_unique<GUI::Plugins::OrvexArp::Modules::ArpParamModule> (state);
        host.addAndMakeVisible (*module);
        // "ArpParamModule" of the 1000 x 1000 plug-in.
        module->setBounds (15, 225, 470, 750);
    }

    /** The shared poll's listeners before the module was made. */
    const size_t pollsWithoutModule = sharedPolls();
    std::unique_ptr<GUI::Plugins::OrvexArp::Modules::ArpParamModule> module;
};

} // namespace Kelo::Test
