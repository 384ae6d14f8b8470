#include "ui/toolkit/buttons/Transparent.h"

namespace Kelo::GUI::Buttons
{
namespace
{
bool isInside (const juce::Component& c, const juce::MouseEvent& e)
{
    const auto p = e.getEventRelativeTo (const_cast<juce::Component*> (&c)).position;
    return p.x >= 0.0f && p.y >= 0.0f && p.x < (float) c.getWidth() && p.y < (float) c.getHeight();
}

bool isRight (const juce::MouseEvent& e) { return e.mods.isRightButtonDown(); }
} // namespace

//==============================================================================
void Transparent::setState (int newState)
{
    if (newState == state)
        return;
    state = newState;
    broadcaster.notify();
}

void Transparent::mouseEnter (const juce::MouseEvent&) { setState (hover); }
void Transparent::mouseExit (const juce::MouseEvent&) { setState (normal); }

void Transparent::mouseDown (const juce::MouseEvent&)
{
    setState (pressed);
    onTouch();
}

void Transparent::mouseDrag (const juce::MouseEvent& e)
{
    setState (isInside (*this, e) ? pressed : normal);
}

void Transparent::mouseUp (const juce::MouseEvent& e)
{
    const SafePointer<Transparent> self (this);

    if (isInside (*this, e))
        onClick();

    if (self != nullptr)
        setState (normal);
}

//==============================================================================
TransparentToggle::TransparentToggle (const CallbackFunc& click) : onClick (click) {}

void TransparentToggle::setState (int newState)
{
    if (newState == state)
        return;
    state = newState;
    broadcaster.notify();
}

void TransparentToggle::mouseEnter (const juce::MouseEvent&) { setState (hover); }
void TransparentToggle::mouseExit (const juce::MouseEvent&) { setState (normal); }

void TransparentToggle::mouseDown (const juce::MouseEvent& e)
{
    const SafePointer<TransparentToggle> self (this);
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

    setState (pressed);
}

void TransparentToggle::mouseDrag (const juce::MouseEvent& e)
{
    setState (isInside (*this, e) ? pressed : normal);
}

void TransparentToggle::mouseUp (const juce::MouseEvent& e)
{
    const SafePointer<TransparentToggle> self (this);
    const bool right = isRight (e);

    if (! triggerOnMouseDown && state == pressed)
    {
        (right ? CallbackFunc (onRightClick) : CallbackFunc (onClick))();
        if (self == nullptr)
            return;
    }

    (right ? CallbackFunc (onRightRelease) : CallbackFunc (onRelease))();
    if (self == nullptr)
        return;

    setState (isInside (*this, e) ? hover : normal);
}

} // namespace Kelo::GUI::Buttons
