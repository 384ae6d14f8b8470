/*
 * Builds the unison and sub-oscillator strip. A unison toggle and a two-decimal amount knob work
 * on the sound's settings; an octave pad selector and a level knob work on the sub oscillator;
 * each control has a caption. Only the amount and sub level knobs get value tooltips. resized
 * places each child, and both tooltip popups, at named layout entries.
 */
#include "ui/editor/sound/UnisonSubOct.h"

#include "ui/editor/sound/ToolTipPlacement.h"
#include "ui/editor/sound/TwoDecimalText.h"

namespace Kelo::GUI::Plugins::OrvexArp::Modules
{
// Only the amount gets two decimals. The sub level sits on a plain connector, so its text keeps
// the parameter's own format.
UnisonSubOct::UnisonSubOct (Audio::Plugins::OrvexArp::SynthParams& sound, Audio::WavetableSynth::SubOSCParams& sub)
    : amount (withTwoDecimals (sound.unisonAmount)),
      unison (Parameters::Connector (sound.unison)),
      subOctave (Parameters::Connector (sub.octave)),
      subLevel (Parameters::Connector (sub.volume)),
      amountToolTip (amount, amount.connector),
      subLevelToolTip (subLevel, subLevel.connector)
{
    // Both backs go first, so every control and caption draws over them.
    addAndMakeVisible (unisonBack);
    addAndMakeVisible (subBack);
    addAndMakeVisible (amount);
    addAndMakeVisible (unisonCaption);
    addAndMakeVisible (unison);
    addAndMakeVisible (amountCaption);
    addAndMakeVisible (subOctave);
    addAndMakeVisible (subCaption);
    addAndMakeVisible (subOctaveCaption);
    addAndMakeVisible (subLevel);
}

UnisonSubOct::~UnisonSubOct() = default;

void UnisonSubOct::resized()
{
    placeChild (unisonBack, "UnisonFill");
    placeChild (subBack, "UnisonFill2");
    placeChild (amount, "UnisonAmount");
    placeChild (unisonCaption, "UnisonLabel");
    placeChild (unison, "UnisonVoices");
    placeChild (amountCaption, "UnisonAmountLabel");
    placeChild (subLevel, "SubOscAmount");
    placeChild (subOctaveCaption, "SubOctLabel");
    placeChild (subCaption, "SubLabel");
    placeChild (subOctave, "SubOctSelect");
    placeToolTip (*this, amountToolTip, "UnisonAmountValue");
    placeToolTip (*this, subLevelToolTip, "subVolumeValue");
}

} // namespace Kelo::GUI::Plugins::OrvexArp::Modules
