/*
 * Builds the tool bar and keeps its length module on the current pattern. A listener registered on
 * the owner's broadcaster calls patternListener, which replaces the module in lengthSlot with one
 * built for the clamped current pattern and the owner's controller. clearAll builds a temporary
 * controller on the same pattern, empties its steps and commits one undo step. The destructor
 * drops the registration and then empties the slot, in that order.
 */
#include "ui/editor/toolbar/BrushModule.h"

namespace Kelo::GUI::Plugins::OrvexArp::Modules
{
BrushModule::BrushModule (State& s, SeqControllerOwner& o)
    : state (s), owner (o), arpActiveButton (Parameters::Connector (s.params.arpActive)), brush (s.ui.brush)
{
    // Held by pointer so the destructor can drop the registration before the other members go.
    patternRegistration = std::make_unique<Events::Listener>();
    patternRegistration->callback = CallbackFunc ([this] { patternListener(); });
    owner.broadcaster.add (*patternRegistration);
    // Fills the slot once now. Later fills come only from the owner's broadcaster.
    patternListener();

    addAndMakeVisible (back1Stroke);
    addAndMakeVisible (back1Shine);
    addAndMakeVisible (back2Stroke);
    addAndMakeVisible (back2Shine);
    addAndMakeVisible (titleBack);
    addAndMakeVisible (lengthSlot);
    addAndMakeVisible (clearAllButton);
    addAndMakeVisible (pencil);
    addAndMakeVisible (velocity);
    addAndMakeVisible (cursor);
    addAndMakeVisible (undoSlot);
    addAndMakeVisible (titleShine);
    addAndMakeVisible (title);
    addAndMakeVisible (arpActiveButton);

    // Larger than the 0.015 every ArpLabel starts with.
    title.relativeHeight = 0.035f;
    title.repaint();
}

BrushModule::~BrushModule()
{
    // No rebuild can run once the registration is gone. Emptying the slot then removes the length
    // module, with its references to the pattern and controller, before the members are destroyed.
    patternRegistration.reset();
    lengthSlot.setComp (nullptr);
}

void BrushModule::resized()
{
    placeChild (back1Stroke, "BrushBack1");
    placeChild (back1Shine, "BrushBack1");
    placeChild (back2Stroke, "BrushBack2");
    placeChild (back2Shine, "BrushBack2");
    placeChild (pencil, "PencilBrush");
    placeChild (cursor, "CursorBrush");
    placeChild (velocity, "VelocityBrush");
    placeChild (clearAllButton, "ClearAll");
    placeChild (lengthSlot, "LengthModule");
    placeChild (undoSlot, "UndoRedo");
    placeChild (title, "ARP");
    // The button shares the title's area and was added after it, so it lies on top. The label lets
    // clicks through to it.
    placeChild (arpActiveButton, "ARP");
    placeChild (titleBack, "ArpTextBack");
    placeChild (titleShine, "ArpTextBack");
}

Audio::Plugins::OrvexArp::Pattern& BrushModule::currentPattern()
{
    // Clamped as the owner clamps it, so the module and the controller edit the same pattern.
    const int last = (int) decltype (state.livePatterns)::numPatterns - 1;
    // An index below 0 reads as pattern 0, and one past the end reads as the last pattern, so the
    // reference is always valid.
    const int index = juce::jlimit (0, last, (int) state.livePatterns.getLiveSlots().current.load());
    return state.livePatterns[(size_t) index];
}

void BrushModule::patternListener()
{
    // Each call replaces the module, so its pads bind to the pattern that is current now.
    lengthSlot.setComp (std::make_unique<LengthModule> (currentPattern(), owner.getController(), state.ui));
}

void BrushModule::clearAll()
{
    // The controller is made only for this edit. The selection is cleared before the steps are
    // emptied, and both broadcasters fire before the commit, so listeners see an empty pattern
    // with nothing selected.
    SeqController clearing (currentPattern().sequencer, *this, state.ui);
    clearing.clearSelection();
    clearing.sequencer.steps.clear();
    clearing.sequencer.broadcaster.notify();
    clearing.selectionBroadcaster.notify();
    // Stored even when the pattern was empty already.
    clearing.commit ("Piano Roll");
}

} // namespace Kelo::GUI::Plugins::OrvexArp::Modules
