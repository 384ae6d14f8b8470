/*
 * Loads a built plug-in into a Host::PluginSession and drives it for end-to-end tests. A failed
 * load adds a Google Test failure and leaves the session null; every other member dereferences the
 * session, so callers check loaded() first. run() and play() each clear the session's recorded
 * MIDI before feeding it, so what they return holds only what the plug-in sent during that call.
 * PrintTo and operator== let recorded MIDI appear in expectations and failure messages.
 */
#include "tests/plugin/support/HostedPlugin.h"

#include "tests/support/MessageLoop.h"

#include <gtest/gtest.h>

#include <cstring>

namespace Kelo::Test
{
const char* toString (PluginFormat format)
{
    return format == PluginFormat::vst3 ? "VST3" : "VST2";
}

juce::File builtPlugin (PluginFormat format)
{
    if (format == PluginFormat::vst2)
        return juce::File (ORVEX_VST2_LIBRARY);

    // Hosts load the bundle; the build names the library inside Contents/<arch>-linux.
    return juce::File (ORVEX_VST3_LIBRARY).getParentDirectory().getParentDirectory().getParentDirectory();
}

HostedPlugin::HostedPlugin (const juce::File& path, double sampleRate, int blockSize)
{
    juce::String error;
    // The error text filled in by load() is read only when no session comes back.
    session = Host::PluginSession::load (path, sampleRate, blockSize, error);
    if (session == nullptr)
        ADD_FAILURE() << "cannot load " << path.getFullPathName() << ": " << error;
}

HostedPlugin::HostedPlugin (PluginFormat format, double sampleRate, int blockSize)
    : HostedPlugin (builtPlugin (format), sampleRate, blockSize)
{
}

std::vector<Host::TimedMidi> HostedPlugin::run (const std::vector<Block>& blocks)
{
    session->clearRecordedMidi();

    juce::MidiBuffer input;
    for (const auto& block : blocks)
    {
        // The transport callback runs before the block is processed, so a tempo or position change
        // takes effect in that same block.
        if (block.transport)
            block.transport (session->playHead());

        // One buffer is reused for every block and cleared first, so a block's MIDI never repeats
        // in the next one.
        input.clear();
        for (const auto& [offset, message] : block.midi)
            input.addEvent (message, offset);

        session->process (block.numSamples, input);
    }
    return session->recordedMidi();
}

std::vector<Host::TimedMidi> HostedPlugin::play (const std::vector<Host::TimedMidi>& input, juce::int64 endSample)
{
    session->clearRecordedMidi();
    session->render (input, endSample);
    return session->recordedMidi();
}

std::vector<juce::AudioProcessorParameter*> HostedPlugin::ownParameters()
{
    // Parameters are matched to the bypass by pointer; names are read up to 64 characters, enough
    // to test the "MIDI CC " prefix.
    auto* const bypass = plugin().getBypassParameter();

    std::vector<juce::AudioProcessorParameter*> own;
    for (auto* parameter : plugin().getParameters())
        if (parameter != bypass && ! parameter->getName (64).startsWith ("MIDI CC "))
            own.push_back (parameter);
    return own;
}

bool HostedPlugin::waitUntil (const std::function<bool()>& condition, int timeoutMs)
{
    return runMessageLoopUntil (condition, timeoutMs);
}

std::vector<std::pair<juce::int64, int>> noteOns (const std::vector<Host::TimedMidi>& events)
{
    std::vector<std::pair<juce::int64, int>> notes;
    for (const auto& event : events)
        if (event.message.isNoteOn())
            notes.emplace_back (event.sample, event.message.getNoteNumber());
    return notes;
}

} // namespace Kelo::Test

namespace Kelo::Host
{
void PrintTo (const TimedMidi& event, std::ostream* out)
{
    *out << "@" << event.sample << " " << event.message.getDescription();
}

bool operator== (const TimedMidi& a, const TimedMidi& b)
{
    // Sizes are compared first, so memcmp never reads past the shorter message; events are equal
    // only at the same sample with the same raw bytes.
    return a.sample == b.sample && a.message.getRawDataSize() == b.message.getRawDataSize()
        && std::memcmp (a.message.getRawData(), b.message.getRawData(), static_cast<size_t> (a.message.getRawDataSize())) == 0;
}
} // namespace Kelo::Host
