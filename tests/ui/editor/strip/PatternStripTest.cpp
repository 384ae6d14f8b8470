// The pattern strip in the product editor: which click selects, copies or pastes, what reaches
// the engine's queue, when the frame moves, the menu, and the pictures of a box by its state.
#include "engine/arp/Keyswitches.h"
#include "product/Processor.h"
#include "tests/ui/editor/pianoroll/EditorTestSupport.h"
#include "ui/editor/strip/PatternPreview.h"

#include <functional>
#include <tuple>
#include <vector>

using namespace Kelo;
using namespace Kelo::Test;
using Kelo::GUI::Plugins::OrvexArp::Modules::PatternPreview;
using Kelo::GUI::Plugins::OrvexArp::Modules::PreviewBox;

namespace
{
using Notes = std::vector<std::tuple<double, double, int, float>>;

// Reduces each step to (start, length, note, velocity), so patterns compare with EXPECT_EQ and
// print readably on failure.
Notes notesOf (const Audio::Plugins::OrvexArp::Pattern& p)
{
    Notes notes;
    for (const auto& s : p.sequencer.steps)
        notes.emplace_back (s.time.start, s.time.length, s.event.noteNum, s.event.velocity);
    return notes;
}

/** The queued editor messages as (status, note, velocity). No block runs here: the test takes
    the audio thread's part to read them and queues them again. */
std::vector<std::tuple<int, int, int>> queued (Audio::Plugins::OrvexArp::LivePatterns& patterns)
{
    std::vector<juce::MidiMessage> messages;
    auto& q = patterns.editorQueue;
    // Draining empties the queue; the loop below puts every message back.
    q.drain ([&messages] (const juce::MidiMessage& m) { messages.push_back (m); });

    std::vector<std::tuple<int, int, int>> out;
    for (const auto& m : messages)
    {
        // Re-posting keeps the queue's size and order unchanged, so later size checks and later
        // reads still see these messages.
        q.post (m);
        const auto* d = m.getRawData();
        // Bytes are status, note number and velocity; 0x90 is a note-on on the first MIDI channel.
        out.emplace_back (d[0], d[1], d[2]);
    }
    return out;
}

/** A snapshot at a larger scale, for the small boxes to be judged by eye. */
void saveScaledSnapshot (juce::Component& c, const juce::String& name, float scale)
{
    auto image = c.createComponentSnapshot (c.getLocalBounds(), true, scale);
    // Snapshots go into a "snapshots" folder under the current working directory, created if it is
    // missing.
    auto file = juce::File::getCurrentWorkingDirectory().getChildFile ("snapshots").getChildFile (name + ".png");
    file.getParentDirectory().createDirectory();
    // juce::FileOutputStream appends to an existing file, so the old picture is deleted first.
    file.deleteFile();
    juce::FileOutputStream out (file);
    juce::PNGImageFormat().writeImageToStream (image, out);
}

// Discards everything queued, so a test's queue checks see only its own clicks.
void clearQueue (Audio::Plugins::OrvexArp::LivePatterns& patterns)
{
    patterns.editorQueue.drain ([] (const juce::MidiMessage&) {});
}

/** The strip in a real editor (1000 x 1000, so one layout unit is one pixel) inside the host
    frame that holds the undo history; placed where the editor's main panel places it. */
struct StripFixture : EditorFixture
{
    StripFixture()
    {
        // 1000 pixels wide, so layout units equal pixels and the bounds checked below are exact
        // numbers.
        frame = std::make_unique<HostFrame> (state, 1000);
        strip = std::make_unique<PatternPreview> (state.livePatterns, state.keyboardMap);
        main().addAndMakeVisible (*strip);
        // Uses the same named placement the editor's main panel uses, so the strip's bounds match
        // the product's.
        main().placeChild (*strip, "PatternPreview");

        // The clipboard is reached through a static getter and outlives each test, so every test
        // starts from a pattern with no steps.
        Audio::Plugins::OrvexArp::Pattern blank;
        blank.sequencer.steps.clear();
        Audio::Plugins::OrvexArp::Pattern::getClipboard().copyFrom (blank);
        clearQueue (state.livePatterns);
    }

    // Keys are released and the strip destroyed while the fixture's state and frame still exist.
    ~StripFixture() override
    {
        holdKeys (false, false);
        strip.reset();
    }

    PreviewBox& box (int i) { return strip->getBox (i); }

