#pragma once

#include "core/events/SharedTimer.h"
#include "engine/arp/Pattern.h"
#include "engine/sequencer/modifiers/StepPulseSequencer.h"
#include "ui/toolkit/widgets/Widget.h"

#include <memory>
#include <vector>

// Message thread only.

namespace Kelo::GUI::Plugins::OrvexArp
{
/** One cell of the grid, outlined with a stroke that thins as cells get narrow. */
class GridBox : public Widget
{
public:
    void resized() override;
    void paint (juce::Graphics& g) override;

    float strokeWidth = 0.0f;
};

/** The piano roll's background: eleven rows of N step cells (N the sequencer's grid), and the
    pencil's current cell with the stroke's paint mode. */
class Grid : public Widget
{
public:
    static constexpr int numRows = Audio::Plugins::OrvexArp::Pattern::numRows;

    enum PaintMode
    {
        create = 0,
        remove = 1,
        undecided = 2
    };

    explicit Grid (Kelo::Sequencer::Modifiers::StepPulseSequencer& sequencer);
    ~Grid() override;

    /** Makes the N x 11 cells for the current step count. */
    void gridListener();
    /** Watches the step count; the piano roll calls this once it is built. */
    void listenToStepCount();

    void resized() override;

    /** The pencil: draws a one-cell note in the current cell (replacing what lies under its
        centre on that row) and stores "Create". */
    void createAtCell();
    /** The eraser: removes the notes under the current cell's centre on its row and stores
        "Remove"; whether anything was removed. */
    bool removeAtCell();

    /** The cell whose bounds hold the point (grid coordinates) as (step, display row), or
        false. */
    bool findCell (juce::Point<int> point, int& step, int& displayRow) const;

    int getNumSteps() const;
    const std::vector<std::unique_ptr<GridBox>>& getBoxes() const { return boxes; }

    Kelo::Sequencer::Modifiers::StepPulseSequencer& sequencer;
    /** x, y, width, height as fractions of the grid; empty when the pointer is on no cell. */
    juce::Rectangle<double> cell;
    int paintMode = undecided;

private:
    /** The row of the current cell and the span under its centre. */
    int cellRow() const;
    Ranges::Span<double> cellCentreSpan() const;

    std::vector<std::unique_ptr<GridBox>> boxes;
    int columns = 0;
    std::unique_ptr<Events::ValueListenerDetails::Base> stepCountListener;
};

} // namespace Kelo::GUI::Plugins::OrvexArp
