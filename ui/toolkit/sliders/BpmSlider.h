#pragma once

#include "frame/parameters/Connector.h"
#include "frame/parameters/UpdatingConnector.h"
#include "ui/toolkit/Ref.h"
#include "ui/toolkit/labels/Labels.h"
#include "ui/toolkit/sliders/TransparentSlider.h"
#include "ui/toolkit/widgets/Widget.h"

// Message thread only.

namespace Kelo::GUI
{
/** A connector that asks the nearest UpdateContainer above component (its parent first) to
    update after every value set through it, so the edit is heard from the next block. */
class UpdateParamConnector : public Parameters::UpdatingConnector
{
public:
    UpdateParamConnector (Ref component, const Parameters::Connector& connector);
};

namespace Sliders
{
/** The tempo control: dragged like a knob, and a double-click lets the user type up to three
    digits. Drags ask the editor to update; a typed value goes straight to the parameter. */
class BpmSlider : public Widget
{
public:
    explicit BpmSlider (const Parameters::Connector& connector);
    ~BpmSlider() override;

    void mouseDoubleClick (const juce::MouseEvent& e) override;
    /** The slider's wheel reaches this listener too: the slider has taken it already, so it
        is not passed further up. */
    void mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails&) override {}
    void resized() override;

    /** The editor the label opens: three digits at most. */
    std::unique_ptr<juce::TextEditor> createEditor();

    /** Shares an UpdateParamConnector: copying that into the slider as a plain connector would
        drop its update step. */
    Parameters::Connector updating;
    TransparentSlider slider { updating };
    Labels::ParamValue label;
};
} // namespace Sliders

} // namespace Kelo::GUI
