// The embedded wavetables: the names the oscillator "Type" choice lists (their order gives the
// choice indices), and tables the voice can loop as one cycle.
#include "core/resources/BinaryRegistry.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <memory>
#include <vector>

namespace
{
// In the registry's order: ascending by character code, so "SAW 2" and "SQR" precede "Saw" and
// "Hammond 17" precedes "Hammond 5".
const std::array<const char*, 71> expectedWavetableNames {
    "Basics - ARP.wav", "Basics - Detuned ARP.wav", "Basics - DingwallA.wav", "Basics - DingwallB.wav",
    "Basics - DingwallE.wav", "Basics - Fair Square.wav", "Basics - First.wav", "Basics - Retro.wav",
    "Basics - SAW 2.wav", "Basics - SQR.wav", "Basics - Saw.wav", "Basics - Sine.wav", "Basics - Square.wav",
    "Basics - TRI.wav",
    "Buzzy - Buzz.wav", "Buzzy - Checks Out.wav", "Buzzy - Fattie Pattie.wav", "Buzzy - Flat.wav",
    "Buzzy - Spiky.wav", "Buzzy - Triaj.wav",
    "Classics - Another Saw.wav", "Classics - Bass Boy.wav", "Classics - Its a Prophet.wav",
    "Classics - OP Vibes.wav", "Classics - Octaves.wav", "Classics - Res His.wav", "Classics - Rich.wav",
    "Classics - Sined Harm.wav", "Classics - Sined up.wav", "Classics - Super Mooj.wav",
    "Hammond - Hammond 10.wav", "Hammond - Hammond 11.wav", "Hammond - Hammond 12.wav",
    "Hammond - Hammond 13.wav", "Hammond - Hammond 14.wav", "Hammond - Hammond 15.wav",
    "Hammond - Hammond 16.wav", "Hammond - Hammond 17.wav", "Hammond - Hammond 5.wav", "Hammond - Hammond 6.wav",
    "Hammond - Hammond 7.wav", "Hammond - Hammond 8.wav", "Hammond - Hammond 9.wav",
    "Middy - Cuts Through.wav", "Middy - Ducky.wav", "Middy - Intimate.wav", "Middy - Knife.wav",
    "Middy - Knit and Grit.wav", "Middy - Mellow.wav", "Middy - Nasal.wav", "Middy - Oboe.wav",
    "Middy - Slingy.wav", "Middy - Vibration.wav",
    "Organ - Basics Organ 2.wav", "Organ - Basics Organ.wav", "Organ - Cheap Organ.wav", "Organ - Church.wav",
    "Organ - Harmonium.wav", "Organ - Healthy.wav", "Organ - Orchestral.wav", "Organ - Oregano.wav",
    "Smooth - Clicky.wav", "Smooth - Floot.wav", "Smooth - Medow.wav", "Smooth - Soothing.wav",
    "Smooth - Thin and Clean.wav",
    "Special - Malfunction.wav", "Special - Neat.wav", "Special - Noisy.wav", "Special - Sharp.wav",
    "Special - Skinny.wav",
};

// Every table is one mono period of this many frames.
constexpr int tableChannels = 1;
constexpr int tableFrames = 2048;

const Kelo::Binaries::Group& tables()
{
    return Kelo::Binaries::getGroup ("Wavetables");
}

std::unique_ptr<juce::AudioFormatReader> openTable (const Kelo::Binaries::BinaryInfo& info)
{
    juce::WavAudioFormat wav;
    return std::unique_ptr<juce::AudioFormatReader> (
        wav.createReaderFor (new juce::MemoryInputStream (info.data, (size_t) info.size, false), true));
}

TEST (Wavetables, HoldExactlyTheTypeChoicesInRegistryOrder)
{
    std::vector<juce::String> names;
    for (const auto& [name, info] : tables())
        names.push_back (name);

    ASSERT_EQ (names.size(), expectedWavetableNames.size());
    for (size_t i = 0; i < names.size(); ++i)
        EXPECT_EQ (names[i], juce::String (expectedWavetableNames[i])) << "choice index " << i;
}

TEST (Wavetables, EachIsOneAudibleSeamlessPeriodWithoutOffset)
{
    ASSERT_FALSE (tables().empty());

    for (const auto& [name, info] : tables())
    {
        SCOPED_TRACE (name.toStdString());
        auto reader = openTable (info);
        ASSERT_NE (reader, nullptr);
        EXPECT_EQ ((int) reader->numChannels, tableChannels);
        ASSERT_EQ (reader->lengthInSamples, tableFrames);
        EXPECT_GT (reader->sampleRate, 0.0);

        juce::AudioBuffer<float> buffer ((int) reader->numChannels, tableFrames);
        ASSERT_TRUE (reader->read (&buffer, 0, tableFrames, 0, true, true));
        const float* s = buffer.getReadPointer (0);

        double sum = 0.0, squares = 0.0, steps = 0.0;
        float peak = 0.0f;
        for (int i = 0; i < tableFrames; ++i)
        {
            sum += s[i];
            squares += (double) s[i] * s[i];
            peak = juce::jmax (peak, std::abs (s[i]));
            if (i > 0)
                steps += std::abs (s[i] - s[i - 1]);
        }
        const double rms = std::sqrt (squares / tableFrames);
        const double typicalStep = steps / (tableFrames - 1);

        // The library scales each table by 1 - RMS: a silent or full-scale table would end up silent.
        EXPECT_GT (rms, 0.05);
        EXPECT_LT (rms, 0.5);
        EXPECT_LT (peak, 1.0f);
        // An offset would count as loudness there and thump when a voice starts.
        EXPECT_LT (std::abs (sum / tableFrames), 0.01 * rms);

        // The voice jumps from the last sample to the first once per cycle: that jump must be an
        // ordinary step of the waveform, as large as the steps on either side of it, not a click.
        const double wrap = std::abs (s[0] - s[tableFrames - 1]);
        const double before = std::abs (s[tableFrames - 1] - s[tableFrames - 2]);
        const double after = std::abs (s[1] - s[0]);
        EXPECT_LE (wrap, 1.5 * juce::jmax (before, after) + 0.25 * typicalStep)
            << "wrap " << wrap << ", neighbours " << before << " and " << after << ", typical " << typicalStep;
    }
}

TEST (Wavetables, EachStartsAtZeroSoAVoiceStartsWithoutAClick)
{
    // Voices start at phase 0, and the library's resampler starts from silence and reads silence
    // past the end; a table that starts (and so, being seamless, ends) at 0 meets both cleanly.
    for (const auto& [name, info] : tables())
    {
        SCOPED_TRACE (name.toStdString());
        auto reader = openTable (info);
        ASSERT_NE (reader, nullptr);
        juce::AudioBuffer<float> buffer ((int) reader->numChannels, (int) reader->lengthInSamples);
        ASSERT_TRUE (reader->read (&buffer, 0, buffer.getNumSamples(), 0, true, true));
        EXPECT_LT (std::abs (buffer.getSample (0, 0)), 1.0e-4f);
    }
}

} // namespace
