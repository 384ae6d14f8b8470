#pragma once

#include "core/resources/BinaryRegistry.h"
#include "frame/parameters/Connector.h"
#include "frame/parameters/ParameterListener.h"
#include "ui/toolkit/images/Images.h"
#include "ui/toolkit/sliders/TransparentSlider.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

// Message thread only. Every picture here follows its parameter through a 10 ms poll and is
// redrawn only by laying it out again.

namespace Kelo::GUI
{
/** A handle picture turned between two angles (degrees, 0 upright, clockwise) by the
    parameter, under an invisible slider. */
class RotaryKnob : public juce::Component
{
public:
    RotaryKnob (const Parameters::Connector& connector, const Binaries::Resource& handle,
                float startAngle, float endAngle);
    ~RotaryKnob() override;

    void resized() override;

    /** The handle's angle in degrees for a normalised value. */
    float getAngleFor (float value) const { return startAngle + (endAngle - startAngle) * value; }

    Parameters::Connector connector;
    DynamicImage handle;
    float startAngle;
    float endAngle;
    TransparentSlider slider { connector };

private:
    std::unique_ptr<Parameters::Listener> paramListener;
};

/** A knob over a fixed background picture. */
class KnobWithBackground : public juce::Component
{
public:
    KnobWithBackground (const Parameters::Connector& connector, const Binaries::Resource& background,
                        const Binaries::Resource& handle, float startAngle, float endAngle);

    void resized() override;

    DynamicImage background;
    RotaryKnob knob;
};

/** A fader handle moving up with the value: at 1 it touches the top, at 0 the bottom. Takes no
    clicks; its owner lays a TransparentSlider over it. */
class VerticalSliderHandle : public juce::Component
{
public:
    VerticalSliderHandle (const Parameters::Connector& connector, const Binaries::Resource& handle,
                          float handleFraction = 0.1f);
    ~VerticalSliderHandle() override;

    void resized() override;

    Parameters::Connector connector;
    DynamicImage handle;
    float handleFraction;

private:
    std::unique_ptr<Parameters::Listener> listener;
};

/** A fader handle moving right with the value, under its own horizontal slider. */
class HorizontalSliderHandle : public juce::Component
{
public:
    HorizontalSliderHandle (const Parameters::Connector& connector, const Binaries::Resource& handle,
                            float handleFraction = 0.1f);
    ~HorizontalSliderHandle() override;

    void resized() override;

    Parameters::Connector connector;
    TransparentSliderHorizontal slider { connector };
    DynamicImage handle;
    float handleFraction;

private:
    std::unique_ptr<Parameters::Listener> listener;
};

} // namespace Kelo::GUI
