// The drop-down menus of the built plug-ins' editor, opened and closed again and again with real
// pointer and key input as a user does in a host: every click on a menu's spot opens its menu,
// and Escape, a click elsewhere or a second click on its spot closes it. In a host that keeps the
// X input focus on its own window too, where the menu must stay open until the user closes it or
// chooses, and a switch to another application still closes it.
#include "tests/plugin/support/HostedEditorFixture.h"
#include "tests/plugin/support/ProductState.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <initializer_list>
#include <iostream>
#include <iterator>
#include <string>
#include <vector>

namespace
{
using Kelo::Test::HostedEditorFixture;
using Kelo::Test::HostedPlugin;

// The editor's pop-up menus are filled with this colour (its menu look); nothing else in the
// editor shows it over more than a few pixels.
const juce::Colour menuBackground (80, 30, 80);

// A menu opens inside the editor with a corner at the pointer, so a square this size around the
// spot clicked holds at least a quarter of it: thousands of its pixels, where the editor shows
// a handful.
constexpr int lookAround = 120;
constexpr int menuPixels = 1000;

// Long enough for a menu on a loaded machine: one not shown by then never comes until the next
// input (the fault these tests guard). One shown after lateMs is reported, not failed.
constexpr int timeoutMs = 5000;
constexpr int lateMs = 1000;
constexpr int opensPerWay = 30;

int pixelsOfColour (const juce::Image& image, juce::Colour colour, int tolerance = 2)
{
    if (! image.isValid())
        return 0;

    const juce::Image::BitmapData pixels (image, juce::Image::BitmapData::readOnly);
    int count = 0;
    for (int y = 0; y < image.getHeight(); ++y)
    {
        for (int x = 0; x < image.getWidth(); ++x)
        {
            const auto c = pixels.getPixelColour (x, y);
            if (std::abs (c.getRed() - colour.getRed()) <= tolerance && std::abs (c.getGreen() - colour.getGreen()) <= tolerance
                && std::abs (c.getBlue() - colour.getBlue()) <= tolerance)
                ++count;
        }
    }
    return count;
}

struct Menu
{
    const char* name;
    std::initializer_list<std::string> spot;
    // Where in the product's state the choice of the menu's first entry shows, and what it sets
    // there; for a menu of sub-menus, the first entry of the first sub-menu.
    const char* chosenAt;
    const char* chosenValue;
    bool ofSubMenus;
};

enum class Closing
{
    escape,
    clickElsewhere,
    clickOnItsSpot
};

juce::String describe (Closing closing)
{
    switch (closing)
    {
        case Closing::escape: return "Escape";
        case Closing::clickElsewhere: return "a click elsewhere";
        case Closing::clickOnItsSpot: return "a second click on its spot";
    }
    return {};
}

class HostedMenus : public HostedEditorFixture
{
protected:
    /** Whether a menu shows around `spot` (a fraction of the editor) now. */
    bool menuShowsAround (juce::Point<double> spot)
    {
        const auto area = juce::Rectangle<int> (lookAround, lookAround).withCentre (editor().screenPoint (spot));
        return pixelsOfColour (editor().screenshot (area.getIntersection (editor().screenArea())), menuBackground) > menuPixels;
    }

    /** Runs the message loop until a menu shows around `spot` (or no longer does), looking at the
        screen every 20 ms. Returns the milliseconds it took, or -1 when it did not within
        `timeout`. */
    int waitForMenu (juce::Point<double> spot, bool shown, int timeout = timeoutMs)
    {
        const auto start = juce::Time::getMillisecondCounter();
        juce::uint32 lastLook = 0;
        const bool reached = HostedPlugin::waitUntil ([&] {
            const auto now = juce::Time::getMillisecondCounter();
            if (now - lastLook < 20)
                return false;
            lastLook = now;
            return menuShowsAround (spot) == shown;
        }, timeout);
        return reached ? (int) (juce::Time::getMillisecondCounter() - start) : -1;
    }

    /** An empty spot of the arpeggiator panel's lower left corner: a click there does nothing
        but close a menu. */
    static juce::Point<double> emptySpot() { return { 5.0 / 500, 345.0 / 500 }; }

    /** The part of the screen inside `within` that the menus showing there cover: the rows and
        columns holding more of their colour than the editor shows by itself. Empty when none
        shows. */
    juce::Rectangle<int> menuArea (juce::Rectangle<int> within);

    /** The middle of the first entry of the menu covering `area` (its first row of something
        other than its fill: the entry's text, or its highlight), as a fraction of the editor. */
    juce::Point<double> firstEntry (juce::Rectangle<int> area);

