/*
 * Tests the key handling. Map keeps one entry per key press, Bindings attach press and release
 * callbacks to entries, and Handler turns JUCE's keyPressed and keyStateChanged calls into single
 * press and release runs. FakeKeyboard stands in for the physical keyboard: the handler's isHeld
 * hook is pointed at it, so a test sets which keys are down before it calls the handler. Focus
 * changes, and the destruction of a handler, are checked for releasing keys that would otherwise
 * stay held.
 */
#include "ToolkitTestSupport.h"

#include "ui/toolkit/keyboard/Keyboard.h"

#include <gtest/gtest.h>

#include <set>

using namespace Kelo;
using namespace Kelo::GUI::Keyboard;

namespace
{
// With no modifiers and no text character, this is the plain form that most cases compare against.
juce::KeyPress key (int code, juce::ModifierKeys mods = {}, juce::juce_wchar text = 0)
{
    return juce::KeyPress (code, mods, text);
}

/** The keyboard as the handler sees it: which keys are down and which modifiers are held. */
struct FakeKeyboard
{
    bool isHeld (const juce::KeyPress& k) const
    {
        // Codes below 256 are folded to upper case, so a press of 'q' matches the 'Q' that press
        // stores in the down set; larger codes are compared unchanged.
        const int code = k.getKeyCode() < 256 ? (int) juce::CharacterFunctions::toUpperCase ((juce::juce_wchar) k.getKeyCode())
                                              : k.getKeyCode();
        // A key counts as held only when its modifiers, masked to the keyboard ones so that
        // mouse-button flags are ignored, equal the recorded set exactly; with modifiers at 0, a
        // shifted press is not held.
        return down.count (code) > 0 && (k.getModifiers().getRawFlags() & juce::ModifierKeys::allKeyboardModifiers) == modifiers;
    }

    std::set<int> down;
    int modifiers = 0;
};

class KeyboardTest : public testing::Test
{
protected:
    KeyboardTest()
    {
        editor.addAndMakeVisible (inner);
        // The handler asks this hook whether a key is down. keyboard is declared before handler,
        // so it is built before the handler and destroyed after it.
        handler.isHeld = [this] (const juce::KeyPress& k) { return keyboard.isHeld (k); };
    }

    /** What JUCE reports for a physical press and release of keyCode. */
    void press (int keyCode, int repeats = 0)
    {
        keyboard.down.insert (keyCode);
        // The key goes into the down set before the state change is reported, so isHeld already
        // sees it down when the handler asks.
        handler.keyStateChanged (true, &inner);
        // With repeats at 0 there is one keyPressed call; with repeats at 5 there are six, as key
        // repeat would send.
        for (int i = 0; i <= repeats; ++i)
            handler.keyPressed (key (keyCode, juce::ModifierKeys (keyboard.modifiers)), &inner);
    }
    void release (int keyCode)
    {
        keyboard.down.erase (keyCode);
        handler.keyStateChanged (false, &inner);
    }

    Map map;
    TK::FakeEditor editor;
    juce::Component inner;
    FakeKeyboard keyboard;
    // Declared after editor and map, so both exist when the handler is built and are destroyed
    // only after it.
    Handler handler { editor, map };
    juce::StringArray log;
};
} // namespace

TEST (KeyMap, EntriesAreSharedByEqualKeyPresses)
{
    struct Case
    {
        const char* name;
        juce::KeyPress a, b;
        bool same;
    };
    const auto shift = juce::ModifierKeys::shiftModifier;
    // Each case looks up two presses in a fresh map; same says whether they must land on one
    // entry, and this is checked both by address and by map size (1 or 2).
    const Case cases[] = {
        { "description and key code", juce::KeyPress::createFromDescription ("q"), key ('Q'), true },
        { "either letter case", key ('q'), key ('Q'), true },
        { "a text character against none", key ('Q', {}, 'q'), key ('Q'), true },
        { "two different text characters", key ('Q', {}, 'q'), key ('Q', {}, 'Q'), false },
        { "shift makes another key", key ('Q'), key ('Q', shift), false },
        { "special keys by code", juce::KeyPress::createFromDescription ("F1"), key (juce::KeyPress::F1Key), true },
        { "different keys", key ('C'), key ('V'), false },
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        Map map;
        auto& first = map.getEntry (c.a);
        auto& second = map.getEntry (c.b);
        EXPECT_EQ (&first == &second, c.same);
        EXPECT_EQ (map.size(), c.same ? 1u : 2u);
    }
}

TEST_F (KeyboardTest, APhysicalPressRunsPressOnceAndItsReleaseRunsReleaseOnce)
{
    Bindings bindings (map);
    bindings.add ("q", [&] { log.add ("press"); }, [&] { log.add ("release"); });

    // Six keyPressed calls arrive while the key stays down, and only the first runs the press
    // callback.
    press ('Q', 5); // key repeat while held
    EXPECT_EQ (log, juce::StringArray ("press"));
    EXPECT_TRUE (map.getEntry (key ('Q')).isDown);

    release ('Q');
    EXPECT_EQ (log, juce::StringArray ({ "press", "release" }));
    EXPECT_FALSE (map.getEntry (key ('Q')).isDown);
}

