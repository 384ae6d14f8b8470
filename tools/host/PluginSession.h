#pragma once

#include "tools/host/MidiTiming.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <functional>
#include <memory>
#include <vector>

namespace Kelo::Host
{
/** The host's transport as the plug-in reads it: 4/4 at a tempo, playing or stopped, at a
    position in samples. The session moves it on after every block; a script may set it between
    blocks (a jump, a stop, a tempo change). Read by the plug-in inside processBlock, on the
    thread that runs the session. */
class ScriptedPlayHead final : public juce::AudioPlayHead
{
public:
    double bpm = 120.0;
    bool playing = true;
    juce::int64 timeInSamples = 0;
    double sampleRate = 48000.0;

    juce::Optional<PositionInfo> getPosition() const override;
};

/** One plug-in instance loaded from a built VST 3 bundle or VST 2 library and driven block by
    block, as a host drives it: play head, MIDI in, MIDI and audio out, state. Every call runs on
    the thread that made the session, which must be JUCE's message thread: it stands in for both
    the host's message and audio threads. */
class PluginSession
{
public:
    /** Loads the plug-in at `path` (a ".vst3" bundle, otherwise a VST 2 library) and prepares it.
        Returns null with `error` set when it cannot be loaded. */
    static std::unique_ptr<PluginSession> load (const juce::File& path, double sampleRate, int blockSize,
                                                juce::String& error);

    /** What a host's scan finds in the plug-in at `path`: its first plug-in. Scanning a VST 2 or
        VST 3 plug-in makes an instance of it, as hosts' scans do. Returns false with `error` set
        when there is none. */
    static bool describe (const juce::File& path, juce::PluginDescription& description, juce::String& error);

    /** Loads and prepares the plug-in a scan described, without scanning again: as a host
        loads a plug-in from its list of known ones. */
    static std::unique_ptr<PluginSession> load (const juce::PluginDescription& description, double sampleRate,
                                                int blockSize, juce::String& error);

    ~PluginSession();

    juce::AudioPluginInstance& plugin() noexcept { return *instance; }
    ScriptedPlayHead& playHead() noexcept { return transport; }

    /** Re-prepares the plug-in for a new sample rate or largest block, as hosts do: resources
        released first. The transport keeps its position in samples. */
    void prepare (double sampleRate, int blockSize);

    double sampleRate() const noexcept { return transport.sampleRate; }
    int blockSize() const noexcept { return preparedBlockSize; }

    /** Runs one block of `numSamples` with `input`, timed within the block (events at or past
        its end are dropped, as no host sends them). A block larger than the prepared size goes
        to a VST 2 plug-in as it is, to see how the plug-in copes; a VST 3 plug-in is first
        prepared for it, as VST 3 makes the prepared size a hard limit (JUCE's VST 3 wrapper
        overruns its buffers beyond it). Appends the plug-in's MIDI output to
        recordedMidi() at absolute sample positions, leaves its audio in blockAudio(), and moves
        the transport on when it plays. */
    void process (int numSamples, const juce::MidiBuffer& input = {});

    /** Runs the events (absolute sample positions) in blocks of the prepared size until the
        transport reaches `endSample`; `onBlock` sees each block's audio. */
    void render (const std::vector<TimedMidi>& events, juce::int64 endSample,
                 const std::function<void (const juce::AudioBuffer<float>&)>& onBlock = {});

    const std::vector<TimedMidi>& recordedMidi() const noexcept { return recorded; }
    void clearRecordedMidi() { recorded.clear(); }

    /** The audio of the last block, as many channels as the plug-in has outputs. */
    juce::AudioBuffer<float> blockAudio() const;

    juce::MemoryBlock saveState();
    void restoreState (const juce::MemoryBlock& state);

private:
    static std::unique_ptr<PluginSession> create (std::unique_ptr<juce::AudioPluginFormatManager> formats,
                                                  const juce::PluginDescription& description, double sampleRate,
                                                  int blockSize, juce::String& error);

    PluginSession (std::unique_ptr<juce::AudioPluginFormatManager>, std::unique_ptr<juce::AudioPluginInstance>,
                   bool isVst3);

    std::unique_ptr<juce::AudioPluginFormatManager> formats;
    std::unique_ptr<juce::AudioPluginInstance> instance;
    bool vst3 = false;
    ScriptedPlayHead transport;
    juce::AudioBuffer<float> buffer;
    juce::MidiBuffer midi;
    int lastBlockSize = 0;
    int preparedBlockSize = 0;
    std::vector<TimedMidi> recorded;
};

} // namespace Kelo::Host
