#pragma once

#include "tests/plugin/support/HostedPlugin.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

namespace Kelo::Test
{
/** A hosted plug-in's editor opened as a host opens it: in a window of the host's own on the X
    display, at a known place on the screen. The editor lives inside the plug-in's own copy of
    JUCE, so its components are out of reach: it is driven as a user drives it, with real pointer
    and key input (the XTest extension), and looked at through X (the root window's pixels and
    the windows the plug-in opens).

    Points are given as fractions of the editor's area: (0, 0) its top left corner, (1, 1) its
    bottom right one; see ProductLayout for where the editor's parts lie.

    Message thread only (the thread of the HostedPlugin). Needs an X display: run under Xvfb. */
class HostedEditor
{
public:
    /** Opens the editor of `hosted` in a borderless host window whose top left corner is at
        `screenTopLeft`, and waits until the plug-in's window shows it painted. On failure the
        current test fails and opened() is false. */
    explicit HostedEditor (HostedPlugin& hosted, juce::Point<int> screenTopLeft = { 40, 40 });
    /** Closes the window as a host does: the editor goes before the window that holds it. */
    ~HostedEditor();

    HostedEditor (const HostedEditor&) = delete;
    HostedEditor& operator= (const HostedEditor&) = delete;

    bool opened() const noexcept { return hostEditor != nullptr && display != nullptr; }

    /** The host's side of the editor (JUCE's wrapper around the plug-in's view). */
    juce::AudioProcessorEditor& editor() { return *hostEditor; }

    /** Where the host shows the editor on the screen. */
    juce::Rectangle<int> screenArea() const;
    /** Where the plug-in's own X window lies on the screen; empty while it is not mapped. */
    juce::Rectangle<int> pluginWindowArea() const;

    /** The whole screen. */
    juce::Rectangle<int> screenBounds() const;
    /** The areas on the screen of the windows shown at the top of the screen beside the host's
        own: windows the plug-in opened apart from its editor (a file dialog). */
    std::vector<juce::Rectangle<int>> otherWindowAreas() const;

    /** The area on the screen of the window at the top of the screen that holds the X input
        focus, or a window inside which does: a dialog the plug-in opened, once it took the focus.
        Empty while the focus is on the root window, follows the pointer, or is on nothing. */
    juce::Rectangle<int> focusWindowArea() const;
    /** Whether a key struck now reaches the plug-in's window inside the host's (or a window
        inside that): the X server sends a key to the window holding the input focus, or to the
        pointer's window when that lies inside it (or when the focus follows the pointer). */
    bool keysReachPluginWindow() const;
    /** Where the X input focus and the pointer lie now, for failure messages. */
    juce::String describeKeyRouting() const;

    /** The screen pixel at a fraction of the editor's area; fractions beyond 0 to 1 reach
        outside it (a menu the editor opened beside itself). */
    juce::Point<int> screenPoint (juce::Point<double> fraction) const;

    /** Runs the message loop until the plug-in's window is mapped over the whole editor area and
        what it shows has been painted (more than one colour), then a little longer until it stops
        changing (given up after 2 s for an editor that keeps animating something). Returns
        whether it was mapped and painted in time. */
    bool waitUntilShown (int timeoutMs = 10000);

    /** Resizes the editor from the host side, as a user dragging the host window's edge does,
        and waits until the plug-in's window follows. Returns whether the plug-in accepted the
        size as asked (a plug-in may answer with a size of its own). */
    bool resize (int width, int height, int timeoutMs = 10000);

    //==============================================================================
    // Real pointer input. Each call returns after the plug-in has had time to handle it.

    void moveMouse (juce::Point<double> fraction);
    /** A click; it is kept apart in time from the click before, so the two never count as one
        double-click. */
    void click (juce::Point<double> fraction, int button = 1);
    /** Two clicks in quick succession at one spot. */
    void doubleClick (juce::Point<double> fraction);
    /** Press at `from`, move in `steps` steps to `to`, release there. */
    void drag (juce::Point<double> from, juce::Point<double> to, int steps = 10);
    /** A click at the pace a user clicks about: kept apart from the press before only when the
        two could join into a double-click (JUCE joins a press made within 400 ms of the one
        before at about the same spot). Returns once the click has been played, without the
        pause click() leaves: the caller waits for what the click should bring. */
    void clickAtPace (juce::Point<double> fraction);

    /** One step of input given while the host is busy: a key (an X keysym name, as pressKey()
        takes) or, when `key` is empty, a click at `click`. */
    struct Step
    {
        juce::String key;
        juce::Point<double> click {};
    };

