#pragma once

#include "product/Arpeggiator.h"
#include "engine/arp/PatternSwitching.h"
#include "product/PreviewOutput.h"
#include "product/State.h"
#include "engine/sequencer/SlotPublisher.h"
#include "engine/transport/BlockTransport.h"
#include "frame/midi/learn/Section.h"
#include "frame/processor/Processor.h"

#include <juce_audio_processors/juce_audio_processors.h>

namespace Kelo::Audio::Plugins::OrvexArp
{
/** The plug-in's audio processor: the state (made, initialised and registered with the host by
    the base part) and the engine that turns the host's MIDI into arpeggiated MIDI and the
    preview synthesizer's sound.

    Per block: the newest published slots, the timeline (host or internal clock), the editor's
    queued keyswitch notes at the first sample, only complete 3-byte channel messages (at most
    what the block's reserve holds, note-offs first, see copyUsedMessages), folded onto the
    first channel; note and sustain messages go through the learn section, whose handlers (the eight
    keyswitches) cut the block at the messages they take, and the arpeggiator renders every
    stretch between them; the other messages pass unchanged. The result, on the first channel,
    is the host's MIDI out and what the preview chain plays.

    Threads. Built and destroyed on the host's thread while no block runs; prepareToPlay on the
    host's thread while no block runs; processBlock on the audio thread, with no locks and no
    allocation (blocks larger than prepared are played in prepared-size pieces). The message
    thread reaches the audio thread only through the slot, learn and MIDI-player rings, the
    atomics of the transport and the live slots, the editor's keyswitch queue and the parameter
    values. */
class Processor : public Plugin::Processor<State>
{
public:
    /** Buses: see busesFor. */
    Processor();
    /** A restore still waiting for the message thread is dropped first. */
    ~Processor() override;

    void prepareToPlay (double sampleRate, int maximumBlockSize) override;
    void processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override;
    using Plugin::Processor<State>::processBlock;

    bool producesMidi() const override { return true; }

    /** One stereo output bus, and no input bus, a disabled one or one stereo input bus. */
    bool isBusesLayoutSupported (const BusesLayout& layouts) const override;

    /** The engine's largest block, as prepared; 0 before the first prepareToPlay. */
    int getPreparedBlockSize() const noexcept { return preparedBlockSize; }

    /** The MIDI-learn machinery: its learner is armed on the message thread. */
    Midi::Learn::Section& getLearnSection() noexcept { return learnSection; }

    /** The arpeggiator (audio thread; tests read its pitch map between blocks). */
    const Arpeggiator& getArpeggiator() const noexcept { return arpeggiator; }

private:
    /** One stereo output bus; one stereo input bus too, unless the wrapper is VST 3's. */
    static BusesProperties busesFor (WrapperType wrapper);

    /** Room in the block's MIDI buffers and the arpeggiator's chain for blocks of up to
        maximumBlockSize samples (0: the default). Host thread, while no block runs. */
    void reserveMidi (int maximumBlockSize);

    /** Plays samples [start, start + count) of the block: count is at most the prepared size.
        Appends the MIDI out to out at block positions. Audio thread. */
    void processRange (juce::AudioBuffer<float>& buffer, int start, int count, juce::MidiBuffer& out);

    /** The preview chain over the range's audio, from the range's outgoing MIDI. Audio thread. */
    void renderPreview (juce::AudioBuffer<float>& audio, const juce::MidiBuffer& midi);

    /** The host's play head moved on to a later piece of an oversized block. Audio thread. */
    class OffsetPlayHead : public juce::AudioPlayHead
    {
    public:
        juce::Optional<PositionInfo> getPosition() const override;

        juce::AudioPlayHead* host = nullptr;
        int offset = 0;
        double sampleRate = 0.0;
    };

    State& state;
    Sequencer::SlotPublisher publisher;
    BlockTransport transport;

    // The engine. switching must stay where it is: the keyswitch handlers and the arpeggiator
    // hold references to it.
    Midi::Learn::Section learnSection;
    PatternSwitching switching;
    Arpeggiator arpeggiator { state, switching };
    /** incoming: what the block brings from the host and the product uses, at most
        hostMidiBytes of it; work, notesIn, othersIn: one piece of it with the editor's
        keyswitches. */
    juce::MidiBuffer incoming, work, notesIn, othersIn;
    size_t hostMidiBytes = 0;

    PreviewOutput preview;

    OffsetPlayHead offsetPlayHead;
    double preparedSampleRate = 0.0;
    int preparedBlockSize = 0;
};

} // namespace Kelo::Audio::Plugins::OrvexArp
