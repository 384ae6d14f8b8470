#pragma once

#include "ui/toolkit/popups/Popups.h"
#include "ui/toolkit/widgets/Widget.h"

// Message thread only.

namespace Kelo::GUI::Lasso
{
/** Mix-in of a component that a rubber band can select. */
class Interface
{
public:
    virtual ~Interface() = default;
    /** Called after the lasso has changed isSelected. */
    virtual void selectionChanged() {}

    bool isSelected = false;
};

/** Sets every selectable component below component (not below a selectable one) selected
    exactly when it meets rect, given in component's coordinates. */
void updateSelection (juce::Component& component, juce::Rectangle<int> rect);

/** The rubber band's picture. */
class Rect : public Widget
{
public:
    void paint (juce::Graphics& g) override;
};

/** Lies over its owner (which sizes it) and draws the rubber band while the owner's mouse is
    dragged; takes no clicks, and receives the owner's drags through a mouse-listener
    registration made by start. */
class Display : public Widget
{
public:
    Display();
    ~Display() override;

    /** The owner's step at a press on empty space; position in this display's coordinates. */
    void start (juce::Point<int> position);
    /** As above, at the current mouse position. */
    void start();

    void mouseDrag (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;

    /** Stops following the owner and removes the rubber band (a gesture ended by code). */
    void stop();

    bool isActive() const { return rectHolder.comp != nullptr; }

    juce::Point<int> startPosition;
    OptionalComp rectHolder;

private:
    juce::Component::SafePointer<juce::Component> listenedTo;
};

} // namespace Kelo::GUI::Lasso
