/*
 * Builds the filter panel: cutoff, resonance and key-tracking knobs, each on a two-decimal
 * connector over its filter float, with captions and value tooltips bound to each knob's
 * connector. Member order lets the tooltips take knobs that are already built. resized puts each
 * child, and each tooltip popup, at its named layout entry.
 */
#include "ui/editor/sound/FilterModule.h"

#include "ui/editor/sound/ToolTipPlacement.h"
#include "ui/editor/sound/TwoDecimalText.h"

namespace Kelo::GUI::Plugins::OrvexArp::Modules
{
FilterModule::FilterModule (Audio::WavetableSynth::FilterParams& filter)
    : cutoff (withTwoDecimals (filter.cutoff)),
      resonance (withTwoDecimals (filter.resonance)),
      keyTracking (withTwoDecimals (filter.keyTracking)),
      cutoffToolTip (cutoff, cutoff.connector),
      resonanceToolTip (resonance, resonance.connector),
      keyTrackingToolTip (keyTracking, keyTracking.connector)
{
    // The back goes first so everything draws over it. The captions are added before the knobs, so
    // a knob that overlaps a caption draws on top.
    addAndMakeVisible (back);
    addAndMakeVisible (cutoffCaption);
    addAndMakeVisible (resonanceCaption);
    addAndMakeVisible (keyTrackingCaption);
    addAndMakeVisible (cutoff);
    addAndMakeVisible (resonance);
    addAndMakeVisible (keyTracking);
}

FilterModule::~FilterModule() = default;

void FilterModule::resized()
{
    placeChild (back, "FilterFill");
    placeChild (cutoff, "Cutoff");
    placeChild (cutoffCaption, "CutoffLabel");
    placeChild (resonanceCaption, "ResoLabel");
    placeChild (keyTrackingCaption, "KeyTrackLabel");
    placeChild (resonance, "Resonance");
    placeChild (keyTracking, "KeyTrack");
    // These entries are taken as fractions of the popup container, not of this panel.
    placeToolTip (*this, cutoffToolTip, "CutoffValue");
    placeToolTip (*this, resonanceToolTip, "ResoValue");
    placeToolTip (*this, keyTrackingToolTip, "KeyTrackValue");
}

} // namespace Kelo::GUI::Plugins::OrvexArp::Modules
