/*
 * Builds the wavetable library and its tables. The constructor lists named sources from a folder
 * or the embedded group. table makes each entry's table once under a lock and publishes it through
 * an atomic pointer. readTable and normalise turn a source into a resampled, scaled buffer, and a
 * separate singleton holds the sine table.
 */
#include "sound/wavetables/SampleList.h"

#include "core/Singleton.h"
#include "core/files/Files.h"
#include "core/resources/BinaryRegistry.h"
#include "sound/sampler/ResampledBuffer.h"
#include "sound/sampler/SampleSource.h"

#include <cmath>
#include <memory>

namespace Kelo::Audio::WavetableSynth
{
namespace
{
struct SineTable
{
    SineTable()
    {
        table.buffer.setSize (1, SubTable::tableLength);

        for (int c = 0; c < table.buffer.getNumChannels(); ++c)
        {
            auto* out = table.buffer.getWritePointer (c);

            // Single precision on purpose: the table is the same on every machine.
            for (int j = 0; j < SubTable::tableLength; ++j)
                out[j] = std::sin ((float) j * 6.2831855f / (float) SubTable::tableLength);
        }
    }

    SubTable table;
};

/** Reads the whole source at the table rate; an unreadable or oversized source gives an
    empty buffer. */
juce::AudioBuffer<float> readTable (std::shared_ptr<Sampler::Source::Base> source)
{
    // Written as ! (rate > 0) so that a NaN rate is refused as well.
    if (source == nullptr || ! source->isValid() || ! (source->getSampleRate() > 0.0))
        return {};

    // For example, 48000 samples at 48 kHz make 1,920,000 table-rate samples; mono, that is under
    // the 8,388,608 limit, while a 5 s mono source (9.6 million) is refused.
    const double resampledLength = (double) source->getLength() * SampleList::tableRate / source->getSampleRate();

    // The negated comparison also refuses a NaN length.
    if (! (resampledLength * (double) source->getNumChannels() <= (double) SampleList::maxTableSamples))
        return {};

    Sampler::ResampledInternalBuffer resampled (std::move (source));
    resampled.async = false;
    resampled.prepare (1024, SampleList::tableRate);

    const auto view = resampled.getLatest();
    // Copied into a buffer of its own before the local resampler is destroyed on return.
    juce::AudioBuffer<float> copy (view.numChannels, view.numSamples);

    for (int c = 0; c < view.numChannels; ++c)
        copy.copyFrom (c, 0, view.channels[c], view.numSamples);

    return copy;
}
} // namespace

const SubTable& SubTable::get()
{
    return Singleton::get<SineTable>()->table;
}

SampleList::SampleList()
    : SampleList (Files::getSpecialLocation (juce::File::userDesktopDirectory).getChildFile (folderName))
{
}

SampleList::SampleList (const juce::File& overrideFolder)
{
    if (overrideFolder.exists())
    {
        // The override replaces the embedded set entirely, even when it holds no table.
        for (const auto& file : overrideFolder.findChildFiles (juce::File::findFiles, true, "*.wav"))
            getOrAdd (file.getFileNameWithoutExtension()).source = std::make_shared<Sampler::Source::Reader> (file);
    }
    else
    {
        for (const auto& [fileName, info] : Binaries::getGroup ("Wavetables"))
            getOrAdd (fileName).source = std::make_shared<Sampler::Source::Reader> (info);
    }
}

const SubTable& SampleList::table (int index) const
{
    static const SubTable none;

    if (index < 0 || index >= size())
        return none;

    const auto& entry = entries[(size_t) index];
    // Fast path without the lock once a table has been published.
    if (const auto* made = entry.made.load (std::memory_order_acquire))
        return *made;

    const std::lock_guard<std::mutex> lock (makeLock);

    // Checked again under the lock: another thread may have made the table while this one waited.
    if (entry.table == nullptr)
    {
        auto made = std::make_unique<SubTable>();
        made->buffer = readTable (entry.source);
        normalise (made->buffer);
        entry.table = std::move (made);
        // Published only once complete: the audio thread may look at any moment.
        entry.made.store (entry.table.get(), std::memory_order_release);
    }

    return *entry.table;
}

void SampleList::normalise (juce::AudioBuffer<float>& buffer)
{
    const int n = buffer.getNumSamples();

    if (buffer.getNumChannels() == 0)
        return;

    float loudest = 0.0f;

    // A cleared or empty buffer keeps loudest at 0, so the gain below is 1.
    if (n > 0 && ! buffer.hasBeenCleared())
    {
        for (int c = 0; c < buffer.getNumChannels(); ++c)
        {
            const auto* data = buffer.getReadPointer (c);
            float sum = 0.0f;

            for (int i = 0; i < n; ++i)
                sum += data[i] * data[i];

            loudest = std::max (loudest, std::sqrt (sum / (float) n));
        }
    }

    // For example, a full-scale sine has an RMS of about 0.707, giving a gain of about 0.293.
    buffer.applyGain (1.0f - loudest);
}

const SampleList& SampleList::get()
{
    return *Singleton::get<SampleList>();
}

SampleList::Entry& SampleList::getOrAdd (const juce::String& name)
{
    for (auto& entry : entries)
        if (entry.name == name)
            return entry;

    // A deque keeps earlier entries in place, so references already handed out stay valid.
    return entries.emplace_back (name);
}

juce::String SampleList::categoryOf (const juce::String& name)
{
    return name.contains (" - ") ? name.upToFirstOccurrenceOf (" - ", false, false) : juce::String();
}

juce::String SampleList::itemTextOf (const juce::String& name)
{
    // For example, "Hammond - Hammond 17.wav" gives "Hammond 17".
    return name.fromFirstOccurrenceOf (" - ", false, false).upToLastOccurrenceOf (".", false, false);
}

} // namespace Kelo::Audio::WavetableSynth
