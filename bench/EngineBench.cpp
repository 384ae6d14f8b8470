// The engine's cost per 512-sample block at 48 kHz (10.7 ms of audio) and the import of a
// large MIDI file. Goals: typical pattern under 1% of the block's time (107 us), dense under 5%.
#include "engine/midiplayer/MidiImport.h"
#include "engine/arp/PatternSwitching.h"
#include "engine/sequencer/LiveSlots.h"
#include "engine/sequencer/SlotPublisher.h"
#include "engine/sequencer/modifiers/ModRef.h"
#include "engine/sequencer/modifiers/StepPulseSequencer.h"
#include "engine/transport/TransportControl.h"
#include "frame/midi/learn/Section.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace
{
using namespace Kelo;

// 512 samples at 48 kHz is about 10.67 ms of audio per block.
constexpr int blockSize = 512;
constexpr double sampleRate = 48000.0;

struct Host : juce::AudioPlayHead
{
    // The host returns its current position on each call; block() updates it before running the
    // engine.
    juce::Optional<PositionInfo> getPosition() const override { return position; }
    PositionInfo position;
};

/** n steps laid out evenly over `beats`, on the eleven rows 59 to 69. */
void fillPattern (Sequencer::Modifiers::StepPulseSequencer& pattern, int n, double beats)
{
    pattern.duration.duration = beats;
    pattern.duration.mode = 1;
    pattern.steps.resize ((size_t) n);
    pattern.length = 0.9;
    pattern.layoutEvenly();

    for (int i = 0; i < n; ++i)
    {
        pattern.steps[(size_t) i].enabled = true;
        // Rows cycle 59, 60, …, 69, then back to 59.
        pattern.steps[(size_t) i].event.noteNum = 59 + i % 11;
    }
}

/** Eight patterns of `steps` steps as the product holds them, the block road of the pattern
    engine (timeline, keyswitch dispatch of three held notes, quantized switching, the slot
    player), and a host playing at 120 bpm. */
struct EngineRig
{
    EngineRig (int steps, double beats)
    {
        state.liveSlots = Sequencer::LiveSlots::create();
        state.liveSlots->quantize = 0.25;

        for (int p = 0; p < 8; ++p)
        {
            patterns.push_back (std::make_unique<Sequencer::Modifiers::StepPulseSequencer>());
            fillPattern (*patterns.back(), steps, beats);
            Sequencer::PlaybackSlot slot;
            // The ModRef holds the pattern's address; patterns are held by unique_ptr, so they
            // stay put as the vector grows and every reference stays valid.
            slot.clip.mod = std::make_unique<Sequencer::Modifiers::ModRef> (patterns.back().get());
            // Each slot is rendered once with swing before the publisher is made.
            slot.render (Sequencer::SwingWarp { 0.55, 0.5 });
            state.slots.push_back (std::move (slot));
        }

        // Built after all slots are in state, so its first read sees all eight.
        publisher = std::make_unique<Sequencer::SlotPublisher> (state, rendered);
        switching.addKeyswitches (learn.state);
        switching.prepare (sampleRate, blockSize);
        transport.prepare (sampleRate, blockSize);

        for (int note : { 60, 64, 67 })
            held.addEvent (juce::MidiMessage::noteOn (1, note, (juce::uint8) 100), 0);
        passedOn.ensureSize (4096);

        host.position.setIsPlaying (true);
        host.position.setBpm (120.0);
    }

    void block()
    {
        host.position.setTimeInSamples (time);
        // At 120 bpm and 48 kHz a beat is 24,000 samples, e.g. time 48,000 gives ppq 2.0.
        host.position.setPpqPosition ((double) time / 24000.0);
        time += blockSize;

        // Order per block: take the published slots, advance the transport, then play patterns.
        const auto& slots = publisher->read();
        control.runBlock (transport, &host, false, blockSize);

        int done = 0;
        // Learn calls back at sample positions; each call plays from done up to that sample and
        // adds playPatternsUntil's return to done, and the call after it plays the rest up to
        // blockSize.
        learn.process (held, passedOn, [&] (int sample) { done += switching.playPatternsUntil (transport, done, sample, slots); });
        switching.playPatternsUntil (transport, done, blockSize, slots);
    }

    std::vector<std::unique_ptr<Sequencer::Modifiers::StepPulseSequencer>> patterns;
    Sequencer::PlaybackSlots state;
    Events::Broadcaster rendered;
    std::unique_ptr<Sequencer::SlotPublisher> publisher;
    Midi::Learn::Section learn;
    Audio::Plugins::OrvexArp::PatternSwitching switching;
    Audio::BlockTransport transport;
    Sequencer::TransportControl control;
    Host host;
    juce::MidiBuffer held, passedOn;
    int64_t time = 0;
};

void engineBlock (benchmark::State& s, int steps, double beats)
{
    // JUCE is initialised for the rig's whole lifetime.
    juce::ScopedJuceInitialiser_GUI juce;
    EngineRig rig (steps, beats);

    for (auto _ : s)
    {
        rig.block();
        benchmark::DoNotOptimize (rig.switching.controller.output.data.getRawDataPointer());
    }

    // Share of the block's real time (512 / 48000 s).
    s.counters["blockShare%"] = benchmark::Counter ((double) s.iterations() * (blockSize / sampleRate) / 100.0,
                                                    benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// 16 steps over 4 beats.
void engineBlockTypical (benchmark::State& s) { engineBlock (s, 16, 4.0); }
BENCHMARK (engineBlockTypical);

// 1000 steps over 16 beats.
void engineBlockDense (benchmark::State& s) { engineBlock (s, 1000, 16.0); }
BENCHMARK (engineBlockDense);

/** A 16-track file of about 100,000 bytes per track: 8000 short notes each. */
juce::MemoryBlock largeMidiFile()
{
    juce::MidiFile file;
    file.setTicksPerQuarterNote (960);
    for (int t = 0; t < 16; ++t)
    {
        juce::MidiMessageSequence seq;
        for (int i = 0; i < 5000; ++i)
        {
            // Notes start 240 ticks apart (a quarter of the 960-tick beat) and last 200 ticks,
            // each track on channel 1 + t with pitches 36 + (i × 7 + t) % 60.
            const double start = i * 240.0;
            seq.addEvent (juce::MidiMessage::noteOn (1 + t, 36 + (i * 7 + t) % 60, (juce::uint8) (20 + i % 100)), start);
            seq.addEvent (juce::MidiMessage::noteOff (1 + t, 36 + (i * 7 + t) % 60), start + 200.0);
        }
        file.addTrack (seq);
    }

    juce::MemoryOutputStream out;
    file.writeTo (out);
    return out.getMemoryBlock();
}

void midiImportLarge (benchmark::State& s)
{
    // The file is built once; each iteration imports into a new list.
    const auto bytes = largeMidiFile();

    for (auto _ : s)
    {
        Sequencer::Modifiers::NoteList list;
        const auto result = Sequencer::MidiPlayer::importNotes (bytes.getData(), bytes.getSize(), list);
        benchmark::DoNotOptimize (result.wasOk());
    }

    s.counters["bytes"] = (double) bytes.getSize();
}
BENCHMARK (midiImportLarge)->Unit (benchmark::kMillisecond);

} // namespace