    // Writes the key entries' isDown flags directly, without sending key events, which is how the
    // strip reads whether c or v is held.
    void holdKeys (bool c, bool v)
    {
        state.keyboardMap.getEntry (juce::KeyPress ('c')).isDown = c;
        state.keyboardMap.getEntry (juce::KeyPress ('v')).isDown = v;
    }

    // Sends only a mouse-down, straight to the box at its centre, with the left button by default;
    // no mouse-up follows.
    void click (int i, int mods = juce::ModifierKeys::leftButtonModifier)
    {
        auto& b = box (i);
        b.mouseDown (makeMouseEvent (b, b.getLocalBounds().getCentre().toFloat(), juce::ModifierKeys (mods)));
    }

    /** Pattern i gets n notes in row 60 + i, so every pattern differs from the others. */
    void fill (int i, int n)
    {
        // Cast because livePatterns is indexed by size_t.
        auto& seq = state.livePatterns[(size_t) i].sequencer;
        seq.steps.clear();
        // Step k starts at k/n and lasts half of its slot. For example, n = 2 gives starts 0 and
        // 0.5, length 0.25 and velocities 0.3 and 0.4.
        for (int k = 0; k < n; ++k)
            seq.steps.push_back (step (k / (double) n, 0.5 / n, 59 + (i + k) % 11, 0.3f + 0.1f * (float) k));
        // The grid is four divisions per note, so patterns with different n also differ in grid.
        seq.grid = 4 * n;
        // Notifies listeners so the boxes redraw from the new steps.
        seq.broadcaster.notify();
    }

    std::unique_ptr<PatternPreview> strip;
};
} // namespace

TEST_F (StripFixture, EightBoxesShareTheStripInOneRowAndOnlyTheirInnerPartTakesClicks)
{
    ASSERT_EQ (strip->getNumBoxes(), 8);
    EXPECT_EQ (strip->getBounds(), juce::Rectangle<int> (17, 80, 970, 80));

    for (int i = 0; i < 8; ++i)
    {
        auto& wrapper = strip->getWrapper (i);
        const auto cell = wrapper.getBoundsInParent().toFloat();
        // Eight equal cells over 970 pixels, each about 121.25 wide; the one-pixel tolerance
        // absorbs rounding.
        EXPECT_NEAR (cell.getX(), 970.0f / 8.0f * (float) i, 1.0f) << i;
        EXPECT_NEAR (cell.getWidth(), 970.0f / 8.0f, 1.0f) << i;
        EXPECT_NEAR (cell.getHeight(), 80.0f, 1.0f) << i;

        // The box covers the middle 80 percent of its cell; the rest is dead space.
        const auto inner = strip->getLocalArea (&box (i), box (i).getLocalBounds()).toFloat();
        // For example, cell 1 starts near 121.25, so its box starts near 133.4 and is about 97
        // wide.
        EXPECT_NEAR (inner.getX(), cell.getX() + cell.getWidth() * 0.1f, 1.0f) << i;
        EXPECT_NEAR (inner.getWidth(), cell.getWidth() * 0.8f, 1.0f) << i;
        // Vertically the box takes 64 of 80 pixels, with 8 pixels above and below.
        EXPECT_NEAR (inner.getY(), 8.0f, 1.0f) << i;
        EXPECT_NEAR (inner.getHeight(), 64.0f, 1.0f) << i;

        EXPECT_EQ (strip->getComponentAt (inner.getCentre().roundToInt()), &box (i)) << i;
        // 5 percent into the cell lies in the left dead margin, so the hit test must find nothing
        // there.
        const auto margin = juce::Point<float> (cell.getX() + cell.getWidth() * 0.05f, 40.0f);
        EXPECT_EQ (strip->getComponentAt (margin.roundToInt()), nullptr) << i;
        // A y of 4 lies in the 8-pixel band above the box.
        const auto above = juce::Point<float> (cell.getCentreX(), 4.0f);
        EXPECT_EQ (strip->getComponentAt (above.roundToInt()), nullptr) << i;
    }
}

