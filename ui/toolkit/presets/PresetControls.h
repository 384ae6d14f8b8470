#pragma once

#include "core/events/Broadcaster.h"
#include "ui/toolkit/buttons/ImageToggle.h"
#include "ui/toolkit/buttons/Transparent.h"
#include "ui/toolkit/labels/Labels.h"
#include "ui/toolkit/menus/DropDownMenu.h"
#include "ui/toolkit/widgets/Widget.h"

#include <juce_gui_basics/juce_gui_basics.h>

// The preset selector: a name button that opens the preset menu, and arrows that step through
// the kind's preset list. Message thread only. The preset must outlive the controls.

namespace Kelo::Presets
{
class Base;
}

namespace Kelo::GUI::PresetControls
{
/** The current preset's name, following every change of it (polled on the shared timer).
    Takes no clicks. The owner sets the label's font and relative text height. */
class Name : public juce::Component
{
public:
    explicit Name (Presets::Base& preset);

    void resized() override;

    DynamicLabel label;
};

/** Shows the preset's name; a click opens the preset menu and a second click closes it. */
class Button : public Widget
{
public:
    explicit Button (Presets::Base& preset);
    ~Button() override;

    void resized() override;

    /** The menu shown on a click, built anew each time so it lists the folders as they are. */
    virtual juce::PopupMenu createMenu();

    Presets::Base& preset;
    Name name { preset };
    Buttons::Transparent clickArea;
    DropDownMenu::Holder menuHolder { *this };
};

/** An arrow that loads the preset step places away in the kind's list, wrapping at both
    ends, as one undo step. Fires on the press. The owner gives the display its images. */
class ArrowButtonBase : public Widget
{
public:
    ArrowButtonBase (Presets::Base& preset, int step, const juce::String& undoName);

    void resized() override;

    Presets::Base& preset;
    Buttons::TransparentToggle toggle;
    Buttons::ImageToggleDisplay display { toggle };
    float imageScale = 0.3f;
};

/** The next arrow: "Next Preset". */
class NextButton : public ArrowButtonBase
{
public:
    explicit NextButton (Presets::Base& preset);
};

/** The previous arrow: "Prev Preset". */
class PrevButton : public ArrowButtonBase
{
public:
    explicit PrevButton (Presets::Base& preset);
};

/** Loads the preset step places away (Presets::Param::step) and records undoName on the
    component's nearest undo interface. */
void stepPreset (Presets::Base& preset, int step, const juce::String& undoName, juce::Component& from);

} // namespace Kelo::GUI::PresetControls
