#pragma once

#include "core/events/Broadcaster.h"
#include "core/events/SharedTimer.h"
#include "ui/toolkit/Ref.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <atomic>
#include <cstdint>

namespace Kelo::GUI::Visualizers
{
/** What a meter reads of the audio side's output-level record: the linear level that the audio
    thread stores after each block, and the count of readers by which the audio side knows
    whether to compute it at all. The record lives with the sound engine and must outlive every
    reader made over it. */
struct LevelSource
{
    /** Raised and lowered by readers on the message thread. */
    std::atomic<int32_t>& readers;
    /** Written by the audio thread, read here. */
    std::atomic<float>& level;
};

/** Smooths the level for display: a rise shows at the next tick, a fall glides down linearly
    over fallSteps ticks. Ticks on the shared 10 ms timer (and once when made); notifies its
    broadcaster only when the shown value changes. Message thread; allocates nothing per
    tick. */
class MeterReader
{
public:
    explicit MeterReader (LevelSource source);
    ~MeterReader();

    MeterReader (const MeterReader&) = delete;
    MeterReader& operator= (const MeterReader&) = delete;

    /** One step of the display; public so a test can step it without the timer. */
    void tick();

    float getShown() const { return shown; }

    int fallSteps = 20;
    Events::Broadcaster broadcaster;

private:
    float shown = 0.0f;
    LevelSource source;
    float current = 0.0f;
    float target = 0.0f;
    int stepsLeft = 0;
    float increment = 0.0f;
    // Last: stops ticking before anything it touches goes.
    Events::Listener timer;
};

/** A reader that repaints a component whenever the shown value changes. */
class MeterRepainter
{
public:
    MeterRepainter (LevelSource source, Ref component);

    MeterReader reader;

private:
    Events::Listener listener;
};

/** The output level as a bar growing up from the bottom, over a red-yellow-green gradient that
    spans the whole height. */
class MeterBar : public juce::Component
{
public:
    explicit MeterBar (LevelSource source);

    void paint (juce::Graphics& g) override;
    void resized() override;

    virtual juce::ColourGradient makeGradient();
    /** The shown value within 0..1; anything that is not a finite number shows as 0. */
    virtual float getLevel();

    juce::ColourGradient fill;
    MeterRepainter repainter;
};

} // namespace Kelo::GUI::Visualizers
