/*
 * Builds the delay panel: mix and feedback knobs on two-decimal connectors with value tooltips, a
 * sync/free toggle on the mode parameter, and a slot holding the time control. A listener on the
 * mode calls modeChanged, which fills the slot with a new DelayTime over either the free time or
 * the synced time parameter. DelayTime is a knob plus a value text that lets clicks pass through.
 */
#include "ui/editor/sound/DelayModule.h"

#include "ui/editor/sound/ToolTipPlacement.h"
#include "ui/editor/sound/TwoDecimalText.h"
#include "ui/editor/widgets/FullArea.h"
#include "ui/editor/widgets/Pictures.h"

namespace Kelo::GUI::Plugins::OrvexArp
{
TimeSyncButton::TimeSyncButton (const Parameters::Connector& connector) : toggle (connector)
{
    // The toggle draws the delay time-mode pictures.
    toggle.display.setImages (delayTimeModeImages());
    addAndMakeVisible (toggle);
}

TimeSyncButton::~TimeSyncButton() = default;

void TimeSyncButton::resized()
{
    giveFullArea (*this, toggle);
}

namespace Modules
{
DelayTime::DelayTime (const Parameters::Connector& c) : connector (c)
{
    // Clicks pass through the value text, so it never takes a press meant for the knob.
    value.setInterceptsMouseClicks (false, false);
    addAndMakeVisible (value);
    addAndMakeVisible (knob);
}

DelayTime::~DelayTime() = default;

void DelayTime::resized()
{
    placeChild (knob, "DelayTime");
    placeChild (value, "DelayTimeValue");
}

//==============================================================================
DelayModule::DelayModule (Audio::AnalogDelay::Params& d)
    : delay (d),
      mode (delay.mode),
      mix (withTwoDecimals (delay.mix)),
      feedback (withTwoDecimals (delay.feedback)),
      sync (mode),
      mixToolTip (mix, mix.connector),
      feedbackToolTip (feedback, feedback.connector)
{
    // The back is a translucent gradient over the whole panel: whatever comes before it is
    // drawn under it, dimmed, so it goes first.
    addAndMakeVisible (back);
    addAndMakeVisible (timeSlot);
    addAndMakeVisible (mix);
    addAndMakeVisible (feedback);
    addAndMakeVisible (sync);
    addAndMakeVisible (feedbackCaption);
    addAndMakeVisible (mixCaption);

    // Created after every control exists, because its callback rebuilds the time slot through this
    // panel.
    typeListener = std::make_unique<Parameters::Listener> (mode, CallbackFunc ([this] { modeChanged(); }), true);
}

DelayModule::~DelayModule()
{
    typeListener.reset();
}

void DelayModule::modeChanged()
{
    // Index 0 is "Sync": the knob then steps through the note values.
    const bool free = mode.getIndex() != 0;
    // Index 0 (sync) gives a plain connector on timeSync. Any other index gives a two-decimal
    // connector on the free time.
    auto connector = free ? withTwoDecimals (delay.time) : Parameters::Connector (delay.timeSync);
    // A new DelayTime is built over the chosen connector on each mode change.
    timeSlot.setComp (std::make_unique<DelayTime> (connector));
}

void DelayModule::resized()
{
    placeChild (timeSlot, "TimeWidget");
    placeChild (back, "DelayFill");
    placeChild (feedbackCaption, "DelayFeedbackLabel");
    placeChild (mixCaption, "DelayMixLabel");
    placeChild (mix, "DelayMix");
    placeChild (sync, "DelaySync");
    placeChild (feedback, "DelayFeedback");
    placeToolTip (*this, mixToolTip, "DelayMixValue");
    placeToolTip (*this, feedbackToolTip, "DelayFBValue");
}

} // namespace Modules
} // namespace Kelo::GUI::Plugins::OrvexArp