    /** Chooses the first entry of the menu covering `area` with a click, through the first
        entry's sub-menu for a menu of sub-menus. False when the sub-menu did not show. */
    bool chooseFirstEntry (const Menu& menu, juce::Rectangle<int> area);

    /** What the product's state holds at `pointer` now, as text. */
    std::string stateAt (const char* pointer)
    {
        const auto value = Kelo::Test::savedProductState (hosted()).value (nlohmann::json::json_pointer (pointer), nlohmann::json());
        return value.is_string() ? value.get<std::string>() : value.dump();
    }

    /** Opens each menu, lets another application take the X input focus, and expects the menu
        to close as it does when the user switches away. */
    void switchingToAnotherApplicationClosesEachMenu();

    /** Opens the menu `opens` times, closing it each time the same way, as a user clicking on at
        their own pace does; every click must open it and every close close it. */
    void openAndClose (const Menu& menu, Closing closing, int opens);
};

void HostedMenus::openAndClose (const Menu& menu, Closing closing, int opens)
{
    const auto spot = layout.point (menu.spot, 0.5, 0.5);
    const auto way = describe (closing);
    SCOPED_TRACE (juce::String ("the ") + menu.name + " menu, closed by " + way);

    std::vector<int> missed, notClosed;
    int late = 0, slowest = 0;
    bool stillShows = false;

    for (int i = 1; i <= opens; ++i)
    {
        editor().clickAtPace (spot);

        // After a close that closed nothing the old menu may show on a moment while the click
        // is handled: first let it go (or stay, when the click closed it and opened it again).
        if (stillShows)
            waitForMenu (spot, false, lateMs);

        const auto took = waitForMenu (spot, true);
        if (took < 0)
        {
            // Nothing opened: the next click is the user's next try.
            missed.push_back (i);
            stillShows = false;
            continue;
        }

        slowest = std::max (slowest, took);
        late += took > lateMs ? 1 : 0;
        if (i == 1 && closing == Closing::escape)
        {
            EXPECT_TRUE (editor().saveScreenshot (artefact (juce::String (menu.name).replace (" ", "-").removeCharacters ("'") + "-menu")));
        }

        if (closing == Closing::escape)
            editor().pressKey ("Escape");
        else
            editor().clickAtPace (closing == Closing::clickElsewhere ? emptySpot() : spot);

        stillShows = waitForMenu (spot, false) < 0;
        if (stillShows)
            notClosed.push_back (i);
    }

    std::cout << "[ menus      ] " << toString (GetParam()) << ", the " << menu.name << " menu, closed by " << way << ": "
              << opens - (int) missed.size() << " of " << opens << " clicks opened it (" << late << " after more than "
              << lateMs << " ms, the slowest after " << slowest << " ms), " << notClosed.size() << " closes did not close it"
              << std::endl;
    EXPECT_TRUE (missed.empty()) << missed.size() << " of " << opens << " clicks opened no menu within " << timeoutMs
                                 << " ms: clicks " << testing::PrintToString (missed);
    EXPECT_TRUE (notClosed.empty()) << way << " did not close the menu within " << timeoutMs << " ms after clicks "
                                    << testing::PrintToString (notClosed);
}

// The header's preset name, the sound preset name and the first oscillator's wavetable name (at
// 250, 17, at 382, 354 and at 293, 396 in the editor at its default size).
// The first entry of either preset menu loads the initial preset; the first wavetable of the
// first family is "ARP", the first oscillator's starts as another.
const Menu menus[] = {
    { "preset", { "ArpHeader", "Preset" }, "/name", "Init", false },
    { "sound preset", { "BottomModuleHolder", "SoundPreset" }, "/Synth/name", "Init", false },
    { "first oscillator's wavetable", { "BottomModuleHolder", "SoundModule", "SynthModule", "OSC1", "OscSelection", "OscScreen" },
      "/Synth/Params/Synth/Oscillators/OSC 0/Type", "ARP", true },
};

juce::Rectangle<int> HostedMenus::menuArea (juce::Rectangle<int> within)
{
    // A menu's rows and columns hold tens to hundreds of its pixels; the editor a handful.
    constexpr int many = 20;

    const auto image = editor().screenshot (within);
    if (! image.isValid())
        return {};

    std::vector<int> rows ((size_t) image.getHeight()), columns ((size_t) image.getWidth());
    {
        const juce::Image::BitmapData pixels (image, juce::Image::BitmapData::readOnly);
        for (int y = 0; y < image.getHeight(); ++y)
        {
            for (int x = 0; x < image.getWidth(); ++x)
            {
                const auto c = pixels.getPixelColour (x, y);
                if (std::abs (c.getRed() - menuBackground.getRed()) <= 2 && std::abs (c.getGreen() - menuBackground.getGreen()) <= 2
                    && std::abs (c.getBlue() - menuBackground.getBlue()) <= 2)
                {
                    ++rows[(size_t) y];
                    ++columns[(size_t) x];
                }
            }
        }
    }

    const auto span = [] (const std::vector<int>& counts) {
        const auto first = std::find_if (counts.begin(), counts.end(), [] (int n) { return n > many; });
        const auto last = std::find_if (counts.rbegin(), counts.rend(), [] (int n) { return n > many; });
        return first == counts.end() ? juce::Range<int>() : juce::Range<int> ((int) (first - counts.begin()), (int) (counts.rend() - last));
    };
    const auto across = span (columns), down = span (rows);
    if (across.isEmpty() || down.isEmpty())
        return {};
    return { within.getX() + across.getStart(), within.getY() + down.getStart(), across.getLength(), down.getLength() };
}

juce::Point<double> HostedMenus::firstEntry (juce::Rectangle<int> area)
{
    // Inside the menu's outline and border.
    const auto inner = area.reduced (4, 3);
    const auto image = editor().screenshot (inner);
    const auto editorArea = editor().screenArea().toDouble();
    if (! image.isValid())
        return {};

    const juce::Image::BitmapData pixels (image, juce::Image::BitmapData::readOnly);
    const auto marked = [&] (int y) {
        for (int x = 0; x < image.getWidth(); ++x)
        {
            const auto c = pixels.getPixelColour (x, y);
            if (std::abs (c.getRed() - menuBackground.getRed()) > 24 || std::abs (c.getGreen() - menuBackground.getGreen()) > 24
                || std::abs (c.getBlue() - menuBackground.getBlue()) > 24)
                return true;
        }
        return false;
    };

    int top = 0;
    while (top < image.getHeight() && ! marked (top))
        ++top;
    int bottom = top;
    while (bottom < image.getHeight() && marked (bottom))
        ++bottom;

    // A pixel's middle, so that the editor's fractions lead back to it.
    const juce::Point<double> screen (inner.getX() + 24.5, inner.getY() + (top + bottom) / 2 + 0.5);
    return { (screen.x - editorArea.getX()) / editorArea.getWidth(), (screen.y - editorArea.getY()) / editorArea.getHeight() };
}

bool HostedMenus::chooseFirstEntry (const Menu& menu, juce::Rectangle<int> area)
{
    const auto entry = firstEntry (area);
    if (! menu.ofSubMenus)
    {
        editor().clickAtPace (entry);
        return true;
    }

    // Resting on the entry opens its sub-menu beside the menu.
    editor().moveMouse (entry);
    const auto within = editor().screenArea();
    juce::Rectangle<int> both;
    if (! HostedPlugin::waitUntil ([&] {
            both = menuArea (within);
            return both.getWidth() > area.getWidth() + 20;
        }, timeoutMs))
        return false;

    const auto sideways = both.getRight() > area.getRight() + 10 ? juce::Range<int> (area.getRight(), both.getRight())
                                                                 : juce::Range<int> (both.getX(), area.getX());
    const auto subMenu = menuArea (within.withX (sideways.getStart()).withWidth (sideways.getLength()));
    editor().clickAtPace (firstEntry (subMenu));
    return true;
}

TEST_P (HostedMenus, EveryClickOnAMenuOpensItAndEscapeAClickElsewhereOrASecondClickOnItClosesIt)
{
    ASSERT_EQ (editor().screenArea().getWidth(), 500);
    for (const auto& menu : menus)
        ASSERT_FALSE (menuShowsAround (layout.point (menu.spot, 0.5, 0.5))) << "the editor shows a menu's colour by itself";

    // The second click on a menu's spot, which closes it, is there to keep: fewer rounds.
    for (const auto& menu : menus)
    {
        openAndClose (menu, Closing::escape, opensPerWay);
        openAndClose (menu, Closing::clickElsewhere, opensPerWay);
        openAndClose (menu, Closing::clickOnItsSpot, opensPerWay / 3);
    }
}

TEST_P (HostedMenus, AClickRightAfterEscapeOrAClickElsewhereOpensTheMenuAgainThoughTheHostWasBusyMeanwhile)
{
    using Step = Kelo::Test::HostedEditor::Step;
    constexpr int rounds = 3;

    for (const auto& menu : menus)
    {
        const auto spot = layout.point (menu.spot, 0.5, 0.5);
        editor().clickAtPace (spot);
        ASSERT_GE (waitForMenu (spot, true), 0) << "the " << menu.name << " menu did not open";

        for (const auto closing : { Closing::escape, Closing::clickElsewhere })
        {
            SCOPED_TRACE (juce::String ("the ") + menu.name + " menu, closed by " + describe (closing));
            std::vector<int> missed;
            for (int round = 1; round <= rounds; ++round)
            {
                // The plug-in gets the close and the click in one go, before JUCE's report of the
                // closing has come through the message queue.
                const auto close = closing == Closing::escape ? Step { "Escape" } : Step { {}, emptySpot() };
                editor().playWhileHostBusy ({ close, Step { {}, spot } });

                // The closed menu goes, unless the new one took its place at once.
                waitForMenu (spot, false, lateMs);
                if (waitForMenu (spot, true) < 0)
                {
                    missed.push_back (round);
                    // Open again for the next round, as the user's next click does.
                    editor().clickAtPace (spot);
                    ASSERT_GE (waitForMenu (spot, true), 0);
                }
            }
            EXPECT_TRUE (missed.empty()) << "the click opened no menu in rounds " << testing::PrintToString (missed) << " of " << rounds;
        }

        editor().pressKey ("Escape");
        ASSERT_GE (waitForMenu (spot, false), 0) << "Escape did not close the " << menu.name << " menu";
    }
}

void HostedMenus::switchingToAnotherApplicationClosesEachMenu()
{
    for (const auto& menu : menus)
    {
        SCOPED_TRACE (juce::String ("the ") + menu.name + " menu");
        const auto spot = layout.point (menu.spot, 0.5, 0.5);
        editor().clickAtPace (spot);
        ASSERT_GE (waitForMenu (spot, true), 0) << "the menu did not open";
        // Long enough for a host that takes the focus back to have done so.
        ASSERT_LT (waitForMenu (spot, false, 300), 0) << "the menu closed before the user switched away";

        editor().focusAnotherApplication();
        EXPECT_GE (waitForMenu (spot, false), 0) << "the menu stayed open while another application held the focus";
        // Closing, the menu must not take the focus back to the plug-in.
        Kelo::Test::HostedEditor::settle (100);
        EXPECT_TRUE (editor().anotherApplicationHoldsFocus()) << "the closing menu took the focus from the other application";
    }
}

/** The host keeps the X input focus on its own window: the plug-in's window holds it only for a
    moment after each click. */
class HostedMenusInAFocusKeepingHost : public HostedMenus
{
protected:
    using KeptFocus = Kelo::Test::HostedEditor::KeptFocus;

