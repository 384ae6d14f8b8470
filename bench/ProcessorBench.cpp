#include "core/Ownership.h"
#include "frame/parameters/ParamHolder.h"
#include "frame/processor/Processor.h"
#include "frame/state/State.h"

#include <benchmark/benchmark.h>

#include <juce_events/juce_events.h>

#include <vector>

namespace
{
/** Makes the benchmark's thread the message thread, for the process's whole life. */
void ensureMessageThread()
{
    static auto* juce = new juce::ScopedJuceInitialiser_GUI();
    juce::ignoreUnused (juce);
}

/** As many host parameters as the product has. */
struct BenchParams : Kelo::Audio::ParamList
{
    BenchParams()
    {
        for (int i = 0; i < 34; ++i)
        {
            holders.push_back (std::make_unique<Kelo::Audio::ParamHolder<juce::AudioParameterFloat>> (
                "P" + juce::String (i), "P" + juce::String (i), juce::NormalisableRange<float> (0.0f, 1.0f), 0.5f));
            add (*holders.back());
        }
    }

    Kelo::OwnedVector<Kelo::Audio::ParamHolder<juce::AudioParameterFloat>> holders;
};

struct Note
{
    void reflect (Kelo::Reflector& r)
    {
        r.addProperty ("row", row);
        r.addProperty ("start", start);
        r.addProperty ("length", length);
        r.addProperty ("velocity", velocity);
    }

    int row = 64;
    double start = 0.0;
    double length = 0.25;
    int velocity = 100;
};

struct Pattern
{
    void reflect (Kelo::Reflector& r)
    {
        Kelo::ChildContainerSerializer<std::vector<Note>> list (notes, "Note");
        r.addChild ("Notes", list);
    }

    std::vector<Note> notes;
};

/** Eight patterns of 64 notes each, about what a busy preset holds. */
struct BenchState : Kelo::Audio::Plugin::State<BenchParams>
{
    BenchState()
    {
        patterns.resize (8);
        for (auto& p : patterns)
            for (int i = 0; i < 64; ++i)
                p.notes.push_back ({ 59 + i % 11, i * 0.25, 0.25, 64 + i });
    }

    void reflect (Kelo::Reflector& r) override
    {
        Kelo::ChildContainerSerializer<std::vector<Pattern>> list (patterns, "Pattern");
        r.addChild ("Patterns", list);
    }

    std::vector<Pattern> patterns;
};

using BenchProcessor = Kelo::Audio::Plugin::Processor<BenchState>;

void saveHostState (benchmark::State& state)
{
    ensureMessageThread();
    BenchProcessor processor;
    juce::MemoryBlock block;

    for (auto _ : state)
    {
        processor.getStateInformation (block);
        benchmark::DoNotOptimize (block.getData());
    }

    state.counters["bytes"] = (double) block.getSize();
}
BENCHMARK (saveHostState)->Unit (benchmark::kMicrosecond);

/** On the message thread the tree load runs within the call. */
void restoreHostState (benchmark::State& state)
{
    ensureMessageThread();
    BenchProcessor processor;
    juce::MemoryBlock block;
    processor.getStateInformation (block);

    for (auto _ : state)
        processor.setStateInformation (block.getData(), (int) block.getSize());

    state.counters["bytes"] = (double) block.getSize();
}
BENCHMARK (restoreHostState)->Unit (benchmark::kMicrosecond);

} // namespace
