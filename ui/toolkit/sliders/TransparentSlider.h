#pragma once

#include "frame/parameters/Connector.h"
#include "frame/parameters/ParameterListener.h"
#include "frame/undo/Undo.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>

// Message thread only: host automation and preset loads arrive through the 10 ms parameter
// poll.

namespace Kelo::GUI
{
namespace Utils
{
/** A component bound to a parameter. */
class ParamComp
{
public:
    explicit ParamComp (const Parameters::Connector& c) : connector (c) {}
    virtual ~ParamComp() = default;

    Parameters::Connector getConnector() const { return connector; }

protected:
    Parameters::Connector connector;
};
} // namespace Utils

/** An invisible juce::Slider (range 0..1, rotary drag) laid over a picture. The left button
    drags: 250 pixels of travel for the whole range, three times that with Shift (read at every
    event, so pressing Shift mid-drag rescales the travel from the press); Alt holds the
    parameter at its default. The right button only runs onRightClick. */
class TransparentSliderBase : public juce::Slider
{
public:
    TransparentSliderBase();

    void mouseDown (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;
    void modifierKeysChanged (const juce::ModifierKeys& modifiers) override;

    virtual float getParameterValue() = 0;
    virtual void resetToDefault() = 0;

    bool isDragging() const { return dragging; }
    int getRememberedDragExtent() const { return rememberedExtent; }

    /** Run on every left-button drag event, before the slider moves. */
    CallbackFunc onDrag;
    /** Run after every left-button release. */
    CallbackFunc onMouseUp;
    /** Run on a right-button press, which the slider itself never sees. */
    CallbackFunc onRightClick;
    /** Receives each value the user gives the slider. */
    std::function<void (float)> valueChanged = [] (float) {};
    /** Run each time the slider took a new value from its parameter. */
    CallbackFunc onParamChange;

protected:
    void setDragExtentFromModifiers();
    void passOrReset();

    bool dragging = false;
    float lastValue = 0.0f;
    int rememberedExtent = 250;
};

/** The slider bound to a parameter. A drag of a host parameter is one change gesture and one
    undo step named after the parameter; so is each wheel step. The parameter is the only
    truth: the slider follows it through its poll. */
class TransparentSlider : public TransparentSliderBase, public Utils::ParamComp
{
public:
    TransparentSlider (const Parameters::Connector& connector, const CallbackFunc& onParamChange = {});
    ~TransparentSlider() override;

    float getParameterValue() override;
    void resetToDefault() override;

    void mouseWheelMove (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel) override;

    bool isGestureOpen() const { return gestureOpen; }

    /** The component whose undo interface records the steps (the slider itself). */
    juce::Component& undoComponent { *this };

private:
    void beginGesture();
    void endGesture();
    void setParameter (float value);

    bool gestureOpen = false;
    std::unique_ptr<Undo::Transaction> transaction;
    std::unique_ptr<Parameters::Listener> listener;
};

/** The same slider dragged left and right. */
class TransparentSliderHorizontal : public TransparentSlider
{
public:
    explicit TransparentSliderHorizontal (const Parameters::Connector& connector, const CallbackFunc& onParamChange = {});
};

} // namespace Kelo::GUI
