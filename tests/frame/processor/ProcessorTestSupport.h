#pragma once

#include "frame/parameters/ParamHolder.h"
#include "frame/processor/Processor.h"
#include "frame/state/State.h"
#include "tests/frame/HostProbe.h"
#include "tests/support/MessageLoop.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

namespace Kelo::Test
{
struct TestParams : Audio::ParamList
{
    TestParams()
    {
        add (gain);
        add (coarse);
        add (active);
    }

    Audio::ParamHolder<juce::AudioParameterFloat> gain { "Gain", "Gain", juce::NormalisableRange<float> (0.0f, 1.0f), 0.25f };

    /** Its text keeps one decimal, so the tree alone cannot bring its exact value back. */
    Audio::ParamHolder<juce::AudioParameterFloat> coarse {
        "Coarse", "Coarse", juce::NormalisableRange<float> (0.0f, 1.0f), 0.5f,
        juce::AudioParameterFloatAttributes().withStringFromValueFunction ([] (float v, int) { return juce::String (v, 1); })
    };

    Audio::ParamHolder<juce::AudioParameterBool> active { "Active", "Active", true };
};

/** A plug-in state as the product builds one: a parameter list and a small tree of its own. */
struct TestState : Audio::Plugin::State<TestParams>
{
    void reflect (Reflector& r) override
    {
        if (r.isLoading())
            ++treeLoads;

        r.addProperty ("Steps", steps);
        r.addProperty ("Title", title);
    }

    int steps = 16;
    juce::String title { "Untitled" };

    /** Tree loads of every TestState in the process. */
    static inline std::atomic<int> treeLoads { 0 };
};

using TestProcessor = Audio::Plugin::Processor<TestState>;

/** All four kinds of change: what a finished load of the state must report. */
inline bool reportsEverything (const juce::AudioProcessorListener::ChangeDetails& d)
{
    return d.latencyChanged && d.parameterInfoChanged && d.programChanged && d.nonParameterStateChanged;
}

inline std::vector<uint8_t> toBytes (const juce::MemoryBlock& block)
{
    const auto* p = static_cast<const uint8_t*> (block.getData());
    return { p, p + block.getSize() };
}

inline std::vector<uint8_t> save (juce::AudioProcessor& p)
{
    juce::MemoryBlock block;
    p.getStateInformation (block);
    return toBytes (block);
}

inline void restore (juce::AudioProcessor& p, const std::vector<uint8_t>& bytes)
{
    p.setStateInformation (bytes.data(), (int) bytes.size());
}

/** Runs f on another thread while this (message) thread waits without dispatching: the
    message thread is blocked for the whole call. */
template <typename F>
void onOtherThreadWhileBlocked (F&& f)
{
    std::thread t (std::forward<F> (f));
    t.join();
}

/** Runs f on another thread while this (message) thread keeps dispatching. */
template <typename F>
void onOtherThreadWhileRunning (F&& f)
{
    std::atomic<bool> done { false };
    std::thread t ([&] {
        f();
        done = true;
    });
    runMessageLoopUntil ([&] { return done.load(); }, 10000);
    t.join();
}

} // namespace Kelo::Test
