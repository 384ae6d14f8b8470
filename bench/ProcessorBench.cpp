// The product processor's whole block at 48 kHz, 512 samples (10.7 ms of audio), with the default
// preset and a held 4-note chord, the preview synthesizer off and on; and the host state's save
// and restore. The processor saves and loads presets in a private home folder.
#include "product/Processor.h"
#include "tools/host/PluginSession.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>

namespace
{
using Kelo::Audio::Plugins::OrvexArp::Processor;

constexpr int blockSize = 512;
constexpr double sampleRate = 48000.0;


/** JUCE's services and a home folder of the benchmark's own, for the whole run. */
struct Environment
{
    Environment()
    {
        home = juce::File::createTempFile ("orvex-bench-home");
        home.createDirectory();
        setenv ("HOME", home.getFullPathName().toRawUTF8(), 1);
        juce::MessageManager::getInstance();
    }

    ~Environment() { home.deleteRecursively(); }

    juce::File home;
    juce::ScopedJuceInitialiser_GUI juce;
};

Environment& environment()
{
    static Environment e;
    return e;
}

struct Rig
{
    explicit Rig (bool synth)
    {
        environment();
        processor = std::make_unique<Processor>();
        processor->getTypedState().synthPreset.params.synthEnable.get().setValueNotifyingHost (synth ? 1.0f : 0.0f);
        processor->setPlayHead (&host);
        processor->prepareToPlay (sampleRate, blockSize);
    }

    void block (juce::MidiBuffer& midi)
    {
        processor->processBlock (audio, midi);
        host.timeInSamples += blockSize;
    }

    Kelo::Host::ScriptedPlayHead host; // 120 bpm, playing
    std::unique_ptr<Processor> processor;
    juce::AudioBuffer<float> audio { 2, blockSize };
};

void heldChord (benchmark::State& st, bool synth)
{
    Rig rig (synth);
    juce::MidiBuffer midi;
    midi.ensureSize (4096);
    for (const int note : { 60, 64, 67, 71 })
        midi.addEvent (juce::MidiMessage::noteOn (1, note, (juce::uint8) 100), 0);
    rig.block (midi);

    for (auto _ : st)
    {
        midi.clear();
        rig.block (midi);
        benchmark::DoNotOptimize (rig.audio.getReadPointer (0));
    }
}

void BM_ProcessBlock_SynthOff (benchmark::State& st) { heldChord (st, false); }
void BM_ProcessBlock_SynthOn (benchmark::State& st) { heldChord (st, true); }
BENCHMARK (BM_ProcessBlock_SynthOff)->Unit (benchmark::kMicrosecond);
BENCHMARK (BM_ProcessBlock_SynthOn)->Unit (benchmark::kMicrosecond);

void BM_SaveState (benchmark::State& st)
{
    Rig rig (true);
    for (auto _ : st)
    {
        juce::MemoryBlock block;
        rig.processor->getStateInformation (block);
        benchmark::DoNotOptimize (block.getData());
    }
}
BENCHMARK (BM_SaveState)->Unit (benchmark::kMicrosecond);

void BM_RestoreState (benchmark::State& st)
{
    // On the message thread, so the tree loads within the call, as it does in most hosts.
    Rig rig (true);
    juce::MemoryBlock block;
    rig.processor->getStateInformation (block);
    for (auto _ : st)
        rig.processor->setStateInformation (block.getData(), (int) block.getSize());
}
BENCHMARK (BM_RestoreState)->Unit (benchmark::kMicrosecond);

} // namespace
