#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <atomic>
#include <deque>
#include <memory>
#include <mutex>

namespace Kelo::Audio::Sampler::Source
{
class Base;
}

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
    choice indices. The list of names is made on the first get; each table is made on its first
    use (read whole, resampled to the table rate and scaled), once per process, and never
    changed afterwards, so the audio thread reads the tables in place without locks. The process
    holds only the tables some oscillator has chosen.

    Threads. Any thread but the audio thread may make a table (table()); the oscillator choice
    makes the table of every index it takes before the voices can read that index, so the audio
    thread only meets made tables (tableAt()). */
class SampleList
{
public:
    class Entry
    {
    public:
        explicit Entry (const juce::String& entryName) : name (entryName) {}

        Entry (const Entry&) = delete;
        Entry& operator= (const Entry&) = delete;

        const juce::String name;
        /** What the table is read from: the last file or resource of that name. */
        std::shared_ptr<Sampler::Source::Base> source;

    private:
        friend class SampleList;
        mutable std::unique_ptr<SubTable> table; // under the list's lock
        mutable std::atomic<const SubTable*> made { nullptr };
    };

    /** Lists the desktop folder "BrinlodeWavetables" when it exists (as a folder or a file),
        else the embedded group; use get. */
    SampleList();

    /** Lists the WAV files below folder (searched recursively, in the search's order) when it
        exists, else the embedded group. Message thread. */
    explicit SampleList (const juce::File& overrideFolder);

    /** The library, listed on the first call. Not for the audio thread. */
    static const SampleList& get();

    /** The entry named exactly so, or a new entry without a source appended at the end. Only
        while the library is listed. */
    Entry& getOrAdd (const juce::String& name);

    int size() const noexcept { return (int) entries.size(); }
    const Entry& operator[] (int index) const { return entries[(size_t) index]; }
    const std::deque<Entry>& getEntries() const noexcept { return entries; }

    /** The table at index, made on the first call for it; an empty table outside the library
        or for a source no format reads. Any thread but the audio thread: it may wait while
        another thread makes a table. */
    const SubTable& table (int index) const;

    /** The table at index once it has been made, or null (also outside the library). Audio
        thread: no locks. */
    const SubTable* tableAt (int index) const noexcept
    {
        return index >= 0 && index < size() ? entries[(size_t) index].made.load (std::memory_order_acquire) : nullptr;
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

    /** Scales a table by 1 - its loudest channel's RMS. */
    static void normalise (juce::AudioBuffer<float>& buffer);

private:
    // A deque: entries never move while the list grows, and hold atomics.
    std::deque<Entry> entries;
    mutable std::mutex makeLock;
};

} // namespace Kelo::Audio::WavetableSynth
