#include "ui/editor/bottom/NextPrevSound.h"

#include "ui/editor/widgets/Pictures.h"
#include "ui/toolkit/fonts/StaticFontMap.h"

namespace Kelo::GUI::Plugins::OrvexArp
{
NextPrevSound::NextPrevSound (Presets::Base& sound) : button (sound), next (sound), prev (sound)
{
    next.display.setImages (nextArrowImages());
    prev.display.setImages (prevArrowImages());

    // The caption look of the product, in its heavier face.
    auto& label = button.name.label;
    label.setInterceptsMouseClicks (false, false);
    label.colour = juce::Colours::white;
    label.font = Binaries::StaticFontMap::getTypeface ("Orbitron-ExtraBold.ttf", "BinaryData");
    label.relativeHeight = 0.025f;
    label.repaint();

    addAndMakeVisible (button);
    addAndMakeVisible (next);
    addAndMakeVisible (prev);
}

NextPrevSound::~NextPrevSound() = default;

void NextPrevSound::resized()
{
    placeChild (next, "NextSound");
    if (button.getParentComponent() != nullptr)
        setRelativeBounds (button, getLocalBounds().toFloat(), { 0.25f, 0.25f }, { 0.5f, 0.5f },
                           juce::RectanglePlacement::stretchToFit, 1.0);
    placeChild (prev, "PrevSound");
}

} // namespace Kelo::GUI::Plugins::OrvexArp
