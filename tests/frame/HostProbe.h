#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>
#include <functional>
#include <ostream>
#include <vector>

namespace Kelo::Test
{
/** The parameter as a host holds it: JUCE's parameter classes keep their overrides private. */
inline juce::AudioProcessorParameter& asBase (juce::AudioProcessorParameter& p) { return p; }

/** Stands in for the host: counts what a processor reports about its parameters. */
struct HostProbe : juce::AudioProcessorListener
{
    struct Change
    {
        int index;
        float value;
        bool onMessageThread = false;

        bool operator== (const Change& o) const
        {
            return index == o.index && value == o.value && onMessageThread == o.onMessageThread;
        }
    };

    explicit HostProbe (juce::AudioProcessor& p) : processor (p) { processor.addListener (this); }
    ~HostProbe() override { processor.removeListener (this); }

    void audioProcessorParameterChanged (juce::AudioProcessor*, int index, float value) override
    {
        const juce::ScopedLock sl (lock);
        changes.push_back ({ index, value, juce::MessageManager::getInstance()->isThisTheMessageThread() });
    }

    /** A refresh of everything the host shows; onRefresh runs inside it, as a host reads then. */
    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails& details) override
    {
        ++refreshes;
        lastRefresh = details;
        if (onRefresh)
            onRefresh();
    }
    void audioProcessorParameterChangeGestureBegin (juce::AudioProcessor*, int) override { ++begins; }
    void audioProcessorParameterChangeGestureEnd (juce::AudioProcessor*, int) override { ++ends; }

    size_t numChanges() const
    {
        const juce::ScopedLock sl (lock);
        return changes.size();
    }

    std::vector<Change> copyOfChanges() const
    {
        const juce::ScopedLock sl (lock);
        return changes;
    }

    juce::AudioProcessor& processor;
    juce::CriticalSection lock;
    std::vector<Change> changes;
    std::atomic<int> begins { 0 };
    std::atomic<int> ends { 0 };
    std::atomic<int> refreshes { 0 };
    ChangeDetails lastRefresh;
    std::function<void()> onRefresh;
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

inline void PrintTo (const HostProbe::Change& c, std::ostream* out)
{
    *out << "{" << c.index << ": " << c.value << (c.onMessageThread ? ", message thread}" : ", other thread}");
}

} // namespace Kelo::Test
