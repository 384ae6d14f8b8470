/*
 * Tests the plugin editor frame that wraps a product component. The square screen sets a 500 x 500
 * default with no default corner drawing. The frame must open at the stored or default size and
 * keep every resize square and at least 250 a side. It must write each accepted size into the
 * state's screen dimensions and follow later changes to those dimensions on the message loop.
 * Further tests cover the undo manager the frame creates, undo bringing back a size, the plain
 * editor for a processor without state and the depth-first tree-view search.
 */
#include "frame/processor/WithEditor.h"
#include "tests/frame/processor/ProcessorTestSupport.h"

#include <gtest/gtest.h>

using namespace Kelo;
using namespace Kelo::Test;

namespace
{
/** The product's screen rules: 500 x 500, no default corner drawing. */
struct SquareScreen : Presets::Screen
{
    bool usesDefaultCorner() const override { return false; }
    Dimensions<int> getDefaultSize() const override { return { 500, 500 }; }
};

struct SquareState : TestState
{
    // Installs the square screen before any editor reads it.
    SquareState() { screen = std::make_unique<SquareScreen>(); }
};

using SquareProcessor = Audio::Plugin::Processor<SquareState>;

struct ContentProbe : juce::Component
{
    // Keeps the state it was built with, so a test can check the frame passed the processor's own
    // state.
    explicit ContentProbe (SquareState& s) : state (s) {}
    SquareState& state;
};

using Plugin = Audio::Plugin::WithEditor<SquareProcessor, ContentProbe>;
using Frame = Audio::Plugin::StateEditor<SquareProcessor, ContentProbe>;

std::unique_ptr<Frame> openEditor (Plugin& p)
{
    // createEditor returns a base pointer; a different editor type becomes null here, which the
    // tests assert against.
    return std::unique_ptr<Frame> (dynamic_cast<Frame*> (p.createEditor()));
}

Dimensions<int> stored (Plugin& p)
{
    return p.getTypedState().screen->dimensions;
}
} // namespace

TEST (EditorFrame, FreshStateOpensAtTheDefaultSizeWithTheScreensLimits)
{
    Plugin p;
    auto editor = openEditor (p);
    ASSERT_NE (editor, nullptr);

    EXPECT_EQ (editor->getWidth(), 500);
    EXPECT_EQ (editor->getHeight(), 500);
    EXPECT_EQ (stored (p), (Dimensions<int> { 500, 500 }));

    EXPECT_EQ (editor->getConstrainer(), &editor->constrainer);
    // The frame's minimum is 250 a side and its aspect ratio is 1, which is what keeps every size
    // square.
    EXPECT_EQ (editor->constrainer.getMinimumWidth(), 250);
    EXPECT_EQ (editor->constrainer.getMinimumHeight(), 250);
    EXPECT_DOUBLE_EQ (editor->constrainer.getFixedAspectRatio(), 1.0);
    EXPECT_GE (editor->constrainer.getMaximumWidth(), 16384);
    EXPECT_TRUE (editor->isResizable());

    // The corner works but draws nothing: the product draws its own.
    EXPECT_NE (dynamic_cast<Audio::Plugin::CornerLnF*> (&editor->getLookAndFeel()), nullptr);

    // The product editor covers the frame.
    EXPECT_EQ (editor->editor.getBounds(), editor->getLocalBounds());
    // The product component got the processor's state object itself.
    EXPECT_EQ (&editor->editor.state, &p.getTypedState());
}