TEST_F (StripFixture, APressActsByTheHeldKeyAndModifiers)
{
    using M = juce::ModifierKeys;
    constexpr int left = M::leftButtonModifier;

    enum Outcome { select, copy, paste };
    struct Case
    {
        const char* name;
        bool c, v;
        int mods;
        Outcome outcome;
    };
    // c takes priority over v, any shift, ctrl or alt modifier turns the press back into a plain
    // select, and the middle button still copies.
    const Case cases[] = {
        { "plain click selects", false, false, left, select },
        { "c held copies", true, false, left, copy },
        { "v held pastes", false, true, left, paste },
        { "c wins over v", true, true, left, copy },
        { "shift+c selects", true, false, left | M::shiftModifier, select },
        { "ctrl+c selects", true, false, left | M::ctrlModifier, select },
        { "alt+v selects", false, true, left | M::altModifier, select },
        { "shift+v selects", false, true, left | M::shiftModifier, select },
        { "middle button with c copies", true, false, M::middleButtonModifier, copy },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // Refilled in each case, so every box differs and any paste or copy is visible in the
        // notes.
        for (int i = 0; i < 8; ++i)
            fill (i, i + 1);
        Audio::Plugins::OrvexArp::Pattern clip;
        clip.sequencer.steps = { step (0.5, 0.25, 64) };
        Audio::Plugins::OrvexArp::Pattern::getClipboard().copyFrom (clip);
        clearQueue (state.livePatterns);
        const auto stepsBefore = undoSteps();
        const auto pattern3 = notesOf (state.livePatterns[3]);

        // Keys are held only for the press and released before the checks.
        holdKeys (c.c, c.v);
        click (3, c.mods);
        holdKeys (false, false);

        const auto& clipboard = Audio::Plugins::OrvexArp::Pattern::getClipboard();
        switch (c.outcome)
        {
            case select:
                // Selecting box 3 queues its keyswitch note-on (29 at velocity 64) and changes
                // nothing else.
                EXPECT_EQ (queued (state.livePatterns), (std::vector<std::tuple<int, int, int>> { { 0x90, 29, 64 } }));
                EXPECT_EQ (notesOf (clipboard), notesOf (clip));
                EXPECT_EQ (notesOf (state.livePatterns[3]), pattern3);
                EXPECT_EQ (undoSteps(), stepsBefore);
                break;
            case copy:
                EXPECT_TRUE (queued (state.livePatterns).empty());
                EXPECT_EQ (notesOf (clipboard), pattern3);
                EXPECT_EQ (notesOf (state.livePatterns[3]), pattern3);
                EXPECT_EQ (undoSteps(), stepsBefore);
                break;
            case paste:
                EXPECT_TRUE (queued (state.livePatterns).empty());
                EXPECT_EQ (notesOf (state.livePatterns[3]), notesOf (clip));
                // A paste is the only outcome that adds an undo step, and it is named "Paste".
                ASSERT_EQ (undoSteps().size(), stepsBefore.size() + 1);
                EXPECT_EQ (undoSteps()[undoSteps().size() - 1], "Paste");
                break;
        }
    }
}

TEST_F (StripFixture, KeysHeldThroughTheEditorsKeyHandlerChooseCopyAndPaste)
{
    fill (1, 3);
    fill (6, 1);
    auto& handler = main().connector.handler;
    // Replaces the handler's held-key query so only this key reports held, then delivers the key
    // press through the handler.
    auto hold = [&] (juce::KeyPress key) {
        handler.isHeld = [key] (const juce::KeyPress& asked) { return asked == key; };
        handler.keyPressed (key, &main());
    };
    auto releaseAll = [&] {
        handler.isHeld = [] (const juce::KeyPress&) { return false; };
        // A key-state change with nothing held should release both c and v.
        handler.keyStateChanged (false, &main());
    };

    hold (juce::KeyPress ('c'));
    click (1);
    releaseAll();
    EXPECT_EQ (notesOf (Audio::Plugins::OrvexArp::Pattern::getClipboard()), notesOf (state.livePatterns[1]));

    hold (juce::KeyPress ('v'));
    click (6);
    releaseAll();
    EXPECT_EQ (notesOf (state.livePatterns[6]), notesOf (state.livePatterns[1]));

    // Released keys: a plain click selects again.
    click (6);
    // Note 35 is box 6's keyswitch, so the click selected instead of pasting again.
    EXPECT_EQ (queued (state.livePatterns), (std::vector<std::tuple<int, int, int>> { { 0x90, 35, 64 } }));
}

