#pragma once

#include "core/events/Broadcaster.h"
#include "frame/parameters/Connector.h"
#include "ui/editor/frame/ProductState.h"
#include "ui/editor/pianoroll/SeqController.h"
#include "ui/editor/toolbar/LengthModule.h"
#include "ui/editor/toolbar/ToolButtons.h"
#include "ui/editor/toolbar/UndoComp.h"
#include "ui/editor/widgets/ArpLabel.h"
#include "ui/editor/widgets/Toggles.h"
#include "ui/toolkit/images/Images.h"
#include "ui/toolkit/menus/DropDownMenu.h"
#include "ui/toolkit/popups/Popups.h"
#include "ui/toolkit/widgets/Widget.h"

#include <cstdint>
#include <memory>

// Message thread only.

namespace Kelo::GUI::Plugins::OrvexArp::Modules
{
/** The tool bar between the pattern strip and the piano roll: the three tools, clear-all,
    undo and redo, the "A R P" title that opens the arpeggiator's on/off menu, and the length
    module of the current pattern, rebuilt whenever another pattern becomes current. */
class BrushModule : public Widget
{
public:
    BrushModule (State& state, SeqControllerOwner& owner);
    ~BrushModule() override;

    void resized() override;

    /** A new length module for the current pattern and the owner's current controller. */
    void patternListener();
    /** Empties the current pattern as one undo step "Piano Roll". */
    void clearAll();

    LengthModule* getLengthModule() const { return dynamic_cast<LengthModule*> (lengthSlot.comp.get()); }

    State& state;
    SeqControllerOwner& owner;

    ImageComponent titleShine { "ToolbarShine.png" };
    ImageComponent titleBack { "PreviewBack.png" };
    ArpLabel title { "A R P" };
    DropDownMenu::Button arpActiveButton;
    UndoComp<UndoRedoWidget> undoSlot;
    int32_t& brush;
    ImageComponent back1Stroke { "HeaderBackStroke.png" };
    ImageComponent back1Shine { "ToolbarShine.png" };
    ImageComponent back2Stroke { "HeaderBackStroke.png" };
    ImageComponent back2Shine { "ToolbarShine.png" };
    OptionalComp lengthSlot;
    ClearAll clearAllButton { CallbackFunc ([this] { clearAll(); }) };
    PencilBrush pencil { brush };
    CursorBrush cursor { brush };
    VelocityBrush velocity { brush };

private:
    Audio::Plugins::OrvexArp::Pattern& currentPattern();

    // Last: dropped first, before the slot it fills.
    std::unique_ptr<Events::Listener> patternRegistration;
};

} // namespace Kelo::GUI::Plugins::OrvexArp::Modules
