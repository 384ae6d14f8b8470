/*
 * Tracks the mouse state of invisible click areas and announces each change through the
 * broadcaster. MouseStateArea turns enter, exit and drag into hover, normal and pressed.
 * Transparent and TransparentToggle add press and release handling on top of that. The toggle
 * copies each callback before running it, and checks its SafePointer after each one so that
 * handling stops if a callback deleted it.
 */
#include "ui/toolkit/buttons/Transparent.h"

namespace Kelo::GUI::Buttons
{
namespace
{
bool isRight (const juce::MouseEvent& e) { return e.mods.isRightButtonDown(); }
} // namespace

//==============================================================================
void MouseStateArea::setState (int newState)
{
    // Repeated events that leave the state as it is send no notification, so listeners hear only
    // real changes.
    if (newState == state)
        return;
    state = newState;
    broadcaster.notify();
}

bool MouseStateArea::isInside (const juce::MouseEvent& e) const
{
    const auto p = e.getEventRelativeTo (const_cast<MouseStateArea*> (this)).position;
    // The test is half-open: a point at x == width or y == height counts as outside.
    return p.x >= 0.0f && p.y >= 0.0f && p.x < (float) getWidth() && p.y < (float) getHeight();
}

void MouseStateArea::mouseEnter (const juce::MouseEvent&) { setState (MouseState::hover); }
void MouseStateArea::mouseExit (const juce::MouseEvent&) { setState (MouseState::normal); }
// Dragging out drops the state to normal and dragging back in restores pressed, so the state at
// release tells whether the press ended inside.
void MouseStateArea::mouseDrag (const juce::MouseEvent& e) { setState (isInside (e) ? MouseState::pressed : MouseState::normal); }

//==============================================================================
void Transparent::mouseDown (const juce::MouseEvent&)
{
    setState (MouseState::pressed);
    onTouch();
}

void Transparent::mouseUp (const juce::MouseEvent& e)
{
    // onClick may delete this area; the SafePointer lets the reset to normal be skipped in that
    // case.
    const SafePointer<Transparent> self (this);

    if (isInside (e))
        onClick();

    if (self != nullptr)
        setState (MouseState::normal);
}

//==============================================================================
TransparentToggle::TransparentToggle (const CallbackFunc& click) : onClick (click) {}

void TransparentToggle::mouseDown (const juce::MouseEvent& e)
{
    const SafePointer<TransparentToggle> self (this);
    // The button is read once and used for both callbacks, so a touch and a click from the same
    // press always come from the same side.
    const bool right = isRight (e);

    // Copies: a callback may replace itself or delete the toggle while it runs.
    (right ? CallbackFunc (onRightTouch) : CallbackFunc (onTouch))();

    if (self == nullptr)
        return;

    if (triggerOnMouseDown)
    {
        (right ? CallbackFunc (onRightClick) : CallbackFunc (onClick))();
        if (self == nullptr)
            return;
    }

    setState (MouseState::pressed);
}

void TransparentToggle::mouseUp (const juce::MouseEvent& e)
{
    const SafePointer<TransparentToggle> self (this);
    const bool right = isRight (e);

    // The state is no longer pressed if the press was dragged out. The click is then skipped, but
    // the release callbacks below still run.
    if (! triggerOnMouseDown && getState() == MouseState::pressed)
    {
        (right ? CallbackFunc (onRightClick) : CallbackFunc (onClick))();
        if (self == nullptr)
            return;
    }

    (right ? CallbackFunc (onRightRelease) : CallbackFunc (onRelease))();
    if (self == nullptr)
        return;

    // Released inside gives hover, outside gives normal.
    setState (isInside (e) ? MouseState::hover : MouseState::normal);
}

} // namespace Kelo::GUI::Buttons
