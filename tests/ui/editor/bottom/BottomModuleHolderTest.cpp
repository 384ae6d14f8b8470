// The lower third of the editor over a real product state: the page switch and its flag, the
// overlay of a switched-off synth, the master meter's reader and the sound selector. Pictures
// of each state are saved when ORVEX_SNAPSHOT_DIR is set.
#include "ui/editor/bottom/BottomModuleHolder.h"
#include "ui/editor/bottom/SoundModule.h"
#include "ui/editor/sound/AmpFxModule.h"
#include "ui/editor/sound/SynthModule.h"

#include "frame/undo/Undo.h"
#include "tests/support/MessageLoop.h"
#include "tests/ui/editor/EditorTestSupport.h"
#include "tests/ui/toolkit/ControlsTestSupport.h"
#include "ui/editor/widgets/Pictures.h"
#include "ui/toolkit/images/Images.h"
#include "ui/toolkit/scheme/AssetScheme.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

using namespace Kelo;
using namespace Kelo::GUI;
using namespace Kelo::GUI::Plugins::OrvexArp;
using ProductState = Kelo::Audio::Plugins::OrvexArp::State;

namespace
{
/** What the holder finds above it in the editor: the scheme, the undo history over the state
    and the update container. 1000 x 1000 with the holder at its layout place, so frame
    coordinates are layout units of the root. */
struct Frame : juce::Component, Undo::Holder, UpdateContainer, AssetScheme::Holder
{
    explicit Frame (ProductState& s) : state (s), manager (s)
    {
        Kelo::Test::loadProductAssets (getScheme());
        setSize (1000, 1000);
        setVisible (true); // hit tests look at visible components only
        open();
    }

    ~Frame() override { close(); }

    void open()
    {
        holder = std::make_unique<Modules::BottomModuleHolder> (state);
        addAndMakeVisible (*holder);
        holder->setBounds (0, 670, 1000, 330);
    }

    void close() { holder.reset(); }

    Undo::Interface& getUndoInterface() override { return manager; }
    void update() override { ++updates; }

    Modules::SoundModule& sound() { return *dynamic_cast<Modules::SoundModule*> (holder->soundSlot.comp.get()); }
    juce::Component* at (int x, int y) { return getComponentAt (x, y); }

    ProductState& state;
    Undo::Manager manager;
    std::unique_ptr<Modules::BottomModuleHolder> holder;
    int updates = 0;
};

struct BottomTest : ::testing::Test
{
    void setSynthEnabled (bool on)
    {
        Parameters::Connector (state.synthPreset.params.synthEnable).setValueNotifyingHost (on ? 1.0f : 0.0f);
    }

    juce::Image snap()
    {
        Kelo::Test::pollListenersNow(); // the pictures follow the current values
        auto& h = *frame->holder;
        return h.createComponentSnapshot (h.getLocalBounds(), true, 1.0f);
    }

    juce::StringArray warnings;
    Helpers::ScopedWarningSink sink { [this] (const juce::String& m) { warnings.add (m); } };
    ProductState state;
    std::unique_ptr<Frame> frame = std::make_unique<Frame> (state);
};
} // namespace

TEST_F (BottomTest, ANewInstanceOpensOnTheSynthPageWithEverySectionInPlace)
{
    EXPECT_TRUE (warnings.isEmpty()) << warnings.joinIntoString (", ");
    EXPECT_TRUE (state.params.showSynth);

    auto& h = *frame->holder;
    auto& sound = frame->sound();
    EXPECT_NE (dynamic_cast<Modules::SynthModule*> (sound.synthPage.comp.get()), nullptr);
    EXPECT_EQ (sound.ampFxPage.comp, nullptr);
    EXPECT_FALSE (h.hasOverlay());

    // Layout units of the root: entries of the root scale by the holder's 1000 x 330.
    const auto bounds = [&] (juce::Component& c) { return frame->getLocalArea (c.getParentComponent(), c.getBoundsInParent()); };
    EXPECT_EQ (bounds (h.arpSettings).getX(), 15);
    EXPECT_NEAR (bounds (h.arpSettings).getY(), 670 + 0.225 * 330, 1);
    EXPECT_EQ (bounds (h.soundSlot).getX(), 485);
    EXPECT_EQ (bounds (h.soundSlot).getWidth(), 470);
    EXPECT_EQ (bounds (h.masterVolume).getX(), 960);
    EXPECT_EQ (bounds (h.overlaySlot).getX(), 490);
    EXPECT_NEAR (bounds (h.overlaySlot).getY(), 670 + 76, 1);
    EXPECT_NEAR (bounds (h.overlaySlot).getHeight(), 242, 1);
    EXPECT_GT (bounds (h.secondHeader).getX(), 1000); // never seen
    EXPECT_EQ (h.arpHeading.text, "CHORDS");
    EXPECT_EQ (h.synthHeading.text, "SYNTH");
    EXPECT_EQ (h.volumeCaption.text, "VOL");
    EXPECT_FLOAT_EQ (h.synthHeading.relativeHeight, 0.025f);
}

