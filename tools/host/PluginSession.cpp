/*
 * Hosts one plug-in instance for offline rendering, driven by a scripted playhead. Loading scans a
 * file with a private format manager, picking VST 3 or VST by the extension, then creates and
 * prepares the instance. The session keeps the manager alive with the instance. render cuts the
 * span up to an end sample into blocks of at most the prepared size. It hands each block the MIDI
 * due in it, records every MIDI message the plug-in puts out at its absolute sample, and advances
 * the transport only while it is playing. blockAudio and the state calls read from the last block
 * and the instance.
 */
#include "tools/host/PluginSession.h"

#include "tools/host/HostingFormats.h"

#include <cmath>

namespace Kelo::Host
{
// Bars are taken as four beats. At beat 9.5 the last bar start is 8 and the bar count is 2.
juce::Optional<juce::AudioPlayHead::PositionInfo> ScriptedPlayHead::getPosition() const
{
    const auto beats = samplesToBeats (timeInSamples, bpm, sampleRate);

    PositionInfo position;
    position.setBpm (bpm);
    position.setTimeSignature (TimeSignature { 4, 4 });
    position.setIsPlaying (playing);
    position.setIsRecording (false);
    position.setIsLooping (false);
    position.setTimeInSamples (timeInSamples);
    position.setTimeInSeconds (static_cast<double> (timeInSamples) / sampleRate);
    position.setPpqPosition (beats);
    position.setPpqPositionOfLastBarStart (std::floor (beats / 4.0) * 4.0);
    position.setBarCount (static_cast<juce::int64> (std::floor (beats / 4.0)));
    return position;
}

namespace
{
// Each scan or session gets a manager of its own, holding only the two hosting formats.
std::unique_ptr<juce::AudioPluginFormatManager> makeFormats()
{
    auto formats = std::make_unique<juce::AudioPluginFormatManager>();
    addHostingFormats (*formats);
    return formats;
}

bool scan (juce::AudioPluginFormatManager& formats, const juce::File& path, juce::PluginDescription& description,
           juce::String& error)
{
    if (! path.exists())
    {
        error = path.getFullPathName() + " does not exist";
        return false;
    }

    // A ".vst3" file is scanned as VST3, and any other file as VST.
    const auto wanted = path.hasFileExtension ("vst3") ? juce::String ("VST3") : juce::String ("VST");
    juce::AudioPluginFormat* format = nullptr;
    for (auto* candidate : formats.getFormats())
        if (candidate->getName() == wanted)
            format = candidate;
    // Both names are registered by addHostingFormats, so the assertion only guards debug builds.
    jassert (format != nullptr);

    juce::OwnedArray<juce::PluginDescription> types;
    format->findAllTypesForFile (types, path.getFullPathName());
    if (types.isEmpty())
    {
        error = path.getFullPathName() + " holds no " + wanted + " plug-in";
        return false;
    }

    // When a file holds several plug-in types, the first one found is used.
    description = *types.getFirst();
    return true;
}
} // namespace

bool PluginSession::describe (const juce::File& path, juce::PluginDescription& description, juce::String& error)
{
    // The temporary manager is destroyed once the scan returns.
    return scan (*makeFormats(), path, description, error);
}

std::unique_ptr<PluginSession> PluginSession::load (const juce::File& path, double sampleRate, int blockSize,
                                                     juce::String& error)
{
    auto formats = makeFormats();
    juce::PluginDescription description;
    if (! scan (*formats, path, description, error))
        return {};

    // The manager used for the scan moves into the session and lives as long as the instance.
    return create (std::move (formats), description, sampleRate, blockSize, error);
}

std::unique_ptr<PluginSession> PluginSession::load (const juce::PluginDescription& description, double sampleRate,
                                                     int blockSize, juce::String& error)
{
    return create (makeFormats(), description, sampleRate, blockSize, error);
}

std::unique_ptr<PluginSession> PluginSession::create (std::unique_ptr<juce::AudioPluginFormatManager> formats,
                                                       const juce::PluginDescription& description, double sampleRate,
                                                       int blockSize, juce::String& error)
{
    auto instance = formats->createPluginInstance (description, sampleRate, blockSize, error);
    if (instance == nullptr)
    {
        // Creation can fail without a message, so a generic one is filled in.
        if (error.isEmpty())
            error = "cannot create an instance of " + description.fileOrIdentifier;
        return {};
    }

    const bool vst3 = description.pluginFormatName == "VST3";
    std::unique_ptr<PluginSession> session (new PluginSession (std::move (formats), std::move (instance), vst3));
    session->prepare (sampleRate, blockSize);
    return session;
}

PluginSession::PluginSession (std::unique_ptr<juce::AudioPluginFormatManager> formatsIn,
                              std::unique_ptr<juce::AudioPluginInstance> instanceIn,
                              bool isVst3)
    : formats (std::move (formatsIn)), instance (std::move (instanceIn)), vst3 (isVst3)
{
    // The playhead is a pointer to the session's own transport, so the instance must not outlive
    // it.
    instance->setPlayHead (&transport);
}

PluginSession::~PluginSession()
{
    // The instance reads the transport, which is declared after it and would go first.
    instance->releaseResources();
    instance.reset();
}

void PluginSession::prepare (double sampleRate, int blockSize)
{
    // A block size above zero marks an earlier prepare, which is released before the next one.
    if (preparedBlockSize > 0)
        instance->releaseResources();

    transport.sampleRate = sampleRate;
    preparedBlockSize = blockSize;
    instance->setRateAndBufferSizeDetails (sampleRate, blockSize);
    instance->prepareToPlay (sampleRate, blockSize);

    // processBlock works in place, so the buffer needs as many channels as the larger of the input
    // and output counts.
    const auto channels = std::max (instance->getTotalNumInputChannels(), instance->getTotalNumOutputChannels());
    buffer.setSize (channels, blockSize);
    // This reserves room for the MIDI buffer ahead of processing.
    midi.ensureSize (4096);
}

void PluginSession::process (int numSamples, const juce::MidiBuffer& input)
{
    jassert (numSamples > 0);

    // A VST 3 instance is prepared again for a block longer than it was prepared for. The other
    // format only gets the larger buffer below.
    if (vst3 && numSamples > preparedBlockSize)
        prepare (transport.sampleRate, numSamples);

    if (numSamples > buffer.getNumSamples())
        buffer.setSize (buffer.getNumChannels(), numSamples, false, false, true);

    // The host hands over silence on the inputs; processBlock works in place.
    juce::AudioBuffer<float> block (buffer.getArrayOfWritePointers(), buffer.getNumChannels(), numSamples);
    block.clear();

    midi.clear();
    // Events at or past the end of the block are dropped.
    for (const auto metadata : input)
        if (metadata.samplePosition < numSamples)
            midi.addEvent (metadata.getMessage(), metadata.samplePosition);

    instance->processBlock (block, midi);
    lastBlockSize = numSamples;

    // After processBlock, the MIDI buffer holds the plug-in's output. Each message is stored at
    // the transport time plus its offset.
    for (const auto metadata : midi)
        recorded.push_back ({ transport.timeInSamples + metadata.samplePosition, metadata.getMessage() });

    // While stopped, the time stays put, so the same block position is used again.
    if (transport.playing)
        transport.timeInSamples += numSamples;
}

void PluginSession::render (const std::vector<TimedMidi>& events, juce::int64 endSample,
                            const std::function<void (const juce::AudioBuffer<float>&)>& onBlock)
{
    auto next = events.begin();
    juce::MidiBuffer input;

    while (transport.timeInSamples < endSample)
    {
        const auto start = transport.timeInSamples;
        // With a prepared size of 512 and an end of 1000, the blocks are 512 and then 488 samples.
        const auto length = static_cast<int> (std::min<juce::int64> (preparedBlockSize, endSample - start));

        input.clear();
        // Events whose sample falls before this block are clamped to offset 0. An event at sample
        // 500 with a block starting at 512 plays at the block's start.
        for (; next != events.end() && next->sample < start + length; ++next)
            input.addEvent (next->message, static_cast<int> (std::max<juce::int64> (0, next->sample - start)));

        process (length, input);

        if (onBlock)
            onBlock (blockAudio());

        // A stopped transport would never reach endSample, so a single block is rendered and the
        // loop ends.
        if (! transport.playing)
            break;
    }
}

juce::AudioBuffer<float> PluginSession::blockAudio() const
{
    // Only the output channels and the length of the last processed block are copied out.
    juce::AudioBuffer<float> audio (instance->getTotalNumOutputChannels(), lastBlockSize);
    for (int channel = 0; channel < audio.getNumChannels(); ++channel)
        audio.copyFrom (channel, 0, buffer, channel, 0, lastBlockSize);
    return audio;
}

juce::MemoryBlock PluginSession::saveState()
{
    juce::MemoryBlock state;
    instance->getStateInformation (state);
    return state;
}

void PluginSession::restoreState (const juce::MemoryBlock& state)
{
    // The size is cast to int for the plug-in's state call.
    instance->setStateInformation (state.getData(), static_cast<int> (state.getSize()));
}

} // namespace Kelo::Host
