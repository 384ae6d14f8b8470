#pragma once

#include "core/resources/BinaryRegistry.h"
#include "frame/parameters/Connector.h"
#include "ui/toolkit/buttons/ParamToggleConnector.h"
#include "ui/toolkit/buttons/Transparent.h"
#include "ui/toolkit/images/Images.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <memory>

// Message thread only.

namespace Kelo::GUI::Buttons
{
/** The six pictures of a toggle: on and off name its value, hover and pressed its mouse
    state. Empty hover and pressed entries are filled from on and off (see
    ImageToggleDisplay::setImages). */
struct ToggleImages
{
    Binaries::Resource on { {}, "BinaryData" };
    Binaries::Resource off { {}, "BinaryData" };
    Binaries::Resource hoverOn { {}, "BinaryData" };
    Binaries::Resource hoverOff { {}, "BinaryData" };
    Binaries::Resource pressedOn { {}, "BinaryData" };
    Binaries::Resource pressedOff { {}, "BinaryData" };
};

/** The picture of a toggle: all six images overlap and only the one for the toggle's value
    and mouse state is opaque. Takes no clicks. Must not outlive its toggle. */
class ImageToggleDisplay : public juce::Component
{
public:
    /** Display order of the images. */
    enum Index : int
    {
        onIndex = 0,
        offIndex = 1,
        pressedOnIndex = 2,
        pressedOffIndex = 3,
        hoverOnIndex = 4,
        hoverOffIndex = 5
    };

    explicit ImageToggleDisplay (TransparentToggle& toggle);
    ~ImageToggleDisplay() override;

    /** Replaces the six pictures (the old ones are deleted). */
    void setImages (const ToggleImages& newImages);

    void resized() override;

    /** The display index for a value and mouse state. */
    static int getIndexFor (bool value, int mouseState);

    int getIndex() const { return index; }
    DynamicImage* getImage (int displayIndex) const;
    const ToggleImages& getImages() const { return images; }

    int placement = juce::RectanglePlacement::stretchToFit;

private:
    void update();
    void applyAlphas();

    int index = offIndex;
    ToggleImages images;
    std::array<std::unique_ptr<DynamicImage>, 6> slots;
    TransparentToggle& toggle;
    // Last: unregistered before anything it reads goes.
    Events::Listener listener;
};

/** A click area over its picture. Owners set the pictures and usually getValue. */
class ImageFuncToggle : public juce::Component
{
public:
    explicit ImageFuncToggle (const CallbackFunc& onClick);

    void resized() override;

    TransparentToggle toggle;
    ImageToggleDisplay display { toggle };
};

/** An ImageFuncToggle bound to a parameter: a click flips it as one gesture and, for a host
    parameter, one undo step. */
class ImageToggle : public ImageFuncToggle
{
public:
    explicit ImageToggle (const Parameters::Connector& connector);

    ParamToggleConnector connector;
};

} // namespace Kelo::GUI::Buttons
