#pragma once

// The tool bar placed into a product editor in a stand-in host frame, as the editor's main
// panel places it: under the layout entry "BrushModule".

#include "tests/ui/editor/pianoroll/EditorTestSupport.h"
#include "tests/ui/toolkit/ControlsTestSupport.h"
#include "ui/editor/toolbar/BrushModule.h"

#include <memory>

namespace Kelo::Test
{
namespace Bar = GUI::Plugins::OrvexArp::Modules;

struct ToolbarFixture : EditorFixture
{
    ToolbarFixture()
    {
        brush = std::make_unique<Bar::BrushModule> (state, main().connector.seqControllerOwner);
        main().addAndMakeVisible (*brush);
        layout (500);
    }

    ~ToolbarFixture() override { brush.reset(); }

    /** Sizes the frame to side x side and places the module in it. */
    void layout (int side)
    {
        frame->setSize (side, side);
        frame->editor.setBounds (frame->getLocalBounds());
        main().placeChild (*brush, "BrushModule");
    }

    Bar::LengthModule& length() { return *brush->getLengthModule(); }

    /** A click on a toggle's area as the mouse makes it: in, press and release in its middle,
        and out again. */
    static void click (GUI::Buttons::TransparentToggle& area) { clickThrough (area); }

    /** The steps pad's write of an integer count, as its slider makes it. */
    void setStepCount (int n) { length().gridConnector.setValueNotifyingHost ((float) (n - 1) / 127.0f); }

    /** How many times the editor re-rendered the playback slots since it was made. */
    int renders() const { return renderCount->count; }

    std::unique_ptr<Bar::BrushModule> brush;
    std::unique_ptr<NotifyCounter> renderCount = std::make_unique<NotifyCounter> (state.livePatterns.broadcaster);
};

} // namespace Kelo::Test