TEST_F (BottomTest, ThePageChoiceSurvivesReopeningTheEditorButNoSaveOrLoad)
{
    auto& h = *frame->holder;
    juce::Component::SafePointer<juce::Component> synthPage (frame->sound().synthPage.comp.get());

    const auto history = frame->manager.getEntryNames();
    Kelo::Test::clickThrough (h.pageSwitch.toggle.toggle);
    EXPECT_FALSE (state.params.showSynth);
    EXPECT_EQ (frame->manager.getEntryNames(), history); // the page is no undo step

    ASSERT_TRUE (Kelo::Test::runMessageLoopUntil ([&] { return frame->sound().ampFxPage.comp != nullptr; }, 10000));
    EXPECT_NE (dynamic_cast<Modules::AmpFxModule*> (frame->sound().ampFxPage.comp.get()), nullptr);
    EXPECT_EQ (frame->sound().synthPage.comp, nullptr);
    EXPECT_EQ (synthPage.getComponent(), nullptr); // the hidden page is gone, not kept

    // Closing and reopening the editor of the same instance.
    frame->close();
    frame->open();
    EXPECT_EQ (frame->sound().synthPage.comp, nullptr);
    EXPECT_NE (frame->sound().ampFxPage.comp, nullptr);

    // Neither the host state nor an undo snapshot carries the choice, either way.
    for (const ReflectorContext context : { ReflectorContext { 1, 2 }, ReflectorContext { 1, 3 } })
    {
        const auto saved = state.toJson (context);
        EXPECT_EQ (saved.dump().find ("showSynth"), std::string::npos);

        ProductState fresh;
        fresh.loadFromJson (saved, context);
        EXPECT_TRUE (fresh.params.showSynth);

        state.loadFromJson (ProductState().toJson (context), context);
        EXPECT_FALSE (state.params.showSynth);
    }

    // And back: the synth page is rebuilt.
    Kelo::Test::clickThrough (frame->holder->pageSwitch.toggle.toggle);
    ASSERT_TRUE (Kelo::Test::runMessageLoopUntil ([&] { return frame->sound().synthPage.comp != nullptr; }, 10000));
    EXPECT_EQ (frame->sound().ampFxPage.comp, nullptr);
}

TEST_F (BottomTest, TheSwitchShowsThePicturesOfThePageItIsOn)
{
    auto& display = frame->holder->pageSwitch.toggle.display;
    const auto shown = [&] { return display.getImages(); };
    EXPECT_EQ (shown().on.name, "SynthSwitchOff.svg");
    EXPECT_EQ (shown().off.name, "SynthSwitchOn.svg");
    EXPECT_EQ (shown().hoverOn.name, "SynthSwitchOnHover.svg");
    EXPECT_EQ (shown().hoverOff.name, "SynthSwitchOffHover.svg");
    EXPECT_EQ (shown().pressedOn.name, "SynthSwitchOffHover.svg");
    EXPECT_EQ (shown().pressedOff.name, "SynthSwitchOnHover.svg");

    Kelo::Test::pollListenersNow();
    EXPECT_EQ (display.getIndex(), Buttons::ImageToggleDisplay::onIndex);
    state.params.showSynth = false;
    ASSERT_TRUE (Kelo::Test::runMessageLoopUntil ([&] { return display.getIndex() == Buttons::ImageToggleDisplay::offIndex; }, 10000));
}

