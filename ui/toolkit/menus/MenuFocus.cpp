#include "ui/toolkit/menus/MenuFocus.h"

#include "ui/toolkit/keyboard/WindowFocus.h"

namespace Kelo::GUI
{
namespace
{
// As often as JUCE's menu looks at the focus itself.
constexpr int lookEveryMs = 50;
} // namespace

MenuFocus::MenuFocus (juce::Component& container) : previous (juce::Component::getCurrentlyFocusedComponent())
{
    setWantsKeyboardFocus (true);
    setInterceptsMouseClicks (false, false);
    setAccessible (false);
    container.addAndMakeVisible (this);
    grabKeyboardFocus();

    // When the window gets the focus back (the click that opened the menu may bring it only
    // now), JUCE gives it to the component that last lost it, without a word to the one that
    // holds it: that must be this one, or the host's taking it back would go unseen.
    auto* peer = getPeer();
    if (peer != nullptr && hasKeyboardFocus (false))
    {
        const juce::ScopedValueSetter<bool> own (handing, true);
        peer->handleFocusLoss();
        peer->handleFocusGain();
    }
}

MenuFocus::~MenuFocus()
{
    stopTimer();
    const juce::ScopedValueSetter<bool> own (handing, true);
    if (! hasKeyboardFocus (false))
        return;

    // Left to JUCE, the container would take the focus and, without it, the window's focus
    // from the host.
    auto* peer = getPeer();
    if (peer != nullptr && peer->isFocused() && previous != nullptr && previous->isShowing())
        previous->grabKeyboardFocus();
    else
        giveAwayKeyboardFocus();
}

void MenuFocus::focusLost (FocusChangeType)
{
    // Moved on inside the plug-in, or lost with the window's focus to another application: the
    // menu closes as JUCE has it.
    if (handing || juce::Component::getCurrentlyFocusedComponent() != nullptr || ! WindowFocus::isHeldInTopLevelWindowOf (*this))
        return;

    // The host took the window's focus to a window of its own. Called while JUCE handles the
    // loss: back to this component, which JUCE remembered, and the window counted active, before
    // the menu looks.
    if (auto* peer = getPeer())
    {
        const juce::ScopedValueSetter<bool> own (handing, true);
        peer->handleFocusGain();
        WindowFocus::countAsActive (*this);
        startTimer (lookEveryMs);
    }
}

void MenuFocus::timerCallback()
{
    // JUCE no longer sees the window lose the focus it does not hold: a switch to another
    // application closes the menu here. A click back in the window hands the watch to JUCE.
    auto* peer = getPeer();
    if (peer == nullptr || peer->isFocused())
    {
        stopTimer();
        return;
    }

    if (! WindowFocus::isHeldInTopLevelWindowOf (*this))
    {
        stopTimer();
        // With the focus let go first, as JUCE's window loses it, the closing menu brings no
        // window of the plug-in's to the front and takes the focus back from the application.
        {
            const juce::ScopedValueSetter<bool> own (handing, true);
            giveAwayKeyboardFocus();
        }
        juce::PopupMenu::dismissAllActiveMenus();
    }
}
} // namespace Kelo::GUI
