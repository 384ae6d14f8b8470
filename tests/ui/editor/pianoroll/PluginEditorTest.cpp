/*
 * Tests the product plugin wrapped with the piano-roll editor. The first test opens the editor
 * through the plugin's own createEditor and checks its default size, its resize limits and its
 * look-and-feel. It then checks that a resized size is saved with getStateInformation and comes
 * back in a second instance. The second test double-clicks the piano roll and checks that the
 * click adds one step to the current live pattern, fires the pattern broadcaster and records one
 * "Piano Roll" undo entry, and that undo then removes the step.
 */
#include "tests/ui/editor/pianoroll/EditorTestSupport.h"

#include "frame/processor/Processor.h"
#include "frame/processor/WithEditor.h"

using namespace Kelo;
using namespace Kelo::Test;

namespace
{
// The product's processor chain and editor, without the engine's block processing.
using ProductProcessor = Audio::Plugin::Processor<Audio::Plugins::OrvexArp::State>;
using Plugin = Audio::Plugin::WithEditor<ProductProcessor, Roll::Editor>;
using Frame = Audio::Plugin::StateEditor<ProductProcessor, Roll::Editor>;

// The editor comes back as a raw pointer from createEditor, so it is cast to the StateEditor type
// and owned here. Any other editor type gives a null pointer, which the tests assert against
// before they use it.
std::unique_ptr<Frame> open (Plugin& p)
{
    return std::unique_ptr<Frame> (dynamic_cast<Frame*> (p.createEditor()));
}
} // namespace

TEST (PluginEditor, OpensAtTheDefaultSizeKeepsItsAspectAndRestoresItsSize)
{
    GUI::Helpers::ScopedWarningSink quiet ([] (const juce::String&) {});
    Plugin p;
    auto editor = open (p);
    ASSERT_NE (editor, nullptr);

    // The editor opens at 500 x 500. The inner piano-roll editor fills its whole local area.
    EXPECT_EQ (editor->getBounds(), juce::Rectangle<int> (0, 0, 500, 500));
    EXPECT_EQ (editor->editor.getBounds(), editor->getLocalBounds());
    EXPECT_EQ (editor->constrainer.getMinimumWidth(), 250);
    EXPECT_EQ (editor->constrainer.getMinimumHeight(), 250);
    EXPECT_DOUBLE_EQ (editor->constrainer.getFixedAspectRatio(), 1.0);
    EXPECT_NE (dynamic_cast<Audio::Plugin::CornerLnF*> (&editor->getLookAndFeel()), nullptr);

    // The constrainer has a fixed aspect ratio of 1.0, so the 720 x 400 request ends square. The
    // test checks only that width equals height and keeps whatever side results.
    editor->setSize (720, 400);
    EXPECT_EQ (editor->getWidth(), editor->getHeight());
    EXPECT_EQ (editor->editor.getBounds(), editor->getLocalBounds());
    const int side = editor->getWidth();

    // The size travels with the host state into another instance.
    juce::MemoryBlock saved;
    p.getStateInformation (saved);
    editor.reset();

    Plugin restored;
    restored.setStateInformation (saved.getData(), (int) saved.getSize());
    // The restored screen width is waited for on the message loop instead of being read at once.
    // The wait gives up after the given limit, and the assertion then fails.
    ASSERT_TRUE (runMessageLoopUntil ([&] { return restored.getTypedState().screen->dimensions.width == side; }, 10000));
    auto reopened = open (restored);
    EXPECT_EQ (reopened->getWidth(), side);
    EXPECT_EQ (reopened->getHeight(), side);
}

TEST (PluginEditor, GesturesReachTheProcessorsStateAsOneUndoStepEach)
{
    GUI::Helpers::ScopedWarningSink quiet ([] (const juce::String&) {});
    Plugin p;
    auto editor = open (p);
    auto& state = p.getTypedState();
    auto& undo = dynamic_cast<Undo::Manager&> (editor->getUndoInterface());
    EXPECT_EQ (undo.getEntryNames(), juce::StringArray { "Init" });

    // The current live slot is clamped to 0..7 before it indexes livePatterns, so an out-of-range
    // value such as 9 still picks slot 7.
    const int current = juce::jlimit (0, 7, (int) state.livePatterns.getLiveSlots().current.load());
    auto& roll = *editor->editor.getMain()->editingArea.getPianoRoll();
    auto& steps = state.livePatterns[(size_t) current].sequencer.steps;
    const auto before = steps.size();
    // Counts broadcasts from the live patterns. The count is checked to be above zero once the
    // note is added.
    NotifyCounter renders (state.livePatterns.broadcaster);

    // A double-click at the top left creates a note in row 69 on step 0.
    const juce::Point<float> topLeft (1.0f, 1.0f);
    // Each event is built at the same point with the left button. Only the click count differs, so
    // the second press reads as the second half of a double-click.
    auto click = [&] (int clicks) { return makeMouseEvent (roll, topLeft, juce::ModifierKeys::leftButtonModifier, topLeft, clicks); };
    // One single click comes first, then a press with count 2 followed by mouseDoubleClick and a
    // release, in the order a real double-click arrives.
    roll.mouseDown (click (1));
    roll.mouseUp (click (1));
    roll.mouseDown (click (2));
    roll.mouseDoubleClick (click (2));
    roll.mouseUp (click (2));

    ASSERT_EQ (steps.size(), before + 1);
    EXPECT_EQ (steps.back().event.noteNum, 69);
    EXPECT_DOUBLE_EQ (steps.back().time.start, 0.0);
    EXPECT_GT (renders.count, 0);
    EXPECT_EQ (undo.getEntryNames(), juce::StringArray ({ "Init", "Piano Roll" }));

    saveSnapshot (*editor, "plugin-editor-500");

    // Undo must take the state back to the step count it had before the gesture.
    undo.undo();
    EXPECT_EQ (state.livePatterns[(size_t) current].sequencer.steps.size(), before);
}
