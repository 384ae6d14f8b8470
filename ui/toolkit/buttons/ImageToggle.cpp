/*
 * Draws a toggle as six stacked pictures, of which only one is opaque, chosen from the toggle's
 * value and mouse state. ImageToggleDisplay registers on the toggle's broadcaster and recomputes
 * that choice at each notification, while setImages replaces the pictures. ImageFuncToggle stacks
 * a click area over a display, and ImageToggle adds a parameter binding to it.
 */
#include "ui/toolkit/buttons/ImageToggle.h"

#include "ui/toolkit/widgets/Widget.h"

namespace Kelo::GUI::Buttons
{
namespace
{
/** Which entry of the record each display index shows. */
constexpr std::array<Binaries::Resource ToggleImages::*, 6> displayOrder {
    &ToggleImages::on,        &ToggleImages::off,     &ToggleImages::pressedOn,
    &ToggleImages::pressedOff, &ToggleImages::hoverOn, &ToggleImages::hoverOff
};

// Every child gets the parent's whole local area, so the pictures, or a display and its click
// area, lie exactly over each other.
void fillChildren (juce::Component& parent)
{
    for (auto* child : parent.getChildren())
        fillArea (*child, parent.getLocalBounds().toFloat());
}
} // namespace

ImageToggleDisplay::ImageToggleDisplay (TransparentToggle& t) : toggle (t)
{
    setInterceptsMouseClicks (false, false);
    listener.callback = CallbackFunc ([this] { update(); });
    toggle.broadcaster.add (listener);
    // Until setImages runs all slots are empty, so this only sets the index.
    update();
}

ImageToggleDisplay::~ImageToggleDisplay() = default;

int ImageToggleDisplay::getIndexFor (bool value, int mouseState)
{
    switch (mouseState)
    {
        case MouseState::normal: return value ? onIndex : offIndex;
        case MouseState::pressed: return value ? pressedOnIndex : pressedOffIndex;
        case MouseState::hover: return value ? hoverOnIndex : hoverOffIndex;
        // A mouse state outside the three known ones shows the off picture.
        default: return offIndex;
    }
}

DynamicImage* ImageToggleDisplay::getImage (int displayIndex) const
{
    return juce::isPositiveAndBelow (displayIndex, (int) slots.size()) ? slots[(size_t) displayIndex].get() : nullptr;
}

void ImageToggleDisplay::update()
{
    const int newIndex = getIndexFor (toggle.getValue(), toggle.getState());
    // An unchanged index skips the alpha writes and the layout.
    if (newIndex == index)
        return;

    index = newIndex;
    applyAlphas();
    resized();
}

void ImageToggleDisplay::applyAlphas()
{
    for (size_t i = 0; i < slots.size(); ++i)
    {
        if (slots[i] == nullptr)
            continue;

        // For example, with index 4 (hover on) slot 4 gets alpha 1 and the other five get 0.
        const float alpha = (int) i == index ? 1.0f : 0.0f;
        if (slots[i]->getAlpha() != alpha)
            slots[i]->setAlpha (alpha);
    }
}

void ImageToggleDisplay::setImages (const ToggleImages& newImages)
{
    images = newImages;

    // Hover falls back to the on picture (never to off), pressed to the value's own picture.
    if (images.hoverOn.name.isEmpty())
        images.hoverOn = images.on;
    if (images.hoverOff.name.isEmpty())
        images.hoverOff = images.hoverOn;
    if (images.pressedOn.name.isEmpty())
        images.pressedOn = images.on;
    if (images.pressedOff.name.isEmpty())
        images.pressedOff = images.off;

    for (size_t i = 0; i < slots.size(); ++i)
    {
        // displayOrder decides which entry a slot shows: slot 2 takes pressedOn and slot 4 takes
        // hoverOn.
        auto image = std::make_unique<DynamicImage> (images.*displayOrder[i], placement);
        slots[i] = std::move (image); // deletes the old picture, which also leaves the display
        addAndMakeVisible (*slots[i]);
    }

    // The new pictures take the alphas of the current index at once.
    applyAlphas();
    resized();
}

void ImageToggleDisplay::resized()
{
    fillChildren (*this);
}

//==============================================================================
ImageFuncToggle::ImageFuncToggle (const CallbackFunc& onClick) : toggle (onClick)
{
    // The display first, so the click area lies on top and takes the mouse.
    addAndMakeVisible (display);
    addAndMakeVisible (toggle);
}

void ImageFuncToggle::resized()
{
    fillChildren (*this);
}

//==============================================================================
ImageToggle::ImageToggle (const Parameters::Connector& c) : ImageFuncToggle (CallbackFunc()), connector (c, toggle) {}

} // namespace Kelo::GUI::Buttons
