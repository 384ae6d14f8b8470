#pragma once

#include "frame/parameters/ParameterListener.h"
#include "ui/editor/frame/ProductState.h"
#include "ui/editor/widgets/ArpLabel.h"
#include "ui/editor/widgets/Pads.h"
#include "ui/toolkit/popups/Popups.h"
#include "ui/toolkit/widgets/Widget.h"

#include <memory>

// Message thread only. The player's "active" flag may change elsewhere (undo, presets, the
// host state): the 10 ms poll rebuilds the pad either way.

namespace Kelo::GUI::Plugins::OrvexArp::Modules
{
/** The transposition: the pitch offset with the live input, the key while the MIDI-file
    player feeds the arpeggiator, and the octave shift. */
class TransposeModule : public Widget
{
public:
    explicit TransposeModule (State& state);
    ~TransposeModule() override;

    void resized() override;

    /** Puts the pad and caption of the parameter the engine transposes by into the slots. */
    void transposeKeyListener();

    State& state;
    OptionalComp labelSlot;
    OptionalComp selectorSlot;
    ArpLabel octLabel { "Oct" };
    ArpLabel title { "TRANSPOSE" };
    PadSelector octavePad;

private:
    // Last: it stops polling before the pads and slots it fills go.
    std::unique_ptr<Parameters::Listener> keyListener;
};

} // namespace Kelo::GUI::Plugins::OrvexArp::Modules