TEST_F (BottomTest, ASwitchedOffSynthIsCoveredAndItsClicksGoNowhere)
{
    auto& h = *frame->holder;
    const auto inside = [] (juce::Component& owner, juce::Component* hit) { return hit == &owner || owner.isParentOf (hit); };

    // Nothing covers the section while the synth is on.
    EXPECT_FALSE (h.overlaySlot.isParentOf (frame->at (700, 860)));

    setSynthEnabled (false);
    ASSERT_TRUE (Kelo::Test::runMessageLoopUntil ([&] { return h.hasOverlay(); }, 10000));
    auto* overlay = h.overlaySlot.comp.get();
    EXPECT_EQ (overlay->getBounds(), h.overlaySlot.getLocalBounds());

    // Everywhere over the section the overlay takes the click...
    for (auto p : { juce::Point<int> (495, 750), juce::Point<int> (700, 860), juce::Point<int> (945, 985) })
    {
        SCOPED_TRACE (p.toString());
        EXPECT_EQ (frame->at (p.x, p.y), overlay);
    }

    // ...while the on/off toggle, the page switch, the sound selector and the master volume
    // stay usable.
    EXPECT_TRUE (inside (h.synthToggle, frame->at (507, 708)));
    EXPECT_TRUE (inside (h.pageSwitch, frame->at (924, 708)));
    EXPECT_TRUE (inside (h.soundPresets.button, frame->at (765, 706)));
    EXPECT_TRUE (inside (h.masterVolume, frame->at (975, 860)));

    // Switching pages while off: the new page is covered like the old one.
    state.params.showSynth = false;
    ASSERT_TRUE (Kelo::Test::runMessageLoopUntil ([&] { return frame->sound().ampFxPage.comp != nullptr; }, 10000));
    EXPECT_EQ (frame->at (700, 860), overlay);

    // An editor opened while the synth is off shows the overlay from the start.
    frame->close();
    frame->open();
    EXPECT_TRUE (frame->holder->hasOverlay());
}

/** The centres, in frame coordinates, of every visible component under root that takes
    clicks itself, inside the holder: the places a user can press. */
static std::vector<juce::Point<int>> clickablePlaces (Frame& frame, juce::Component& root)
{
    std::vector<juce::Point<int>> places;
    std::function<void (juce::Component&)> visit = [&] (juce::Component& c) {
        if (! c.isVisible())
            return;
        bool self = false, children = false;
        c.getInterceptsMouseClicks (self, children);
        const auto centre = frame.getLocalPoint (&c, c.getLocalBounds().getCentre());
        // What lies outside the window cannot be pressed.
        if (self && ! c.getLocalBounds().isEmpty() && frame.holder->getBounds().contains (centre))
            places.push_back (centre);
        if (children)
            for (auto* child : c.getChildren())
                visit (*child);
    };
    visit (root);
    return places;
}

TEST_F (BottomTest, NoControlOfEitherPageCanBePressedWhileTheSynthIsOff)
{
    auto& h = *frame->holder;
    setSynthEnabled (false);
    ASSERT_TRUE (Kelo::Test::runMessageLoopUntil ([&] { return h.hasOverlay(); }, 10000));

    for (bool synthPage : { true, false })
    {
        state.params.showSynth = synthPage;
        auto& slot = synthPage ? frame->sound().synthPage : frame->sound().ampFxPage;
        ASSERT_TRUE (Kelo::Test::runMessageLoopUntil ([&] { return slot.comp != nullptr; }, 10000));

        const auto places = clickablePlaces (*frame, *slot.comp);
        EXPECT_GT (places.size(), 5u);
        for (auto p : places)
        {
            SCOPED_TRACE (p.toString());
            EXPECT_EQ (frame->at (p.x, p.y), h.overlaySlot.comp.get());
        }
    }

    // Switched on, the same places reach the page's controls again.
    setSynthEnabled (true);
    ASSERT_TRUE (Kelo::Test::runMessageLoopUntil ([&] { return ! h.hasOverlay(); }, 10000));
    auto& page = *frame->sound().ampFxPage.comp;
    for (auto p : clickablePlaces (*frame, page))
    {
        SCOPED_TRACE (p.toString());
        EXPECT_TRUE (page.isParentOf (frame->at (p.x, p.y)));
    }
}

TEST_F (BottomTest, TheOverlayFollowsTheSwitchWithoutEverStacking)
{
    auto& h = *frame->holder;

    // From the toggle: one click, one undo step under the parameter's name.
    const auto history = frame->manager.getEntryNames();
    Kelo::Test::clickThrough (h.synthToggle.toggle.toggle);
    EXPECT_FALSE (state.synthPreset.params.synthEnable.get().get());
    EXPECT_EQ (frame->manager.getEntryNames().size(), history.size() + 1);
    EXPECT_EQ (frame->manager.getEntryNames()[history.size()], "Synth Enable");
    ASSERT_TRUE (Kelo::Test::runMessageLoopUntil ([&] { return h.hasOverlay(); }, 10000));

    // A second "off" (a sound loaded with the synth off) replaces, never adds.
    h.bypassSynthListener();
    EXPECT_EQ (h.overlaySlot.getNumChildComponents(), 1);

    // By automation.
    setSynthEnabled (true);
    ASSERT_TRUE (Kelo::Test::runMessageLoopUntil ([&] { return ! h.hasOverlay(); }, 10000));
    EXPECT_EQ (h.overlaySlot.getNumChildComponents(), 0);
    EXPECT_FALSE (h.overlaySlot.isParentOf (frame->at (700, 860)));
}

