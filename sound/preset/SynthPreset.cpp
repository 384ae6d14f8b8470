/*
 * Supplies the sound preset's locations and identity: user sounds sit under the documents folder
 * and factory sounds under the common app folder, each in "Sounds", with the factory archive named
 * as a BinaryData resource. Its saved state holds only the parameter list, under "Params".
 */
#include "sound/preset/SynthPreset.h"

#include "core/files/Files.h"

namespace Kelo::Audio::Plugins::OrvexArp
{
SynthPreset::SynthPreset() = default;
SynthPreset::~SynthPreset() = default;

juce::File SynthPreset::getUserFolder() const { return Files::getDocumentsFolder().getChildFile ("Sounds"); }

juce::String SynthPreset::getProductName() const { return Presets::Base::getProductName() + " Sounds"; }

juce::File SynthPreset::getDefaultPresetName() const
{
    // For example: <common app folder>/Sounds/Basics/Spacey Piano.json.
    return getFactoryFolder().getChildFile (defaultFolder).getChildFile (juce::String (defaultSound) + ".json");
}

Binaries::Resource SynthPreset::getFactorySource() const { return { "FactorySounds.zip", "BinaryData" }; }

juce::File SynthPreset::getFactoryFolder() const { return Files::getCommonAppFolder().getChildFile ("Sounds"); }

void SynthPreset::reflect (Reflector& r)
{
    r.addChild ("Params", params);
}

} // namespace Kelo::Audio::Plugins::OrvexArp
