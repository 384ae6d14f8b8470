// The preview synthesizer's cost at 48 kHz: per voice and sample, and as a share of real time
// for the block. Goal: 64 voices of the default sound under 10% of one core.
//   build/bench/orvex_benchmarks --benchmark_filter=synth
#include "core/json/Json.h"
#include "core/resources/BinaryRegistry.h"
#include "sound/preset/SynthPreset.h"
#include "sound/synth/Synth.h"

#include <benchmark/benchmark.h>

namespace
{
using namespace Kelo;
using Audio::Plugins::OrvexArp::SynthPreset;

constexpr double sampleRate = 48000.0;

// Converts a plain value to the normalized range before setting it, e.g. cutoff 3000.
void setPlain (juce::RangedAudioParameter& p, float v) { p.setValueNotifyingHost (p.convertTo0to1 (v)); }

/** The default sound, read from the embedded factory archive. */
void loadDefaultSound (SynthPreset& sound)
{
    // If the entry is absent the sound keeps its defaults.
    const auto archive = Binaries::getResource ("FactorySounds.zip", "BinaryData");
    juce::MemoryInputStream in (archive.data, (size_t) archive.size, false);
    juce::ZipFile zip (in);
    const auto* entry = zip.getEntry ("Basics/Spacey Piano.json");
    if (entry == nullptr)
        return;
    std::unique_ptr<juce::InputStream> stream (zip.createStreamForEntry (*entry));
    const auto text = stream->readEntireStreamAsString();
    // Parsed with exceptions off, so malformed text yields a discarded value instead of throwing.
    sound.loadFromJson (nlohmann::json::parse (text.toStdString().c_str(), nullptr, false), { 0, 0 });
}

/** Renders blocks with voices notes held, all voices sounding, and reports the cost. */
void run (benchmark::State& state, SynthPreset& sound, int voices, int block)
{
    auto& p = sound.params;
    Audio::WavetableSynth::ParamRefs refs { &p.synth.filter, &p.synth.oscillators, &p.synth.sub, &p.unison.get(), &p.unisonAmount.get() };
    Audio::ExtendedADSR::Parameters envelope { 0.005f, 0.0f, 1.0f, 1.0f, 0.2f, false };

    Audio::WavetableSynth::Synth synth (voices);
    synth.prepare (2, sampleRate, block);
    synth.setParameters (refs, envelope);

    juce::MidiBuffer notes;
    // One distinct note per voice at sample 0: 30 up to 30 + voices - 1, e.g. 30 to 93 for 64
    // voices.
    for (int v = 0; v < voices; ++v)
        notes.addEvent (juce::MidiMessage::noteOn (1, 30 + v, (juce::uint8) 100), 0);

    juce::AudioBuffer<float> out (2, block);
    // The first block starts the notes outside timing; the loop then renders with no MIDI.
    synth.renderNextBlock (out, notes);
    const juce::MidiBuffer none;

    for (auto _ : state)
    {
        // Repeated each iteration, so its cost is in every figure.
        synth.setParameters (refs, envelope);
        synth.renderNextBlock (out, none);
        benchmark::DoNotOptimize (out.getReadPointer (0));
    }

    // Checked after timing: a voice that stopped sounding would make the figures cover fewer
    // voices.
    if (synth.getNumActiveVoices() != voices)
        state.SkipWithError ("not every voice sounded");

    using C = benchmark::Counter;
    // An invariant rate inverted gives time per iteration / (voices × block × 1e-9), i.e. ns per
    // voice-sample; e.g. 16 voices × 512 samples in 100 µs is about 12.2 ns.
    state.counters["ns/voice-sample"] = C ((double) voices * block * 1e-9, C::kIsIterationInvariantRate | C::kInvert);
    // Time per iteration over the block's duration × 100; a 512 block lasts 10.67 ms, so 1.067 ms
    // reads 10%.
    state.counters["%realtime"] = C ((double) block / sampleRate / 100.0, C::kIsIterationInvariantRate | C::kInvert);
}

/** Args: voices, oscillators, unison, filter on, block size. Sine-free tables, sub on. */
void synthGrid (benchmark::State& state)
{
    SynthPreset sound;
    auto& s = sound.params.synth;
    const int oscillators = (int) state.range (1);

    for (int i = 0; i < 4; ++i)
    {
        setPlain (s.oscillators.oscillators[(size_t) i].enable.get(), i < oscillators ? 1.0f : 0.0f);
        // Oscillator i gets type 10 + i.
        setPlain (s.oscillators.oscillators[(size_t) i].type.get(), (float) (10 + i));
    }

    setPlain (sound.params.unison.get(), (float) state.range (2));
    setPlain (s.filter.enable.get(), state.range (3) != 0 ? 1.0f : 0.0f);
    setPlain (s.filter.cutoff.get(), 3000.0f);
    run (state, sound, (int) state.range (0), (int) state.range (4));
}

void synthDefaultSound (benchmark::State& state)
{
    SynthPreset sound;
    loadDefaultSound (sound);
    run (state, sound, (int) state.range (0), (int) state.range (1));
}
} // namespace

// 3 × 4 × 2 × 2 × 3 = 144 combinations.
BENCHMARK (synthGrid)
    ->ArgNames ({ "voices", "osc", "unison", "filter", "block" })
    ->ArgsProduct ({ { 1, 16, 64 }, { 1, 2, 3, 4 }, { 1, 2 }, { 0, 1 }, { 64, 512, 2048 } });
BENCHMARK (synthDefaultSound)->ArgNames ({ "voices", "block" })->ArgsProduct ({ { 1, 16, 64 }, { 64, 512, 2048 } });