    void SetUp() override
    {
        HostedMenus::SetUp();
        if (HasFatalFailure())
            return;
        editor().keepFocusInHost (where());
    }

    virtual KeptFocus where() const { return KeptFocus::aroundPlugin; }

    /** Opens each menu again and again; each must stay open while the user reads it and moves
        onto it, until Escape (where keys reach the plug-in) or a click elsewhere closes it, and
        the last time until the user chooses its first entry. */
    void everyClickOpensAMenuThatStaysOpenUntilClosedOrChosen();
};

/** The host keeps the X input focus on a key window of its own beside the plug-in's: keys go to
    the host, never to the plug-in. */
class HostedMenusInAHostKeepingFocusBeside : public HostedMenusInAFocusKeepingHost
{
protected:
    KeptFocus where() const override { return KeptFocus::besidePlugin; }
};

void HostedMenusInAFocusKeepingHost::everyClickOpensAMenuThatStaysOpenUntilClosedOrChosen()
{
    // Four rounds closed by Escape or a click elsewhere in turn, the last one by a choice.
    constexpr int rounds = 5;
    const bool keysReachPlugin = where() == KeptFocus::aroundPlugin;
    // The user reads the menu for a while, then moves onto it.
    constexpr int readMs = 1000, afterMoveMs = 500;

    // Last to first: choosing the initial preset loads the initial sound preset too.
    for (auto m = std::rbegin (menus); m != std::rend (menus); ++m)
    {
        const auto& menu = *m;
        const auto spot = layout.point (menu.spot, 0.5, 0.5);
        SCOPED_TRACE (juce::String ("the ") + menu.name + " menu");
        const auto before = stateAt (menu.chosenAt);
        ASSERT_NE (before, menu.chosenValue) << "the choice would change nothing";

        std::vector<int> missed, closedByItself, notClosed;
        bool chosen = false;
        for (int round = 1; round <= rounds; ++round)
        {
            editor().clickAtPace (spot);
            if (waitForMenu (spot, true) < 0)
            {
                missed.push_back (round);
                continue;
            }

            const auto area = menuArea (editor().screenArea());
            if (waitForMenu (spot, false, readMs) >= 0)
            {
                closedByItself.push_back (round);
                continue;
            }
            if (round == 1)
            {
                EXPECT_TRUE (editor().saveScreenshot (
                    artefact ((keysReachPlugin ? "focus-kept-" : "focus-kept-beside-") + juce::String (menu.name).replace (" ", "-").removeCharacters ("'") + "-menu")));
            }
            editor().moveMouse (firstEntry (area));
            if (waitForMenu (spot, false, afterMoveMs) >= 0)
            {
                closedByItself.push_back (round);
                continue;
            }

            if (round < rounds)
            {
                if (round % 2 == 1 && keysReachPlugin)
                    editor().pressKey ("Escape");
                else
                    editor().clickAtPace (emptySpot());
            }
            else
            {
                EXPECT_TRUE (chooseFirstEntry (menu, area)) << "the first entry's sub-menu did not show";
                chosen = HostedPlugin::waitUntil ([&] { return stateAt (menu.chosenAt) == menu.chosenValue; }, timeoutMs);
            }

            if (waitForMenu (spot, false) < 0)
            {
                notClosed.push_back (round);
                // Closed for the next round as a user would.
                editor().clickAtPace (emptySpot());
                waitForMenu (spot, false);
            }
        }

        std::cout << "[ menus      ] " << toString (GetParam()) << ", focus kept by the host "
                  << (keysReachPlugin ? "around the plug-in" : "beside the plug-in") << ", the " << menu.name << " menu: "
                  << rounds - (int) missed.size() << " of " << rounds << " clicks opened it, " << closedByItself.size()
                  << " of those closed by itself within " << readMs << " ms or at a move onto it, " << notClosed.size()
                  << " closes did not close it, the choice " << (chosen ? "took effect" : "did not take effect") << std::endl;
        EXPECT_TRUE (missed.empty()) << "clicks " << testing::PrintToString (missed) << " opened no menu";
        EXPECT_TRUE (closedByItself.empty()) << "the menus of clicks " << testing::PrintToString (closedByItself)
                                             << " closed by themselves, before the user closed them or chose";
        EXPECT_TRUE (notClosed.empty()) << "Escape, a click elsewhere or the choice did not close the menus of clicks "
                                        << testing::PrintToString (notClosed);
        EXPECT_TRUE (chosen) << menu.chosenAt << " holds " << stateAt (menu.chosenAt) << ", not the chosen " << menu.chosenValue;
    }
}

TEST_P (HostedMenusInAFocusKeepingHost, EveryClickOpensAMenuThatStaysOpenUntilEscapeAClickElsewhereOrAChoiceClosesIt)
{
    everyClickOpensAMenuThatStaysOpenUntilClosedOrChosen();
}
TEST_P (HostedMenusInAHostKeepingFocusBeside, EveryClickOpensAMenuThatStaysOpenUntilAClickElsewhereOrAChoiceClosesIt)
{
    everyClickOpensAMenuThatStaysOpenUntilClosedOrChosen();
}

TEST_P (HostedMenus, ASwitchToAnotherApplicationClosesAMenu) { switchingToAnotherApplicationClosesEachMenu(); }
TEST_P (HostedMenusInAFocusKeepingHost, ASwitchToAnotherApplicationClosesAMenu) { switchingToAnotherApplicationClosesEachMenu(); }
TEST_P (HostedMenusInAHostKeepingFocusBeside, ASwitchToAnotherApplicationClosesAMenu) { switchingToAnotherApplicationClosesEachMenu(); }

INSTANTIATE_TEST_SUITE_P (Formats, HostedMenus, Kelo::Test::everyFormat(), Kelo::Test::formatName);
INSTANTIATE_TEST_SUITE_P (Formats, HostedMenusInAFocusKeepingHost, Kelo::Test::everyFormat(), Kelo::Test::formatName);
INSTANTIATE_TEST_SUITE_P (Formats, HostedMenusInAHostKeepingFocusBeside, Kelo::Test::everyFormat(), Kelo::Test::formatName);
} // namespace
