#include "ui/toolkit/buttons/ImageToggle.h"
#include "ui/toolkit/buttons/ParamToggleConnector.h"
#include "ui/toolkit/buttons/Transparent.h"

#include "tests/support/MessageLoop.h"
#include "tests/ui/toolkit/ControlsTestSupport.h"

#include <gtest/gtest.h>

using namespace Kelo;
using namespace Kelo::GUI::Buttons;
using Kelo::Test::Mouse;

namespace
{
// Every component here is 50 by 50, so (10, 10) is inside it and x = 80 is outside.
constexpr juce::Point<float> inside { 10.0f, 10.0f };
constexpr juce::Point<float> outside { 80.0f, 10.0f };

/** Counts what a toggle's callbacks and broadcaster report. */
struct ToggleProbe
{
    explicit ToggleProbe (TransparentToggle& t) : toggle (t)
    {
        // The probe replaces all three callbacks and registers its own listener, so each count
        // comes from one source only.
        toggle.onClick = CallbackFunc ([this] { ++clicks; });
        toggle.onTouch = CallbackFunc ([this] { ++touches; });
        toggle.onRelease = CallbackFunc ([this] { ++releases; });
        listener.callback = CallbackFunc ([this] { ++notifications; });
        toggle.broadcaster.add (listener);
    }

    TransparentToggle& toggle;
    int clicks = 0, touches = 0, releases = 0, notifications = 0;
    Events::Listener listener;
};

ToggleImages onOff()
{
    ToggleImages images;
    images.on = { "On.svg", "ControlsTest" };
    images.off = { "Off.svg", "ControlsTest" };
    return images;
}

/** The record's entry shown at a display index. */
juce::String nameAt (const ImageToggleDisplay& display, int index)
{
    const auto& i = display.getImages();
    // This order (on, off, pressedOn, pressedOff, hoverOn, hoverOff) has to match the display's
    // own index order, or the names looked up will be wrong. The index must be 0 to 5.
    const Binaries::Resource* order[] = { &i.on, &i.off, &i.pressedOn, &i.pressedOff, &i.hoverOn, &i.hoverOff };
    return order[index]->name;
}

} // namespace

TEST (TransparentToggle, MouseSequencesRunTheRightCallbacks)
{
    struct Case
    {
        const char* name;
        bool triggerOnMouseDown;
        int button;
        juce::Point<float> releaseAt;
        // finalState is hover when the release happens inside, because the mouse is still over the
        // toggle, and normal when it happens outside.
        int clicks, releases, finalState;
    };
    const Case cases[] = {
        { "click inside", false, Mouse::left, inside, 1, 1, MouseState::hover },
        { "dragged out and released outside: no click, still a release", false, Mouse::left, outside, 0, 1, MouseState::normal },
        { "click on the press: the release clicks no second time", true, Mouse::left, inside, 1, 1, MouseState::hover },
        { "right button acts like the left until replaced", false, Mouse::right, inside, 1, 1, MouseState::hover },
    };

    for (const auto& c : cases)
    {
        TransparentToggle toggle;
        toggle.setSize (50, 50);
        toggle.triggerOnMouseDown = c.triggerOnMouseDown;
        ToggleProbe probe (toggle);
        Mouse mouse (toggle);

        // Entering first lets a release inside end in hover rather than normal.
        mouse.enter (inside);
        mouse.down (inside, c.button);
        EXPECT_EQ (toggle.getState(), MouseState::pressed) << c.name;
        // With triggerOnMouseDown the click already fires on the press.
        EXPECT_EQ (probe.clicks, c.triggerOnMouseDown ? 1 : 0) << c.name;
        mouse.drag (c.releaseAt, c.button);
        mouse.up (c.releaseAt, c.button);

        // The press always runs onTouch exactly once, whichever button is used and wherever the
        // release happens.
        EXPECT_EQ (probe.touches, 1) << c.name;
        EXPECT_EQ (probe.clicks, c.clicks) << c.name;
        EXPECT_EQ (probe.releases, c.releases) << c.name;
        EXPECT_EQ (toggle.getState(), c.finalState) << c.name;
    }
}

