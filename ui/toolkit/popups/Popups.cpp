/*
 * Finds the popup container and runs popups inside it. OptionalComp holds at most one child that
 * fills its bounds, and PopupComp builds on it. Setting PopupComp's child starts an arm timer; the
 * first tick that finds a container calls addComp, which moves a new click-catcher and then the
 * popup into that container. A click on the catcher closes the popup when canClose agrees. Closing
 * resets the child, which cancels the timer, runs onClose, drops the catcher and lays out the
 * owner again. PadderComp places its unowned child at a fractional area of itself.
 */
#include "ui/toolkit/popups/Popups.h"

#include "ui/toolkit/widgets/Widget.h"

namespace Kelo::GUI
{
juce::Component* findPopupContainer (juce::Component& component)
{
    for (auto* c = &component; c != nullptr; c = c->getParentComponent())
        if (dynamic_cast<PopupContainer*> (c) != nullptr)
            return c;
    return nullptr;
}

//==============================================================================
OptionalComp::OptionalComp()
{
    setInterceptsMouseClicks (false, true);
}

OptionalComp::~OptionalComp() = default;

void OptionalComp::resized()
{
    if (comp != nullptr)
        fillArea (*comp, getLocalBounds().toFloat());
}

void OptionalComp::compChanged()
{
    if (comp != nullptr)
        addAndMakeVisible (*comp);
    resized();
}

void OptionalComp::setComp (std::unique_ptr<juce::Component> newComp)
{
    comp = std::move (newComp);
    compChanged();
}

//==============================================================================
DummyClickComp::DummyClickComp() = default;

void DummyClickComp::mouseDown (const juce::MouseEvent&)
{
    // The click may delete this catcher (closing the popup): run a copy, not the member.
    if (auto f = onClick)
        f();
}

void DummyClickComp::paint (juce::Graphics& g)
{
    g.fillAll (colour);
}

//==============================================================================
PopupComp::PopupComp (juce::Component& o) : owner (o) {}

PopupComp::~PopupComp()
{
    armTimer.reset();
    catcher.reset();
}

void PopupComp::resized()
{
    OptionalComp::resized();

    // The catcher lives in the container, not in this popup, so it is sized to its own parent and
    // keeps covering the whole container.
    if (catcher != nullptr)
        if (auto* p = catcher->getParentComponent())
            catcher->setBounds (p->getLocalBounds());
}

void PopupComp::close()
{
    comp.reset();
    compChanged();
}

void PopupComp::compChanged()
{
    OptionalComp::compChanged();

    if (comp == nullptr)
    {
        armTimer.reset();
        // onClose runs before the catcher is deleted. When the close came from a catcher click,
        // that click runs a copy of onClick, so deleting the catcher here does not destroy the
        // function that is running.
        onClose();
        catcher.reset();
        owner.resized();
        return;
    }

    // Each new child makes a new timer, and the new timer replaces any earlier one that was still
    // waiting.
    armTimer = std::make_unique<Events::TimerCallback> (CallbackFunc ([this] { addComp(); }));
    armTimer->startTimer (armDelayMs);
}

void PopupComp::addComp()
{
    // Searched upward from this popup, so the result stays null until the popup sits inside a
    // container, and the timer keeps ticking until it does.
    container = findPopupContainer (*this);
    if (container == nullptr)
        return; // tried again at the next tick

    // The timer is running this very function: delete it after it has returned.
    juce::MessageManager::callAsync ([safe = juce::Component::SafePointer<PopupComp> (this)] {
        if (safe != nullptr)
            safe->armTimer.reset();
    });
    // Stopped now so that no second tick runs addComp before the posted reset deletes the timer.
    if (armTimer != nullptr)
        armTimer->stopTimer();

    auto newCatcher = std::make_unique<DummyClickComp>();
    newCatcher->colour = catcherColour;
    newCatcher->onClick = [safe = juce::Component::SafePointer<PopupComp> (this)] {
        if (safe != nullptr && safe->canClose())
            safe->close();
    };
    catcher = std::move (newCatcher);
    catcher->repaint();

    // The catcher is added before the popup so the popup lies above it; adding the popup here also
    // moves it out of its old parent into the container.
    container->addAndMakeVisible (*catcher);
    container->addAndMakeVisible (*this);
    toFront (true);

    owner.resized();
    resized();
}

//==============================================================================
PadderComp::PadderComp (juce::Component& c) : child (c)
{
    addAndMakeVisible (child);
}

void PadderComp::resized()
{
    // area holds fractions of this component's size: for a 200x100 padder with area {0.1, 0.1,
    // 0.8, 0.8}, the child is placed at 20,10 with size 160x80.
    setRelativeBounds (child, getLocalBounds().toFloat(), area.getPosition(),
                       { area.getWidth(), area.getHeight() }, juce::RectanglePlacement::stretchToFit, 1.0);
}

} // namespace Kelo::GUI
