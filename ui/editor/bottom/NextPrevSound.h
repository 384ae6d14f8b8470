#pragma once

#include "ui/editor/header/ArpHeader.h"

// Message thread only. The synth sound must outlive the selector.

namespace Kelo::GUI::Plugins::OrvexArp
{
/** The synth sound's selector: the header's preset selector on the sound, with the arrows at
    the sound section's own places. */
class NextPrevSound : public NextPrevPreset
{
public:
    explicit NextPrevSound (Presets::Base& sound);
    ~NextPrevSound() override;

    void resized() override;
};

} // namespace Kelo::GUI::Plugins::OrvexArp
