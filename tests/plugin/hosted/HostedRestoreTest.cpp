// What the built plug-ins do with a saved project that holds damaged input: the host restores it
// with no user action, so nothing in it may crash or reach the output.
#include "tests/plugin/support/HostedPlugin.h"
#include "tests/plugin/support/ProductState.h"
#include "tests/support/MidiFileBytes.h"

#include <gtest/gtest.h>

namespace
{
using Kelo::Test::HostedPlugin;
using Kelo::Test::PluginFormat;

// 120 bpm at 48 kHz: a beat is 24000 samples.
constexpr juce::int64 samplesPerBeat = 24000;

class HostedRestore : public testing::TestWithParam<PluginFormat>
{
};

TEST_P (HostedRestore, APlayerFileWithANoteAbove127InTheProjectPlaysNothing)
{
    struct Case
    {
        const char* name;
        juce::MemoryBlock file;
        bool plays;
    };
    const Case cases[] = {
        { "the chord as written", Kelo::Test::midiFileOfEvents (Kelo::Test::chordEvents()), true },
        { "the chord with a note-on of note 0xFF", Kelo::Test::chordWithDamagedNoteFile(), false },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        HostedPlugin hosted (GetParam());
        ASSERT_TRUE (hosted.loaded());

        // The player is on and plays its file, a user's file carried in the project.
        const auto saved = hosted.saveState();
        auto product = Kelo::Test::productState (saved);
        ASSERT_TRUE (product.is_object());
        const auto data = c.file.toBase64Encoding().toStdString();
        product["MidiPlayer"] = { { "Resource", { { "name", "/projects/Song.mid" }, { "type", "SharedBinary" }, { "data", data } } },
                                  { "active", true },
                                  { "playing", true } };
        const auto project = Kelo::Test::withProductState (saved, product);
        ASSERT_GT (project.getSize(), 0u);

        hosted.restoreState (project);
        ASSERT_TRUE (HostedPlugin::waitUntil ([&] {
            return Kelo::Test::savedProductState (hosted)["MidiPlayer"]["Resource"].value ("data", "") == data;
        }));

        const auto out = hosted.play ({}, 4 * samplesPerBeat);
        EXPECT_EQ (! Kelo::Test::noteOns (out).empty(), c.plays);
        for (const auto& e : out)
            EXPECT_TRUE (! e.message.isNoteOnOrOff() || e.message.getRawData()[1] <= 127) << e.message.getDescription();
    }
}

INSTANTIATE_TEST_SUITE_P (Formats, HostedRestore, testing::Values (PluginFormat::vst3, PluginFormat::vst2),
                          [] (const auto& format) { return std::string (Kelo::Test::toString (format.param)); });
} // namespace
