#include "ui/editor/bottom/SoundPages.h"

#include "ui/toolkit/widgets/Widget.h"

namespace Kelo::GUI::Plugins::OrvexArp::Modules
{
// Empty pages until the panels land.
std::unique_ptr<juce::Component> createSynthPage (Audio::Plugins::OrvexArp::SynthParams&)
{
    return std::make_unique<Widget>();
}

std::unique_ptr<juce::Component> createAmpFxPage (Audio::WavetableSynth::Params&)
{
    return std::make_unique<Widget>();
}

} // namespace Kelo::GUI::Plugins::OrvexArp::Modules
