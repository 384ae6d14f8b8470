/*
 * Builds the arpeggiator's parameter panel from the shared State. The input toggle writes the
 * player's active flag, which both the player area and the transpose module watch to rebuild parts
 * of themselves. Every other child is bound to its own piece of the state, so the state must
 * outlive this module. resized places each child by its layout entry name.
 */
#include "ui/editor/arp/ArpParamModule.h"

namespace Kelo::GUI::Plugins::OrvexArp::Modules
{
ArpParamModule::ArpParamModule (State& s)
    : state (s),
      inputToggle (Parameters::Connector (s.midiPlayer.active)),
      octaveRange (s.octaveRange),
      retrigger (s),
      playerArea (s.midiPlayer),
      transpose (s)
{
    // JUCE draws later children on top, so the four header backs come first and the labels and
    // controls are drawn over them.
    addAndMakeVisible (inputBack);
    addAndMakeVisible (midiPlayerBack);
    addAndMakeVisible (transposeBack);
    addAndMakeVisible (octaveRangeBack);
    addAndMakeVisible (arpLabel);
    addAndMakeVisible (playerArea);
    addAndMakeVisible (transpose);
    addAndMakeVisible (octaveRange);
    addAndMakeVisible (retrigger);
    addAndMakeVisible (inputLabel);
    addAndMakeVisible (inputToggle);
    addAndMakeVisible (qValueLabel);
}

ArpParamModule::~ArpParamModule() = default;

void ArpParamModule::resized()
{
    placeChild (inputToggle, "InputToggle");
    placeChild (inputBack, "InputBack");
    placeChild (midiPlayerBack, "MidiPlayerBack");
    placeChild (transposeBack, "TransposeBack");
    placeChild (octaveRangeBack, "OctRangeBack");
    // No layout file holds this entry, so the caption lands outside the module, unseen.
    placeChild (arpLabel, "ArpParamHeaderText");
    placeChild (playerArea, "MidiPlayer");
    placeChild (transpose, "TransposeModule");
    placeChild (octaveRange, "OctaveRange");
    placeChild (retrigger, "RetriggerWidget");
    placeChild (inputLabel, "InputText");
    placeChild (qValueLabel, "QValueText");
}

} // namespace Kelo::GUI::Plugins::OrvexArp::Modules
