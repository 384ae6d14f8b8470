#pragma once

#include "frame/parameters/ParameterListener.h"
#include "ui/editor/frame/ProductState.h"
#include "ui/toolkit/popups/Popups.h"
#include "ui/toolkit/widgets/Widget.h"

#include <memory>

// Message thread only.

namespace Kelo::GUI::Plugins::OrvexArp::Modules
{
/** The preview synthesizer's section: the synth page or the amp and effects page, as the
    page flag says. Exactly one page exists at a time, built anew from the current values on
    every switch. */
class SoundModule : public Widget
{
public:
    /** params (its page flag) and sound must outlive the module. */
    SoundModule (Audio::Plugins::OrvexArp::Params& params, Audio::Plugins::OrvexArp::SynthParams& sound);
    ~SoundModule() override;

    void resized() override;

    /** Builds the page the flag asks for and deletes the other. Runs when the module is made
        and on every change of the flag (shared timer). */
    void synthSwitchListener();

    Audio::Plugins::OrvexArp::Params& params;
    Audio::Plugins::OrvexArp::SynthParams& sound;
    OptionalComp synthPage;
    OptionalComp ampFxPage;

private:
    // Last: stops polling before the pages go.
    std::unique_ptr<Parameters::Listener> switchListener;
};

} // namespace Kelo::GUI::Plugins::OrvexArp::Modules