TEST_F (BottomTest, TheMeterReadsTheOutputOnlyWhileAnEditorIsOpen)
{
    EXPECT_EQ (state.outputLevel.readers.load(), 1);

    state.outputLevel.level.store (0.5f);
    ASSERT_TRUE (Kelo::Test::runMessageLoopUntil ([&] { return frame->holder->masterVolume.meter.getLevel() > 0.0f; }, 10000));

    frame->close();
    EXPECT_EQ (state.outputLevel.readers.load(), 0);
    frame->open();
    EXPECT_EQ (state.outputLevel.readers.load(), 1);
}

TEST_F (BottomTest, TheSoundSelectorWearsTheProductArrowsAndNameStyle)
{
    auto& presets = frame->holder->soundPresets;
    EXPECT_EQ (presets.next.display.getImages().off.name, nextArrowImages().off.name);
    EXPECT_EQ (presets.prev.display.getImages().off.name, prevArrowImages().off.name);
    EXPECT_FLOAT_EQ (presets.button.name.label.relativeHeight, 0.025f);
    bool self = true, children = true;
    presets.button.name.label.getInterceptsMouseClicks (self, children);
    EXPECT_FALSE (self);
    EXPECT_EQ (presets.button.name.label.text, state.synthPreset.name);

    // Children bottom to top: name button, next, previous.
    EXPECT_EQ (presets.getIndexOfChildComponent (&presets.button), 0);
    EXPECT_EQ (presets.getIndexOfChildComponent (&presets.prev), 2);
}

TEST_F (BottomTest, PicturesOfEachState)
{
    const auto synthPage = snap();
    Kelo::Test::saveSnapshot (synthPage, "bottom/SynthPage.png");

    state.params.showSynth = false;
    ASSERT_TRUE (Kelo::Test::runMessageLoopUntil ([&] { return frame->sound().ampFxPage.comp != nullptr; }, 10000));
    const auto ampPage = snap();
    Kelo::Test::saveSnapshot (ampPage, "bottom/AmpFxPage.png");

    setSynthEnabled (false);
    ASSERT_TRUE (Kelo::Test::runMessageLoopUntil ([&] { return frame->holder->hasOverlay(); }, 10000));
    const auto off = snap();
    Kelo::Test::saveSnapshot (off, "bottom/SynthOff.png");

    // The overlay darkens the sound section and leaves the arpeggiator's side as it was.
    const auto expected = ampPage.getPixelAt (700, 190).overlaidWith (juce::Colour (15, 5, 10).withAlpha ((juce::uint8) 200));
    const auto seen = off.getPixelAt (700, 190);
    EXPECT_NEAR (seen.getRed(), expected.getRed(), 2);
    EXPECT_NEAR (seen.getGreen(), expected.getGreen(), 2);
    EXPECT_NEAR (seen.getBlue(), expected.getBlue(), 2);
    EXPECT_EQ (off.getPixelAt (200, 190), ampPage.getPixelAt (200, 190));
    // Above the overlay's top edge the section's header row keeps its look.
    EXPECT_EQ (off.getPixelAt (700, 70), ampPage.getPixelAt (700, 70));
}

TEST_F (BottomTest, TheArrowsStepThroughTheFactorySoundsAsUndoSteps)
{
    state.initialise(); // installs the factory sounds into this test's private home
    auto& presets = frame->holder->soundPresets;
    const auto first = state.synthPreset.name;
    const auto history = frame->manager.getEntryNames();

    Kelo::Test::clickThrough (presets.next.toggle);
    const auto second = state.synthPreset.name;
    EXPECT_NE (second, first);
    ASSERT_EQ (frame->manager.getEntryNames().size(), history.size() + 1);
    EXPECT_EQ (frame->manager.getEntryNames()[history.size()], "Next Preset");

    Kelo::Test::clickThrough (presets.prev.toggle);
    EXPECT_EQ (state.synthPreset.name, first);
    EXPECT_EQ (frame->manager.getEntryNames()[history.size() + 1], "Prev Preset");

    // The name follows on the next poll.
    ASSERT_TRUE (Kelo::Test::runMessageLoopUntil ([&] { return presets.button.name.label.text == first; }, 10000));
}
