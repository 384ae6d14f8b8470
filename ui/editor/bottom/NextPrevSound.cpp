/*
 * Reuses the header's preset selector on the synth sound and changes only where the arrows are
 * placed.
 */
#include "ui/editor/bottom/NextPrevSound.h"

namespace Kelo::GUI::Plugins::OrvexArp
{
NextPrevSound::NextPrevSound (Presets::Base& sound) : NextPrevPreset (sound) {}

NextPrevSound::~NextPrevSound() = default;

void NextPrevSound::resized()
{
    placeChild (next, "NextSound");
    // The name button takes the middle half of the selector in each direction; the arrows use the
    // sound section's own layout entries.
    setRelativeBounds (button, getLocalBounds().toFloat(), { 0.25f, 0.25f }, { 0.5f, 0.5f },
                       juce::RectanglePlacement::stretchToFit, 1.0);
    placeChild (prev, "PrevSound");
}

} // namespace Kelo::GUI::Plugins::OrvexArp
