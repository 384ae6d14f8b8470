#pragma once

#include "ui/toolkit/popups/Popups.h"
#include "ui/toolkit/widgets/Widget.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <utility>

// Message thread only.

namespace Kelo::GUI
{
/** Owns one Content and shows it at a fraction of its own area through a PadderComp (set the
    fraction on padder.area). Neither the wrapper nor the padder takes clicks, so the margin
    around the content is dead space and only the content answers the mouse. */
template <typename Content>
class PaddedComp : public juce::Component
{
public:
    template <typename... Args>
    explicit PaddedComp (Args&&... args) : content (std::forward<Args> (args)...)
    {
        setInterceptsMouseClicks (false, true);
        padder.setInterceptsMouseClicks (false, true);
        addAndMakeVisible (padder);
    }

    void resized() override { fillArea (padder, getLocalBounds().toFloat()); }

    Content content;
    PadderComp padder { content };
};

} // namespace Kelo::GUI
