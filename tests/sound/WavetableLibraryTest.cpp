// The wavetable library: embedded order and loudness, the desktop folder override with good,
// broken, empty and oversized files, and the sine table of the sub-oscillator.
#include "sound/wavetables/SampleList.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <thread>
#include <vector>

using namespace Kelo::Audio::WavetableSynth;

namespace
{
float rmsOf (const juce::AudioBuffer<float>& b, int channel)
{
    return b.getRMSLevel (channel, 0, b.getNumSamples());
}

/** Writes a 24-bit WAV at rate whose channel c, sample i is value (c, i). */
void writeWav (const juce::File& file, int channels, int frames, double rate, const std::function<float (int, int)>& value)
{
    file.getParentDirectory().createDirectory();
    juce::AudioBuffer<float> b (channels, frames);
    for (int c = 0; c < channels; ++c)
        for (int i = 0; i < frames; ++i)
            b.setSample (c, i, value (c, i));

    juce::WavAudioFormat wav;
    std::unique_ptr<juce::AudioFormatWriter> writer (
        wav.createWriterFor (new juce::FileOutputStream (file), rate, (unsigned) channels, 24, {}, 0));
    ASSERT_NE (writer, nullptr);
    writer->writeFromAudioSampleBuffer (b, 0, frames);
}

float sine (int i, int frames, float amplitude) { return amplitude * std::sin (6.2831853f * (float) i / (float) frames); }

struct Folder
{
    juce::TemporaryFile temp;
    juce::File root = temp.getFile();
    Folder() { root.createDirectory(); }
    ~Folder() { root.deleteRecursively(); }
};

/** The table of the entry named so, made on this first ask; null without such an entry. */
const SubTable* find (const SampleList& list, const juce::String& name)
{
    for (int i = 0; i < list.size(); ++i)
        if (list[i].name == name)
            return &list.table (i);
    return nullptr;
}
} // namespace

TEST (WavetableLibrary, EmbeddedTablesKeepCharacterCodeOrderAndTheirExtension)
{
    const auto& list = SampleList::get();
    ASSERT_EQ (list.size(), 71);
    EXPECT_EQ (list[0].name, "Basics - ARP.wav");
    EXPECT_EQ (list[8].name, "Basics - SAW 2.wav");
    EXPECT_EQ (list[9].name, "Basics - SQR.wav");
    EXPECT_EQ (list[10].name, "Basics - Saw.wav");
    EXPECT_EQ (list[37].name, "Hammond - Hammond 17.wav");
    EXPECT_EQ (list[38].name, "Hammond - Hammond 5.wav");
    EXPECT_EQ (list[53].name, "Organ - Basics Organ 2.wav");
    EXPECT_EQ (list[70].name, "Special - Skinny.wav");
    EXPECT_EQ (&SampleList::get(), &list) << "one library per process";
}

TEST (WavetableLibrary, EmbeddedTablesAreResampledWholeAndScaledByOneMinusTheirRms)
{
    // Each embedded table is 2048 frames at 48 kHz with an RMS of 0.25 (or less where the peak
    // would clip): at 1.92 MHz 81920 samples, scaled by 0.75 to an RMS of 0.1875.
    const auto& list = SampleList::get();
    for (int i = 0; i < list.size(); ++i)
    {
        SCOPED_TRACE (list[i].name.toStdString());
        const auto& table = list.table (i);
        ASSERT_EQ (table.buffer.getNumChannels(), 1);
        EXPECT_NEAR (table.buffer.getNumSamples(), 81920, 1);
        const float rms = rmsOf (table.buffer, 0);
        EXPECT_GT (rms, 0.05f);
        EXPECT_LE (rms, 0.1876f);
    }
}

TEST (WavetableLibrary, ItemTextsAndCategoriesComeFromTheNames)
{
    struct Case { const char* name; const char* item; const char* category; };
    const Case cases[] {
        { "Basics - Saw.wav", "Saw", "Basics" },
        { "Pads - Warm.alt", "Warm", "Pads" },   // a folder file's name without extension
        { "Pad", "", "" },                       // no category: empty item text
        { "Keys - Rhodes", "Rhodes", "Keys" },   // no extension: everything after the dash
        { "A - B - C.wav", "B - C", "A" },
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ (SampleList::itemTextOf (c.name), c.item) << c.name;
        EXPECT_EQ (SampleList::categoryOf (c.name), c.category) << c.name;
    }
}

