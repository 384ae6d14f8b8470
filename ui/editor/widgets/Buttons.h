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

/** Steps its parameter one value up per click: one undo step "Next". */
class NextArrowGeneric : public Widget
{
public:
    explicit NextArrowGeneric (const Parameters::Connector& connector);
    ~NextArrowGeneric() override;

    void resized() override;
    void nextArrow();

    Parameters::Connector connector;
    Buttons::TransparentToggle toggle;
    Buttons::ImageToggleDisplay display { toggle };
};

/** Steps its parameter one value down per click: one undo step "Prev". */
class PreviousArrowGeneric : public Widget
{
public:
    explicit PreviousArrowGeneric (const Parameters::Connector& connector);
    ~PreviousArrowGeneric() override;

    void resized() override;
    void prevArrow();

    Parameters::Connector connector;
    Buttons::TransparentToggle toggle;
    Buttons::ImageToggleDisplay display { toggle };
};

} // namespace Kelo::GUI::Plugins::OrvexArp
