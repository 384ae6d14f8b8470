#pragma once

#include "core/events/Broadcaster.h"
#include "frame/parameters/ParameterListener.h"
#include "ui/editor/frame/ProductState.h"
#include "ui/editor/pianoroll/PianoRoll.h"
#include "ui/editor/pianoroll/PitchMap.h"
#include "ui/editor/pianoroll/SeqController.h"
#include "ui/toolkit/images/Images.h"
#include "ui/toolkit/popups/Popups.h"
#include "ui/toolkit/widgets/Widget.h"

#include <memory>

// Message thread only.

namespace Kelo::GUI::Plugins::OrvexArp::Modules
{
/** The editor's editing band: the piano roll of the current pattern, the pitch column at its
    left, their backgrounds, and a darkening overlay while the arpeggiator is off (which takes
    no clicks, so the pattern stays editable). */
class ArpEditing : public Widget
{
public:
    ArpEditing (State& state, SeqControllerOwner& owner);
    ~ArpEditing() override;

    /** A new piano roll for the owner's current controller. */
    void listener();
    /** The overlay follows "ArpActive". */
    void arpOverlayListener();

    void resized() override;

    PianoRoll* getPianoRoll() const { return dynamic_cast<PianoRoll*> (pianoRollHolder.comp.get()); }
    bool hasOverlay() const { return overlayHolder.comp != nullptr; }

    State& state;
    SeqControllerOwner& owner;
    ImageComponent background { "GalaxyBack2.png" };
    Generic::SolidFill backFill { "PianoBack" };
    Generic::SolidFill middleRow { "MiddleRow" };
    OptionalComp pianoRollHolder;
    PitchMapHolder pitchColumn;
    OptionalComp overlayHolder;

private:
    Events::Listener ownerRegistration;
    std::unique_ptr<Parameters::Listener> arpActiveListener;
};

} // namespace Kelo::GUI::Plugins::OrvexArp::Modules