TEST (WavetableLibrary, FolderLoadsWhatItCanAndLeavesBadFilesEmpty)
{
    Folder f;
    const int frames = 1000;
    writeWav (f.root.getChildFile ("Pads - Sine.wav"), 1, frames, 48000.0, [&] (int, int i) { return sine (i, frames, 1.0f); });
    // A stereo table whose right channel is louder: both channels scaled by 1 - the right RMS.
    writeWav (f.root.getChildFile ("Stereo.wav"), 2, frames, 48000.0,
              [&] (int c, int i) { return sine (i, frames, c == 0 ? 0.2f : 0.8f); });
    // Constant full scale: RMS 1, silenced.
    writeWav (f.root.getChildFile ("Square.wav"), 1, frames, 48000.0, [] (int, int) { return 1.0f; });
    f.root.getChildFile ("Empty.wav").create();
    f.root.getChildFile ("Broken.wav").replaceWithText ("RIFF\x10\x00\x00\x00WAVEfmt nonsense");
    // A long recording: at 1.92 MHz it would take far more than a table may.
    writeWav (f.root.getChildFile ("Huge.wav"), 1, 400000, 48000.0, [] (int, int i) { return (float) (i % 100) / 100.0f; });
    f.root.getChildFile ("notes.txt").replaceWithText ("not a table");

    const SampleList list (f.root);
    ASSERT_EQ (list.size(), 6);

    const auto* pads = find (list, "Pads - Sine");
    ASSERT_NE (pads, nullptr);
    ASSERT_EQ (pads->buffer.getNumChannels(), 1);
    EXPECT_NEAR (pads->buffer.getNumSamples(), frames * 40, 1);
    EXPECT_NEAR (rmsOf (pads->buffer, 0), 0.7071f * 0.2929f, 2e-3f);

    const auto* stereo = find (list, "Stereo");
    ASSERT_NE (stereo, nullptr);
    EXPECT_NEAR (rmsOf (stereo->buffer, 0), 0.2f * 0.7071f * (1.0f - 0.8f * 0.7071f), 2e-3f);
    EXPECT_NEAR (rmsOf (stereo->buffer, 1), 0.8f * 0.7071f * (1.0f - 0.8f * 0.7071f), 2e-3f);

    const auto* square = find (list, "Square");
    ASSERT_NE (square, nullptr);
    EXPECT_LT (square->buffer.getMagnitude (0, 0, square->buffer.getNumSamples()), 0.05f);

    for (const char* bad : { "Empty", "Broken", "Huge" })
    {
        const auto* t = find (list, bad);
        ASSERT_NE (t, nullptr) << bad << " still has its entry";
        EXPECT_EQ (t->buffer.getNumChannels() * t->buffer.getNumSamples(), 0) << bad;
    }
}

TEST (WavetableLibrary, FolderWithoutTablesGivesAnEmptyLibraryAndSameNamesShareOneEntry)
{
    Folder empty;
    EXPECT_EQ (SampleList (empty.root).size(), 0) << "the embedded set is not used once the folder exists";

    Folder f;
    writeWav (f.root.getChildFile ("a/Dup.wav"), 1, 100, 48000.0, [] (int, int i) { return sine (i, 100, 0.5f); });
    writeWav (f.root.getChildFile ("b/Dup.wav"), 1, 100, 48000.0, [] (int, int i) { return sine (i, 100, 0.5f); });
    const SampleList list (f.root);
    ASSERT_EQ (list.size(), 1);
    EXPECT_EQ (list[0].name, "Dup");
}

TEST (WavetableLibrary, GetOrAddAppendsOnlyNewNames)
{
    Folder empty;
    SampleList list (empty.root);
    auto& a = list.getOrAdd ("A");
    list.getOrAdd ("B");
    EXPECT_EQ (&list.getOrAdd ("A"), &a);
    ASSERT_EQ (list.size(), 2);
    EXPECT_EQ (list[1].name, "B");
    EXPECT_EQ (list.tableAt (2), nullptr);
    EXPECT_EQ (list.tableAt (-1), nullptr);
    EXPECT_EQ (list.table (2).buffer.getNumChannels(), 0) << "outside the library: an empty table";
}

TEST (WavetableLibrary, TablesAreMadeOnFirstUseOnceAndReadWithoutMakingThem)
{
    // The embedded group, in a library of the test's own: nothing made until asked for.
    const SampleList list (juce::File ("/nonexistent-wavetable-folder"));
    ASSERT_EQ (list.size(), 71);
    for (int i = 0; i < list.size(); ++i)
        ASSERT_EQ (list.tableAt (i), nullptr) << i;

    // Several threads asking for one table at once get the one table, made once.
    std::vector<const SubTable*> seen (4, nullptr);
    {
        std::vector<std::thread> threads;
        for (size_t t = 0; t < seen.size(); ++t)
            threads.emplace_back ([&list, &seen, t] { seen[t] = &list.table (20); });
        for (auto& t : threads)
            t.join();
    }
    for (const auto* t : seen)
        EXPECT_EQ (t, seen.front());

    EXPECT_EQ (list.tableAt (20), seen.front());
    EXPECT_EQ (list.tableAt (21), nullptr) << "only the table asked for is made";
    EXPECT_EQ (list.table (20).buffer.getNumSamples(), SampleList::get().table (20).buffer.getNumSamples());
}

TEST (SubTable, HoldsOneSineCycle)
{
    const auto& table = SubTable::get();
    ASSERT_EQ (table.buffer.getNumChannels(), 1);
    ASSERT_EQ (table.buffer.getNumSamples(), 200000);
    EXPECT_EQ (table.buffer.getSample (0, 0), 0.0f);
    EXPECT_NEAR (table.buffer.getSample (0, 50000), 1.0f, 1e-6f);
    EXPECT_NEAR (table.buffer.getSample (0, 150000), -1.0f, 1e-6f);
}