TEST (TransparentToggle, ReplacedRightCallbacksLeaveTheLeftOnesAlone)
{
    TransparentToggle toggle;
    toggle.setSize (50, 50);
    ToggleProbe probe (toggle);
    int rightClicks = 0;
    // Only the right-click callback is replaced, so the left-button callbacks keep their probe
    // counters.
    toggle.onRightClick = CallbackFunc ([&] { ++rightClicks; });

    Mouse mouse (toggle);
    mouse.down (inside, Mouse::right);
    mouse.up (inside, Mouse::right);

    EXPECT_EQ (rightClicks, 1);
    EXPECT_EQ (probe.clicks, 0);
    EXPECT_EQ (probe.touches, 1); // onRightTouch still defaults to onTouch
}

TEST (TransparentToggle, BroadcastsOnlyChangesOfItsMouseState)
{
    TransparentToggle toggle;
    toggle.setSize (50, 50);
    ToggleProbe probe (toggle);
    Mouse mouse (toggle);

    mouse.enter (inside);           // 0 -> 1
    mouse.down (inside);            // 1 -> 2
    mouse.drag (inside);            // unchanged
    mouse.drag ({ 20.0f, 20.0f });  // unchanged
    mouse.drag (outside);           // 2 -> 0
    mouse.drag (inside);            // 0 -> 2
    mouse.up (inside);              // 2 -> 1
    // Five of the seven steps change the state. The two drags that stay inside add no broadcast.
    EXPECT_EQ (probe.notifications, 5);
}

TEST (TransparentToggle, ACallbackThatDeletesTheToggleEndsTheHandling)
{
    for (bool onRelease : { false, true })
    {
        auto toggle = std::make_unique<TransparentToggle>();
        toggle->setSize (50, 50);
        int laterCalls = 0;
        // The loop deletes the toggle from inside onTouch, which runs on the press, and then from
        // inside onClick, which runs on the release.
        const CallbackFunc kill ([&] { toggle.reset(); });
        (onRelease ? toggle->onClick : toggle->onTouch) = kill;
        toggle->onRelease = CallbackFunc ([&] { ++laterCalls; });

        Mouse mouse (*toggle);
        mouse.down (inside);
        // When the press has already deleted the toggle, there is no component left to send the
        // release to.
        if (toggle != nullptr)
            mouse.up (inside);

        EXPECT_EQ (toggle, nullptr);
        // onRelease must not run once the toggle is gone, in either case.
        EXPECT_EQ (laterCalls, 0);
    }
}

// Unlike the toggle, the area returns to normal after a release even when the mouse is still over
// it, and it clicks only when released inside.
TEST (Transparent, ClicksOnlyInsideAndReturnsToNormalEvenUnderTheMouse)
{
    for (auto releaseAt : { inside, outside })
    {
        Transparent area;
        area.setSize (50, 50);
        int clicks = 0, touches = 0;
        area.onClick = CallbackFunc ([&] { ++clicks; });
        area.onTouch = CallbackFunc ([&] { ++touches; });
        Mouse mouse (area);

        mouse.enter (inside);
        mouse.down (inside);
        EXPECT_EQ (area.getState(), MouseState::pressed);
        mouse.up (releaseAt);

        EXPECT_EQ (touches, 1);
        EXPECT_EQ (clicks, releaseAt == inside ? 1 : 0);
        EXPECT_EQ (area.getState(), MouseState::normal);
    }
}

