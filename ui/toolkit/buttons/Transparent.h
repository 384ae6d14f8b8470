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
namespace MouseState
{
enum : int
{
    normal = 0,
    hover = 1,
    pressed = 2
};
} // namespace MouseState

/** What both click areas share: the mouse state, announced through the broadcaster whenever
    it changes. Entering gives hover, leaving normal; a drag is pressed inside, normal outside. */
class MouseStateArea : public juce::Component, public Events::HasBroadcaster
{
public:
    void mouseEnter (const juce::MouseEvent& e) override;
    void mouseExit (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;

    int getState() const { return state; }

protected:
    void setState (int newState);
    bool isInside (const juce::MouseEvent& e) const;

private:
    int state = MouseState::normal;
};

/** An invisible click area: onTouch on every press, onClick on a release inside. After a
    click the state returns to normal even while the mouse stays over it. */
class Transparent : public MouseStateArea
{
public:
    void mouseDown (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;

    CallbackFunc onTouch;
    CallbackFunc onClick;
};

/** An invisible click area with a value. The right button runs its own callbacks, which act
    like the left ones until an owner replaces them. Callbacks may delete the toggle: the
    handling then stops. */
class TransparentToggle : public MouseStateArea
{
public:
    explicit TransparentToggle (const CallbackFunc& onClick = {});

    void mouseDown (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;

    CallbackFunc onClick;
    CallbackFunc onTouch;
    CallbackFunc onRelease;
    CallbackFunc onRightTouch { [this] { onTouch(); } };
    CallbackFunc onRightRelease { [this] { onRelease(); } };
    CallbackFunc onRightClick { [this] { onClick(); } };
    std::function<bool()> getValue = [] { return false; };
    /** When set, the click runs on the press instead of the release. */
    bool triggerOnMouseDown = false;
};

} // namespace Kelo::GUI::Buttons
