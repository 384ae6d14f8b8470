#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>
#include <vector>

namespace Kelo::Test
{
/** Stands in for the host: counts what a processor reports about its parameters. */
struct HostProbe : juce::AudioProcessorListener
{
    struct Change
    {
        int index;
        float value;
    };

    explicit HostProbe (juce::AudioProcessor& p) : processor (p) { processor.addListener (this); }
    ~HostProbe() override { processor.removeListener (this); }

    void audioProcessorParameterChanged (juce::AudioProcessor*, int index, float value) override
    {
        const juce::ScopedLock sl (lock);
        changes.push_back ({ index, value });
    }

    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}
    void audioProcessorParameterChangeGestureBegin (juce::AudioProcessor*, int) override { ++begins; }
    void audioProcessorParameterChangeGestureEnd (juce::AudioProcessor*, int) override { ++ends; }

    size_t numChanges() const
    {
        const juce::ScopedLock sl (lock);
        return changes.size();
    }

    juce::AudioProcessor& processor;
    juce::CriticalSection lock;
    std::vector<Change> changes;
    std::atomic<int> begins { 0 };
    std::atomic<int> ends { 0 };
};

/** Counts what one parameter reports to its own listeners. */
struct ParameterProbe : juce::AudioProcessorParameter::Listener
{
    explicit ParameterProbe (juce::AudioProcessorParameter& p) : parameter (p) { parameter.addListener (this); }
    ~ParameterProbe() override { parameter.removeListener (this); }

    void parameterValueChanged (int, float) override { ++values; }
    void parameterGestureChanged (int, bool starting) override { ++(starting ? begins : ends); }

    juce::AudioProcessorParameter& parameter;
    std::atomic<int> values { 0 };
    std::atomic<int> begins { 0 };
    std::atomic<int> ends { 0 };
};

} // namespace Kelo::Test
