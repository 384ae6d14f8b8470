// The arpeggiator settings module: every control on the parameter it names, the transpose pad
// that follows the input, the pads' ends and the octave range that keeps its order.
#include "tests/ui/editor/arp/ArpTestSupport.h"

#include <functional>

using namespace Kelo;
using namespace Kelo::GUI::Plugins::OrvexArp;
using Kelo::Test::click;
using Kelo::Test::tick;

namespace
{
// Puts the whole settings module over the real state through ArpModuleFixture, and adds readers
// for what the transpose slot, its caption and the input toggle show at the moment. Each test
// changes the state or clicks, then calls tick() before reading, because the widgets follow the
// state only when the shared poll runs.
struct ModuleFixture : Kelo::Test::ArpModuleFixture
{
    // The transpose slot's pad is replaced when the player's active flag changes (a later test
    // compares the pointers), so it is looked up again on each call instead of being kept. It is
    // null when the slot holds no PadSelector.
    PadSelector* transposePad() { return dynamic_cast<PadSelector*> (module->transpose.selectorSlot.comp.get()); }
    juce::String transposeCaption()
    {
        auto* label = dynamic_cast<ArpLabel*> (module->transpose.labelSlot.comp.get());
        return label != nullptr ? label->text : "<none>";
    }

    /** The picture the input toggle shows. */
    juce::String inputPicture()
    {
        auto& display = module->inputToggle.toggle.display;
        const auto& images = display.getImages();
        // The array turns the display's index into a picture name: 0 gives images.on, 1
        // images.off, and so on in this order. The input test expects "InputOn.svg" while the
        // player is inactive and "InputOff.svg" while it feeds the arpeggiator.
        const juce::String names[] = { images.on.name,         images.off.name,     images.pressedOn.name,
                                       images.pressedOff.name, images.hoverOn.name, images.hoverOff.name };
        return names[display.getIndex()];
    }

    // These return references so that a test can assign through the parameter, as in key() = 7,
    // and that assignment is what the widgets then poll.
    juce::AudioParameterChoice& key() { return state.params.key.get(); }
    juce::AudioParameterInt& transpose() { return state.params.transpose.get(); }
    juce::AudioParameterInt& octave() { return state.params.octave.get(); }
};
} // namespace

// The same slot shows Pitch (the Transpose parameter) for live input and Key for the player. Here
// key index 7 reads "G", transpose 5 reads "5", and 5 survives a round trip through the key pad.
TEST_F (ModuleFixture, TheInputSwitchTradesThePitchPadForTheKeyPadAndBackWithoutAnUndoStep)
{
    transpose() = 5;
    key() = 7;
    tick();
    ASSERT_NE (transposePad(), nullptr);
    EXPECT_EQ (transposeCaption(), "Pitch");
    EXPECT_EQ (transposePad()->connector.getName(), "Transpose");
    EXPECT_EQ (transposePad()->value.text, "5");
    EXPECT_EQ (inputPicture(), "InputOn.svg");
    // Counted after the setup, so only the two clicks below could add undo entries.
    const auto entries = history().size();

    // The click sets the active flag at once, before any tick, but the pad and caption change only
    // after tick() has polled the flag.
    click (module->inputToggle.toggle.toggle);
    EXPECT_TRUE (state.midiPlayer.active.load());
    tick();
    ASSERT_NE (transposePad(), nullptr);
    EXPECT_EQ (transposeCaption(), "Key");
    EXPECT_EQ (transposePad()->connector.getName(), "Key");
    EXPECT_EQ (transposePad()->value.text, "G");
    EXPECT_EQ (inputPicture(), "InputOff.svg");

    // Switching back leaves the Transpose parameter at 5. The unchanged history count proves that
    // neither click recorded an undo step.
    click (module->inputToggle.toggle.toggle);
    EXPECT_FALSE (state.midiPlayer.active.load());
    tick();
    EXPECT_EQ (transposeCaption(), "Pitch");
    EXPECT_EQ (transposePad()->value.text, "5");
    EXPECT_EQ (transpose().get(), 5);
    EXPECT_EQ (history().size(), entries);
}

