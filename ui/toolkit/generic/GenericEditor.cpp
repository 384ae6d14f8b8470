/*
 * Builds the fallback editor. An Editor holds a ScrollableParameters, whose viewport owns a
 * ParametersPanel, and the panel holds one Parameter cell per automatable parameter, laid out in
 * cellSize squares left to right and then down. Sizing flows from the top: the editor fills itself
 * with the scroller, the scroller gives the panel its own width and the height of its rows of
 * cells, and the panel then places the cells. installAsDefault registers create with the processor
 * base.
 */
#include "ui/toolkit/generic/GenericEditor.h"

#include "frame/processor/ProcessorBase.h"

namespace Kelo::GUI::GenericEditor
{
ParametersPanel::ParametersPanel (juce::AudioProcessor& processor)
{
    for (auto* parameter : processor.getParameters())
    {
        // Null entries and parameters that are not automatable get no cell, so a cell's index need
        // not match the parameter's index in the processor.
        if (parameter == nullptr || ! parameter->isAutomatable())
            continue;

        rows.push_back (std::make_unique<Parameter> (processor, *parameter));
        addAndMakeVisible (*rows.back());
    }
}

ParametersPanel::~ParametersPanel() = default;

int ParametersPanel::getColumns (int width)
{
    // Integer division drops a partial column: width 250 gives 2 columns, and width 50 gives 0,
    // which is raised to 1 so the modulo and division in resized never divide by zero.
    return juce::jmax (1, width / cellSize);
}

void ParametersPanel::resized()
{
    const int columns = getColumns (getWidth());

    for (size_t i = 0; i < rows.size(); ++i)
    {
        const int index = (int) i;
        // Cell i goes to column i % columns and row i / columns, so with 3 columns cell 4 lands at
        // (100, 100).
        rows[i]->setBounds ((index % columns) * cellSize, (index / columns) * cellSize, cellSize, cellSize);
    }
}

//==============================================================================
ScrollableParameters::ScrollableParameters (juce::AudioProcessor& processor)
{
    // Passing true hands ownership of the panel to the viewport; getPanel relies on the viewed
    // component being this panel.
    viewport.setViewedComponent (new ParametersPanel (processor), true);
    viewport.setScrollBarsShown (true, false);
    addAndMakeVisible (viewport);
}

ScrollableParameters::~ScrollableParameters() = default;

ParametersPanel& ScrollableParameters::getPanel() const
{
    return *static_cast<ParametersPanel*> (viewport.getViewedComponent());
}

void ScrollableParameters::resized()
{
    auto& panel = getPanel();
    const int width = getWidth();
    const int cells = (int) panel.rows.size();
    const int columns = ParametersPanel::getColumns (width);
    // Division rounded up: 5 cells in 2 columns need 3 rows, so the panel is 300 tall and the
    // viewport scrolls over whatever does not fit.
    const int rowsOfCells = (cells + columns - 1) / columns;

    // Keeps the panel's current position, which the viewport moves when scrolling, so a resize
    // does not reset the scroll.
    panel.setBounds (panel.getX(), panel.getY(), width, rowsOfCells * ParametersPanel::cellSize);
    viewport.setBounds (getLocalBounds());
}

//==============================================================================
Editor::Editor (juce::AudioProcessor& p)
    : juce::AudioProcessorEditor (p),
      parameters (p)
{
    addAndMakeVisible (parameters);
    setResizable (true, false);
    setSize (defaultWidth, defaultHeight);
}

Editor::~Editor() = default;

void Editor::paint (juce::Graphics& g)
{
    g.fillAll (getLookAndFeel().findColour (juce::ResizableWindow::backgroundColourId));
}

void Editor::resized()
{
    parameters.setBounds (getLocalBounds());
}

juce::AudioProcessorEditor* create (juce::AudioProcessor& processor)
{
    return new Editor (processor);
}

void installAsDefault()
{
    Audio::ProcessorBase::setEditorFactory ([] (Audio::ProcessorBase& processor) { return create (processor); });
}

} // namespace Kelo::GUI::GenericEditor
