#include "tools/presets/FactoryPresets.h"

#include "core/json/Json.h"
#include "core/resources/BinaryRegistry.h"
#include "tests/product/ArpRig.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>

using namespace Kelo;
using namespace Kelo::Test;

TEST (FactoryPresets, TheEmbeddedArchiveIsExactlyWhatTheGeneratorMakes)
{
    const auto embedded = Binaries::getResource ("FactoryPresets.zip", "BinaryData");
    ASSERT_NE (embedded.data, nullptr);

    // Fails when the presets or the state's format changed without regenerating the archive
    // (see tools/presets/FactoryPresets.h), or when the archive is not reproducible.
    const auto fresh = Tools::FactoryPresets::makeArchive (Tools::FactoryPresets::makePresets());
    EXPECT_EQ (juce::MemoryBlock (embedded.data, (size_t) embedded.size), fresh);
}

TEST (FactoryPresets, EveryFactoryPresetValidatesLoadsAndPlaysEightPatterns)
{
    // A new instance installs the archive and loads the default preset.
    Rig first;
    first.state.initialise();
    EXPECT_EQ (first.state.name, "WELCOME");
    EXPECT_TRUE (first.state.livePatterns[0].sequencer.steps.size() > 0);

    const auto folder = first.state.getFactoryTreeFolder();
    std::set<juce::String> folders;
    for (const auto& f : folder.findChildFiles (juce::File::findDirectories, false, "*"))
        folders.insert (f.getFileName());
    EXPECT_EQ (folders, (std::set<juce::String> { "Artists", "Basic", "Bass", "Get Creative", "Graphic", "Odd Meter",
                                                  "Special" }));

    const auto files = folder.findChildFiles (juce::File::findFiles, true, "*.json");
    EXPECT_GE (files.size(), 12);

    for (const auto& file : files)
    {
        SCOPED_TRACE (file.getRelativePathFrom (folder).toStdString());
        Rig rig;
        ASSERT_TRUE (rig.state.isValidFile (file));
        ASSERT_FALSE (rig.state.loadFromFile (file).is_null());
        EXPECT_EQ (rig.state.name, file.getFileNameWithoutExtension());

        auto& live = rig.state.livePatterns;
        ASSERT_EQ (live.live.slots.size(), 8u);
        for (size_t i = 0; i < 8; ++i)
        {
            SCOPED_TRACE (i);
            EXPECT_FALSE (live.live.slots[i].cache.events.empty());
            for (const auto& s : live[i].sequencer.steps)
                EXPECT_TRUE (s.event.noteNum >= 59 && s.event.noteNum <= 69) << s.event.noteNum;
        }

        // Every pattern sounds over a held chord; the selection lands on the next beat.
        for (int i = 0; i < 8; ++i)
        {
            SCOPED_TRACE (i);
            rig.publish();
            rig.switching.select (i);
            rig.control().playing.store (true);
            const auto log = play (rig, 8 * 24000, { on (1, 60, 100, 0), on (1, 64, 100, 0), on (1, 67, 100, 0) });
            const auto noteOns = std::count_if (log.begin(), log.end(), [] (const Ev& e) {
                return e.bytes.size() == 3 && (e.bytes[0] & 0xF0) == 0x90 && e.bytes[2] > 0;
            });
            EXPECT_GT (noteOns, 0);
            rig.block ({ off (1, 60, 0, 0), off (1, 64, 0, 0), off (1, 67, 0, 0) });
        }
    }
}

TEST (FactoryPresets, EveryFactoryPatternStoresTheStepCountItsNotesAreWrittenOn)
{
    // Read straight from the embedded archive: what a new user unpacks. The step count is the
    // pattern's grid over its whole length, so each note starts on one of its steps; a count
    // that is too coarse shows "Steps 4" on a sixteen-note pattern and re-snaps the notes when
    // the user drags it.
    const auto embedded = Binaries::getResource ("FactoryPresets.zip", "BinaryData");
    ASSERT_NE (embedded.data, nullptr);
    juce::MemoryInputStream stream (embedded.data, (size_t) embedded.size, false);
    juce::ZipFile zip (stream);

    int presets = 0;
    for (int i = 0; i < zip.getNumEntries(); ++i)
    {
        const auto& name = zip.getEntry (i)->filename;
        if (! name.endsWith (".json"))
            continue;
        SCOPED_TRACE (name.toStdString());

        std::unique_ptr<juce::InputStream> entry (zip.createStreamForEntry (i));
        ASSERT_NE (entry, nullptr);
        juce::MemoryBlock bytes;
        entry->readIntoMemoryBlock (bytes);
        const auto json = Json::parse (static_cast<const char*> (bytes.getData()), bytes.getSize());

        Audio::Plugins::OrvexArp::State state;
        ASSERT_TRUE (state.validate (json));
        state.loadFromJson (json, { 0, 0 });
        ++presets;

        for (size_t p = 0; p < state.livePatterns.patterns.size(); ++p)
        {
            SCOPED_TRACE ("pattern " + std::to_string (p + 1));
            const auto& sequencer = state.livePatterns[p].sequencer;
            const int steps = sequencer.grid;
            ASSERT_GE (steps, 1);
            for (const auto& note : sequencer.steps)
            {
                const double step = note.time.start * steps;
                EXPECT_NEAR (step, std::round (step), 1.0e-6)
                    << "note " << note.event.noteNum << " at " << note.time.start << " is off a grid of " << steps;
            }
        }
    }
    EXPECT_GE (presets, 12);
}