TEST_F (ModuleFixture, AnActiveFlagRestoredElsewhereRebuildsTheTransposePad)
{
    auto* before = transposePad();
    // Setting the flag directly, not through the toggle, shows that the module follows the state
    // alone. A new pad object replaces the old one, and the overlay slot empties once the player
    // is active.
    state.midiPlayer.active = true; // as a host state load does
    tick();
    EXPECT_NE (transposePad(), before);
    EXPECT_EQ (transposeCaption(), "Key");
    EXPECT_EQ (transposePad()->connector.getName(), "Key");
    EXPECT_TRUE (module->playerArea.overlaySlot.comp == nullptr);
}

TEST_F (ModuleFixture, PadArrowsStopOrWrapAsTheirParameterSays)
{
    struct Case
    {
        const char* name;
        bool playerActive;
        // The pad is reached through a function called after the tick, because the transpose
        // slot's pad is replaced when playerActive changes and a pad fetched earlier would be the
        // old one.
        std::function<PadSelector&()> pad;
        std::function<void (int)> set;
        std::function<int()> get;
        int from;
        bool next;
        int to;
    };
    auto transposeSlot = [this]() -> PadSelector& { return *transposePad(); };
    auto octavePad = [this]() -> PadSelector& { return module->transpose.octavePad; };
    auto setKey = [this] (int v) { key() = v; };
    auto getKey = [this] { return key().getIndex(); };
    auto setPitch = [this] (int v) { transpose() = v; };
    auto getPitch = [this] { return transpose().get(); };
    auto setOct = [this] (int v) { octave() = v; };
    auto getOct = [this] { return octave().get(); };

    // The key pad wraps between index 11 (B) and 0 (C), while pitch stops at -12 and 12 and octave
    // stops at -3 and 3. For example, next on pitch 12 stays at 12.
    const Case cases[] = {
        { "key: next on B wraps to C", true, transposeSlot, setKey, getKey, 11, true, 0 },
        { "key: previous on C wraps to B", true, transposeSlot, setKey, getKey, 0, false, 11 },
        { "key: next on C gives Db", true, transposeSlot, setKey, getKey, 0, true, 1 },
        { "pitch: next on 12 stays 12", false, transposeSlot, setPitch, getPitch, 12, true, 12 },
        { "pitch: previous on -12 stays -12", false, transposeSlot, setPitch, getPitch, -12, false, -12 },
        { "pitch: next on 0 gives 1", false, transposeSlot, setPitch, getPitch, 0, true, 1 },
        { "octave: next on 3 stays 3", false, octavePad, setOct, getOct, 3, true, 3 },
        { "octave: previous on -3 stays -3", false, octavePad, setOct, getOct, -3, false, -3 },
        { "octave: previous on 0 gives -1", false, octavePad, setOct, getOct, 0, false, -1 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // The flag and tick come first so the transpose slot already holds the pad for this case
        // before the value is set.
        state.midiPlayer.active = c.playerActive;
        tick();
        c.set (c.from);
        // Counted after c.set, so the set itself does not count and only the arrow's step is
        // measured.
        const auto entries = history().size();

        auto& pad = c.pad();
        click (c.next ? pad.next.toggle : pad.previous.toggle);
        EXPECT_EQ (c.get(), c.to);
        // Each click adds exactly one entry, named "Next" or "Prev", even when a clamped end
        // leaves the value unchanged, as in pitch 12 staying 12.
        ASSERT_EQ (history().size(), entries + 1);
        EXPECT_EQ (history()[history().size() - 1], c.next ? "Next" : "Prev");
    }
}

// The minimum pad runs from -1 to 5 and the maximum from 0 to 6, each wrapping at its ends.
// Whenever a change would put the maximum at or below the minimum, the other end is pushed. For
// example, a minimum raised from 4 onto a maximum of 5 moves the maximum to 6, and a maximum of 0
// chosen over a minimum of 2 moves the minimum to -1.
TEST_F (ModuleFixture, TheOctaveRangeAlwaysSpansAtLeastOneOctave)
{
    enum Action
    {
        nextMin,
        prevMin,
        nextMax,
        prevMax,
        chooseMin,
        chooseMax
    };
    struct Case
    {
        const char* name;
        int lowest, highest;
        Action action;
        // Read only by chooseMin and chooseMax; the arrow cases leave it 0.
        int chosen; // for the menu actions
        int expectedLowest, expectedHighest;
    };
    const Case cases[] = {
        { "raising the minimum below the maximum moves nothing else", 1, 4, nextMin, 0, 2, 4 },
        { "raising the minimum onto the maximum pushes it up", 4, 5, nextMin, 0, 5, 6 },
        { "choosing a minimum of 5 under a maximum of 3 gives 6", 2, 3, chooseMin, 5, 5, 6 },
        { "lowering the maximum onto the minimum pushes it down", 0, 1, prevMax, 0, -1, 0 },
        { "choosing a maximum of 0 over a minimum of 2 gives -1", 2, 3, chooseMax, 0, -1, 0 },
        { "the minimum's next at 5 wraps to -1", 5, 6, nextMin, 0, -1, 6 },
        { "the minimum's previous at -1 wraps to 5 and pushes the maximum", -1, 3, prevMin, 0, 5, 6 },
        { "the maximum's previous at 0 wraps to 6", -1, 0, prevMax, 0, -1, 6 },
        { "the maximum's next at 6 wraps to 0 and pushes the minimum", 2, 6, nextMax, 0, -1, 0 },
    };

    auto& range = module->octaveRange;
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        state.octaveRange.lowest = c.lowest;
        state.octaveRange.highest = c.highest;
        // The fields are written directly and then published, so the published pair agrees with
        // them before the action runs.
        state.octaveRange.publish();

        // Fires the menu item whose text is the value in decimal, such as "5". If no item matches,
        // nothing fires and the expectations below fail.
        const auto choose = [] (PadSelector& pad, int value) {
            const auto menu = pad.connector.getMenuChoices();
            for (const auto& item : menu.children)
                if (item.text == juce::String (value))
                    item.action();
        };

        switch (c.action)
        {
            case nextMin: click (range.minPad.next.toggle); break;
            case prevMin: click (range.minPad.previous.toggle); break;
            case nextMax: click (range.maxPad.next.toggle); break;
            case prevMax: click (range.maxPad.previous.toggle); break;
            case chooseMin: choose (range.minPad, c.chosen); break;
            case chooseMax: choose (range.maxPad, c.chosen); break;
        }

        EXPECT_EQ (state.octaveRange.lowest, c.expectedLowest);
        EXPECT_EQ (state.octaveRange.highest, c.expectedHighest);
        const auto published = state.octaveRange.getPublished();
        // The published pair is the shown values plus 2. For example, a range of -1 to 0 publishes
        // 1 and 2, and -1 to 6 publishes 1 and 8.
        EXPECT_EQ (published.first, c.expectedLowest + 2);
        EXPECT_EQ (published.second, c.expectedHighest + 2);

        // The state fields change at the click itself, but the pads' texts follow only after this
        // tick.
        tick();
        EXPECT_EQ (range.minPad.value.text, juce::String (c.expectedLowest));
        EXPECT_EQ (range.maxPad.value.text, juce::String (c.expectedHighest));
    }
}

