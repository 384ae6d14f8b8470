/*
 * Builds the editing band and keeps two of its children current. Each broadcast from the owner
 * replaces the piano roll with one built on the owner's current controller. The overlay holder
 * gets a click-transparent fill while the arpeggiator-active parameter rounds to zero, and is
 * emptied otherwise. The piano roll is built once in the constructor, before any broadcast
 * arrives.
 */
#include "ui/editor/pianoroll/ArpEditing.h"

#include <cmath>

namespace Kelo::GUI::Plugins::OrvexArp::Modules
{
ArpEditing::ArpEditing (State& s, SeqControllerOwner& o) : state (s), owner (o), pitchColumn (s.guiMapping)
{
    addAndMakeVisible (background);
    addAndMakeVisible (backFill);
    addAndMakeVisible (middleRow);
    addAndMakeVisible (pianoRollHolder);
    addAndMakeVisible (pitchColumn);
    addAndMakeVisible (overlayHolder);
    // The holder takes no clicks, so the overlay never blocks editing of the piano roll beneath
    // it.
    overlayHolder.setInterceptsMouseClicks (false, false);

    ownerRegistration.callback = CallbackFunc ([this] { listener(); });
    owner.broadcaster.add (ownerRegistration);
    // Run once here so a piano roll exists before the owner's first broadcast.
    listener();

    arpActiveListener = std::make_unique<Parameters::Listener> (Parameters::Connector (state.params.arpActive),
                                                                CallbackFunc ([this] { arpOverlayListener(); }), true);
}

ArpEditing::~ArpEditing()
{
    // The parameter listener is dropped first, so no overlay callback reaches the holders while
    // they are being emptied.
    arpActiveListener.reset();
    overlayHolder.setComp (nullptr);
    pianoRollHolder.setComp (nullptr);
}

void ArpEditing::listener()
{
    pianoRollHolder.setComp (std::make_unique<PianoRoll> (owner.getController(), state.keyboardMap, state.ui));
}

void ArpEditing::arpOverlayListener()
{
    // The plain value is rounded, so anything under 0.5 counts as off; for example, 0.4 rounds to
    // 0 and shows the overlay.
    const bool off = std::lround (Parameters::Connector (state.params.arpActive).getPlainValue()) == 0;

    if (off)
    {
        auto fill = std::make_unique<Generic::SolidFill> ("SynthOverlay");
        fill->setInterceptsMouseClicks (false, false);
        overlayHolder.setComp (std::move (fill));
    }
    else if (overlayHolder.comp != nullptr)
    {
        overlayHolder.setComp (nullptr);
    }
}

void ArpEditing::resized()
{
    // The background and the piano roll share the "PianoRoll" area; the order of addAndMakeVisible
    // in the constructor keeps the overlay on top.
    placeChild (background, "PianoRoll");
    placeChild (backFill, "PianoBack");
    placeChild (middleRow, "MiddleRow");
    placeChild (pianoRollHolder, "PianoRoll");
    placeChild (pitchColumn, "StepPitch");
    placeChild (overlayHolder, "ArpOverlay");
}

} // namespace Kelo::GUI::Plugins::OrvexArp::Modules
