#pragma once

#include "frame/parameters/ParameterListener.h"
#include "ui/editor/arp/ArpParamModule.h"
#include "ui/editor/bottom/NextPrevSound.h"
#include "ui/editor/bottom/SynthSwitch.h"
#include "ui/editor/frame/ProductState.h"
#include "ui/editor/widgets/ArpLabel.h"
#include "ui/editor/widgets/Knobs.h"
#include "ui/editor/widgets/Toggles.h"
#include "ui/toolkit/images/Images.h"
#include "ui/toolkit/popups/Popups.h"
#include "ui/toolkit/widgets/Widget.h"

#include <memory>

// Message thread only.

namespace Kelo::GUI::Plugins::OrvexArp::Modules
{
/** The lower third of the editor: the arpeggiator settings on the left, the preview
    synthesizer's section on the right, with the synth on/off toggle, the sound selector, the
    page switch and the master volume with the output meter. While the synth is off an
    overlay covers its section and takes the clicks meant for it. */
class BottomModuleHolder : public Widget
{
public:
    /** The state must outlive the holder. */
    explicit BottomModuleHolder (State& state);
    ~BottomModuleHolder() override;

    void resized() override;

    /** Puts the overlay over the sound section while "SynthEnable" is off, and takes it away
        when it is on. Runs when the holder is made and on every change (shared timer). */
    void bypassSynthListener();

    bool hasOverlay() const { return overlaySlot.comp != nullptr; }

    State& state;
    ImageComponent background { "ArpParamModuleBack.png" };
    ImageComponent moduleBack { "ModuleBack.png" };
    ImageComponent bottomBack { "BottomBack2.png" };
    ImageComponent headerStroke { "HeaderBackStroke.png" };
    ImageComponent secondHeader { "PreviewBack.png" };
    ArpParamModule arpSettings;
    ImageComponent shine { "Shine.png" };
    OptionalComp soundSlot;
    ArpLabel arpHeading { "CHORDS" };
    ArpLabel synthHeading { "SYNTH" };
    Toggle synthToggle;
    OptionalComp overlaySlot;
    OptionalComp settingsSlot;
    ArpSlider masterVolume;
    SynthSwitch pageSwitch;
    ArpLabel volumeCaption { "VOL" };
    NextPrevSound soundPresets;

private:
    // Last: stops polling before any child goes.
    std::unique_ptr<Parameters::Listener> synthEnableListener;
};

} // namespace Kelo::GUI::Plugins::OrvexArp::Modules
