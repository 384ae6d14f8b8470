#pragma once

#include "frame/presets/Base.h"
#include "sound/preset/SynthParams.h"

namespace Kelo::Audio::Plugins::OrvexArp
{
/** The synth sound: a preset kind of its own holding the synthesizer's parameters, with its
    own product string ("Orvex-arp Sounds"), folders ("Sounds"), default sound and factory
    archive "FactorySounds.zip". Any version is accepted. A member of the product state;
    message thread, like every preset. */
class SynthPreset : public Presets::Base
{
public:
    SynthPreset();
    ~SynthPreset() override;

    juce::File getUserFolder() const override;
    juce::String getProductName() const override;
    juce::File getDefaultPresetName() const override;
    Binaries::Resource getFactorySource() const override;
    juce::File getFactoryFolder() const override;
    void reflect (Reflector& r) override;

    static constexpr const char* defaultFolder = "Basics";
    static constexpr const char* defaultSound = "Spacey Piano";

    SynthParams params;
};

} // namespace Kelo::Audio::Plugins::OrvexArp