TEST_F (ModuleFixture, RetriggerIsAnUndoableSwitchAndTheScreenOpensTheQuantizeGrid)
{
    auto& widget = module->retrigger;
    const auto entries = history().size();
    // A single click turns retrigger on and records one undo step named "Retrigger".
    click (widget.retriggerButton.toggle.toggle);
    EXPECT_TRUE (state.params.retrigger.get().get());
    ASSERT_EQ (history().size(), entries + 1);
    EXPECT_EQ (history()[history().size() - 1], "Retrigger");

    // The menu button lies exactly over the screen.
    EXPECT_EQ (widget.quantizeMenu.getBoundsInParent(), widget.quantizeScreen.getBoundsInParent());
    // Before any change, the screen reads "1/4".
    EXPECT_EQ (widget.quantizeValue.text, "1/4");

    // The grid's choices, finest first as host choice menus list them.
    const auto menu = widget.quantizeMenu.connector.getMenuChoices();
    juce::StringArray texts;
    for (const auto& item : menu.children)
        texts.add (item.text);
    EXPECT_EQ (texts.joinIntoString (" "), "1/32 1/16 1/8 1/4 2/4 4/4");

    for (const auto& item : menu.children)
        if (item.text == "1/16")
            item.action();
    // Menu position 1 ("1/16") sets parameter index 4, so the menu order is not the parameter's
    // index order. The screen's text follows only after the tick.
    EXPECT_EQ (state.params.quantize.get().getIndex(), 4);
    tick();
    EXPECT_EQ (widget.quantizeValue.text, "1/16");
}