TEST_F (KeyboardTest, BindingsOnOneKeyRunInTheOrderTheyWereAdded)
{
    // Two Bindings share one map; 'C' by code and "c" by description both reach its single entry,
    // and callbacks run in the order they were added across both.
    Bindings first (map), second (map);
    first.add ('C', [&] { log.add ("first by code"); });
    second.add ("c", [&] { log.add ("second by description"); });
    first.add ('C', [&] { log.add ("first again"); });
    EXPECT_EQ (map.size(), 1u);

    press ('C');
    EXPECT_EQ (log, juce::StringArray ({ "first by code", "second by description", "first again" }));
}

TEST_F (KeyboardTest, KeysWithAnEntryAreConsumedOthersAreNot)
{
    // getEntry alone creates an entry, and that is enough for keyPressed to consume the key in
    // either letter case; X has no entry, so it returns false.
    map.getEntry (key ('V')); // asked for, never bound
    EXPECT_TRUE (handler.keyPressed (key ('V'), &inner));
    EXPECT_TRUE (handler.keyPressed (key ('v'), &inner));
    EXPECT_FALSE (handler.keyPressed (key ('X'), &inner));
    EXPECT_EQ (map.size(), 1u); // a press adds no entry
}

TEST_F (KeyboardTest, ModifiersMustMatchExactly)
{
    Bindings bindings (map);
    bindings.add ("q", [&] { log.add ("press"); }, [&] { log.add ("release"); });

    for (auto mod : { juce::ModifierKeys::shiftModifier, juce::ModifierKeys::ctrlModifier, juce::ModifierKeys::altModifier })
    {
        SCOPED_TRACE (mod);
        // Each modifier in turn is held alone while Q goes down. The binding was made with no
        // modifiers, so neither call is consumed and nothing runs; release then clears Q before
        // the next round.
        keyboard.modifiers = mod;
        keyboard.down.insert ('Q');
        EXPECT_FALSE (handler.keyStateChanged (true, &inner));
        EXPECT_FALSE (handler.keyPressed (key ('Q', juce::ModifierKeys (mod)), &inner));
        release ('Q');
    }
    EXPECT_TRUE (log.isEmpty());
}

TEST_F (KeyboardTest, LosingFocusReleasesHeldKeys)
{
    Bindings bindings (map);
    bindings.add ("c", [&] { log.add ("press c"); }, [&] { log.add ("release c"); });
    bindings.add ("v", [&] { log.add ("press v"); }, [&] { log.add ("release v"); });

    press ('C');
    handler.globalFocusChanged (&inner); // focus moves inside the editor: still held
    EXPECT_TRUE (map.getEntry (key ('C')).isDown);

    juce::Component elsewhere;
    handler.globalFocusChanged (&elsewhere); // the key-up will never reach the handler
    EXPECT_FALSE (map.getEntry (key ('C')).isDown);
    EXPECT_EQ (log, juce::StringArray ({ "press c", "release c" }));

    // Focus back while the key is still physically down: held again.
    handler.globalFocusChanged (&inner);
    // C is still in keyboard.down, so when focus returns the handler finds it held through isHeld
    // and presses the entry again.
    EXPECT_TRUE (map.getEntry (key ('C')).isDown);
    handler.globalFocusChanged (nullptr);
    EXPECT_FALSE (map.getEntry (key ('C')).isDown);
    EXPECT_FALSE (map.getEntry (key ('V')).isDown);
    // There are four entries: regaining focus added a second "press c", and the focus loss to
    // nullptr added its "release c"; V was never down, so it added nothing.
    EXPECT_EQ (log.size(), 4);
}

TEST (KeyboardLifetime, EntriesOutliveBindingsAndHandlersReleaseOnTheirWayOut)
{
    Map map;
    FakeKeyboard keyboard;
    keyboard.down.insert ('C');
    int released = 0;
    Bindings outer (map);
    outer.add ("c", {}, [&] { ++released; });

    {
        TK::FakeEditor editor;
        // This handler is destroyed while C is still held, and that destruction is what released
        // counts below.
        Handler handler (editor, map);
        handler.isHeld = [&] (const juce::KeyPress& k) { return keyboard.isHeld (k); };
        {
            Bindings inner (map);
            int innerCalls = 0;
            inner.add ("c", [&] { ++innerCalls; });
            // Only the state change is reported, with C already down in the fake keyboard, and
            // that alone runs the inner press once.
            handler.keyStateChanged (true, &editor);
            EXPECT_EQ (innerCalls, 1);
        }
        EXPECT_TRUE (map.getEntry (key ('C')).isDown); // the entry stays in the map
    }
    // The editor closed with the key down: nothing is left held for the next one.
    EXPECT_FALSE (map.getEntry (key ('C')).isDown);
    // The handler's destruction ran the remaining binding's release once; the inner binding had
    // already gone with its press and had no release.
    EXPECT_EQ (released, 1);
    // One entry remains, because both Bindings used the same key and the entry outlived the
    // binding that went out of scope.
    EXPECT_EQ (map.size(), 1u);
}
