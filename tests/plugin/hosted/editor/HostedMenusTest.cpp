// The drop-down menus of the built plug-ins' editor, opened and closed again and again with real
// pointer and key input as a user does in a host: every click on a menu's spot opens its menu,
// and Escape, a click elsewhere or a second click on its spot closes it.
#include "tests/plugin/support/HostedEditorFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <iostream>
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
const Menu menus[] = {
    { "preset", { "ArpHeader", "Preset" } },
    { "sound preset", { "BottomModuleHolder", "SoundPreset" } },
    { "first oscillator's wavetable", { "BottomModuleHolder", "SoundModule", "SynthModule", "OSC1", "OscSelection", "OscScreen" } },
};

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

INSTANTIATE_TEST_SUITE_P (Formats, HostedMenus, Kelo::Test::everyFormat(), Kelo::Test::formatName);
} // namespace