TEST_F (StripFixture, CopyingBoxThreeAndPastingIntoBoxFiveIsOneUndoStepThatUndoRevokes)
{
    fill (3, 3);
    fill (5, 1);
    // Processes the fill notifications before the setup is stored, so they are not counted or
    // mixed into the paste.
    pollListenersNow();
    // Adds the "Setup" step, which is why the history below reads Init, Setup, Paste.
    storeSetup();
    const auto pattern3 = notesOf (state.livePatterns[3]);
    const auto pattern5 = notesOf (state.livePatterns[5]);
    // Counts broadcaster notifications from this point on; the paste must fire exactly one.
    NotifyCounter renders (state.livePatterns.broadcaster);

    holdKeys (true, false);
    click (3);
    holdKeys (false, true);
    click (5);
    holdKeys (false, false);

    EXPECT_EQ (notesOf (state.livePatterns[5]), pattern3);
    EXPECT_EQ (state.livePatterns[5].sequencer.grid, state.livePatterns[3].sequencer.grid);
    EXPECT_EQ (renders.count, 1) << "the paste re-renders the playback slots once";
    // The display holds one area per note of the pasted pattern.
    EXPECT_EQ (box (5).display.getAreas().size(), pattern3.size()) << "box 5 shows the pasted notes";
    EXPECT_EQ (undoSteps(), juce::StringArray ({ "Init", "Setup", "Paste" }));
    EXPECT_TRUE (queued (state.livePatterns).empty()) << "neither press selects";

    // Undo restores box 5's old notes; the copied-from pattern 3 is left untouched.
    frame->manager.undo();
    EXPECT_EQ (notesOf (state.livePatterns[5]), pattern5);
    EXPECT_EQ (notesOf (state.livePatterns[3]), pattern3);
}

TEST_F (StripFixture, TheFrameMovesWhenTheEngineSwitchesNotOnTheClick)
{
    auto& current = state.livePatterns.getLiveSlots().current;
    ASSERT_EQ (current.load(), 0);
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ (box (i).active, i == 0) << i;

    // The click only queues the keyswitch; current is still 0, so the frame stays on box 0.
    click (6);
    pollListenersNow();
    EXPECT_TRUE (box (0).active);
    EXPECT_FALSE (box (6).active);

    // A click on the current pattern queues its keyswitch again; the frame stays.
    click (0);
    // Both keyswitches are still queued, in click order: box 6's note 35, then box 0's note 24.
    EXPECT_EQ (queued (state.livePatterns), (std::vector<std::tuple<int, int, int>> { { 0x90, 35, 64 }, { 0x90, 24, 64 } }));

    current.store (6); // what the audio thread does when it takes the switch
    pollListenersNow();
    ASSERT_TRUE (box (6).active);
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ (box (i).active, i == 6) << i;
}

TEST_F (StripFixture, EveryBoxQueuesItsOwnKeyswitchNoteAndAFullQueueDropsTheClick)
{
    for (int i = 0; i < 8; ++i)
        click (i);

    std::vector<std::tuple<int, int, int>> expected;
    // One keyswitch note per box, rising with the box index.
    for (int note : { 24, 26, 28, 29, 31, 33, 35, 36 })
        expected.emplace_back (0x90, note, 64);
    EXPECT_EQ (queued (state.livePatterns), expected);

    // Fills the queue to capacity with pattern 0's trigger.
    while (state.livePatterns.editorQueue.size() < Sequencer::MessageQueue::queueCapacity)
        state.livePatterns.triggerPattern (0);
    click (7);
    EXPECT_EQ (state.livePatterns.editorQueue.size(), Sequencer::MessageQueue::queueCapacity);
    // The last entry is still 24, the note triggerPattern (0) queued, so box 7's note 36 was
    // dropped.
    EXPECT_EQ (std::get<1> (queued (state.livePatterns).back()), 24);
}

