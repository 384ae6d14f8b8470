/*
 * Lets the user edit one pattern's notes with the mouse and keys, turning pointer distances into
 * fractions of the pattern and handing each edit to SeqController. A press opens an undo
 * transaction that lasts until its release, a double-click or a tool change, so every edit inside
 * it becomes one step. With the cursor tool, findNoteAt chooses the note and the drag mode, and
 * mouseDown copies the notes into dragSnapshot. Each later drag event works out every selected
 * note again from that copy with the NoteMoves functions. The pencil fills or clears grid cells
 * through Grid instead.
 */
#include "ui/editor/pianoroll/PianoRoll.h"

#include "core/resources/BinaryRegistry.h"
#include "engine/sequencer/GridSnap.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

namespace Kelo::GUI::Plugins::OrvexArp
{
using Audio::Plugins::OrvexArp::Pattern;

namespace NoteMoves
{
Kelo::Sequencer::TimedEvent move (const Kelo::Sequencer::TimedEvent& from, double u, double w, bool snap, int n)
{
    // The result keeps every field of from; only its time and noteNum change below.
    auto to = from;
    const double l0 = from.time.length;
    double s = from.time.start + u;

    if (snap)
    {
        // Snapped, a note stops at the pattern start with its length (at most the pattern).
        Ranges::Span<double> snapped { s, l0 };
        // Only the start is snapped; the length stays as it was.
        Kelo::Sequencer::snapToGrid (n, snapped, true, false);
        s = snapped.start;
    }

    if (s < 0.0)
    {
        // Free, the part left of the pattern start is cut off.
        to.time.start = 0.0;
        // Example: start 0.1, length 0.2, u -0.15 gives s -0.05, so the note becomes start 0,
        // length 0.15; what is left never drops below 0.01.
        to.time.length = std::min (std::max (l0 + s, 0.01), 1.0);
    }
    else if (s + l0 > 1.0)
    {
        // Example: start 0.7, length 0.2, u 0.2 gives s 0.9, so the length is cut to 0.1; a start
        // at or past 1 becomes the last 0.01 of the pattern.
        to.time.start = s >= 1.0 ? 0.99 : s;
        to.time.length = s >= 1.0 ? 0.01 : 1.0 - s;
    }
    else
    {
        to.time.start = s;
        to.time.length = l0;
    }

    // Rows are taken in tenths of the height from row 59 up.
    const double v = from.event.noteNum * 0.1 + (-5.9) + w;
    // Below zero lands on row 59 and above one is capped at 69. Example: row 59 with w 0.25 gives
    // v 0.25, then 2.5 + 59, truncated to 61.
    to.event.noteNum = v < 0.0 ? 59 : (int) std::trunc (std::min (v, 1.0) * 10.0 + 59.0);
    return to;
}

Kelo::Sequencer::TimedEvent resizeEnd (const Kelo::Sequencer::TimedEvent& from, double u, bool snap, int n)
{
    auto to = from;
    const double s0 = from.time.start;
    const double e = s0 + from.time.length + u;
    // Example: start 0.25, length 0.25, u 0.6 gives e 1.1, so the end is capped at 1 and the
    // length is 0.75; an end pulled left of s0 + 0.01 leaves length 0.01.
    to.time.length = std::max (e < s0 + 0.01 ? 0.01 : std::min (e, 1.0) - s0, 0.0);

    if (snap)
        Kelo::Sequencer::snapToGrid (n, to.time, false, true);

    return to;
}

Kelo::Sequencer::TimedEvent resizeStart (const Kelo::Sequencer::TimedEvent& from, double u, bool snap, int n)
{
    auto to = from;
    const double s0 = from.time.start;
    const double l = juce::jlimit (0.0, 1.0, s0 + u);
    const double e0 = s0 + from.time.length;
    const double gap = e0 - l;

    if (! snap)
    {
        // Unsnapped, the start may come no closer than 0.01 to the fixed end e0.
        to.time.start = juce::jlimit (0.0, 1.0, gap < 0.01 ? e0 - 0.01 : l);
        to.time.length = std::max (gap, 0.01);
        return to;
    }

    // g is one grid step; a grid of 0 or less counts as one step.
    const double g = 1.0 / (double) std::max (n, 1);
    // When fewer than one step is left before the end, the start is held one step before e0.
    const double t = juce::jlimit (0.0, 1.0, gap < g ? e0 - g : l);
    Ranges::Span<double> snapped { t, 0.0 };
    Kelo::Sequencer::snapToGrid (n, snapped, true, false);
    const double a = snapped.start;
    // In both cases this is e0 again: gap + l when gap reaches g, and g + e0 - g otherwise.
    const double e2 = std::max (g, gap) + t;

    // Snapping can move the start past the end; the note then keeps zero length at e2.
    if (e2 - a < 0.0)
    {
        to.time.start = e2;
        to.time.length = 0.0;
    }
    else
    {
        to.time.start = a;
        to.time.length = e2 - a;
    }

    return to;
}
} // namespace NoteMoves

namespace
{
juce::MouseCursor brushCursor (const char* fileName)
{
    // Reads the image from the "BinaryData" resource set; an image that can't be loaded falls back
    // to the normal arrow.
    const auto info = Binaries::getResource (fileName, "BinaryData");
    const auto image = juce::ImageCache::getFromMemory (info.data, info.size);
    if (! image.isValid())
        return juce::MouseCursor::NormalCursor;
    return juce::MouseCursor (image, 5, 5);
}
} // namespace

//==============================================================================
PianoRoll::PianoRoll (SeqController& c, Keyboard::Map& keyMap, UIState& ui)
    : controller (c),
      sequencer (c.sequencer),
      uiState (ui),
      notes (c.sequencer, &c),
      grid (c.sequencer),
      bindings (keyMap),
      zKey (keyMap.getEntry (juce::KeyPress ('z')))
{
    // The constructor connects the widgets. Mouse hits on notes are tested by this widget itself,
    // since its children don't take clicks. The brush listener keeps the cursor image in step with
    // the stored tool.
    grid.listenToStepCount();
    brushValueListener = Events::createValueListener (uiState.brush, CallbackFunc ([this] { brushListener(); }));

    addAndMakeVisible (grid);
    addAndMakeVisible (lasso);
    addAndMakeVisible (notes);
    // Children get no clicks, so all hit testing goes through findNoteAt.
    setInterceptsMouseClicks (true, false);
    lasso.setInterceptsMouseClicks (false, false);

    bindings.add (juce::KeyPress::backspaceKey, CallbackFunc ([this] { shortcutDelete(); }));
    bindings.add (juce::KeyPress::upKey, CallbackFunc ([this] { controller.transpose (1); }));
    bindings.add (juce::KeyPress::downKey, CallbackFunc ([this] { controller.transpose (-1); }));
    bindings.add (juce::KeyPress::leftKey, CallbackFunc ([this] { controller.nudge (-1); }));
    bindings.add (juce::KeyPress::rightKey, CallbackFunc ([this] { controller.nudge (1); }));
    bindings.add ("1", CallbackFunc ([this] { selectTool (cursor); }));
    bindings.add ("2", CallbackFunc ([this] { selectTool (pencil); }));
    bindings.add ("3", CallbackFunc ([this] { selectTool (velocity); }));
    bindings.add ("q", CallbackFunc ([this] { controller.quantize (true, false); }));
    bindings.add ("w", CallbackFunc ([this] { controller.quantize (false, true); }));
    bindings.add ("e", CallbackFunc ([this] { controller.quantize (true, true); }));
    bindings.add ("a", CallbackFunc ([this] { shortcutSelectAll(); }));
}

PianoRoll::~PianoRoll()
{
    // The listener is dropped first so a brush change can't call back into an object being
    // destroyed.
    brushValueListener.reset();

    if (gesture != nullptr)
        finishGesture();
}

void PianoRoll::resized()
{
    fillArea (lasso, getLocalBounds().toFloat());
    fillArea (notes, getLocalBounds().toFloat());
    placeChild (grid, "Grid");
}

int PianoRoll::getEffectiveBrush() const
{
    // Z counts only while no Shift, Ctrl or Alt is held, so Z with a modifier stays free for other
    // bindings.
    const auto mods = juce::ModifierKeys::currentModifiers;
    if (zKey.isDown && ! mods.isShiftDown() && ! mods.isCtrlDown() && ! mods.isAltDown())
        return velocity;
    return uiState.brush;
}

bool PianoRoll::isValidSelected (int position) const
{
    // The position must index the snapshot too: Alt-copies are appended after it, and they have no
    // start values in it.
    return controller.isPosition (position) && position < (int) controller.dragSnapshot.size();
}

//==============================================================================
NoteDisplayArea* PianoRoll::findNoteAt (const juce::MouseEvent& e)
{
    // Each hit test starts again from no note and the move mode (2); cursorDrag reads 1 as
    // resizing the end and any other value as resizing the start.
    hitArea = nullptr;
    dragMode = 2;

    const auto p = notes.getLocalPoint (this, e.getPosition());

    // The first area in the list that contains the point wins when areas overlap.
    for (auto& area : notes.getAreas())
    {
        if (area->getBoundsInParent().contains (p))
        {
            hitArea = area.get();
            break;
        }
    }

    // Edge modes come from the box only with the cursor tool; the other tools always keep mode 2.
    if (hitArea != nullptr && getEffectiveBrush() == cursor)
        if (auto* box = dynamic_cast<NoteBox*> (&hitArea->getBox()))
            dragMode = box->getDragMode (e);

    // Through the SafePointer, an area deleted since the hit test gives null.
    return hitArea.getComponent();
}

juce::MouseCursor PianoRoll::updateMouseCursor()
{
    switch (getEffectiveBrush())
    {
        case velocity: return brushCursor ("VelocityBrush.png");
        case pencil: return brushCursor ("PencilBrush.png");
        default: break;
    }

    // The left-edge resize cursor is shown for both edge modes.
    return dragMode != 2 ? juce::MouseCursor::LeftEdgeResizeCursor : juce::MouseCursor::NormalCursor;
}

void PianoRoll::brushListener()
{
    setMouseCursor (updateMouseCursor());
}

void PianoRoll::mouseMove (const juce::MouseEvent& e)
{
    auto* area = findNoteAt (e);
    setMouseCursor (updateMouseCursor());
    controller.setHovered (area != nullptr ? area->getPosition() : -1);
}

void PianoRoll::mouseEnter (const juce::MouseEvent& e)
{
    mouseMove (e);
}

void PianoRoll::mouseExit (const juce::MouseEvent&)
{
    // Leaving the widget forgets the hit and clears the hover highlight.
    setMouseCursor (juce::MouseCursor::LeftEdgeResizeCursor);
    hitArea = nullptr;
    controller.setHovered (-1);
}

//==============================================================================
void PianoRoll::mouseDown (const juce::MouseEvent& e)
{
    dragged = false;
    // The old transaction is closed before the new one is made, so two are never open at once.
    gesture.reset(); // a press without its release first closes the earlier gesture
    gesture = std::make_unique<Undo::Transaction> (Undo::getInterface (*this), "Piano Roll");

    auto* area = findNoteAt (e);

    // A pencil press draws or erases at once; it takes no snapshot, so cursorDrag does nothing for
    // it.
    if (getEffectiveBrush() == pencil)
    {
        controller.clearSelection();
        pencilStep (e);
        return;
    }

    if (area == nullptr)
    {
        controller.clearSelection();

        // Every box may be marked again by the new band.
        for (auto& a : notes.getAreas())
            if (auto* box = dynamic_cast<NoteBox*> (&a->getBox()))
                box->isSelected = false;

        // A press on empty space clears the selection and starts the lasso; mouseDrag then leaves
        // the notes alone.
        lasso.start (lasso.getLocalPoint (this, e.getPosition()));
        return;
    }

    const int p = area->getPosition();
    auto& sel = controller.selection;
    const auto found = std::find (sel.begin(), sel.end(), p);

    // Shift toggles the note in the selection. A plain click on a note that isn't selected selects
    // only that note. A plain click on a selected note keeps the group, so the whole group can be
    // dragged.
    if (e.mods.isShiftDown())
    {
        if (found != sel.end())
            sel.erase (std::remove (sel.begin(), sel.end(), p), sel.end());
        else
            sel.push_back (p);
        controller.selectionBroadcaster.notify();
    }
    else if (found == sel.end())
    {
        sel = { p };
        controller.selectionBroadcaster.notify();
    }

    // Every drag event starts from this copy and the total distance since the press, so rounding
    // and clamping never add up over events.
    controller.dragSnapshot = sequencer.steps;
}

void PianoRoll::mouseDrag (const juce::MouseEvent& e)
{
    if (lasso.isActive())
        return;

    const int dx = e.getDistanceFromDragStartX();
    const int dy = e.getDistanceFromDragStartY();
    // u and w are fractions of the size; example: width 400 and dx 100 give u 0.25. w is negated
    // so that moving up is positive.
    const double u = getWidth() > 0 ? (double) dx / (double) getWidth() : 0.0;
    const double w = getHeight() > 0 ? -(double) dy / (double) getHeight() : 0.0;

    switch (getEffectiveBrush())
    {
        case velocity: velocityDrag (w); break;
        case pencil: pencilStep (e); break;
        default: cursorDrag (u, w); break;
    }
}

void PianoRoll::velocityDrag (double w)
{
    bool changed = false;

    for (int p : controller.selection)
    {
        if (! isValidSelected (p))
            continue;

        // Example: a snapshot velocity of 0.8 and w 0.3 give 1.1, held at 1.0.
        const float v = juce::jlimit (0.0f, 1.0f, controller.dragSnapshot[(size_t) p].event.velocity + (float) w);
        auto& velocityNow = sequencer.steps[(size_t) p].event.velocity;

        if (std::abs (velocityNow - v) >= FLT_EPSILON)
        {
            velocityNow = v;
            changed = true;
        }
    }

    if (! changed)
        return;

    controller.velocityBroadcaster.notify();
    // Notes don't move, so only the velocity listeners are told before the commit.
    controller.commit ("Piano Roll");
}

void PianoRoll::cursorDrag (double u, double w)
{
    if (controller.dragSnapshot.empty())
        return;

    bool changed = false;

    // This runs once per gesture. The copies go at the end of the list, beyond the snapshot, so
    // isValidSelected skips them and they stay where the originals were.
    if (dragMode == 2 && juce::ModifierKeys::currentModifiers.isAltDown() && ! controller.copiedOnDrag)
    {
        // The copies stay where the notes are now; the selection goes on moving the originals.
        controller.copiedOnDrag = true;
        Kelo::Sequencer::TimedEvents copies;
        for (int p : controller.selection)
            if (isValidSelected (p))
                copies.push_back (sequencer.steps[(size_t) p]);

        sequencer.steps.reserve (sequencer.steps.size() + copies.size());
        sequencer.steps.insert (sequencer.steps.end(), copies.begin(), copies.end());
        changed = ! copies.empty();
    }

    const int n = sequencer.grid;

    for (int p : controller.selection)
    {
        if (! isValidSelected (p))
            continue;

        const auto& from = controller.dragSnapshot[(size_t) p];
        const bool snap = uiState.snapConnector.getBool();
        // Each note is computed from its snapshot, never from its position now.
        const auto to = dragMode == 2 ? NoteMoves::move (from, u, w, snap, n)
                        : dragMode == 1 ? NoteMoves::resizeEnd (from, u, snap, n)
                                        : NoteMoves::resizeStart (from, u, snap, n);

        auto& note = sequencer.steps[(size_t) p];
        // Only the time and row are written back; velocity and the other fields stay as they are.
        if (note.event.noteNum != to.event.noteNum
            || std::abs (note.time.start - to.time.start) >= DBL_EPSILON
            || std::abs (note.time.length - to.time.length) >= DBL_EPSILON)
        {
            note.time = to.time;
            note.event.noteNum = to.event.noteNum;
            changed = true;
        }
    }

    if (! changed)
        return;

    controller.notesEdited ("Piano Roll");
    // Set only when something moved, so finishGesture resolves overlaps only after a real change.
    dragged = true;
}

void PianoRoll::pencilStep (const juce::MouseEvent& e)
{
    controller.clearSelection();

    int step = 0, row = 0;
    if (grid.findCell (grid.getLocalPoint (this, e.getPosition()), step, row))
    {
        // From the cell's index, so a drawn note lies exactly on its step.
        const double n = (double) grid.getNumSteps();
        // Example: with 16 steps, step 3 gives x 0.1875 and width 0.0625.
        grid.cell = { step / n, row / (double) Grid::numRows, 1.0 / n, 1.0 / (double) Grid::numRows };
    }
    else
    {
        // A point outside the grid leaves an empty cell.
        grid.cell = {};
    }

    switch (grid.paintMode)
    {
        case Grid::create: grid.createAtCell(); break;
        case Grid::remove: grid.removeAtCell(); break;
        // The first cell of a stroke sets the mode for the whole stroke: erase if a note was
        // removed there, draw otherwise. An empty cell leaves it undecided.
        default:
            if (grid.cell.getWidth() > 0.0 && grid.cell.getHeight() > 0.0)
            {
                if (grid.removeAtCell())
                {
                    grid.paintMode = Grid::remove;
                }
                else
                {
                    grid.createAtCell();
                    grid.paintMode = Grid::create;
                }
            }
            break;
    }
}

void PianoRoll::mouseUp (const juce::MouseEvent&)
{
    finishGesture();
}

void PianoRoll::finishGesture()
{
    // The next pencil stroke decides its mode again.
    grid.paintMode = Grid::undecided;

    if (getEffectiveBrush() != pencil)
    {
        controller.copiedOnDrag = false;
        const auto before = sequencer.steps.size();
        // Drags may leave notes partly outside the pattern; they are removed only here, on
        // release.
        controller.dropNotesOutsidePattern();
        controller.dragSnapshot.clear();

        // What was dropped must not go on sounding, and belongs to this step.
        if (sequencer.steps.size() != before && ! dragged)
            controller.notesEdited ("Piano Roll");
    }

    if (dragged)
    {
        sequencer.steps.resolveOverlaps();
        // Runs inside the still open gesture, so it joins that gesture's undo step.
        controller.notesEdited ("Clear Overlaps");
    }

    // Closing the transaction makes the gesture's edits one undo step.
    gesture.reset();
}

void PianoRoll::mouseDoubleClick (const juce::MouseEvent& e)
{
    if (getEffectiveBrush() != pencil)
    {
        // A fresh hit test: the release before this may have removed the area of the last one.
        if (auto* area = findNoteAt (e))
        {
            const int p = area->getPosition();
            if (controller.isPosition (p))
                sequencer.steps.erase (sequencer.steps.begin() + p);
            // This is stored even when the position no longer indexes a note.
            controller.notesEdited ("Piano Roll");
        }
        else if (getWidth() > 0 && getHeight() > 0)
        {
            controller.selection.clear();
            const int n = std::max (sequencer.grid, 1);
            // Example: width 400, grid 16, x 130 gives 5.2, so step 5, start 5/16 and length 1/16.
            const int step = juce::jlimit (0, n - 1, (int) std::trunc ((double) e.x * n / getWidth()));
            // Rows count upward from the bottom edge, and a click on the top edge is held to
            // highestRow.
            const int row = juce::jlimit (Pattern::lowestRow, Pattern::highestRow,
                                          (int) std::trunc ((double) (Pattern::highestRow + 1)
                                                            - (double) Pattern::numRows * e.y / getHeight()));
            sequencer.steps.push_back (makeNote ((double) step / n, 1.0 / n, row));
            controller.notesEdited ("Piano Roll");
        }
    }

    // Closes the transaction opened by the press.
    gesture.reset();
}

//==============================================================================
void PianoRoll::shortcutDelete()
{
    auto& steps = sequencer.steps;

    if (controller.selection.empty())
    {
        // With nothing selected, Delete removes every note.
        steps.clear();
    }
    else
    {
        // Highest first, so the lower positions stay valid.
        auto positions = controller.selection;
        // Sorting and removing duplicates keep a position from being erased twice.
        std::sort (positions.begin(), positions.end());
        positions.erase (std::unique (positions.begin(), positions.end()), positions.end());

        for (auto it = positions.rbegin(); it != positions.rend(); ++it)
            if (controller.isPosition (*it))
                steps.erase (steps.begin() + *it);
    }

    controller.notesEdited ("Piano Roll");
}

void PianoRoll::shortcutSelectAll()
{
    controller.selection.clear();
    for (int i = 0; i < (int) sequencer.steps.size(); ++i)
        controller.selection.push_back (i);

    controller.selectionBroadcaster.notify();
    // Only the selection changed, so there is a commit but no sequencer notification.
    controller.commit ("Piano Roll");
}

void PianoRoll::selectTool (int brush)
{
    // While Z is held the effective brush is velocity, so key 3 does nothing then.
    if (getEffectiveBrush() == brush)
        return;

    if (brush == pencil)
        controller.clearSelection();

    // The gesture ends under the old brush, because how it ends depends on getEffectiveBrush.
    endGesture();
    uiState.brush = brush;
}

void PianoRoll::endGesture()
{
    lasso.stop();
    grid.paintMode = Grid::undecided;

    if (getEffectiveBrush() != pencil)
    {
        controller.copiedOnDrag = false;
        controller.dropNotesOutsidePattern();
        controller.dragSnapshot.clear();
    }

    // Unlike finishGesture, this resolves overlaps and stores even when nothing was dragged.
    sequencer.steps.resolveOverlaps();
    controller.notesEdited ("Clear Overlaps");
    gesture.reset();
}

} // namespace Kelo::GUI::Plugins::OrvexArp
