/*
 * Factories that return the two page types as plain juce::Component, so the sound module's file
 * includes neither page's header.
 */
#include "ui/editor/bottom/SoundPages.h"

#include "ui/editor/sound/AmpFxModule.h"
#include "ui/editor/sound/SynthModule.h"

namespace Kelo::GUI::Plugins::OrvexArp::Modules
{
std::unique_ptr<juce::Component> createSynthPage (Audio::Plugins::OrvexArp::SynthParams& sound)
{
    return std::make_unique<SynthModule> (sound);
}

std::unique_ptr<juce::Component> createAmpFxPage (Audio::WavetableSynth::Params& synth)
{
    return std::make_unique<AmpFxModule> (synth);
}

} // namespace Kelo::GUI::Plugins::OrvexArp::Modules
