#pragma once

#include "frame/parameters/Connector.h"
#include "ui/toolkit/buttons/ImageToggle.h"
#include "ui/toolkit/widgets/Widget.h"

// Message thread only.

namespace Kelo::GUI::Plugins::OrvexArp
{
/** The sound section's page switch over the editor's page flag (true: synth page). The flag
    is no host parameter, so a click records no undo step. */
class SynthSwitch : public Widget
{
public:
    /** showSynth must outlive the switch. */
    explicit SynthSwitch (bool& showSynth);
    ~SynthSwitch() override;

    void resized() override;

    static Buttons::ToggleImages images();

    Buttons::ImageToggle toggle;
};

} // namespace Kelo::GUI::Plugins::OrvexArp
