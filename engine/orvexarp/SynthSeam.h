#pragma once

// The one place where the product state meets the preview synthesizer's sound. Until the
// synthesizer's parameters and sound presets are part of the build, SynthPreset here is a
// sound preset kind without parameters: it has the sound kind's header, folders and product
// string, so states and presets keep their "Synth" entry, and it offers no host parameters.

#include "core/files/Files.h"
#include "frame/parameters/ParamList.h"
#include "frame/presets/Base.h"

#include <juce_audio_processors/juce_audio_processors.h>

namespace Kelo::Audio::Plugins::OrvexArp
{
/** The synthesizer's parameter list (no entries yet). */
class SynthParams : public ParamList
{
};

/** The synth sound: a preset kind of its own, stored inside the product state as "Synth".
    Message thread. */
class SynthPreset : public Presets::Base
{
public:
    juce::File getUserFolder() const override { return Files::getDocumentsFolder().getChildFile ("Sounds"); }
    juce::String getProductName() const override { return "Orvex-arp Sounds"; }
    juce::File getDefaultPresetName() const override
    {
        return getFactoryFolder().getChildFile ("Basics").getChildFile ("Spacey Piano.json");
    }
    Binaries::Resource getFactorySource() const override { return { "FactorySounds.zip", "BinaryData" }; }
    juce::File getFactoryFolder() const override { return Files::getCommonAppFolder().getChildFile ("Sounds"); }
    void reflect (Reflector& r) override { r.addChild ("Params", params); }

    /** The host parameter of the synthesizer's key path ("SynthEnable", "Synth/OSC 0/Enable",
        "Synth/ADSR/Attack" ...), or null when the synthesizer has none of that name. */
    ParamHolderBase* findHolder (const juce::String& path) { juce::ignoreUnused (path); return nullptr; }

    SynthParams params;
};

} // namespace Kelo::Audio::Plugins::OrvexArp
