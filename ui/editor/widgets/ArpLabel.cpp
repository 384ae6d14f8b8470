/*
 * Sets up the caption. Clicks pass through, it uses the embedded bold typeface in opaque white at
 * a small relative height, and it repaints once.
 */
#include "ui/editor/widgets/ArpLabel.h"

#include "ui/toolkit/fonts/StaticFontMap.h"

namespace Kelo::GUI::Plugins::OrvexArp
{
ArpLabel::ArpLabel (const juce::String& labelText) : CustomLabel (labelText)
{
    setInterceptsMouseClicks (false, false);
    font = Binaries::StaticFontMap::getTypeface ("Orbitron-Bold.ttf", "BinaryData");
    colour = juce::Colour (0xffffffff);
    relativeHeight = 0.015f;
    repaint();
}

} // namespace Kelo::GUI::Plugins::OrvexArp
