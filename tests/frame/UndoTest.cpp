/*
 * Tests Undo::Manager on a small TestState that reflects two properties to JSON. A transaction
 * records a named snapshot only at its outermost end, and only if setChanged was called. Undo and
 * redo reload snapshots through loadFromJson, and a new step discards the redo tail. The history
 * is capped at maxEntries, and the undo and redo parameters drive the same stack. Components reach
 * the manager through the nearest Undo::Holder among their parents, and an Undo::Transaction
 * object closes its gesture even if destroyed early or ended twice.
 */
#include "frame/undo/Undo.h"

#include "core/json/Json.h"

#include <gtest/gtest.h>

using namespace Kelo;
using Undo::Manager;

namespace
{
/** A small reflected state standing in for the product state. */
struct TestState : Undo::State
{
    int notes = 0;
    juce::String name = "start";
    int loads = 0;
    // Set on each reflect, so a test can check which context scope and source the manager passed.
    int lastScope = -1, lastSource = -1;

    void reflect (Reflector& r)
    {
        lastScope = r.context.scope;
        lastSource = r.context.source;
        r.addProperty ("notes", notes);
        r.addProperty ("name", name);
    }

    nlohmann::json toJson (ReflectorContext c) override { return Json::save (*this, c); }
    void loadFromJson (const nlohmann::json& j, ReflectorContext c) override
    {
        // Counts reloads, so a test can prove that an undo with nothing to undo left the state
        // untouched.
        ++loads;
        Json::load (*this, j, c);
    }
};

// Runs one complete recorded step. Without setChanged between begin and end, no entry would be
// added.
void edit (Undo::Interface& m, TestState& s, int notes, const juce::String& step)
{
    m.beginTransaction();
    s.notes = notes;
    m.setChanged();
    m.endTransaction (step);
}
} // namespace

TEST (UndoManager, FreshManagerHoldsOnlyInit)
{
    TestState s;
    Manager m (s);
    EXPECT_FALSE (m.canUndo());
    EXPECT_FALSE (m.canRedo());
    EXPECT_EQ (m.getEntryNames(), juce::StringArray ({ "Init" }));
    // Constructing the manager reflects the state to take the "Init" snapshot, with these context
    // values.
    EXPECT_EQ (s.lastScope, 1);
    EXPECT_EQ (s.lastSource, 3);
}

TEST (UndoManager, OnlyTheOutermostEndOfAChangedTransactionRecords)
{
    TestState s;
    Manager m (s);
    int notifications = 0;
    Events::Listener l;
    l.callback = CallbackFunc ([&] { ++notifications; });
    m.broadcaster.add (l);

    m.beginTransaction();
    // A transaction that never called setChanged adds no entry.
    m.endTransaction ("nothing changed");
    EXPECT_EQ (m.getEntryNames().size(), 1);

    m.beginTransaction();
    m.beginTransaction();
    s.notes = 2;
    m.setChanged();
    // The inner end records nothing, even though the change happened inside it.
    m.endTransaction ("B");
    EXPECT_EQ (m.getEntryNames().size(), 1);
    m.endTransaction ("C");
    // The entry takes the name from the outermost end ("C"), not from the inner one.
    EXPECT_EQ (m.getEntryNames(), juce::StringArray ({ "Init", "C" }));
    EXPECT_EQ (m.getIndex(), 1);
    EXPECT_TRUE (m.canUndo());
    // Listeners are notified once per recorded step, not once per endTransaction call.
    EXPECT_EQ (notifications, 1);
}

TEST (UndoManager, UndoAndRedoRestoreSnapshotsAndANewStepDropsTheRedoTail)
{
    TestState s;
    Manager m (s);
    edit (m, s, 1, "A");
    edit (m, s, 2, "B");

    m.undo();
    EXPECT_EQ (s.notes, 1);
    EXPECT_TRUE (m.canRedo());
    m.redo();
    EXPECT_EQ (s.notes, 2);
    m.undo();

    // After undoing to "A" at index 1, this new step discards "B" and becomes index 2.
    edit (m, s, 7, "D");
    EXPECT_EQ (m.getEntryNames(), juce::StringArray ({ "Init", "A", "D" }));
    EXPECT_EQ (m.getIndex(), 2);
    EXPECT_FALSE (m.canRedo());

    m.undo();
    m.undo();
    EXPECT_EQ (s.notes, 0);
    const int loads = s.loads;
    // At index 0 there is nothing to reload, so the load count stays the same.
    m.undo(); // at Init: nothing happens
    EXPECT_EQ (s.loads, loads);
}