TEST_F (StripFixture, TheMenuOffersCopyPasteAndSelectWithTheBoxsKeyswitchName)
{
    const char* names[] = { "C0", "D0", "E0", "F0", "G0", "A0", "B0", "C1" };
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ (PatternPreview::getKeyswitchName (i), names[i]) << i;
    // Indices outside 0 to 7 have no keyswitch name.
    EXPECT_EQ (PatternPreview::getKeyswitchName (8), "");
    EXPECT_EQ (PatternPreview::getKeyswitchName (-1), "");

    fill (7, 2);
    fill (2, 4);
    auto menu = strip->createMenu (7);
    std::vector<const juce::PopupMenu::Item*> items;
    for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
        items.push_back (&it.getItem());

    ASSERT_EQ (items.size(), 3u);
    // Menu order is Copy, Paste, Select, with the shortcut keys C and V and the box's keyswitch
    // name as the third shortcut.
    const std::pair<const char*, const char*> expected[] = { { "Copy", "C" }, { "Paste", "V" }, { "Select", "C1" } };
    for (size_t k = 0; k < 3; ++k)
    {
        EXPECT_EQ (items[k]->text, expected[k].first);
        EXPECT_EQ (items[k]->shortcutKeyDescription, expected[k].second);
        EXPECT_TRUE (items[k]->isEnabled);
        EXPECT_FALSE (items[k]->isTicked);
    }

    // Select queues box 7's keyswitch, 36, as a click would.
    items[2]->action();
    EXPECT_EQ (queued (state.livePatterns), (std::vector<std::tuple<int, int, int>> { { 0x90, 36, 64 } }));

    items[0]->action();
    EXPECT_EQ (notesOf (Audio::Plugins::OrvexArp::Pattern::getClipboard()), notesOf (state.livePatterns[7]));
    // Stores a setup after the copy, so the paste that follows is the only step after "Setup".
    storeSetup();

    auto menu2 = strip->createMenu (2);
    // Two next() calls land on the second item, Paste.
    juce::PopupMenu::MenuItemIterator it (menu2);
    it.next();
    it.next();
    it.getItem().action(); // "Paste"
    EXPECT_EQ (notesOf (state.livePatterns[2]), notesOf (state.livePatterns[7]));
    EXPECT_EQ (undoSteps(), juce::StringArray ({ "Init", "Setup", "Paste" }));

    // A menu that closes after its strip is gone does nothing.
    auto late = strip->createMenu (4);
    strip.reset();
    // Emptied here, so the check below sees only what the late action queues.
    clearQueue (state.livePatterns);
    juce::PopupMenu::MenuItemIterator lateIt (late);
    lateIt.next();
    lateIt.next();
    lateIt.next();
    lateIt.getItem().action();
    EXPECT_TRUE (queued (state.livePatterns).empty());
}

TEST_F (StripFixture, TheRightButtonOpensTheMenuInsteadOfActingAndASecondPressClosesIt)
{
    // c is held, yet the right button must neither copy nor select.
    holdKeys (true, false);
    click (4, juce::ModifierKeys::rightButtonModifier);
    EXPECT_TRUE (queued (state.livePatterns).empty());
    // Empty because the fixture blanked the clipboard and nothing was copied.
    EXPECT_TRUE (notesOf (Audio::Plugins::OrvexArp::Pattern::getClipboard()).empty());
    EXPECT_TRUE (strip->isMenuShowing());

    // A second right-button press on the same box closes the menu instead of opening another.
    click (4, juce::ModifierKeys::rightButtonModifier);
    ASSERT_TRUE (dispatchPendingMessages()); // the dismissed menu's answer
    EXPECT_FALSE (strip->isMenuShowing());
    EXPECT_TRUE (queued (state.livePatterns).empty());
}

TEST_F (StripFixture, TheOutlineShowsActiveThenHoveredThenPlain)
{
    fill (0, 3);
    fill (1, 2);
    fill (2, 5);
    pollListenersNow();

    const auto white = juce::Colours::white;
    // Expected outline colours per state, plus the box's inner fill.
    const juce::Colour hover (200, 100, 200), plain (100, 50, 100), inside (20, 5, 5);

    auto& b = box (1);
    const int midY = b.getHeight() / 2;
    // The outline covers at least the two leftmost columns and the rightmost column at mid-height.
    EXPECT_EQ (pixelAt (b, 0, midY), plain);
    EXPECT_EQ (pixelAt (b, 1, midY), plain);
    EXPECT_EQ (pixelAt (b, b.getWidth() - 1, midY), plain);
    EXPECT_EQ (pixelAt (b, 3, 3), inside) << "the PreviewBack fill";

    // Hovered by the box itself or anything inside it; nothing or another box clears it.
    b.hoverOver (&b.display);
    EXPECT_TRUE (b.hovered);
    EXPECT_EQ (pixelAt (b, 0, midY), hover);
    b.hoverOver (&box (2));
    EXPECT_FALSE (b.hovered);
    b.hoverOver (&b);
    EXPECT_TRUE (b.hovered);
    b.setActive (true);
    // With both active and hovered set, the outline is white.
    EXPECT_EQ (pixelAt (b, 0, midY), white) << "active wins over hovered";
    b.hoverOver (nullptr);
    EXPECT_FALSE (b.hovered);
    b.setActive (false);
    EXPECT_EQ (pixelAt (b, 0, midY), plain);

    // With no mouse over any component the poll clears a hover within one tick.
    b.hoverOver (&b);
    // The check runs only when no real component is under the system mouse, because otherwise the
    // poll would follow the real pointer.
    if (PreviewBox::findComponentUnderMouse() == nullptr)
    {
        pollListenersNow();
        EXPECT_FALSE (b.hovered);
    }

    box (2).hoverOver (&box (2));
    box (0).setActive (true);
    // One picture at layout scale and one at three times, for judging the small boxes by eye.
    saveSnapshot (*strip, "pattern-strip-1000");
    saveScaledSnapshot (*strip, "pattern-strip-x3", 3.0f);
}

