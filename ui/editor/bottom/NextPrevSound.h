#pragma once

#include "ui/toolkit/presets/PresetControls.h"
#include "ui/toolkit/widgets/Widget.h"

// Message thread only. The synth sound must outlive the selector.

namespace Kelo::GUI::Plugins::OrvexArp
{
/** The synth sound's selector: its name (a click opens the sound menu) between the previous
    and next arrows. */
class NextPrevSound : public Widget
{
public:
    explicit NextPrevSound (Presets::Base& sound);
    ~NextPrevSound() override;

    void resized() override;

    PresetControls::Button button;
    PresetControls::NextButton next;
    PresetControls::PrevButton prev;
};

} // namespace Kelo::GUI::Plugins::OrvexArp
