/*
 * Builds the parameter trees: each constructor registers its parameters with add and its nested
 * lists with addChild, under the keys and child names that stored sounds use.
 */
#include "sound/synth/Params.h"

#include "sound/delay/FeedbackDelay.h"

namespace Kelo::Audio::WavetableSynth
{
UnisonParams::UnisonParams()
{
    add (unison);
    add (depth);
    add (spread);
}

OSCParams::OSCParams()
{
    add (enable);
    add (type);
    add (octave);
    add (volume);
    add (tune);
    // The unison list is held through a shared_ptr, hence the dereference.
    addChild (*unison, "Unison");
}

OscillatorParams::OscillatorParams()
{
    for (size_t i = 0; i < oscillators.size(); ++i)
        addChild (oscillators[i], "OSC " + juce::String ((int) i));

    add (sync);
}

FilterParams::FilterParams()
{
    add (enable);
    add (cutoff);
    add (resonance);
    add (keyTracking);
}

ADSRParams::ADSRParams()
{
    add (attack);
    add (decay);
    add (sustain);
    add (release);
}

SubOSCParams::SubOSCParams()
{
    add (volume);
    add (octave);
}

Params::Params()
{
    addChild (oscillators, "Oscillators");
    addChild (filter, "Filter");
    addChild (adsr, "ADSR");
    addChild (delay, "Delay");
    addChild (sub, "Sub");
}

} // namespace Kelo::Audio::WavetableSynth

namespace Kelo::Audio::AnalogDelay
{
Params::Params()
{
    add (mode);
    add (time);
    add (timeSync);
    add (feedback);
    add (mix);
    add (analog);
}

juce::StringArray Params::timeMapNames()
{
    // The TimeSync choices are the names TimeMap gives, so the header's default index 2 picks the
    // third of them.
    return TimeMap::get().getNames();
}

} // namespace Kelo::Audio::AnalogDelay
