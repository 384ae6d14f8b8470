// What the host library does without a plug-in of the project: the transport it reports and
// the files it refuses to load.
#include "tools/host/PluginSession.h"

#include <gtest/gtest.h>

namespace
{
// Worked case: at 90 BPM and 44.1 kHz, 44100 × 4 samples are four seconds, 4 × 90 / 60 = 6 beats,
// and with bars of four beats the last bar began at beat 4.
TEST (ScriptedPlayHead, ReportsMusicalPositionOfItsSampleTime)
{
    struct Case
    {
        double bpm, rate;
        juce::int64 samples;
        double ppq, barStart;
    };
    // 24000 samples a beat at 120 BPM and 48 kHz; bars of four beats.
    for (const auto& c : { Case { 120.0, 48000.0, 0, 0.0, 0.0 },
                           Case { 120.0, 48000.0, 36000, 1.5, 0.0 },
                           Case { 120.0, 48000.0, 24000 * 9, 9.0, 8.0 },
                           Case { 90.0, 44100.0, 44100 * 4, 6.0, 4.0 } })
    {
        Kelo::Host::ScriptedPlayHead head;
        head.bpm = c.bpm;
        head.sampleRate = c.rate;
        head.timeInSamples = c.samples;

        // The position is optional; every case requires it to hold a value and to report playing,
        // at the tempo and sample time that were set.
        const auto position = head.getPosition();
        ASSERT_TRUE (position.hasValue());
        EXPECT_TRUE (position->getIsPlaying());
        EXPECT_EQ (*position->getBpm(), c.bpm);
        EXPECT_EQ (*position->getTimeInSamples(), c.samples);
        // Seconds are samples over rate: 36000 / 48000 gives 0.75.
        EXPECT_DOUBLE_EQ (*position->getTimeInSeconds(), static_cast<double> (c.samples) / c.rate);
        EXPECT_DOUBLE_EQ (*position->getPpqPosition(), c.ppq) << c.samples;
        EXPECT_DOUBLE_EQ (*position->getPpqPositionOfLastBarStart(), c.barStart) << c.samples;
        EXPECT_EQ (position->getTimeSignature()->numerator, 4);
        EXPECT_EQ (position->getTimeSignature()->denominator, 4);
    }
}

TEST (PluginSessionLoad, RefusesWhatIsNoPluginWithAReason)
{
    const auto temp = juce::File::getSpecialLocation (juce::File::tempDirectory);
    const auto garbage = temp.getChildFile ("garbage.so");
    garbage.replaceWithText ("not a library");
    const auto emptyBundle = temp.getChildFile ("Empty.vst3");
    // The bundle holds only an empty Contents folder, with no library in it.
    emptyBundle.getChildFile ("Contents").createDirectory();

    struct Case
    {
        const char* what;
        juce::File path;
    };
    for (const auto& c : { Case { "a missing file", temp.getChildFile ("missing.so") },
                           Case { "a file that is no library", garbage },
                           // A real shared library without the VST 2 entry.
                           Case { "a library of another format", juce::File (ORVEX_AAX_LIBRARY) },
                           Case { "a bundle without a library", emptyBundle } })
    {
        juce::String error;
        // Each path must give no session, whatever sample rate and block size are asked for.
        EXPECT_EQ (Kelo::Host::PluginSession::load (c.path, 48000.0, 512, error), nullptr) << c.what;
        // The error must name the file that was refused, so the message tells which path failed.
        EXPECT_TRUE (error.contains (c.path.getFileName())) << c.what << ": " << error;
    }
}
} // namespace
