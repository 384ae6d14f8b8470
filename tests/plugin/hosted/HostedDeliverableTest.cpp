// The built VST 3 and VST 2 plug-ins, loaded through JUCE's own hosting as a host loads them.
#include "tests/plugin/support/HostedPlugin.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
using Kelo::Test::HostedPlugin;
using Kelo::Test::PluginFormat;

class HostedDeliverable : public testing::TestWithParam<PluginFormat>
{
};

TEST_P (HostedDeliverable, ReportsTheProductIdentity)
{
    HostedPlugin hosted (GetParam());
    ASSERT_TRUE (hosted.loaded());

    const auto description = hosted.plugin().getPluginDescription();
    EXPECT_EQ (description.name, "Orvex-Arp");
    EXPECT_EQ (description.descriptiveName, "Orvex-Arp");
    EXPECT_EQ (description.manufacturerName, "Brinlode");
    // VST 2 reports the version as a number, which JUCE's host prints in four parts.
    EXPECT_EQ (description.version, GetParam() == PluginFormat::vst3 ? "1.0.3" : "1.0.3.0");
    EXPECT_TRUE (description.isInstrument);
    EXPECT_TRUE (hosted.plugin().acceptsMidi());
    EXPECT_TRUE (hosted.plugin().producesMidi());

    // One stereo output. The input, never read, stays out of VST 3, whose wrapper would
    // allocate for it on every block.
    EXPECT_EQ (hosted.plugin().getTotalNumOutputChannels(), 2);
    EXPECT_EQ (hosted.plugin().getTotalNumInputChannels(), GetParam() == PluginFormat::vst3 ? 0 : 2);

    if (GetParam() == PluginFormat::vst3)
        EXPECT_EQ (description.category, "Instrument|Synth");
    else
        EXPECT_EQ (description.uniqueId, ('O' << 24) | ('V' << 16) | ('a' << 8) | 'r');
}

TEST_P (HostedDeliverable, StateSavedByOneInstanceRestoresIntoAFreshOne)
{
    HostedPlugin first (GetParam());
    ASSERT_TRUE (first.loaded());

    // Move every parameter away from its default so that the state carries something. Stepped
    // parameters get a value on their grid: a host keeps the value it sent, while the plug-in
    // snaps it to the nearest step.
    for (auto* parameter : first.ownParameters())
    {
        auto target = parameter->getValue() < 0.5f ? 0.75f : 0.25f;
        const int steps = parameter->getNumSteps();
        if (steps > 1 && steps < juce::AudioProcessor::getDefaultNumParameterSteps())
            target = std::round (target * (float) (steps - 1)) / (float) (steps - 1);
        parameter->setValueNotifyingHost (target);
    }
    first.run ({ {} }); // VST 3 hands parameter changes over in the next block
    auto saved = first.saveState();

    // Integer parameters are continuous to a host, and the plug-in keeps the step nearest to
    // what the host sent, which a VST 3 host does not read back by itself. Restoring the
    // instance's own state makes it ask the plug-in again.
    first.restoreState (saved);
    first.run ({ {} });
    HostedPlugin::waitUntil ([&] { return first.saveState() == saved; });
    saved = first.saveState();
    ASSERT_GT (saved.getSize(), 0u);

    HostedPlugin second (GetParam());
    ASSERT_TRUE (second.loaded());
    second.restoreState (saved);
    second.run ({ {} });

    // A plug-in may finish a restore on its message thread.
    EXPECT_TRUE (HostedPlugin::waitUntil ([&] { return second.saveState() == saved; }))
        << "restored state differs from the saved one";

    const auto before = first.ownParameters();
    const auto after = second.ownParameters();
    ASSERT_EQ (before.size(), after.size());
    for (size_t i = 0; i < before.size(); ++i)
        EXPECT_FLOAT_EQ (after[i]->getValue(), before[i]->getValue()) << before[i]->getName (64);
}

TEST_P (HostedDeliverable, OddAndOversizedBlocksAndRateChangesPlayCleanly)
{
    HostedPlugin hosted (GetParam(), 48000.0, 512);
    ASSERT_TRUE (hosted.loaded());

    const auto chord = [] (int offset, bool on)
    {
        std::vector<std::pair<int, juce::MidiMessage>> midi;
        for (const int note : { 60, 64, 67, 71 })
            midi.emplace_back (offset, on ? juce::MidiMessage::noteOn (1, note, (juce::uint8) 100)
                                          : juce::MidiMessage::noteOff (1, note));
        return midi;
    };

    const auto playAndCheck = [&] (const std::vector<int>& sizes)
    {
        std::vector<HostedPlugin::Block> blocks;
        for (size_t i = 0; i < sizes.size(); ++i)
            blocks.push_back ({ sizes[i], i == 0 ? chord (0, true) : std::vector<std::pair<int, juce::MidiMessage>> {} });
        blocks.back().midi = chord (sizes.back() - 1, false);

        auto end = hosted.playHead().timeInSamples;
        bool finite = true;
        for (const auto& block : blocks)
        {
            // Whatever comes out lies inside the block that made it.
            for (const auto& event : hosted.run ({ block }))
                EXPECT_TRUE (event.sample >= end && event.sample < end + block.numSamples) << event.sample;
            end += block.numSamples;

            const auto audio = hosted.host().blockAudio();
            for (int channel = 0; channel < audio.getNumChannels(); ++channel)
                for (int s = 0; s < audio.getNumSamples(); ++s)
                    finite = finite && std::isfinite (audio.getSample (channel, s));
        }
        EXPECT_EQ (hosted.playHead().timeInSamples, end);
        EXPECT_TRUE (finite);
    };

    playAndCheck ({ 1, 7, 333, 512, 1000, 4096, 64 });

    hosted.host().prepare (96000.0, 256);
    playAndCheck ({ 256, 17, 2048, 255 });

    hosted.host().prepare (44100.0, 1024);
    playAndCheck ({ 1024, 1023, 3, 8192 });
}

INSTANTIATE_TEST_SUITE_P (Formats, HostedDeliverable, testing::Values (PluginFormat::vst3, PluginFormat::vst2),
                          [] (const auto& format) { return std::string (Kelo::Test::toString (format.param)); });
} // namespace
