#pragma once

#include "frame/parameters/Connector.h"
#include "ui/toolkit/images/Images.h"
#include "ui/toolkit/labels/Labels.h"
#include "ui/toolkit/popups/Popups.h"
#include "ui/toolkit/widgets/Widget.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

// Message thread only.

namespace Kelo::GUI::ToolTips
{
/** The ancestor that makes value popups (the product editor). */
class Holder
{
public:
    virtual ~Holder() = default;
    /** A new component showing the parameter's value; the caller owns it. */
    virtual std::unique_ptr<juce::Component> createValueLabel (const Parameters::Connector& connector) = 0;
    /** The popup's offset and size as fractions of the holder's width and height. */
    virtual juce::Rectangle<float> getValueLabelArea() = 0;
};

/** A parameter's value text, able to open a text editor; every value of the range fits its
    width. Takes no clicks, so a click on the popup reaches the catcher behind it. */
class ValueLabel : public Widget
{
public:
    explicit ValueLabel (const Parameters::Connector& connector);

    void resized() override;

    Labels::ParamValue label;
};

/** A value label over a picture. */
class ValueLabelWithBackground : public ValueLabel
{
public:
    ValueLabelWithBackground (const Parameters::Connector& connector, const Binaries::Resource& background);

    DynamicImage background;
};

/** Shows a control's value in a popup while the control is pressed, and lets the user type a
    value (double-click; on touch, a half-second hold). A double tap resets the parameter. */
class Label : public juce::MouseListener
{
public:
    Label (juce::Component& target, const Parameters::Connector& connector);
    ~Label() override;

    void mouseDown (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;
    void mouseDoubleClick (const juce::MouseEvent& e) override;

    void showValuePopup();
    void showTextEditor();

    ValueLabel* getValueLabel() const { return dynamic_cast<ValueLabel*> (popup.comp.get()); }

    /** Set by an owner that places the popup itself in its resized. */
    bool placedByOwner = false;
    juce::Component& target;
    Parameters::Connector connector;
    PopupComp popup;

    /** Whether an event comes from touch input; replaceable for tests. */
    std::function<bool (const juce::MouseEvent&)> isTouch = [] (const juce::MouseEvent& e) { return e.source.isTouch(); };

private:
    // The long-press manager outlives the label: its callback checks this first.
    std::shared_ptr<int> alive = std::make_shared<int> (0);
};

} // namespace Kelo::GUI::ToolTips
