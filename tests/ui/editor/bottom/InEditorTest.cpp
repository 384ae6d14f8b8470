// The holder and the update banner inside the real product editor, placed the way the editor
// frame will place them, for a picture of the whole window.
#include "ui/editor/banner/OutOfDate.h"
#include "ui/editor/bottom/BottomModuleHolder.h"

#include "tests/ui/editor/pianoroll/EditorTestSupport.h"
#include "tests/ui/toolkit/ControlsTestSupport.h"

using namespace Kelo;
using namespace Kelo::GUI::Plugins::OrvexArp;

namespace
{
struct InEditor : Kelo::Test::EditorFixture
{
    InEditor()
    {
        auto& main = *frame->editor.getMain();
        main.addAndMakeVisible (holder);
        main.placeChild (holder, "BottomModuleHolder");
    }

    ~InEditor() override
    {
        frame->editor.overlaySlot.setComp (nullptr);
        server.latest = {};
        server.dismissed = {};
    }

    Modules::BottomModuleHolder holder { state };
    Versions::Server& server = Versions::Servers::get (OutOfDate::productName);
};
} // namespace

TEST_F (InEditor, TheBannerLiesOverTheWholeEditorCentreAndTheHolderFillsTheLowerThird)
{
    auto& editor = frame->editor;
    const auto holderArea = editor.getLocalArea (&holder, holder.getLocalBounds());
    EXPECT_NEAR (holderArea.getY(), 0.67 * 500, 1);
    EXPECT_NEAR (holderArea.getBottom(), 500, 1);

    const auto before = editor.createComponentSnapshot (editor.getLocalBounds(), true, 2.0f);
    Kelo::Test::saveSnapshot (before, "bottom/Editor.png");

    server.latest = Version::fromString ("1.1.0");
    OutOfDate::refresh (editor.overlaySlot);
    auto* banner = dynamic_cast<OutOfDate*> (editor.overlaySlot.comp.get());
    ASSERT_NE (banner, nullptr);
    EXPECT_EQ (editor.getLocalArea (banner, banner->getLocalBounds()), juce::Rectangle<int> (125, 125, 250, 250));

    // Above everything in its area; the holder's controls outside it stay reachable.
    EXPECT_EQ (editor.getComponentAt (juce::Point<int> (130, 360)), banner);
    EXPECT_TRUE (holder.masterVolume.isParentOf (editor.getComponentAt (juce::Point<int> (487, 430))));

    Kelo::Test::runMessageLoopFor (30);
    const auto shown = editor.createComponentSnapshot (editor.getLocalBounds(), true, 2.0f);
    Kelo::Test::saveSnapshot (shown, "bottom/EditorWithBanner.png");
}
