/*
 * Builds the transposition panel: a fixed octave pad plus two slots whose pad and caption follow
 * the player's active flag. Each time the flag changes, the listener reruns transposeKeyListener.
 * That builds a pad on the key parameter while the player is active, and on the pitch offset
 * otherwise.
 */
#include "ui/editor/arp/TransposeModule.h"

namespace Kelo::GUI::Plugins::OrvexArp::Modules
{
TransposeModule::TransposeModule (State& s) : state (s), octavePad (Parameters::Connector (s.params.octave))
{
    keyListener = std::make_unique<Parameters::Listener> (Parameters::Connector (state.midiPlayer.active),
                                                          CallbackFunc ([this] { transposeKeyListener(); }), true);

    addAndMakeVisible (selectorSlot);
    addAndMakeVisible (labelSlot);
    addAndMakeVisible (octavePad);
    addAndMakeVisible (octLabel);
    addAndMakeVisible (title);
}

TransposeModule::~TransposeModule()
{
    // Stops the poll first, because its callback refills selectorSlot and labelSlot.
    keyListener.reset();
}

void TransposeModule::resized()
{
    placeChild (selectorSlot, "Transpose");
    placeChild (title, "TransposeText");
    placeChild (labelSlot, "TransposeLabel");
    placeChild (octavePad, "TransposeOctave");
    placeChild (octLabel, "TransposeOctLabel");
}

void TransposeModule::transposeKeyListener()
{
    // The flag is read once, so the pad and its caption always describe the same parameter.
    const bool fromFile = state.midiPlayer.active.load();

    // The key is a choice that wraps from "B" to "C"; the pitch offset stops at its ends.
    auto target = fromFile ? Parameters::Connector (state.params.key.get()) : Parameters::Connector (state.params.transpose);
    // Each call builds a new pad bound to the chosen parameter, and the slot replaces the previous
    // one.
    selectorSlot.setComp (std::make_unique<PadSelector> (target));
    labelSlot.setComp (std::make_unique<ArpLabel> (fromFile ? "Key" : "Pitch"));
}

} // namespace Kelo::GUI::Plugins::OrvexArp::Modules
