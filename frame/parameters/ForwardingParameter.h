#pragma once

#include "frame/parameters/ParamHolder.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>
#include <cstdint>
#include <memory>

namespace Kelo::Audio
{
class ProcessorBase;

/** The only kind of parameter the host sees: it stands for a JUCE parameter held
    elsewhere (the inner one), passes the host's calls on to it and reports the inner
    parameter's changes and gestures to the host.

    The host learns of every value the inner parameter takes inside the plug-in: a change a
    control notifies on the message thread goes out at once; any other (a load that sets
    values quietly, a learnt controller on the audio thread) goes out when the processor asks
    announceChange on the message thread. The value the host last had from this parameter, set
    by the host itself or announced to it, is kept beside the inner one, so the host's own
    values are never sent back, however a host write and an announcement interleave (see
    HostKnown).

    The inner parameter must outlive every call made on this object. When the plug-in is
    torn down the state, and with it the inner parameters, may go before the host's
    parameter tree; so this object never touches the inner parameter while it is destroyed. */
class ForwardingParameter : public juce::HostedAudioProcessorParameter,
                            private juce::AudioProcessorParameter::Listener
{
public:
    ForwardingParameter (const juce::ParameterID& id, ParamHolderBase& holder);
    ~ForwardingParameter() override;

    /** Any thread (the host's): these touch only the inner parameter. */
    float getValue() const override;
    void setValue (float newValue) override;
    float getDefaultValue() const override;
    /** The name set by the creator, whole; the inner parameter's name while none is set. */
    juce::String getName (int maximumStringLength) const override;
    juce::String getLabel() const override;
    int getNumSteps() const override;
    bool isDiscrete() const override;
    bool isBoolean() const override;
    juce::String getText (float normalisedValue, int maximumStringLength) const override;
    float getValueForText (const juce::String& text) const override;
    bool isOrientationInverted() const override;
    bool isAutomatable() const override;
    bool isMetaParameter() const override;
    Category getCategory() const override;
    juce::String getCurrentValueAsText() const override;
    juce::StringArray getAllValueStrings() const override;
    juce::String getParameterID() const override;

    juce::AudioProcessorParameter& getInner() const noexcept { return *inner; }

    /** Message thread: when the inner value differs from the one the host last had, tells the
        host the inner value, without a gesture. True when it told. */
    bool announceChange();

    /** Takes the inner value as the one the host has, without telling it: a host reads every
        value when it loads the plug-in. */
    void markValueKnown();

    juce::String name;

private:
    /** Echoes a change to the host only on the message thread: changes on other threads come
        from the host itself or from a state restore, and are not sent back. */
    void parameterValueChanged (int parameterIndex, float newValue) override;
    /** Gestures are passed on whatever thread they come from. */
    void parameterGestureChanged (int parameterIndex, bool gestureIsStarting) override;

    /** What the host knows, with a count of the host writes begun, in one atomic word. A host
        write (any thread, often the audio thread) counts itself in here first, then sets the
        inner value, then puts the inner value in here and counts itself in `hostWritesDone`.
        An announcement (message thread) runs only while every counted write is done, and takes
        the inner value as known only if the word has not moved since it looked: a host write
        under way, or begun meanwhile, makes it wait for the next tick instead of taking the
        host's own value for a change made inside the plug-in. Compare-and-swap loops only: no
        lock, no allocation. */
    struct HostKnown
    {
        static uint64_t pack (uint32_t writesBegun, float value) noexcept;
        static uint32_t writesBegun (uint64_t word) noexcept { return (uint32_t) (word >> 32); }
        static float value (uint64_t word) noexcept;
    };

    /** Any thread: the host's own write of a value. */
    void beginHostWrite() noexcept;
    void endHostWrite() noexcept;
    /** Any thread: makes the known value the inner one, keeping the count. */
    void takeInnerValueAsKnown() noexcept;

    juce::String paramID;
    juce::AudioProcessorParameter* inner;
    std::atomic<uint64_t> hostKnown { 0 };
    std::atomic<uint32_t> hostWritesDone { 0 };
    std::unique_ptr<ProcessorBase> privateProcessor;
};

} // namespace Kelo::Audio
