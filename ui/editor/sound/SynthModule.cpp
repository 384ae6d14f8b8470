/*
 * Lays out the synth page: oscillator panels for entries 0 and 1 of the oscillator array, with
 * panel indexes 0 and 1, plus the unison and sub strip. The one-argument constructor delegates to
 * the other with the sound's own oscillators.
 */
#include "ui/editor/sound/SynthModule.h"

namespace Kelo::GUI::Plugins::OrvexArp::Modules
{
// Entries 0 and 1 are read directly, so the oscillator set passed in needs at least two.
SynthModule::SynthModule (Audio::Plugins::OrvexArp::SynthParams& sound, Audio::WavetableSynth::OscillatorParams& oscillators)
    : first (oscillators.oscillators[0], 0),
      second (oscillators.oscillators[1], 1),
      unisonSub (sound, sound.synth.sub)
{
    addAndMakeVisible (first);
    addAndMakeVisible (second);
    addAndMakeVisible (unisonSub);
}

SynthModule::SynthModule (Audio::Plugins::OrvexArp::SynthParams& sound) : SynthModule (sound, sound.synth.oscillators) {}

SynthModule::~SynthModule() = default;

void SynthModule::resized()
{
    placeChild (first, "OSC1");
    placeChild (second, "OSC2");
    placeChild (unisonSub, "UnisonSubOctModule");
}

} // namespace Kelo::GUI::Plugins::OrvexArp::Modules
