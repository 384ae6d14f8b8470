// The holder and the update banner inside the real product editor: the holder in its panel,
// the banner brought and taken by the editor's own version listener.
#include "ui/editor/banner/OutOfDate.h"
#include "ui/editor/bottom/BottomModuleHolder.h"
#include "ui/editor/bottom/SoundModule.h"

#include "tests/ui/editor/pianoroll/EditorTestSupport.h"
#include "tests/ui/toolkit/ControlsTestSupport.h"

using namespace Kelo;
using namespace Kelo::GUI::Plugins::OrvexArp;

namespace
{
// Fixture that also holds the version server for the banner's product, so a test can set its
// latest and dismissed versions and notify every editor listening to it.
struct InEditor : Kelo::Test::EditorFixture
{
    // The server outlives each test. Clearing both versions and notifying takes every banner down,
    // and dispatching the pending messages lets them be deleted before the next test starts.
    ~InEditor() override
    {
        server.latest = {};
        server.dismissed = {};
        server.broadcaster.notify();
        EXPECT_TRUE (Kelo::Test::dispatchPendingMessages()); // retired banners go
    }

    // Null when the overlay slot is empty or holds something other than a banner.
    OutOfDate* bannerOf (Editor& editor) { return dynamic_cast<OutOfDate*> (editor.overlaySlot.comp.get()); }

    Versions::Server& server = Versions::Servers::get (OutOfDate::productName);
};
} // namespace

TEST_F (InEditor, TheBannerLiesOverTheEditorCentreAndTheHolderFillsTheLowerThird)
{
    auto& editor = frame->editor;
    auto& holder = main().bottom;
    const auto holderArea = editor.getLocalArea (&holder, holder.getLocalBounds());
    // The holder starts at 0.67 of the 500-pixel editor (about 335) and reaches its bottom edge.
    EXPECT_NEAR (holderArea.getY(), 0.67 * 500, 1);
    EXPECT_NEAR (holderArea.getBottom(), 500, 1);
    EXPECT_EQ (bannerOf (editor), nullptr);

    Kelo::Test::pollListenersNow();
    Kelo::Test::saveSnapshot (editor.createComponentSnapshot (editor.getLocalBounds(), true, 2.0f), "bottom/Editor.png");

    server.latest = Version::fromString ("1.1.0");
    server.broadcaster.notify();
    auto* banner = bannerOf (editor);
    ASSERT_NE (banner, nullptr);
    // A 250 x 250 banner centred in 500 x 500 starts at (500 - 250) / 2 = 125 on both axes.
    EXPECT_EQ (editor.getLocalArea (banner, banner->getLocalBounds()), juce::Rectangle<int> (125, 125, 250, 250));

    // Above everything in its area; the holder's controls outside it stay reachable.
    EXPECT_EQ (editor.getComponentAt (juce::Point<int> (130, 360)), banner);
    // At y = 430 the point lies below the banner's bottom edge (125 + 250 = 375), so the holder's
    // volume control receives it.
    EXPECT_TRUE (holder.masterVolume.isParentOf (editor.getComponentAt (juce::Point<int> (487, 430))));

    Kelo::Test::pollListenersNow();
    Kelo::Test::saveSnapshot (editor.createComponentSnapshot (editor.getLocalBounds(), true, 2.0f), "bottom/EditorWithBanner.png");
}

TEST_F (InEditor, AnAnsweredCheckShowsInEveryEditorAndOneDismissalClearsThemAll)
{
    server.latest = Version::fromString ("1.2.0");
    server.broadcaster.notify();
    ASSERT_NE (bannerOf (frame->editor), nullptr);

    // An editor opened after the answer has its banner when its constructor returns.
    Kelo::Test::HostFrame second (state);
    ASSERT_NE (bannerOf (second.editor), nullptr);

    // A SafePointer, because the click deletes this banner once its handler has returned.
    juce::Component::SafePointer<OutOfDate> clicked (bannerOf (second.editor));
    Kelo::Test::clickThrough (*clicked);
    // One dismissal records the latest version and clears the banners of both open editors
    // together.
    EXPECT_EQ (server.dismissed, server.latest);
    EXPECT_EQ (bannerOf (frame->editor), nullptr);
    EXPECT_EQ (bannerOf (second.editor), nullptr);

    ASSERT_TRUE (Kelo::Test::dispatchPendingMessages()); // the clicked banner is deleted after its handler
    EXPECT_EQ (clicked.getComponent(), nullptr);

    Kelo::Test::HostFrame third (state);
    EXPECT_EQ (bannerOf (third.editor), nullptr);
}

TEST_F (InEditor, ReopeningTheWindowKeepsTheSoundPageAndTheMeterFollowsTheWindow)
{
    // Looked up on each call, since reopening the window builds a new holder and sound module.
    const auto soundOf = [this] {
        return dynamic_cast<Modules::SoundModule*> (main().bottom.soundSlot.comp.get());
    };
    ASSERT_NE (soundOf(), nullptr);
    EXPECT_NE (soundOf()->synthPage.comp, nullptr);
    // Each open editor's meter counts as one reader of the output level.
    EXPECT_EQ (state.outputLevel.readers.load(), 1);

    Kelo::Test::clickThrough (main().bottom.pageSwitch.toggle.toggle);
    // The page switch takes effect through the message loop, so the test waits for the amp/fx page
    // to appear.
    ASSERT_TRUE (Kelo::Test::runMessageLoopUntil ([&] { return soundOf()->ampFxPage.comp != nullptr; }, 10000));

    // Closing the window drops the reader count to zero. The reopened editor shows the amp/fx
    // page, not the synth page.
    frame.reset();
    EXPECT_EQ (state.outputLevel.readers.load(), 0);
    frame = std::make_unique<Kelo::Test::HostFrame> (state);
    EXPECT_EQ (soundOf()->synthPage.comp, nullptr);
    EXPECT_NE (soundOf()->ampFxPage.comp, nullptr);
    EXPECT_EQ (state.outputLevel.readers.load(), 1);
}
