/*
 * Lays out the piano roll's cell grid and turns pencil and eraser strokes into edits of the step
 * sequencer. A change of the sequencer's grid value rebuilds the boxes to columns times numRows
 * and lays them out as flex rows of equal-width cells. findCell maps a point back to a step and
 * display row from a box's index. The pencil and eraser act on the fractional rectangle in cell,
 * which the caller sets first; each edit that happens asks for a redraw and stores a named edit
 * step.
 */
#include "ui/editor/pianoroll/Grid.h"

#include "ui/editor/pianoroll/SeqController.h"

#include <algorithm>
#include <cmath>

namespace Kelo::GUI::Plugins::OrvexArp
{
namespace
{
/** A damaged step count must not make millions of cells. */
constexpr int maxSteps = 256;
} // namespace

//==============================================================================
void GridBox::resized()
{
    const float reference = (float) Utils::getReferenceBounds (*this).getWidth();
    // The box's width relative to the reference picks the stroke: at 1.5% of the reference width
    // (ratio 0.015) it gets "ThinnerStroke", at 3% "ThinStroke". A zero reference falls back to a
    // ratio of 1.
    const float ratio = reference > 0.0f ? (float) getWidth() / reference : 1.0f;
    const char* constant = ratio < 0.02f ? "ThinnerStroke" : (ratio < 0.04f ? "ThinStroke" : "DefaultStroke");
    // The scheme constant is a fraction of the reference width, turned into pixels here.
    strokeWidth = (float) scheme.get().getConstant (constant) * reference;
}

void GridBox::paint (juce::Graphics& g)
{
    const float c = strokeWidth;
    const float corner = 0.005f * (float) Utils::getReferenceBounds (*this).getWidth();
    g.setColour (scheme.get().getColour ("GridColor"));
    // Inset by half the stroke so the whole line stays inside the box; max prevents a negative
    // size when the box is thinner than the stroke.
    g.drawRoundedRectangle (c / 2.0f, c / 2.0f, std::max (0.0f, (float) getWidth() - c),
                            std::max (0.0f, (float) getHeight() - c), corner, c);
}

//==============================================================================
Grid::Grid (Kelo::Sequencer::Modifiers::StepPulseSequencer& s) : sequencer (s)
{
}

Grid::~Grid()
{
    // Detached at the start of destruction, so no step-count callback reaches the grid while it is
    // torn down.
    stepCountListener.reset();
}

void Grid::listenToStepCount()
{
    stepCountListener = Events::createValueListener (sequencer.grid, CallbackFunc ([this] { gridListener(); }));
}

int Grid::getNumSteps() const
{
    // Clamped to 1 to 256, so a grid of 0 still shows one column and 1000 shows 256.
    return juce::jlimit (1, maxSteps, (int) sequencer.grid);
}

void Grid::gridListener()
{
    columns = getNumSteps();
    const size_t count = (size_t) (columns * numRows);

    // Shrinking drops boxes from the end, so the surviving boxes keep the indices that findCell
    // decodes.
    if (boxes.size() > count)
        boxes.resize (count);

    while (boxes.size() < count)
        boxes.push_back (std::make_unique<GridBox>());

    // Only new boxes are added; existing ones are already children.
    for (auto& b : boxes)
        if (b->getParentComponent() != this)
            addAndMakeVisible (*b);

    // Laid out straight away because the box count changed, even if the size did not.
    resized();
}

void Grid::resized()
{
    // Before the first gridListener call, columns is 0 and there are no boxes to place.
    if (getWidth() <= 0 || getHeight() <= 0 || columns <= 0)
        return;

    std::vector<juce::FlexBox> rows ((size_t) numRows);
    juce::FlexBox column;
    column.flexDirection = juce::FlexBox::Direction::column;

    for (int r = 0; r < numRows; ++r)
    {
        auto& row = rows[(size_t) r];
        row.flexDirection = juce::FlexBox::Direction::row;

        for (int s = 0; s < columns; ++s)
            row.items.add (juce::FlexItem (*boxes[(size_t) (s + columns * r)]).withFlex (1.0f));

        column.items.add (juce::FlexItem (row).withFlex (1.0f));
    }

    column.performLayout (getLocalBounds().toFloat());
    applyFlexBoxBounds (column);
}

bool Grid::findCell (juce::Point<int> point, int& step, int& displayRow) const
{
    if (columns <= 0)
        return false;

    for (size_t i = 0; i < boxes.size(); ++i)
    {
        if (boxes[i]->getBoundsInParent().contains (point))
        {
            // The inverse of the layout index: box 37 with 16 columns is step 5, display row 2.
            step = (int) i % columns;
            displayRow = (int) i / columns;
            return true;
        }
    }

    return false;
}

int Grid::cellRow() const
{
    using Audio::Plugins::OrvexArp::Pattern;
    // Maps y from 0 to 1 onto highestRow at the top down to lowestRow at the bottom, truncating
    // toward zero.
    return (int) std::trunc ((double) Pattern::highestRow - (double) (Pattern::highestRow - Pattern::lowestRow) * cell.getY());
}

Ranges::Span<double> Grid::cellCentreSpan() const
{
    // A 0.001-long span starting at the cell's horizontal centre, so only notes covering that
    // point count as overlapping.
    return { cell.getX() + cell.getWidth() / 2.0, 0.001 };
}

void Grid::createAtCell()
{
    // An empty cell means the pointer is on no cell; the negated test also rejects NaN sizes.
    if (! (cell.getWidth() > 0.0 && cell.getHeight() > 0.0))
        return;

    const int row = cellRow();
    // What lies under the centre on this row is cleared first, so the new note never stacks on an
    // old one.
    sequencer.eraseOverlapping (cellCentreSpan(), row);

    sequencer.steps.push_back (makeNote (cell.getX(), cell.getWidth(), row));

    // Notified after the push, so listeners such as the notes display see the new note count.
    sequencer.broadcaster.notify();
    requestUpdate (*this);
    storeEditStep (*this, "Create");
}

bool Grid::removeAtCell()
{
    if (! (cell.getWidth() > 0.0 && cell.getHeight() > 0.0))
        return false;

    // If nothing was erased, there is no redraw and no stored step.
    if (! sequencer.eraseOverlapping (cellCentreSpan(), cellRow()))
        return false;

    requestUpdate (*this);
    storeEditStep (*this, "Remove");
    return true;
}

} // namespace Kelo::GUI::Plugins::OrvexArp
