/*
 * Builds the preset selector widgets. Name shows the preset's name in a label and lets clicks pass
 * through. Button lays an invisible click area over that name; the click builds the preset menu
 * afresh and shows it through the menu holder. Each arrow pairs a transparent toggle that fires on
 * the press with an image display drawn at imageScale of the bounds. Arrows step through
 * stepPreset, so each load is recorded as one undo step.
 */
#include "ui/toolkit/presets/PresetControls.h"

#include "frame/presets/Base.h"
#include "frame/presets/Param.h"
#include "ui/toolkit/presets/PresetMenu.h"

namespace Kelo::GUI::PresetControls
{
Name::Name (Presets::Base& preset) : label (preset.name)
{
    label.justification = juce::Justification (juce::Justification::centred);
    setInterceptsMouseClicks (false, false);
    addAndMakeVisible (label);
}

void Name::resized()
{
    label.setBounds (getLocalBounds());
}

//==============================================================================
Button::Button (Presets::Base& p) : preset (p)
{
    addAndMakeVisible (name);

    // Alpha 0 hides the click area, but it still takes clicks over the whole button, above the
    // name that was added before it.
    clickArea.setAlpha (0.0f);
    clickArea.onClick = CallbackFunc ([this] { menuHolder.show (createMenu(), {}); });
    addAndMakeVisible (clickArea);
}

Button::~Button()
{
    // A menu still open would run its choice on a button that is gone.
    juce::PopupMenu::dismissAllActiveMenus();
    menuHolder.isShowing = false;
}

void Button::resized()
{
    name.setBounds (getLocalBounds());
    clickArea.setBounds (getLocalBounds());
}

juce::PopupMenu Button::createMenu()
{
    return createPresetPopup (preset, Ref (*this));
}

//==============================================================================
void stepPreset (Presets::Base& preset, int step, const juce::String& undoName, juce::Component& from)
{
    // preset is captured by reference; this is safe only because asUndoStep runs the action at
    // once, before this call returns.
    asUndoStep (Ref (from), undoName, [&preset, step] { Presets::Param (preset).step (step); });
}

ArrowButtonBase::ArrowButtonBase (Presets::Base& p, int step, const juce::String& undoName)
    : preset (p), toggle (CallbackFunc ([this, step, undoName] { stepPreset (preset, step, undoName, *this); }))
{
    toggle.triggerOnMouseDown = true;
    display.setInterceptsMouseClicks (false, false);
    addAndMakeVisible (display);
    addAndMakeVisible (toggle);
}

void ArrowButtonBase::resized()
{
    const auto area = getLocalBounds().toFloat();
    toggle.setBounds (getLocalBounds());

    // With imageScale 0.3 the margin is 0.35 of each side: a 40x20 button shows the display at
    // 14,7 with size 12x6.
    const auto margin = (1.0f - imageScale) * 0.5f;
    setBoundsPrecise (display, { area.getWidth() * margin, area.getHeight() * margin, area.getWidth() * imageScale,
                                 area.getHeight() * imageScale });
}

NextButton::NextButton (Presets::Base& p) : ArrowButtonBase (p, 1, "Next Preset") {}

PrevButton::PrevButton (Presets::Base& p) : ArrowButtonBase (p, -1, "Prev Preset") {}

} // namespace Kelo::GUI::PresetControls
