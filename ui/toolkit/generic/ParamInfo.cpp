/*
 * Takes a snapshot of a parameter's boolean flag, step count and value strings, and derives from
 * them the step interval the displays use.
 */
#include "ui/toolkit/generic/ParamInfo.h"

namespace Kelo::GUI::GenericEditor
{
ParamInfo::ParamInfo (const juce::AudioProcessorParameter& parameter)
    : isBoolean (parameter.isBoolean()),
      numSteps (parameter.getNumSteps()),
      valueStrings (parameter.getAllValueStrings())
{
}

int ParamInfo::getEffectiveSteps() const noexcept
{
    return numSteps <= 1 ? continuousSteps : numSteps;
}

double ParamInfo::getInterval() const noexcept
{
    const int steps = getEffectiveSteps();
    // Two effective steps give an interval of 1.0, and three give 0.5.
    return steps == continuousSteps ? 0.0 : 1.0 / (steps - 1);
}

bool ParamInfo::operator== (const ParamInfo& other) const
{
    return isBoolean == other.isBoolean && numSteps == other.numSteps && valueStrings == other.valueStrings;
}

} // namespace Kelo::GUI::GenericEditor
