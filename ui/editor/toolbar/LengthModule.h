#pragma once

#include "core/CallbackFunc.h"
#include "engine/arp/Pattern.h"
#include "frame/parameters/Connector.h"
#include "frame/parameters/ParameterListener.h"
#include "ui/editor/frame/ProductState.h"
#include "ui/editor/pianoroll/SeqController.h"
#include "ui/editor/toolbar/ToolButtons.h"
#include "ui/editor/widgets/ArpLabel.h"
#include "ui/editor/widgets/Pads.h"
#include "ui/editor/widgets/Toggles.h"
#include "ui/toolkit/popups/Popups.h"
#include "ui/toolkit/widgets/Widget.h"

#include <memory>

// Message thread only.

namespace Kelo::GUI::Plugins::OrvexArp::Modules
{
/** The step count as the steps pad edits it: a connector over the count that calls back only
    when a write changed the integer, so a drag within one value does nothing and every new
    count is one whole change. Typed and stepped writes count as well as drags. */
class GridConnector : public Parameters::Connector
{
public:
    GridConnector (const Parameters::Connector& steps, const CallbackFunc& onChange);

    void setValueNotifyingHost (float normalised) override;
    void setFromText (const juce::String& text) override;
    void setIndex (int32_t index) override;
    void setPlainValue (float plain) override;
    void setValue (float normalised) override;

    CallbackFunc callback;

private:
    template <typename Write>
    void watch (Write write);
};

/** The timing of one pattern: its step count, the first bar's time signature, whether that
    signature measures the pattern or each step ("Multiply"), the snap switch and a one-click
    quantize of note starts. Built for one pattern and its controller; the brush module builds
    a new one when another pattern becomes current. */
class LengthModule : public Widget
{
public:
    LengthModule (Audio::Plugins::OrvexArp::Pattern& pattern, SeqController& controller, UIState& uiState);
    ~LengthModule() override;

    void resized() override;

    /** The step count changed: re-snaps note starts when snap is on, resolves overlaps and
        stores "Piano Roll". */
    void connector();
    /** The quantize button: the piano roll's q. */
    void qToggle();
    /** "Pattern" or "Step", after "Multiply". */
    void patternStepTextListener();

    ArpLabel* getPatternStepText() const { return dynamic_cast<ArpLabel*> (textSlot.comp.get()); }

    Audio::Plugins::OrvexArp::Pattern& pattern;
    SeqController& controller;
    UIState& uiState;
    Kelo::Sequencer::Modifiers::StepPulseSequencer* sequencer;

    Parameters::Connector steps;
    Parameters::Connector numerator;
    Parameters::Connector denominator;
    GridConnector gridConnector;

    Generic::SolidFill divider { "LengthDivider" };
    PadSlider stepsPad { Parameters::Connector::unowned (gridConnector) };
    OptionalComp textSlot;
    PadSlider numeratorPad { numerator };
    PadSlider denominatorPad { denominator };
    DivisionButton divisionButton { *this, pattern.multiply };
    ArpLabel stepsLabel { "Steps" };
    ArpLabel snapLabel { "Snap" };
    QuantizeButton quantizeButton { CallbackFunc ([this] { qToggle(); }) };
    ToggleParam snapToggle { uiState.snapConnector };

private:
    // Last: stops polling before anything it touches goes.
    std::unique_ptr<Parameters::Listener> multiplyListener;
};

} // namespace Kelo::GUI::Plugins::OrvexArp::Modules
