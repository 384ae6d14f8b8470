#pragma once

#include "core/CallbackFunc.h"
#include "core/events/Broadcaster.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

// Message thread only. Every change of an area's mouse state is announced at once through its
// broadcaster; pictures and parameter connectors listen to it.

namespace Kelo::GUI::Buttons
{
/** Mouse state of an area. */
enum MouseState : int
{
    normal = 0,
    hover = 1,
    pressed = 2
};

/** An invisible click area: onTouch on every press, onClick on a release inside. After a
    click the state returns to normal even while the mouse stays over it. */
class Transparent : public juce::Component, public Events::HasBroadcaster
{
public:
    void mouseEnter (const juce::MouseEvent& e) override;
    void mouseExit (const juce::MouseEvent& e) override;
    void mouseDown (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;

    int getState() const { return state; }

    CallbackFunc onTouch;
    CallbackFunc onClick;

private:
    void setState (int newState);

    int state = normal;
};

/** An invisible click area with a value. The right button runs its own callbacks, which act
    like the left ones until an owner replaces them. Callbacks may delete the toggle: the
    handling then stops. */
class TransparentToggle : public juce::Component, public Events::HasBroadcaster
{
public:
    explicit TransparentToggle (const CallbackFunc& onClick = {});

    void mouseEnter (const juce::MouseEvent& e) override;
    void mouseExit (const juce::MouseEvent& e) override;
    void mouseDown (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;

    int getState() const { return state; }

    CallbackFunc onClick;
    CallbackFunc onTouch;
    CallbackFunc onRelease;
    CallbackFunc onRightTouch { [this] { onTouch(); } };
    CallbackFunc onRightRelease { [this] { onRelease(); } };
    CallbackFunc onRightClick { [this] { onClick(); } };
    std::function<bool()> getValue = [] { return false; };
    /** When set, the click runs on the press instead of the release. */
    bool triggerOnMouseDown = false;

private:
    void setState (int newState);

    int state = normal;
};

} // namespace Kelo::GUI::Buttons
