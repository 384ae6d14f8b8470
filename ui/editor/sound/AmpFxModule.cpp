/*
 * Lays out the amp and effects page: the envelope, filter and delay panels, each built on its own
 * part of the synth parameters, with a heading for each. The three headings get one colour before
 * they are shown, and resized puts every piece at its named layout entry.
 */
#include "ui/editor/sound/AmpFxModule.h"

namespace Kelo::GUI::Plugins::OrvexArp::Modules
{
AmpFxModule::AmpFxModule (Audio::WavetableSynth::Params& synth) : adsr (synth.adsr), filter (synth.filter), delay (synth.delay)
{
    // All three headings share one colour: red 150, green 100, blue 150, fully opaque.
    for (auto* heading : { &adsrHeading, &filterHeading, &delayHeading })
        heading->colour = juce::Colour ((juce::uint8) 150, (juce::uint8) 100, (juce::uint8) 150, (juce::uint8) 255);

    addAndMakeVisible (adsr);
    addAndMakeVisible (filter);
    addAndMakeVisible (delay);
    addAndMakeVisible (adsrHeading);
    addAndMakeVisible (filterHeading);
    addAndMakeVisible (delayHeading);
}

AmpFxModule::~AmpFxModule() = default;

void AmpFxModule::resized()
{
    placeChild (adsr, "ADSRModule");
    placeChild (filter, "FilterModule");
    placeChild (delay, "DelayModule");
    placeChild (filterHeading, "FilterText");
    placeChild (adsrHeading, "ADSRText");
    placeChild (delayHeading, "DelayText");
}

} // namespace Kelo::GUI::Plugins::OrvexArp::Modules
