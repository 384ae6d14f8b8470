#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <vector>

namespace Kelo::Audio::WavetableSynth
{
/** One table: a single cycle of a waveform, read by the voices as phase 0 to 1. */
struct SubTable
{
    /** Empty: no channels, no samples; plays as silence. */
    SubTable() = default;

    /** The process-wide sine table of the sub-oscillator: one cycle over tableLength samples.
        Built on the first call under its own flag; call it on the message thread first (the
        synthesizer's voices do so when they are built), so the audio thread only meets the
        finished table. */
    static const SubTable& get();

    static constexpr int tableLength = 200000;

    juce::Range<float> range { -1.0f, 1.0f };
    juce::AudioBuffer<float> buffer;
};

/** The process-wide wavetable library: the embedded group "Wavetables", or the WAV files of the
    desktop folder "BrinlodeWavetables" when it exists. The order gives the oscillator "Type"
    choice indices. Built once, synchronously, on the first get (the message thread, while the
    synthesizer parameters are built); never changed afterwards, so the audio thread reads the
    tables in place without locks. */
class SampleList
{
public:
    struct Entry
    {
        juce::String name;
        SubTable table;
    };

    /** Builds the library from the desktop folder "BrinlodeWavetables" when it exists (as
        a folder or a file), else from the embedded group; use get. */
    SampleList();

    /** Builds the library from the WAV files below folder (searched recursively, in the
        search's order) when it exists, else from the embedded group. Message thread. */
    explicit SampleList (const juce::File& overrideFolder);

    /** The library, built on the first call. Not for the audio thread before it exists. */
    static const SampleList& get();

    /** The table named exactly so, or a new empty entry appended at the end. Only while the
        library is built. */
    SubTable& getOrAdd (const juce::String& name);

    int size() const noexcept { return (int) entries.size(); }
    const Entry& operator[] (int index) const { return entries[(size_t) index]; }
    const std::vector<Entry>& getEntries() const noexcept { return entries; }

    /** The table at index, or null outside the library. Audio thread: no locks. */
    const SubTable* tableAt (int index) const noexcept
    {
        return index >= 0 && index < size() ? &entries[(size_t) index].table : nullptr;
    }

    /** Category: the name before the first " - "; empty without one. */
    static juce::String categoryOf (const juce::String& name);
    /** Choice text: after the first " - " (empty without one), cut before the last ".". */
    static juce::String itemTextOf (const juce::String& name);

    /** Folder tables whose resampled form would exceed this many samples (over all channels)
        are left empty: a table is one cycle, and a long recording would take gigabytes. */
    static constexpr juce::int64 maxTableSamples = 1 << 23;

    static constexpr double tableRate = 1920000.0;
    static constexpr const char* folderName = "BrinlodeWavetables";

    /** Scales every table by 1 - its loudest channel's RMS. */
    void normalise();

private:
    std::vector<Entry> entries;
};

} // namespace Kelo::Audio::WavetableSynth