TEST_F (ModuleFixture, EveryControlSitsWhereItsLayoutEntryPutsIt)
{
    // Entries count in their parent entry's units: "MidiPlayer" (25, 83, 950 x 66 of the
    // 470 x 248 "ArpParamModule") lands at 25, 251, 950 x 200 pixels of this 470 x 750 px module,
    // wider than the module; its own children use its left part.
    const auto area = module->playerArea.getBoundsInParent();
    // Only the vertical axis scales here: 750 / 248 is about 3.02, so 83 units become 251 px and
    // 66 become 200, while the 470 units across stay 470 px. The tolerance of 1 absorbs the
    // rounding to 250.
    EXPECT_NEAR (area.getX(), 25, 1);
    EXPECT_NEAR (area.getY(), 250, 1);
    EXPECT_NEAR (area.getWidth(), 950, 1);
    EXPECT_NEAR (area.getHeight(), 200, 1);
    const auto screen = module->playerArea.screen.getBoundsInParent(); // 0, 7, 410 x 50 of it
    EXPECT_NEAR (screen.getRight(), 410, 1);
    // 25 + 410 = 435, which is at most 470, so the visible screen stays inside the module even
    // though the area runs past it.
    EXPECT_LE (area.getX() + screen.getRight(), module->getWidth());

    // The "ARP" caption has no entry of its own and lands outside the module.
    EXPECT_FALSE (module->getLocalBounds().intersects (module->arpLabel.getBoundsInParent()));

    // Every other child lies at least partly inside the module.
    for (auto* child : module->getChildren())
    {
        // The ARP caption is skipped because the check above requires it to lie outside the
        // module.
        if (child == &module->arpLabel)
            continue;
        EXPECT_TRUE (module->getLocalBounds().intersects (child->getBoundsInParent()));
    }
}

TEST_F (ModuleFixture, DestroyingTheModuleStopsItsPollsBeforeItsChildrenGo)
{
    // sharedPolls turns the poll once first, so listeners already removed are no longer counted.
    // The module must add some listeners while it lives and leave exactly the baseline once it is
    // destroyed.
    EXPECT_GT (Kelo::Test::sharedPolls(), pollsWithoutModule);
    module.reset();
    EXPECT_EQ (Kelo::Test::sharedPolls(), pollsWithoutModule);

    // A change after the module went reaches no callback of it, and leaves no poll behind.
    state.midiPlayer.active = true;
    state.midiPlayer.chooseLibraryFile ("Basics - 2Chord - Bridge.mid");
    // The tick runs every remaining poll after the state change; the count staying at the baseline
    // shows that nothing of the destroyed module registered again.
    tick();
    EXPECT_EQ (Kelo::Test::sharedPolls(), pollsWithoutModule);
}
