#pragma once

// A product editor in a stand-in host frame (the undo holder), and mouse and key input made
// without a window. Positions come from the piano roll's own size, never fixed pixels.

#include "frame/undo/Undo.h"
#include "tests/product/ProductStateSupport.h"
#include "tests/support/MessageLoop.h"
#include "tests/support/NotifyCounter.h"
#include "tests/ui/toolkit/ToolkitTestSupport.h"
#include "ui/editor/frame/Editor.h"
#include "ui/toolkit/images/Images.h"

#include <gtest/gtest.h>

#include <memory>

namespace Kelo::Test
{
namespace Roll = GUI::Plugins::OrvexArp;

/** The host-facing frame: holds the undo history and the product editor, 500 x 500. */
struct HostFrame : juce::Component, Undo::Holder
{
    explicit HostFrame (Audio::Plugins::OrvexArp::State& s, int side = 500) : manager (s), editor (s)
    {
        addAndMakeVisible (editor);
        setSize (side, side);
        editor.setBounds (getLocalBounds());
        setVisible (true);
    }

    Undo::Interface& getUndoInterface() override { return manager; }

    Undo::Manager manager;
    Roll::Editor editor;
};

struct EditorFixture : ::testing::Test
{
    EditorFixture()
    {
        juce::ModifierKeys::currentModifiers = {};
        frame = std::make_unique<HostFrame> (state);
    }

    ~EditorFixture() override
    {
        juce::ModifierKeys::currentModifiers = {};
        frame.reset();
    }

    Roll::Main& main() { return *frame->editor.getMain(); }
    Roll::PianoRoll& roll() { return *main().editingArea.getPianoRoll(); }
    Roll::SeqController& controller() { return main().connector.seqControllerOwner.getController(); }
    Sequencer::Modifiers::StepPulseSequencer& sequencer() { return state.livePatterns[0].sequencer; }
    Sequencer::TimedEvents& steps() { return sequencer().steps; }

    /** Puts notes into the current pattern as a load would, and lets the boxes follow. */
    void setNotes (std::initializer_list<Sequencer::TimedEvent> notes, int grid = 4)
    {
        sequencer().grid = grid;
        steps() = Sequencer::TimedEvents (notes);
        sequencer().broadcaster.notify();
        pollListenersNow(); // the grid follows the step count on the shared timer
    }

    double width() { return roll().getWidth(); }
    double height() { return roll().getHeight(); }

    /** The middle of a cell: start fraction x, row. */
    juce::Point<float> at (double x, int row)
    {
        return { (float) (x * width()), (float) ((69 - row + 0.5) / 11.0 * height()) };
    }

    juce::Point<float> atNote (int position)
    {
        const auto& n = steps()[(size_t) position];
        return at (n.time.start + n.time.length / 2.0, n.event.noteNum);
    }

    /** Offsets as fractions of the piano roll's width and height (upwards positive). */
    juce::Point<float> offset (juce::Point<float> from, double u, double w)
    {
        return { from.x + (float) (u * width()), from.y - (float) (w * height()) };
    }

    juce::MouseEvent event (juce::Point<float> pos, juce::ModifierKeys mods, int clicks = 1)
    {
        juce::ModifierKeys::currentModifiers = mods;
        return makeMouseEvent (roll(), pos, mods.withFlags (juce::ModifierKeys::leftButtonModifier), pressPos, clicks);
    }

    void press (juce::Point<float> pos, juce::ModifierKeys mods = {})
    {
        pressPos = pos;
        roll().mouseDown (event (pos, mods));
    }

    void drag (juce::Point<float> pos, juce::ModifierKeys mods = {})
    {
        auto e = event (pos, mods);
        roll().mouseDrag (e);
        if (roll().lasso.isActive())
            roll().lasso.mouseDrag (e);
    }

    void release (juce::Point<float> pos, juce::ModifierKeys mods = {})
    {
        auto e = event (pos, mods);
        roll().mouseUp (e);
        roll().lasso.mouseUp (e);
    }

    void gesture (juce::Point<float> from, juce::Point<float> to, juce::ModifierKeys mods = {})
    {
        press (from, mods);
        drag (to, mods);
        release (to, mods);
    }

    /** A double-click as JUCE delivers it: press, release, press, double-click, release. */
    void doubleClick (juce::Point<float> pos)
    {
        press (pos);
        release (pos);
        press (pos);
        roll().mouseDoubleClick (event (pos, {}, 2));
        release (pos);
    }

    /** A key press through the editor's key handler, as JUCE delivers it. */
    void key (const juce::KeyPress& k)
    {
        auto& handler = main().connector.handler;
        const auto z = juce::KeyPress ('z');
        handler.isHeld = [this, k, z] (const juce::KeyPress& asked) { return asked == k || (zHeld && asked == z); };
        handler.keyPressed (k, &main());
        handler.isHeld = [this, z] (const juce::KeyPress& asked) { return zHeld && asked == z; };
        handler.keyStateChanged (false, &main());
    }

    /** Holds Z alone (the velocity tool) while set. */
    void holdZ (bool down)
    {
        zHeld = down;
        auto& entry = state.keyboardMap.getEntry (juce::KeyPress ('z'));
        entry.isDown = down;
        entry.broadcaster.notify();
    }

    /** An undo step holding the notes put in place, for undo to come back to. */
    void storeSetup()
    {
        frame->manager.beginTransaction();
        frame->manager.setChanged();
        frame->manager.endTransaction ("Setup");
    }

    juce::StringArray undoSteps() { return frame->manager.getEntryNames(); }

    /** Missing pictures are recorded, never shown in a box. */
    juce::StringArray warnings;
    GUI::Helpers::ScopedWarningSink warningSink { [this] (const juce::String& m) { warnings.add (m); } };
    Audio::Plugins::OrvexArp::State state;
    std::unique_ptr<HostFrame> frame;
    juce::Point<float> pressPos;
    bool zHeld = false;
};

} // namespace Kelo::Test