TEST (UndoManager, HistoryIsCappedDroppingTheOldestSteps)
{
    TestState s;
    Manager m (s);
    // With N = maxEntries, there are N + 21 snapshots (Init plus N + 20 steps). The cap keeps the
    // newest N, dropping Init and steps 1 to 20.
    for (int i = 1; i <= Manager::maxEntries + 20; ++i)
        edit (m, s, i, juce::String (i));

    const auto names = m.getEntryNames();
    EXPECT_EQ (names.size(), Manager::maxEntries);
    EXPECT_EQ (names[names.size() - 1], juce::String (Manager::maxEntries + 20));
    EXPECT_EQ (m.getIndex(), Manager::maxEntries - 1);

    while (m.canUndo())
        m.undo();
    // Undoing as far as possible therefore stops at step 21's snapshot, not at Init.
    EXPECT_EQ (s.notes, 21); // the oldest step still held
}

TEST (UndoManager, ParametersDriveUndoAndRedo)
{
    TestState s;
    Manager m (s);
    auto undo = m.createUndoParam();
    auto redo = m.createRedoParam();
    ASSERT_NE (undo, nullptr);
    EXPECT_EQ (undo->getValue(), 0.0f);

    edit (m, s, 3, "A");
    // The undo parameter reads 1 while canUndo is true and 0 otherwise. The redo parameter does
    // the same for canRedo.
    EXPECT_EQ (undo->getValue(), 1.0f);
    EXPECT_EQ (redo->getValue(), 0.0f);
    // The written value is ignored: even false or 0 triggers the action.
    undo->setBool (false); // any write undoes
    EXPECT_EQ (s.notes, 0);
    EXPECT_EQ (redo->getValue(), 1.0f);
    redo->setValueNotifyingHost (0.0f);
    EXPECT_EQ (s.notes, 3);
    EXPECT_FALSE (undo->isHostParameter());
}

namespace
{
struct Frame : juce::Component, Undo::Holder
{
    explicit Frame (TestState& s) : manager (s) {}
    // Returns the manager it owns, so the components below it can find it.
    Undo::Interface& getUndoInterface() override { return manager; }
    Manager manager;
};
} // namespace

TEST (UndoInterface, ComponentsFindTheirNearestHolderAboveThemselves)
{
    TestState s;
    Frame frame (s);
    juce::Component middle, leaf;
    frame.addAndMakeVisible (middle);
    middle.addAndMakeVisible (leaf);

    // The lookup walks up through middle to frame.
    EXPECT_EQ (&Undo::getInterface (leaf), &frame.manager);
    // The component itself is not asked. The frame has no parent holder, so it gets a different
    // interface.
    EXPECT_NE (&Undo::getInterface (frame), &frame.manager); // itself is not asked

    juce::Component orphan;
    // A component with no holder gets an interface that ignores transactions, never reports undo,
    // and returns no parameters.
    auto& none = Undo::getInterface (orphan);
    none.beginTransaction();
    none.setChanged();
    none.endTransaction ("x");
    EXPECT_FALSE (none.canUndo());
    EXPECT_EQ (none.createUndoParam(), nullptr);
}

TEST (UndoTransaction, AComponentDyingMidGestureDoesNotBlockLaterSteps)
{
    TestState s;
    Manager m (s);
    {
        // The transaction is owned by a pointer that goes out of scope before end is called, as a
        // component destroyed mid-gesture would do.
        auto gesture = std::make_unique<Undo::Transaction> (m, "Piano Roll");
        s.notes = 5;
        gesture->setChanged();
        // the component owning the gesture is destroyed before mouse-up
    }
    // Destroying an open transaction with changes records it under its own name.
    EXPECT_EQ (m.getEntryNames(), juce::StringArray ({ "Init", "Piano Roll" }));

    edit (m, s, 6, "Next");
    // The step count rises, so the destroyed transaction did not leave a transaction open.
    EXPECT_EQ (m.getEntryNames().size(), 3);

    // Ending twice, or after the manager died, is harmless.
    auto manager = std::make_unique<Manager> (s);
    Undo::Transaction late (*manager, "late");
    // The second end does nothing.
    late.end();
    late.end();
    Undo::Transaction orphaned (*manager, "orphaned");
    // The manager is destroyed while the transaction still refers to it. The calls below must not
    // reach it.
    manager.reset();
    orphaned.setChanged();
    orphaned.end();
    EXPECT_FALSE (orphaned.isOpen());
}