TEST (EditorFrame, HostResizesEndInsideTheRulesAndAreStoredForTheNextEditor)
{
    struct Case
    {
        const char* what;
        int width, height;
        int expectedSide;
    };

    // The constrainer keeps the aspect ratio by adjusting one side to the other.
    const Case cases[] = {
        { "square and larger", 800, 800, 800 },
        { "below the minimum", 100, 100, 250 },
        { "wider than high", 700, 400, -1 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        Plugin p;
        auto editor = openEditor (p);
        // Whichever side the constrainer adjusts, the result must be square and at least 250.
        editor->setSize (c.width, c.height);

        EXPECT_EQ (editor->getWidth(), editor->getHeight());
        EXPECT_GE (editor->getWidth(), 250);
        if (c.expectedSide > 0)
        {
            EXPECT_EQ (editor->getWidth(), c.expectedSide);
        }

        // Each accepted size is stored in the state.
        EXPECT_EQ (stored (p), (Dimensions<int> { editor->getWidth(), editor->getHeight() }));
        EXPECT_EQ (editor->editor.getBounds(), editor->getLocalBounds());

        const int side = editor->getWidth();
        // The next editor must open at the stored side, not at the default.
        editor.reset();
        auto next = openEditor (p);
        EXPECT_EQ (next->getWidth(), side);
        EXPECT_EQ (next->getHeight(), side);
    }
}

TEST (EditorFrame, ScreenSizeChangedByALoadReachesTheOpenEditorWithinATick)
{
    Plugin p;
    auto editor = openEditor (p);

    p.getTypedState().screen->dimensions = { 800, 800 };
    // The size reaches the open editor asynchronously, so the loop runs until the width matches or
    // the time limit passes.
    EXPECT_TRUE (runMessageLoopUntil ([&] { return editor->getWidth() == 800; }, 10000));
    EXPECT_EQ (editor->getHeight(), 800);

    // A stored size outside the rules is brought back inside them, and stored so.
    p.getTypedState().screen->dimensions = { 90, 90 };
    EXPECT_TRUE (runMessageLoopUntil ([&] { return editor->getWidth() == 250; }, 10000));
    EXPECT_EQ (stored (p), (Dimensions<int> { 250, 250 }));

    // Unset: back to the default, which is stored.
    p.getTypedState().screen->dimensions = { -1, -1 };
    EXPECT_TRUE (runMessageLoopUntil ([&] { return editor->getWidth() == 500; }, 10000));
    EXPECT_EQ (stored (p), (Dimensions<int> { 500, 500 }));
}

TEST (EditorFrame, NewEditorStartsAnUndoHistoryAtInitThatChildrenFind)
{
    Plugin p;
    auto editor = openEditor (p);

    // The undo interface is found from the product component, a child of the frame.
    auto* manager = dynamic_cast<Undo::Manager*> (&Undo::getInterface (editor->editor));
    ASSERT_NE (manager, nullptr);
    // The history starts with one entry, Init, which cannot be undone.
    EXPECT_EQ (manager->getEntryNames(), juce::StringArray { "Init" });
    EXPECT_FALSE (manager->canUndo());

    // One step, undone: the state comes back.
    manager->beginTransaction();
    p.getTypedState().steps = 3;
    manager->setChanged();
    manager->endTransaction ("Edit");
    manager->undo();
    // 16 is the step count from before the edit.
    EXPECT_EQ (p.getTypedState().steps, 16);
}

TEST (EditorFrame, UndoRestoresTheEditorSizeOfItsSnapshot)
{
    Plugin p;
    auto editor = openEditor (p);
    auto& undo = editor->getUndoInterface();

    // Each pass stores a new size, then records a transaction.
    for (int side : { 600, 900 })
    {
        editor->setSize (side, side);
        undo.beginTransaction();
        undo.setChanged();
        undo.endTransaction ("Resize");
    }

    // Undoing the last transaction goes back to the 600 snapshot, and the editor follows on the
    // message loop.
    undo.undo();
    EXPECT_TRUE (runMessageLoopUntil ([&] { return editor->getWidth() == 600; }, 10000));
}

TEST (EditorFrame, ProcessorWithoutStateGetsAnUnmanagedEditorWithDoNothingUndo)
{
    Audio::ProcessorBase bare;
    Audio::Plugin::Editor editor (bare);

    // Without state there is no undo manager, only an interface that does nothing.
    EXPECT_EQ (dynamic_cast<Undo::Manager*> (&editor.getUndoInterface()), nullptr);
    EXPECT_FALSE (editor.getUndoInterface().canUndo());
    // The frame's own constrainer isn't in use, so the size rules don't apply.
    EXPECT_NE (editor.getConstrainer(), &editor.constrainer);

    // Without those rules, any size is kept as given, even one that isn't square.
    editor.setSize (123, 45);
    EXPECT_EQ (editor.getWidth(), 123);
    EXPECT_EQ (editor.getHeight(), 45);
}

TEST (EditorFrame, NoDeveloperMarkerNoSecondWindow)
{
    Plugin p;
    auto editor = openEditor (p);
    // Without the developer marker, opening the editor creates no top-level window.
    EXPECT_EQ (juce::TopLevelWindow::getNumTopLevelWindows(), 0);
}

TEST (EditorFrame, TreeViewSearchGoesDepthFirstInChildOrder)
{
    // addChildComponent leaves the children hidden; the search finds them all the same.
    juce::Component root, first, nested;
    juce::TreeView deep ("deep"), later ("later");
    root.addChildComponent (first);
    first.addChildComponent (nested);
    nested.addChildComponent (deep);
    root.addChildComponent (later);

    // The nested tree view is found before the later direct child: depth-first in child order.
    EXPECT_EQ (Audio::Plugin::findTreeView (root), &deep);
    // Only the component's children are searched, not the component itself, so a childless tree
    // view yields null.
    EXPECT_EQ (Audio::Plugin::findTreeView (later), nullptr);
}
