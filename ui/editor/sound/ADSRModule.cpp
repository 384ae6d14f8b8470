/*
 * Builds the amplitude-envelope panel. Each of the four envelope floats gets a knob through a
 * two-decimal connector, plus a caption and a value tooltip bound to that knob and its connector.
 * resized puts every child at its named layout entry and each tooltip's popup at its own entry in
 * the popup container.
 */
#include "ui/editor/sound/ADSRModule.h"

#include "ui/editor/sound/ToolTipPlacement.h"
#include "ui/editor/sound/TwoDecimalText.h"

namespace Kelo::GUI::Plugins::OrvexArp::Modules
{
// Members are initialised in declaration order, so every knob and its connector exist before the
// tooltip that takes them.
ADSRModule::ADSRModule (Audio::WavetableSynth::ADSRParams& adsr)
    : attack (withTwoDecimals (adsr.attack)),
      decay (withTwoDecimals (adsr.decay)),
      sustain (withTwoDecimals (adsr.sustain)),
      release (withTwoDecimals (adsr.release)),
      attackToolTip (attack, attack.connector),
      decayToolTip (decay, decay.connector),
      sustainToolTip (sustain, sustain.connector),
      releaseToolTip (release, release.connector)
{
    // The back is added first so the knobs and captions added after it draw over it.
    addAndMakeVisible (back);
    addAndMakeVisible (attack);
    addAndMakeVisible (decay);
    addAndMakeVisible (sustain);
    addAndMakeVisible (release);
    addAndMakeVisible (attackCaption);
    addAndMakeVisible (decayCaption);
    addAndMakeVisible (sustainCaption);
    addAndMakeVisible (releaseCaption);
}

ADSRModule::~ADSRModule() = default;

void ADSRModule::resized()
{
    placeChild (back, "ADSRFill");
    placeChild (attack, "Attack");
    placeChild (decay, "Decay");
    placeChild (sustain, "Sustain");
    placeChild (release, "Release");
    placeChild (attackCaption, "A");
    placeChild (decayCaption, "D");
    placeChild (sustainCaption, "S");
    placeChild (releaseCaption, "R");
    // Tooltips are placed after the children. Outside a popup container this only marks the
    // tooltip as placed by its owner.
    placeToolTip (*this, attackToolTip, "AttackValue");
    placeToolTip (*this, decayToolTip, "DecayValue");
    placeToolTip (*this, sustainToolTip, "SustainValue");
    placeToolTip (*this, releaseToolTip, "ReleaseValue");
}

} // namespace Kelo::GUI::Plugins::OrvexArp::Modules
