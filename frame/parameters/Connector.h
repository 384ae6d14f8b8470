#pragma once

#include "frame/parameters/Parameter.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>
#include <memory>

namespace Kelo::Audio
{
class ParamHolderBase;
}

namespace Kelo::Parameters
{
/** The handle a control binds to: itself a parameter, it forwards every operation to a
    target parameter. Copies share the target, which lives as long as the last connector
    that owns it. Made, copied and used on the message thread; the ownership count is
    atomic. */
class Connector : public Parameter
{
public:
    /** Takes ownership of a newly made parameter. */
    explicit Connector (Parameter* newParameter);
    /** Over a host parameter: a new forwarder, owned (the parameter's own when it is a
        ForwarderSource). The host parameter must outlive it. */
    explicit Connector (juce::AudioProcessorParameter& hostParameter);
    /** Over the host parameter of a holder. */
    explicit Connector (Audio::ParamHolderBase& holder);
    /** Over a choice host parameter: a new choice forwarder, owned (the choice's own when it
        is a ForwarderSource, as the oscillator wavetable choice is). */
    explicit Connector (juce::AudioParameterChoice& choice);
    /** Over a plain bool owned elsewhere (message thread state). */
    explicit Connector (bool& flag);
    /** Over an atomic flag owned elsewhere. */
    explicit Connector (std::atomic<bool>& flag);

    /** Shares the target when the other connector owns it; otherwise refers to the same
        target without owning it. */
    Connector (const Connector& other);
    Connector& operator= (const Connector& other);
    ~Connector() override;

    /** A connector over a parameter held by value inside its owner; it owns nothing, and
        neither do its copies. The owner must outlive every copy. */
    static Connector unowned (Parameter& target);

    Parameter& getTarget() const noexcept { return *parameter; }
    /** Whether this connector shares the ownership of its target. */
    bool ownsTarget() const noexcept { return owner != nullptr; }

    float getValue() override;
    void setValue (float normalised) override;
    void setIndex (int32_t index) override;
    void setBool (bool value) override;
    void setPlainValue (float plain) override;
    juce::String getName() override;
    juce::String getTextForValue (float normalised) override;
    juce::String getCurrentText() override;
    juce::String getTextForIndex (int32_t index) override;
    void setFromText (const juce::String& text) override;
    void setValueNotifyingHost (float normalised) override;
    MenuItems::Item getMenuChoices() override;
    float getPlainValue() override;
    int32_t getIndex() override;
    bool getBool() override;
    bool isHostParameter() override;
    bool isDiscrete() override;
    int32_t getNumSteps() override;
    float getDefaultValue() override;
    bool isGestureActive() override;
    void beginChangeGesture() override;
    void endChangeGesture() override;

private:
    Connector() = default;
    void copyFrom (const Connector& other);

    Parameter* parameter = nullptr;
    std::shared_ptr<Parameter> owner;
};

} // namespace Kelo::Parameters
