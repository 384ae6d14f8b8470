#pragma once

#include "core/events/SharedTimer.h"
#include "frame/undo/Undo.h"
#include "ui/editor/pianoroll/Grid.h"
#include "ui/editor/pianoroll/NotesDisplay.h"
#include "ui/editor/pianoroll/SeqController.h"
#include "ui/toolkit/gestures/Lasso.h"
#include "ui/toolkit/keyboard/Keyboard.h"
#include "ui/toolkit/widgets/Widget.h"

#include <memory>

// Message thread only: mouse and key handlers edit the pattern in place, and the audio thread
// plays the edit once update has re-rendered the playback slots.

namespace Kelo::GUI::Plugins::OrvexArp
{
/** Where the user edits the current pattern's notes: select, lasso, move, resize, Alt-copy,
    draw and erase with the pencil, change velocities, and the keyboard commands. A gesture
    (press to release, or a double-click) is one undo step "Piano Roll"; the edits inside it
    only mark it changed.

    Rows 59 (bottom) to 69 (top) each take one eleventh of the height; note start and length are
    fractions of the width. */
class PianoRoll : public Widget
{
public:
    enum Brush
    {
        cursor = 0,
        pencil = 1,
        velocity = 2
    };

    PianoRoll (SeqController& controller, Keyboard::Map& keyMap, UIState& uiState);
    /** A gesture still open (the pattern switched during a drag) is finished as a release
        would, so its undo transaction never stays open. */
    ~PianoRoll() override;

    void mouseMove (const juce::MouseEvent& e) override;
    void mouseEnter (const juce::MouseEvent& e) override;
    void mouseExit (const juce::MouseEvent& e) override;
    void mouseDown (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;
    void mouseDoubleClick (const juce::MouseEvent& e) override;
    void resized() override;

    /** The note area under the event, or null; also sets the drag mode. */
    NoteDisplayArea* findNoteAt (const juce::MouseEvent& e);
    juce::MouseCursor updateMouseCursor();
    void brushListener();

    /** The velocity tool while Z alone is held, else the stored brush. */
    int getEffectiveBrush() const;

    void shortcutDelete();
    void shortcutSelectAll();
    /** Keys 1, 2, 3: ends the running gesture and selects the tool. */
    void selectTool (int brush);
    /** Ends the lasso and any open gesture, resolves overlaps and stores the result. */
    void endGesture();

    bool isGestureOpen() const { return gesture != nullptr; }
    int getDragMode() const { return dragMode; }

    bool dragged = false;
    SeqController& controller;
    Kelo::Sequencer::Modifiers::StepPulseSequencer& sequencer;
    UIState& uiState;
    NotesDisplay notes;
    Grid grid;
    Lasso::Display lasso;
    Keyboard::Bindings bindings;

private:
    void finishGesture();
    void pencilStep (const juce::MouseEvent& e);
    void velocityDrag (double w);
    void cursorDrag (double u, double w);
    bool isValidSelected (int position) const;

    Keyboard::Entry& zKey;
    juce::Component::SafePointer<NoteDisplayArea> hitArea;
    int dragMode = 2;
    std::unique_ptr<Undo::Transaction> gesture;
    std::unique_ptr<Events::ValueListenerDetails::Base> brushValueListener;
};

namespace NoteMoves
{
/** Where a dragged note lands: start s0 + u (snapped to n steps when snap is set), the
    length cut at the pattern's ends, the row moved by the vertical fraction w. */
Kelo::Sequencer::TimedEvent move (const Kelo::Sequencer::TimedEvent& from, double u, double w, bool snap, int n);
/** The right edge dragged by u; the start stays. */
Kelo::Sequencer::TimedEvent resizeEnd (const Kelo::Sequencer::TimedEvent& from, double u, bool snap, int n);
/** The left edge dragged by u; the end stays. */
Kelo::Sequencer::TimedEvent resizeStart (const Kelo::Sequencer::TimedEvent& from, double u, bool snap, int n);
} // namespace NoteMoves

} // namespace Kelo::GUI::Plugins::OrvexArp
