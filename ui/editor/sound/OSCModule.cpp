/*
 * Builds one oscillator panel. A wavetable chooser (screen, menu button and arrows) works on the
 * oscillator's type, with a name text over its screen. The panel also has a level slider with a
 * value tooltip, an on/off toggle and an octave pad selector, all on plain connectors. The panel
 * index does nothing but pick which layout entry the level tooltip uses.
 */
#include "ui/editor/sound/OSCModule.h"

#include "ui/editor/sound/ToolTipPlacement.h"
#include "ui/toolkit/fonts/StaticFontMap.h"

namespace Kelo::GUI::Plugins::OrvexArp
{
// The menu button and both arrows share this one connector over the oscillator's type.
NextPrevOSCWidget::NextPrevOSCWidget (Audio::WavetableSynth::OSCParams& oscillator) : connector (oscillator.type)
{
    addAndMakeVisible (screen);
    addAndMakeVisible (menuButton);
    addAndMakeVisible (next);
    addAndMakeVisible (previous);
}

NextPrevOSCWidget::~NextPrevOSCWidget() = default;

void NextPrevOSCWidget::resized()
{
    placeChild (next, "NextOsc");
    placeChild (previous, "PrevOsc");
    // Screen and menu button take the same entry. The button, added after the screen, covers the
    // picture and takes its clicks.
    placeChild (screen, "OscScreen");
    placeChild (menuButton, "OscScreen");
}

namespace Modules
{
OSCModule::OSCModule (Audio::WavetableSynth::OSCParams& oscillator, int index)
    : panelIndex (index),
      selector (oscillator),
      name (Parameters::Connector (oscillator.type)),
      level (Parameters::Connector (oscillator.volume)),
      enable (Parameters::Connector (oscillator.enable)),
      octave (Parameters::Connector (oscillator.octave)),
      levelToolTip (level, level.connector)
{
    // The name lies over the screen: a click on it must reach the menu button below.
    name.setInterceptsMouseClicks (false, false);
    name.font = Binaries::StaticFontMap::getTypeface ("Orbitron-Regular.ttf", "BinaryData");
    name.relativeHeight = 0.015f;

    // The back is added first so everything draws over it. The name is added after the selector so
    // it lies above the screen.
    addAndMakeVisible (back);
    addAndMakeVisible (selector);
    addAndMakeVisible (name);
    addAndMakeVisible (level);
    addAndMakeVisible (levelCaption);
    addAndMakeVisible (enable);
    addAndMakeVisible (octaveCaption);
    addAndMakeVisible (octave);
    addAndMakeVisible (caption);
}

OSCModule::~OSCModule() = default;

void OSCModule::resized()
{
    placeChild (back, "OscFill");
    placeChild (name, "OscName");
    placeChild (enable, "BypassOsc");
    placeChild (level, "OscVolume");
    placeChild (selector, "OscSelection");
    placeChild (octave, "OscOctave");
    placeChild (levelCaption, "VolLabel");
    placeChild (octaveCaption, "OctLabel");
    placeChild (caption, "OscLabel");
    // Index 0 takes the first oscillator's entry and any other index takes the second's: for
    // example, with index 1 the popup goes to Osc2VolumeValue.
    placeToolTip (*this, levelToolTip, panelIndex == 0 ? "Osc1VolumeValue" : "Osc2VolumeValue");
}

} // namespace Modules
} // namespace Kelo::GUI::Plugins::OrvexArp
