#include "ui/toolkit/meters/Meters.h"

#include <cmath>

namespace Kelo::GUI::Visualizers
{
MeterReader::MeterReader (LevelSource s) : source (s)
{
    source.readers.fetch_add (1);
    timer.callback = CallbackFunc ([this] { tick(); });
    Events::SharedTimer::get().broadcaster.add (timer);
    tick();
}

MeterReader::~MeterReader()
{
    timer.callback = {};
    source.readers.fetch_sub (1);
}

void MeterReader::tick()
{
    // The cube root spreads quiet levels over more of the bar. A level that is not a finite,
    // positive number (a broken block) reads as silence.
    const float level = source.level.load (std::memory_order_relaxed);
    const float reading = std::isfinite (level) && level > 0.0f ? std::cbrt (level) : 0.0f;

    float e = target;
    if (stepsLeft > 0)
    {
        --stepsLeft;
        current = stepsLeft == 0 ? target : current + increment;
        e = current;
    }

    // A steady reading does not restart a glide already heading for it, so a fall stays
    // linear; a new rise or a lower reading starts a new ramp from where the display is.
    const bool rise = reading > e;
    const bool fall = reading < e && ! juce::approximatelyEqual (reading, target);

    if (rise || fall)
    {
        const int steps = rise ? 1 : fallSteps;
        target = current;
        stepsLeft = 0;

        if (! juce::approximatelyEqual (reading, current))
        {
            if (steps <= 0)
            {
                current = target = reading;
            }
            else
            {
                target = reading;
                stepsLeft = steps;
                increment = (reading - current) / (float) steps;
            }
        }
    }

    if (e != shown)
    {
        shown = e;
        broadcaster.notify();
    }
}

//==============================================================================
MeterRepainter::MeterRepainter (LevelSource source, Ref component) : reader (source)
{
    listener.callback = CallbackFunc ([component] {
        if (auto* c = component.get())
            c->repaint();
    });
    reader.broadcaster.add (listener);
}

//==============================================================================
MeterBar::MeterBar (LevelSource source) : repainter (source, *this) {}

juce::ColourGradient MeterBar::makeGradient()
{
    juce::ColourGradient g (juce::Colours::red, 0.0f, 0.0f, juce::Colours::green, 0.0f, (float) getHeight(), false);
    g.addColour (0.5, juce::Colours::yellow);
    return g;
}

float MeterBar::getLevel()
{
    const float v = repainter.reader.getShown();
    return std::isfinite (v) ? juce::jlimit (0.0f, 1.0f, v) : 0.0f;
}

void MeterBar::resized()
{
    fill = makeGradient();
}

void MeterBar::paint (juce::Graphics& g)
{
    const float v = getLevel();
    const float h = (float) getHeight();
    g.setGradientFill (fill);
    g.fillRoundedRectangle ({ 0.0f, (1.0f - v) * h, (float) getWidth(), v * h }, 2.0f);
}

} // namespace Kelo::GUI::Visualizers
