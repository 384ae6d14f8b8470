/*
 * Fills the parameter list with unison, unison amount, synth enable and master, then nests the
 * synthesizer's tree as child "Synth".
 */
#include "sound/preset/SynthParams.h"

namespace Kelo::Audio::Plugins::OrvexArp
{
SynthParams::SynthParams()
{
    master.inPresets = false;

    add (unison);
    add (unisonAmount);
    add (synthEnable);
    add (master);
    addChild (synth, "Synth");
}

} // namespace Kelo::Audio::Plugins::OrvexArp