//==============================================================================
TEST (ImageToggleDisplay, ShowsThePictureOfTheValueAndMouseState)
{
    struct Case
    {
        const char* name;
        ToggleImages images;
        // Expected file for (off, normal), (on, normal), (off, hover), (on, hover), (off, pressed), (on, pressed).
        std::array<const char*, 6> shown;
    };
    // Every field is set, so each state shows its own picture rather than falling back.
    ToggleImages plain;
    plain.on = { "On.svg", "ControlsTest" };
    plain.off = { "Off.svg", "ControlsTest" };
    plain.hoverOn = { "On.svg", "ControlsTest" };
    plain.hoverOff = { "Hover.svg", "ControlsTest" };
    plain.pressedOn = { "Off.svg", "ControlsTest" };
    plain.pressedOff = { "On.svg", "ControlsTest" };

    const Case cases[] = {
        // Hover falls back to on for both values; pressed to the value's own picture.
        { "only on and off", onOff(), { "Off.svg", "On.svg", "On.svg", "On.svg", "Off.svg", "On.svg" } },
        // Pressed shows what the click will do; the hover picture only while off.
        { "plain toggle", plain, { "Off.svg", "On.svg", "Hover.svg", "On.svg", "On.svg", "Off.svg" } },
    };

    for (const auto& c : cases)
    {
        TransparentToggle toggle;
        toggle.setSize (50, 50);
        bool value = false;
        // The value comes from a local bool, so the test can flip it with no parameter involved.
        toggle.getValue = [&] { return value; };
        ImageToggleDisplay display (toggle);
        display.setSize (50, 50);
        display.setImages (c.images);
        Mouse mouse (toggle);

        const auto check = [&] (int i, const char* step) {
            toggle.broadcaster.notify(); // as the parameter binding does on a value change
            EXPECT_EQ (nameAt (display, display.getIndex()), c.shown[(size_t) i]) << c.name << ": " << step;
            // Exactly one of the six child images may be visible at any step.
            int opaque = 0;
            for (int k = 0; k < 6; ++k)
                opaque += display.getImage (k)->getAlpha() > 0.0f ? 1 : 0;
            EXPECT_EQ (opaque, 1) << c.name << ": " << step;
            // The visible one is fully opaque.
            EXPECT_EQ (display.getImage (display.getIndex())->getAlpha(), 1.0f) << c.name;
        };

        check (0, "off");
        value = true;
        check (1, "on");
        mouse.enter (inside);
        value = false;
        check (2, "off, hover");
        value = true;
        check (3, "on, hover");
        mouse.down (inside);
        value = false;
        check (4, "off, pressed");
        value = true;
        check (5, "on, pressed");
    }
}

TEST (ImageToggleDisplay, SettingImagesAgainReplacesAllSix)
{
    TransparentToggle toggle;
    ImageToggleDisplay display (toggle);
    display.setImages (onOff());
    // A SafePointer becomes null when its component is deleted, so this shows that the old images
    // were destroyed.
    juce::Component::SafePointer<juce::Component> old (display.getImage (0));

    display.setImages (onOff());

    EXPECT_EQ (old, nullptr);
    // Six children remain, the new set only.
    EXPECT_EQ (display.getNumChildComponents(), 6);
    bool self = true, children = true;
    // The display takes no clicks, itself or through its children, so presses reach the toggle
    // beneath it.
    display.getInterceptsMouseClicks (self, children);
    EXPECT_FALSE (self || children);
}

TEST (ImageToggle, StatesLookDistinct)
{
    Kelo::Test::EditorStandIn editor;
    ImageToggle toggle (Parameters::Connector (*editor.power));
    auto images = onOff();
    // Only hoverOff gets a picture of its own. hoverOn falls back to on, which is why shots 2 and
    // 3 below are expected to match.
    images.hoverOff = { "Hover.svg", "ControlsTest" };
    toggle.display.setImages (images);
    editor.addAndMakeVisible (toggle);
    toggle.setBounds (0, 0, 40, 40);

    // Off, hovered while off, hovered after the click turned it on, on.
    juce::Image strip (juce::Image::ARGB, 160, 40, true);
    std::vector<juce::Colour> centres;
    const auto shoot = [&] {
        const auto shot = toggle.createComponentSnapshot (toggle.getLocalBounds());
        // Each shot is placed at 40 times the number of shots taken so far: 0, 40, 80 and 120.
        juce::Graphics (strip).drawImageAt (shot, 40 * (int) centres.size(), 0);
        // (20, 20) is the centre of a 40 by 40 shot.
        centres.push_back (shot.getPixelAt (20, 20));
    };

    Mouse mouse (toggle.toggle);
    shoot();
    mouse.enter (inside);
    shoot();
    mouse.down (inside);
    mouse.up (inside);
    shoot();
    mouse.exit (outside);
    // After the mouse leaves, the now-on toggle shows the plain on picture.
    shoot();
    Kelo::Test::saveSnapshot (strip, "ToggleStates.png");

    EXPECT_EQ (centres[0], juce::Colour (0xff404040));
    EXPECT_EQ (centres[1], juce::Colour (0xff3060e0));
    EXPECT_EQ (centres[2], juce::Colour (0xff20c040));
    EXPECT_EQ (centres[3], juce::Colour (0xff20c040));
}
