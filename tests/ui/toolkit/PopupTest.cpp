/*
 * Tests the popup components. A PopupComp opens when content is put in comp and compChanged is
 * called. After an arm delay, it moves itself into the nearest PopupContainer ancestor, here the
 * fake editor, and adds a click catcher covering that container below the content. Clicking the
 * catcher closes the popup only when canClose allows; closing removes the catcher and relays out
 * the owner. Because arming arrives through the message loop, the tests run the loop until the
 * catcher exists. Creation, replacement and deletion are then checked for leftover catchers.
 * OptionalComp and PadderComp, which size a single child, are tested alongside.
 */
#include "ToolkitTestSupport.h"

#include "ui/toolkit/popups/Popups.h"

#include <gtest/gtest.h>

using namespace Kelo;
using namespace Kelo::GUI;

namespace
{
class Owner : public juce::Component
{
public:
    // Counts layouts, so a test can show that opening and closing relay out the owner.
    void resized() override { ++layouts; }
    int layouts = 0;
};

/** Popup content that takes clicks. */
class Content : public juce::Component
{
};

// Only direct children of the container are counted, which is where the catchers are expected.
int countCatchers (juce::Component& container)
{
    int n = 0;
    for (auto* c : container.getChildren())
        n += dynamic_cast<DummyClickComp*> (c) != nullptr ? 1 : 0;
    return n;
}

class Popups : public testing::Test
{
protected:
    Popups()
    {
        editor.addAndMakeVisible (owner);
        owner.setBounds (10, 10, 100, 100);
        owner.addAndMakeVisible (popup);
        popup.onClose = [this] { ++closes; };
    }

    void open()
    {
        // Comp must be set before compChanged, which reacts to the new content.
        popup.comp = std::make_unique<Content>();
        popup.compChanged();
        popup.setBounds (100, 100, 50, 50);
    }

    // Returns false if the loop's wait ends without a catcher.
    bool armed() { return TK::runMessageLoopUntil ([this] { return popup.getCatcher() != nullptr; }); }

    void clickCatcher()
    {
        auto* catcher = popup.getCatcher();
        ASSERT_NE (catcher, nullptr);
        // The catcher's mouseDown is called directly, since no window exists to deliver a real
        // click.
        catcher->mouseDown (TK::makeMouseEvent (*catcher, { 1.0f, 1.0f }));
    }

    TK::FakeEditor editor { 400, 300 };
    Owner owner;
    PopupComp popup { owner };
    int closes = 0;
};
} // namespace

TEST (OptionalComp, ItsChildFillsItAndAnEmptyOneLetsClicksThrough)
{
    juce::Component base;
    base.setSize (100, 100);
    base.setVisible (true);
    OptionalComp optional;
    base.addAndMakeVisible (optional);
    optional.setBounds (base.getLocalBounds());

    // An empty OptionalComp is not returned by the hit test, so the base gets the click.
    EXPECT_EQ (base.getComponentAt (50, 50), &base);

    optional.setComp (std::make_unique<Content>());
    EXPECT_EQ (optional.comp->getBounds(), optional.getLocalBounds());
    EXPECT_TRUE (optional.comp->isVisible());
    EXPECT_EQ (base.getComponentAt (50, 50), optional.comp.get());

    optional.setComp (nullptr);
    EXPECT_EQ (base.getComponentAt (50, 50), &base);
}

TEST_F (Popups, TheCatcherArrivesAfterTheArmDelayAndCoversTheContainer)
{
    open();
    EXPECT_EQ (popup.getCatcher(), nullptr); // never at once: the opening press must not hit it
    ASSERT_TRUE (armed());

    EXPECT_EQ (popup.getParentComponent(), &editor);
    EXPECT_EQ (popup.getCatcher()->getBounds(), editor.getLocalBounds());
    EXPECT_EQ (popup.comp->getBounds(), popup.getLocalBounds());
    // Opening laid out the owner at least once.
    EXPECT_GT (owner.layouts, 0);

    // Content above the catcher takes its own clicks; anywhere else lands on the catcher.
    EXPECT_EQ (editor.getComponentAt (120, 120), popup.comp.get());
    // The point (5, 5) lies outside the content at (100, 100, 50, 50), so it falls on the catcher.
    EXPECT_EQ (editor.getComponentAt (5, 5), popup.getCatcher());
    EXPECT_EQ (popup.getCatcher()->colour, popup.catcherColour);
}

