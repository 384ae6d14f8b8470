/*
 * Edits one pattern's timing. The steps pad writes through GridConnector, whose every write passes
 * through watch. watch compares the integer index before and after the write and calls back only
 * when it moved. That callback is connector(), which re-snaps note starts, resolves overlaps and
 * commits one undo step. A parameter listener on pattern.multiply swaps the caption in textSlot,
 * and the destructor removes that listener before emptying the slot.
 */
#include "ui/editor/toolbar/LengthModule.h"

#include "engine/sequencer/GridSnap.h"
#include "frame/parameters/IntLike.h"
#include "ui/editor/pianoroll/BarParams.h"

namespace Kelo::GUI::Plugins::OrvexArp::Modules
{
namespace
{
// The top of the step count and numerator ranges, whose bottom is 1. They are floats because the
// parameter ranges take floats.
constexpr float maxSteps = 128.0f;
constexpr float maxNumerator = 128.0f;
} // namespace

GridConnector::GridConnector (const Parameters::Connector& stepCount, const CallbackFunc& onChange)
    : Parameters::Connector (stepCount), callback (onChange)
{
}

template <typename Write>
void GridConnector::watch (Write write)
{
    // Example: with the count at 16, a drag writing 16.3 leaves the index at 16, so nothing
    // happens. The first write that reaches 17 calls back exactly once.
    const auto before = getIndex();
    write();
    if (getIndex() != before)
        callback();
}

void GridConnector::setValueNotifyingHost (float v)
{
    // Each override wraps the base write in watch, so every path into the count is checked the
    // same way.
    watch ([&] { Connector::setValueNotifyingHost (v); });
}

void GridConnector::setFromText (const juce::String& text)
{
    watch ([&] { Connector::setFromText (text); });
}

void GridConnector::setIndex (int32_t index)
{
    watch ([&] { Connector::setIndex (index); });
}

void GridConnector::setPlainValue (float plain)
{
    watch ([&] { Connector::setPlainValue (plain); });
}

void GridConnector::setValue (float v)
{
    watch ([&] { Connector::setValue (v); });
}

//==============================================================================
LengthModule::LengthModule (Audio::Plugins::OrvexArp::Pattern& p, SeqController& c, UIState& ui)
    : pattern (p),
      controller (c),
      uiState (ui),
      sequencer (&p.sequencer),
      steps (new Parameters::IntRef<int32_t> (p.sequencer.grid, 1.0f, maxSteps)),
      numerator (new Audio::Plugins::OrvexArp::NumParam (Audio::Plugins::OrvexArp::numeratorOf (p.time, 0), 1.0f,
                                                          maxNumerator, *this)),
      denominator (new Audio::Plugins::OrvexArp::DenumParam (p.time, 0, *this)),
      gridConnector (steps, CallbackFunc ([this] { connector(); }))
{
    // Rebuilds the "Pattern"/"Step" caption whenever the Multiply flag changes.
    multiplyListener = std::make_unique<Parameters::Listener> (Parameters::Connector (pattern.multiply),
                                                               CallbackFunc ([this] { patternStepTextListener(); }), true);

    addAndMakeVisible (numeratorPad);
    addAndMakeVisible (denominatorPad);
    addAndMakeVisible (stepsPad);
    addAndMakeVisible (divider);
    addAndMakeVisible (divisionButton);
    addAndMakeVisible (stepsLabel);
    addAndMakeVisible (quantizeButton);
    addAndMakeVisible (textSlot);
    addAndMakeVisible (snapLabel);
    addAndMakeVisible (snapToggle);
}

LengthModule::~LengthModule()
{
    // The listener goes first, so no rebuild can run while the caption slot is being emptied.
    multiplyListener.reset();
    textSlot.setComp (nullptr);
}

void LengthModule::resized()
{
    placeChild (divider, "LengthDivider");
    placeChild (numeratorPad, "NumLengthPad");
    placeChild (denominatorPad, "DenumLengthPad");
    placeChild (divisionButton, "DivisionButton");
    placeChild (stepsPad, "SplitKnob");
    placeChild (stepsLabel, "StepsText");
    placeChild (quantizeButton, "AutoQToggle");
    placeChild (snapToggle, "SnapToggle");
    placeChild (snapLabel, "SnapText");
    placeChild (textSlot, "PatternStepText");
}

void LengthModule::connector()
{
    // The grid already holds the new count.
    const int32_t n = sequencer->grid;
    auto& notes = sequencer->steps;

    // Cleared before notes move, so no selection outlives the re-snap and overlap pass.
    controller.selection.clear();

    // Read now, not cached: Ctrl held turns snapping off for this change.
    if (uiState.snapConnector.getBool())
        for (auto& note : notes)
            Kelo::Sequencer::snapToGrid (n, note.time, true, false);

    // Snapping can bring notes onto one another, so overlaps are resolved after it, and also when
    // snap is off.
    notes.resolveOverlaps();

    sequencer->broadcaster.notify();
    sequencer->broadcaster.notify();

    // Committed after the notes have settled, so the undo step stores the re-snapped pattern.
    controller.commit ("Piano Roll");
    controller.selectionBroadcaster.notify();
}

void LengthModule::qToggle()
{
    controller.quantize (true, false);
}

void LengthModule::patternStepTextListener()
{
    // A true flag gives "Step", a false one "Pattern".
    textSlot.setComp (std::make_unique<ArpLabel> (pattern.multiply ? "Step" : "Pattern"));
}

} // namespace Kelo::GUI::Plugins::OrvexArp::Modules
