/*
 * Implements rubber-band selection. A Display lies over its owner, and start registers it as a
 * mouse listener on its parent and creates the Rect that draws the band. Each drag of the owner
 * resizes the band between the start point and the mouse, then passes it in the parent's
 * coordinates to updateSelection, which walks the component tree and sets isSelected on selectable
 * components. A mouse release, or a call to stop, removes the listener and the band, after which
 * isActive is false.
 */
#include "ui/toolkit/gestures/Lasso.h"

namespace Kelo::GUI::Lasso
{
void updateSelection (juce::Component& component, juce::Rectangle<int> rect)
{
    for (auto* child : component.getChildren())
    {
        // The rectangle is converted into each child's coordinates, so nested children are tested
        // in their own space.
        const auto local = child->getLocalArea (&component, rect);

        if (auto* selectable = dynamic_cast<Interface*> (child))
        {
            const bool meets = child->getLocalBounds().intersects (local);
            // selectionChanged fires only when the flag actually changes, so a child that stays
            // inside the band through a drag is notified once.
            if (meets != selectable->isSelected)
            {
                selectable->isSelected = meets;
                selectable->selectionChanged();
            }
            // The walk stops at a selectable component, so its own children are never selected
            // separately.
            continue;
        }

        updateSelection (*child, local);
    }
}

void Rect::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colours::white.withAlpha ((juce::uint8) 0x1a));
    g.setColour (juce::Colour (0x80be64b4));
    g.drawRect (getLocalBounds().toFloat(), 2.0f);
}

//==============================================================================
Display::Display()
{
    setInterceptsMouseClicks (false, false);
    rectHolder.setInterceptsMouseClicks (false, false);
    addAndMakeVisible (rectHolder);
}

Display::~Display()
{
    if (listenedTo != nullptr)
        listenedTo->removeMouseListener (this);
}

void Display::start()
{
    start (getMouseXYRelative());
}

void Display::start (juce::Point<int> position)
{
    auto* parent = getParentComponent();
    // The registration moves only when the parent differs, and any previous one is dropped first,
    // so a single owner at a time feeds its drags here.
    if (parent != nullptr && listenedTo != parent)
    {
        if (listenedTo != nullptr)
            listenedTo->removeMouseListener (this);
        parent->addMouseListener (this, false);
        listenedTo = parent;
    }

    auto rect = std::make_unique<Rect>();
    rect->setInterceptsMouseClicks (false, false);
    rectHolder.setComp (std::move (rect));
    startPosition = position;
    // The band starts with empty bounds, so a plain click draws nothing until the first drag.
    rectHolder.setBounds ({});
}

void Display::mouseDrag (const juce::MouseEvent& e)
{
    // Drags that arrive after stop are ignored, because the rect holder is empty then.
    if (! isActive())
        return;

    const auto pos = e.getEventRelativeTo (this).getPosition();
    // Built from the min and max corners so that a drag up or left still gives a positive size: a
    // start of (50, 40) and a mouse at (10, 60) give x 10, y 40, width 40, height 20.
    const auto rect = juce::Rectangle<int>::leftTopRightBottom (juce::jmin (startPosition.x, pos.x),
                                                                 juce::jmin (startPosition.y, pos.y),
                                                                 juce::jmax (startPosition.x, pos.x),
                                                                 juce::jmax (startPosition.y, pos.y));
    rectHolder.setBounds (rect);

    if (auto* parent = getParentComponent())
        updateSelection (*parent, parent->getLocalArea (this, rect));
}

void Display::mouseUp (const juce::MouseEvent&)
{
    stop();
}

void Display::stop()
{
    if (listenedTo != nullptr)
        listenedTo->removeMouseListener (this);
    listenedTo = nullptr;

    rectHolder.setComp (nullptr);
}

} // namespace Kelo::GUI::Lasso
