#pragma once

#include "ui/toolkit/labels/Labels.h"

// Message thread only.

namespace Kelo::GUI::Plugins::OrvexArp
{
/** The product's caption: small white text in its bold typeface that lets every click
    through to what lies below. Owners raise relativeHeight where they need bigger text. */
class ArpLabel : public CustomLabel
{
public:
    explicit ArpLabel (const juce::String& text);
};

} // namespace Kelo::GUI::Plugins::OrvexArp
