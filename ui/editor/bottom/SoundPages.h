#pragma once

#include "sound/preset/SynthParams.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

// Message thread only. The parameters must outlive the pages made over them.

namespace Kelo::GUI::Plugins::OrvexArp::Modules
{
/** The sound section's synth page (oscillators, unison, sub oscillator) on the synth
    sound's parameters. */
std::unique_ptr<juce::Component> createSynthPage (Audio::Plugins::OrvexArp::SynthParams& sound);

/** The amp and effects page (envelope, filter, delay) on the synthesizer's parameters. */
std::unique_ptr<juce::Component> createAmpFxPage (Audio::WavetableSynth::Params& synth);

} // namespace Kelo::GUI::Plugins::OrvexArp::Modules
