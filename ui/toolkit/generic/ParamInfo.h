#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <limits>

namespace Kelo::GUI::GenericEditor
{
/** What decides how a parameter is shown: read from the parameter at construction. A copy
    taken earlier tells whether the parameter has changed kind since. */
struct ParamInfo
{
    static constexpr int continuousSteps = std::numeric_limits<int>::max();

    ParamInfo() = default;
    explicit ParamInfo (const juce::AudioProcessorParameter& parameter);

    /** The step count the displays work with: a parameter reporting one step or fewer has no
        distinct values to step between, so it counts as continuous (a step interval of
        1 / (steps - 1) would divide by zero). */
    int getEffectiveSteps() const noexcept;
    bool isContinuous() const noexcept { return getEffectiveSteps() == continuousSteps; }
    /** The normalised distance between two neighbouring steps; 0 when continuous. */
    double getInterval() const noexcept;

    bool operator== (const ParamInfo& other) const;
    bool operator!= (const ParamInfo& other) const { return ! operator== (other); }

    bool isBoolean = false;
    int numSteps = continuousSteps;
    juce::StringArray valueStrings;
};

} // namespace Kelo::GUI::GenericEditor
