#pragma once

#include "ui/toolkit/generic/Parameter.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <vector>

// The editor a processor shows when it has no editor of its own: a scrolling grid of
// 100 x 100 cells, one per automatable parameter in the processor's order. Message thread
// only.

namespace Kelo::GUI::GenericEditor
{
/** The grid of cells. */
class ParametersPanel : public juce::Component
{
public:
    static constexpr int cellSize = 100;

    explicit ParametersPanel (juce::AudioProcessor& processor);
    ~ParametersPanel() override;

    /** Whole cells that fit across width, at least one. */
    static int getColumns (int width);

    void resized() override;

    std::vector<std::unique_ptr<Parameter>> rows;
};

/** The panel in a viewport that scrolls vertically only; the panel is as wide as this
    component and as tall as its rows of cells. */
class ScrollableParameters : public juce::Component
{
public:
    explicit ScrollableParameters (juce::AudioProcessor& processor);
    ~ScrollableParameters() override;

    void resized() override;

    ParametersPanel& getPanel() const;

    juce::Viewport viewport;
};

class Editor : public juce::AudioProcessorEditor
{
public:
    static constexpr int defaultWidth = 400;
    static constexpr int defaultHeight = 300;

    explicit Editor (juce::AudioProcessor& processor);
    ~Editor() override;

    /** The window's own background, so no host leaves the area between cells undrawn. */
    void paint (juce::Graphics& g) override;
    void resized() override;

    ScrollableParameters parameters;
};

/** A new generic editor over processor, owned by the caller: what a processor without an
    editor of its own returns from createEditor. */
juce::AudioProcessorEditor* create (juce::AudioProcessor& processor);

/** Makes this editor what every processor of the frame shows when it has no editor of its own.
    The frame cannot name the toolkit, so the plug-in entry calls this once, on the message
    thread, before the host asks for an editor. */
void installAsDefault();

} // namespace Kelo::GUI::GenericEditor
