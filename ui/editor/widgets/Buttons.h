#pragma once

#include "core/CallbackFunc.h"
#include "frame/parameters/Connector.h"
#include "ui/toolkit/buttons/ImageToggle.h"
#include "ui/toolkit/labels/Labels.h"
#include "ui/toolkit/widgets/Widget.h"

// Message thread only. These buttons carry no value of their own: their click areas always
// read off, so only the off, hover-off and pressed-off pictures show.

namespace Kelo::GUI::Plugins::OrvexArp
{
/** A framed button with a caption; a click anywhere, text included, runs onClick. */
class RectangleButton : public Widget
{
public:
    RectangleButton (const CallbackFunc& onClick, const juce::String& text);
    ~RectangleButton() override;

    void resized() override;

    CustomLabel label;
    Buttons::ImageFuncToggle button;
};

/** The folder button that loads a file. */
class LoadButton : public Widget
{
public:
    explicit LoadButton (const CallbackFunc& onClick);
    ~LoadButton() override;

    void resized() override;

    Buttons::TransparentToggle toggle;
    Buttons::ImageToggleDisplay display { toggle };
};

/** The button that forgets a file: a small cross in the middle, but the whole widget clicks. */
class DeleteButton : public Widget
{
public:
    explicit DeleteButton (const CallbackFunc& onClick);
    ~DeleteButton() override;

    void resized() override;

    Buttons::TransparentToggle toggle;
    Buttons::ImageToggleDisplay display { toggle };
};

/** Steps the parameter's index by delta (the parameter's own rule decides what happens past
    an end) inside one change gesture, then records one undo step of that name on the undo
    interface above component. */
void stepParameter (juce::Component& component, Parameters::Connector& connector, int delta, const juce::String& undoName);

/** An arrow that steps its parameter by one value per click, as one named undo step. */
class StepArrow : public Widget
{
public:
    StepArrow (const Parameters::Connector& connector, int delta, const juce::String& undoName,
               const Buttons::ToggleImages& images);
    ~StepArrow() override;

    void resized() override;

    Parameters::Connector connector;
    Buttons::TransparentToggle toggle;
    Buttons::ImageToggleDisplay display { toggle };

private:
    const int delta;
    const juce::String undoName;
};

/** One value up per click: undo step "Next". */
class NextArrowGeneric : public StepArrow
{
public:
    explicit NextArrowGeneric (const Parameters::Connector& connector);

    void nextArrow();
};

/** One value down per click: undo step "Prev". */
class PreviousArrowGeneric : public StepArrow
{
public:
    explicit PreviousArrowGeneric (const Parameters::Connector& connector);

    void prevArrow();
};

} // namespace Kelo::GUI::Plugins::OrvexArp