TEST (PatternStripWithProcessor, AClickOnABoxSwitchesTheEnginesPatternThroughTheEditorQueue)
{
    // Swallows warnings from the processor's setup so the test output stays clean.
    GUI::Helpers::ScopedWarningSink quiet ([] (const juce::String&) {});
    Audio::Plugins::OrvexArp::Processor processor;
    processor.prepareToPlay (48000.0, 512);
    auto& state = processor.getTypedState();
    auto& live = state.livePatterns.getLiveSlots();

    // No host position: the internal clock runs, so a switch waits for the next line of the
    // "Quantize" grid. 4/4 at the default tempo is a few hundred blocks.
    juce::AudioBuffer<float> audio (2, 512);
    juce::MidiBuffer midi;
    // Processes blocks until done() holds, giving up after 1000 blocks, and returns whether it
    // finally held.
    auto playUntil = [&] (std::function<bool()> done) {
        for (int i = 0; i < 1000 && ! done(); ++i)
        {
            midi.clear();
            processor.processBlock (audio, midi);
        }
        return done();
    };

    // A whole 4/4 bar between grid lines; the default preset may have queued a switch of its
    // own: let the engine take it first, then leave the grid line behind.
    auto& quantize = state.params.quantize.get();
    quantize.setValueNotifyingHost (quantize.convertTo0to1 (0.0f));
    // Waits until the editor queue is empty and no switch is armed, where a negative queued value
    // means none.
    playUntil ([&] { return state.livePatterns.editorQueue.size() == 0 && live.queued.load() < 0; });
    int blocks = 0;
    // Ten more blocks, to move past the grid line the earlier switch used.
    playUntil ([&] { return ++blocks > 10; });
    const int before = live.current.load();
    // Four boxes ahead, wrapping: for example, before 6 gives target 2, so the target is never the
    // current box.
    const int target = (before + 4) % 8;

    HostFrame frame (state, 1000);
    PatternPreview strip (state.livePatterns, state.keyboardMap);
    frame.editor.getMain()->addAndMakeVisible (strip);
    frame.editor.getMain()->placeChild (strip, "PatternPreview");
    ASSERT_TRUE (strip.getBox (before).active);

    auto& box = strip.getBox (target);
    box.mouseDown (makeMouseEvent (box, box.getLocalBounds().getCentre().toFloat()));
    // The click's only effect so far is a single queued message.
    EXPECT_EQ (state.livePatterns.editorQueue.size(), 1);
    pollListenersNow();
    EXPECT_EQ (live.current.load(), before) << "nothing switches before the audio thread runs";
    EXPECT_FALSE (box.active);

    // The next block takes the keyswitch from the queue and arms the switch; the frame stays.
    midi.clear();
    // One block moves the keyswitch from the editor queue into the engine's armed switch.
    processor.processBlock (audio, midi);
    EXPECT_EQ (state.livePatterns.editorQueue.size(), 0);
    EXPECT_EQ (live.queued.load(), target);
    const int note = Audio::Plugins::OrvexArp::keyswitchNoteFor (target);
    // The keyswitch is consumed by the engine and must not appear as a note-on in the block's MIDI
    // output.
    for (const auto m : midi)
        EXPECT_FALSE (m.getMessage().isNoteOn() && m.getMessage().getNoteNumber() == note) << "the keyswitch is not played";
    pollListenersNow();
    EXPECT_TRUE (strip.getBox (before).active);
    EXPECT_FALSE (box.active);

    // At the grid line the engine switches, and the frame follows within a poll.
    ASSERT_TRUE (playUntil ([&] { return live.current.load() == target; }));
    pollListenersNow();
    EXPECT_TRUE (box.active);
    EXPECT_FALSE (strip.getBox (before).active);
}
