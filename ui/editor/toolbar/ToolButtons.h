#pragma once

#include "core/CallbackFunc.h"
#include "ui/editor/widgets/Toggles.h"
#include "ui/toolkit/buttons/ImageToggle.h"
#include "ui/toolkit/widgets/Widget.h"

#include <cstdint>

// Message thread only. Tool bar buttons: a click area over its picture, filling the widget.

namespace Kelo::GUI::Plugins::OrvexArp
{
/** A picture button that runs a function per click. Its area carries no value, so only the
    off, hover-off and pressed-off pictures show. */
class FuncImageButton : public Widget
{
public:
    FuncImageButton (const CallbackFunc& onClick, const Buttons::ToggleImages& images);
    ~FuncImageButton() override;

    void resized() override;

    Buttons::ImageFuncToggle button;
};

/** One piano-roll tool: lit while the tool in force (the held Z included) is its number; a
    click in either state selects it. The tool is editor-only: no gesture, no undo step. */
class BrushToggle : public ParamImageToggle
{
public:
    BrushToggle (int32_t& brush, int32_t tool, const Buttons::ToggleImages& images);
};

class CursorBrush : public BrushToggle
{
public:
    static constexpr int32_t tool = 0;
    explicit CursorBrush (int32_t& brush);
};

class PencilBrush : public BrushToggle
{
public:
    static constexpr int32_t tool = 1;
    explicit PencilBrush (int32_t& brush);
};

class VelocityBrush : public BrushToggle
{
public:
    static constexpr int32_t tool = 2;
    explicit VelocityBrush (int32_t& brush);
};

/** Empties the pattern being edited. */
class ClearAll : public FuncImageButton
{
public:
    explicit ClearAll (const CallbackFunc& onClick);
};

/** Snaps note starts to the step grid. */
class QuantizeButton : public FuncImageButton
{
public:
    explicit QuantizeButton (const CallbackFunc& onClick);
};

/** A pattern's "Multiply" switch. The flag is editor-only (no undo step of its own), but it
    changes the pattern's length, so every change asks the update container above owner to
    re-render the playback slots. */
class DivisionButton : public ParamImageToggle
{
public:
    DivisionButton (juce::Component& owner, bool& multiply);
};

} // namespace Kelo::GUI::Plugins::OrvexArp