    /** Plays `steps` as a user gives them while the host's message thread is busy (a host at
        work, a loaded machine): the thread stays away from its loop until the server has played
        them all, so the plug-in gets them in one batch when the loop runs again. Returns then;
        the caller waits for what they should bring. */
    void playWhileHostBusy (std::initializer_list<Step> steps);

    //==============================================================================
    // Real key input. The keys go where the X server sends them, as a user's keys do: to the
    // window that holds the input focus (the pointer's window while none does). Each call
    // returns after the plug-in has had time to handle it.

    /** Presses and releases the key of an X keysym name ("Return", "Escape", "BackSpace",
        "Left", "a", "9"), with Shift held when the keysym lies on the key's shifted level. */
    void pressKey (const juce::String& keysym);
    /** Types each character of `text` as its own key press (Latin-1 characters only). */
    void typeText (const juce::String& text);

    /** From now on the host keeps the X input focus on its own window, as some hosts do: each
        time the focus moves into a window inside it (the plug-in's, on a click), the host takes
        it back at once. Keys still reach the plug-in's window while the pointer is over it (X
        sends a key to the pointer's window when that lies inside the focus window), but the
        plug-in's window never holds the focus for long. Windows of their own (a dialog) keep
        the focus they get. Lasts until the editor closes. */
    void keepFocusInHost();

    /** Runs the message loop for a while, so the plug-in handles what it was sent. */
    static void settle (int milliseconds = 150);

    //==============================================================================
    /** What the screen shows now in `screenArea` (the editor's area when empty), whichever
        window it belongs to. */
    juce::Image screenshot (juce::Rectangle<int> screenArea = {}) const;
    /** Saves screenshot() of that area as PNG (folders made as needed) and prints the path.
        Returns whether it was written. */
    bool saveScreenshot (const juce::File& file, juce::Rectangle<int> screenArea = {}) const;

private:
    friend std::vector<juce::Rectangle<int>> shownWindowAreas();
    struct Display;
    struct HostWindow;
    class FocusKeeper;

    /** Queue a button event for the server to play `delayMs` after the one before it; sent on
        the next flush. */
    void press (int button, int delayMs);
    void release (int button, int delayMs);
    void pointerTo (juce::Point<int> screenPosition);
    /** Queue a press and release of one keysym (with Shift when it needs it); false when the
        keyboard has no key for it. */
    bool strike (unsigned long keysym);
    void keepApartFromLastClick();
    unsigned long pluginWindow() const;

    std::unique_ptr<Display> display;
    std::unique_ptr<HostWindow> window;
    std::unique_ptr<FocusKeeper> focusKeeper;
    juce::AudioProcessorEditor* hostEditor = nullptr;
    juce::uint32 lastPressMs = 0;
    // The last press clickAtPace() made, while no other press came after it.
    juce::Point<int> pacedPressAt;
    juce::uint32 pacedPressMs = 0;
};

/** The areas of every window shown at the top of the screen now, whoever opened it: with no
    editor open, what a plug-in left on the screen. */
std::vector<juce::Rectangle<int>> shownWindowAreas();

/** How much the pixels of an image differ from their mean: the mean of the squared deviations
    of the red, green and blue channels (0 for a picture of one colour). */
double pixelVariance (const juce::Image& image);

/** The fraction of pixels that differ between two images of one size (by more than `tolerance`
    in any channel). */
double differingPixels (const juce::Image& a, const juce::Image& b, int tolerance = 8);

/** Where the product editor's parts lie, from the layout files the editor reads. The editor
    places each part inside its parent component at its layout entry's fractions of the entry's
    parent; the helpers here do the same over a chain of entries. */
class ProductLayout
{
public:
    ProductLayout();
    ~ProductLayout();

    /** The area of the last entry of `nesting`, as a fraction of the editor's area: the first
        entry is placed in the editor, each next one inside the one before it, as the components
        holding them are nested (e.g. { "ArpEditing", "PianoRoll" }). Entries with a placement
        other than stretching keep their aspect ratio inside this area. Unknown names fail the
        current test and give an empty area. */
    juce::Rectangle<double> area (std::initializer_list<std::string> nesting) const;

    /** A point at fractions (fx, fy) of that area, as a fraction of the editor's area. */
    juce::Point<double> point (std::initializer_list<std::string> nesting, double fx, double fy) const;

private:
    struct Tables;
    std::unique_ptr<Tables> tables;
};

} // namespace Kelo::Test