TEST_F (Popups, ClickingTheCatcherClosesOnlyWhenAllowed)
{
    bool allow = false;
    popup.canClose = [&] { return allow; };
    open();
    ASSERT_TRUE (armed());

    clickCatcher();
    // With canClose false the popup stays open and onClose is not called.
    EXPECT_TRUE (popup.isOpen());
    EXPECT_EQ (closes, 0);

    allow = true;
    const int layoutsBefore = owner.layouts;
    clickCatcher();
    EXPECT_FALSE (popup.isOpen());
    EXPECT_EQ (popup.getCatcher(), nullptr);
    EXPECT_EQ (closes, 1);
    // Closing relays out the owner exactly once.
    EXPECT_EQ (owner.layouts, layoutsBefore + 1);
    EXPECT_EQ (countCatchers (editor), 0);
    // Closed, it stays in the container and lets clicks through.
    EXPECT_EQ (popup.getParentComponent(), &editor);
    // With no content, the point that hit the content now reaches the editor.
    EXPECT_EQ (editor.getComponentAt (120, 120), &editor);
}

TEST_F (Popups, ReopeningMakesANewCatcherAndNeverTwo)
{
    for (int round = 0; round < 3; ++round)
    {
        open();
        ASSERT_TRUE (armed());
        EXPECT_EQ (countCatchers (editor), 1);
        // A second opening while open replaces the content and its catcher: once the new one
        // has come and the posted end of its arming has run, one is left.
        const auto* first = popup.getCatcher();
        open();
        ASSERT_TRUE (TK::runMessageLoopUntil ([&] { return popup.getCatcher() != nullptr && popup.getCatcher() != first; }, 10000));
        // Running the posted messages lets the end of the old arming happen before the catchers
        // are counted.
        ASSERT_TRUE (TK::dispatchPendingMessages());
        EXPECT_EQ (countCatchers (editor), 1);
        // Closing removes the catcher at once: the count is 0 without running the loop.
        popup.close();
        EXPECT_EQ (countCatchers (editor), 0);
    }
}

TEST (PopupOutsideAContainer, ShowsInPlaceAndArmsOnceItIsUnderOne)
{
    Owner owner;
    PopupComp popup (owner);
    owner.addAndMakeVisible (popup);
    popup.comp = std::make_unique<Content>();
    popup.compChanged();

    // Three arm delays give ample time; with no container above, nothing arms and the content
    // stays visible in place.
    TK::runMessageLoopFor (3 * PopupComp::armDelayMs);
    EXPECT_EQ (popup.getCatcher(), nullptr);
    EXPECT_EQ (popup.getParentComponent(), &owner);
    EXPECT_TRUE (popup.comp->isVisible());

    TK::FakeEditor editor;
    editor.addAndMakeVisible (owner);
    // Adding the owner under an editor later is enough for the popup to arm and move into it.
    ASSERT_TRUE (TK::runMessageLoopUntil ([&] { return popup.getCatcher() != nullptr; }));
    EXPECT_EQ (popup.getParentComponent(), &editor);
}

TEST (PopupLifetime, DeletingAnOpeningPopupCancelsItsArming)
{
    TK::FakeEditor editor;
    Owner owner;
    editor.addAndMakeVisible (owner);
    {
        PopupComp popup (owner);
        owner.addAndMakeVisible (popup);
        popup.comp = std::make_unique<Content>();
        popup.compChanged();
    }
    // The popup was destroyed before arming, so running the loop afterwards must add no catcher.
    TK::runMessageLoopFor (3 * PopupComp::armDelayMs);
    EXPECT_EQ (countCatchers (editor), 0);

    // Deleted right after arming: the posted timer deletion finds nothing.
    {
        PopupComp popup (owner);
        owner.addAndMakeVisible (popup);
        popup.comp = std::make_unique<Content>();
        popup.compChanged();
        ASSERT_TRUE (TK::runMessageLoopUntil ([&] { return popup.getCatcher() != nullptr; }));
    }
    // The popup, and with it its catcher, is gone; the posted deletion then runs and no catcher is
    // left.
    ASSERT_TRUE (TK::dispatchPendingMessages());
    EXPECT_EQ (countCatchers (editor), 0);
}

TEST (PadderComp, PlacesItsChildAtTheFractionOfItsArea)
{
    juce::Component child;
    PadderComp padder (child);
    padder.area = { 0.1f, 0.1f, 0.8f, 0.8f };
    padder.setSize (200, 100);
    // 0.1 * 200 = 20, 0.1 * 100 = 10, 0.8 * 200 = 160 and 0.8 * 100 = 80. The area is set before
    // setSize, so the resize places the child.
    EXPECT_EQ (child.getBounds(), juce::Rectangle<int> (20, 10, 160, 80));
    EXPECT_EQ (child.getParentComponent(), &padder);
}
