#pragma once

#include "tools/host/PluginSession.h"

#include <functional>
#include <memory>
#include <ostream>
#include <utility>
#include <vector>

namespace Kelo::Test
{
/** The deliverables a host can load here. */
enum class PluginFormat
{
    vst3,
    vst2
};

const char* toString (PluginFormat format);

/** Where the build puts a deliverable: the ".vst3" bundle, or the VST 2 library. */
juce::File builtPlugin (PluginFormat format);

/** A built plug-in loaded through JUCE's own hosting, as a host loads it, for end-to-end tests.
    Lives and is driven on the test's (message) thread. */
class HostedPlugin
{
public:
    /** Loads the plug-in at `path`; on failure the current test fails and loaded() is false. */
    explicit HostedPlugin (const juce::File& path, double sampleRate = 48000.0, int blockSize = 512);
    explicit HostedPlugin (PluginFormat format, double sampleRate = 48000.0, int blockSize = 512);

    bool loaded() const noexcept { return session != nullptr; }
    Host::PluginSession& host() { return *session; }
    juce::AudioPluginInstance& plugin() { return session->plugin(); }
    Host::ScriptedPlayHead& playHead() { return session->playHead(); }

    /** One block of a script: its length and the MIDI it brings, timed within the block. A
        block may also change the transport before it runs. */
    struct Block
    {
        int numSamples = 512;
        std::vector<std::pair<int, juce::MidiMessage>> midi {};
        std::function<void (Host::ScriptedPlayHead&)> transport {};
    };

    /** Runs the blocks in order and returns the MIDI the plug-in sent during them, at absolute
        sample positions. */
    std::vector<Host::TimedMidi> run (const std::vector<Block>& blocks);

    /** Plays sample-timed input in blocks of the prepared size up to `endSample` and returns the
        MIDI the plug-in sent meanwhile. */
    std::vector<Host::TimedMidi> play (const std::vector<Host::TimedMidi>& input, juce::int64 endSample);

    /** The parameters the plug-in itself declares, in its order: without the bypass and the
        "MIDI CC <channel>|<controller>" parameters that JUCE's VST 3 wrapper adds for hosts. */
    std::vector<juce::AudioProcessorParameter*> ownParameters();

    juce::MemoryBlock saveState() { return session->saveState(); }
    void restoreState (const juce::MemoryBlock& state) { session->restoreState (state); }

    /** Runs the host's message loop until `condition` holds, for work a plug-in finishes on a
        message thread (its own, on Linux). Returns whether it held within `timeoutMs`: by
        default long enough for any step on a busy machine, as only a failing test waits it out. */
    static bool waitUntil (const std::function<bool()>& condition, int timeoutMs = 10000);

private:
    std::unique_ptr<Host::PluginSession> session;
};

/** The note-ons among recorded messages as (sample, note number) pairs: expectations of
    arpeggios read best this way. */
std::vector<std::pair<juce::int64, int>> noteOns (const std::vector<Host::TimedMidi>& events);

} // namespace Kelo::Test

namespace Kelo::Host
{
/** Lets Google Test print recorded MIDI in failure messages. */
void PrintTo (const TimedMidi& event, std::ostream* out);
bool operator== (const TimedMidi& a, const TimedMidi& b);
} // namespace Kelo::Host
