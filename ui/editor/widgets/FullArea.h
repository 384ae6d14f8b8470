#pragma once

#include "ui/toolkit/widgets/Widget.h"

namespace Kelo::GUI::Plugins::OrvexArp
{
/** Stretches child over the owner's whole local area; a child taken out of its parent is
    left where it is. Message thread. */
inline void giveFullArea (const juce::Component& owner, juce::Component& child)
{
    if (child.getParentComponent() != nullptr)
        fillArea (child, owner.getLocalBounds().toFloat());
}

} // namespace Kelo::GUI::Plugins::OrvexArp
