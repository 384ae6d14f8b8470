/*
 * Exposes a bar's numerator and denominator as parameters that write straight into the bar's
 * integer fields. Each parameter calls its change callback only when the stored value really
 * changes. The numerator uses the integer parameter base with a 1 to 32 range. The denominator
 * maps a normalised value onto four fixed choices. BarParams builds both around one shared
 * callback.
 */
#include "engine/sequencer/modifiers/MusicalTimeParam.h"

#include <cmath>

namespace Kelo::Sequencer::Modifiers
{
namespace
{
// Indexed by the normalised value from 0 to 1: index 0 is 16 and index 3 is 2.
constexpr int32_t denominators[] = { 16, 8, 4, 2 };
} // namespace

MusicalTimeParam::MusicalTimeParam (int32_t& targetToEdit, CallbackFunc changedFunc)
    : target (&targetToEdit), changed (std::move (changedFunc))
{
}

juce::NormalisableRange<float> MusicalTimeParam::getRange()
{
    return { 0.0f, 16.0f, 1.0f, 1.0f };
}

int32_t MusicalTimeParam::get()
{
    return *target;
}

void MusicalTimeParam::set (int32_t value)
{
    if (*target == value)
        return;

    *target = value;
    changed();
}

juce::NormalisableRange<float> NumParam::getRange()
{
    return { 1.0f, 32.0f, 1.0f, 1.0f };
}

float NumParam::getDefaultValue()
{
    // 3 / 31, about 0.097, which is where 4 falls on the 1 to 32 range.
    return (4.0f - 1.0f) / (32.0f - 1.0f);
}

DenumParam::DenumParam (int32_t& targetToEdit, CallbackFunc changedFunc)
    : target (&targetToEdit), changed (std::move (changedFunc))
{
}

float DenumParam::getValue()
{
    switch (*target)
    {
        case 2: return 1.0f;
        case 4: return 2.0f / 3.0f;
        case 8: return 1.0f / 3.0f;
        default: return 0.0f;
    }
}

void DenumParam::setValueNotifyingHost (float normalised)
{
    if (std::isnan (normalised))
        return;

    // Truncates the scaled value: 0.5 gives 1.5, so index 1 and denominator 8. The values getValue
    // returns (1/3, 2/3) each land back on their own index.
    const auto index = (int) (3.0f * juce::jlimit (0.0f, 1.0f, normalised));
    const auto value = denominators[juce::jlimit (0, 3, index)];

    if (*target == value)
        return;

    *target = value;
    changed();
}

juce::String DenumParam::getCurrentText()
{
    return juce::String (*target);
}

float DenumParam::getPlainValue()
{
    return (float) *target;
}

float DenumParam::getDefaultValue()
{
    return 0.75f;
}

BarParams::BarParams (MusicalTime& time, Bar& bar)
{
    // Both parameters share the value the bar had before the last change made through them.
    auto previous = std::make_shared<Bar> (bar);

    const CallbackFunc onChange ([&time, &bar, previous] {
        time.barBroadcaster.notify();
        time.changedBroadcaster.notify();
        // Runs before previous is overwritten, so the callback receives the value from before this
        // change.
        time.onBarChange (time.getBarIndex (bar), *previous, bar);
        *previous = bar;
    });

    num = std::make_unique<NumParam> (bar.num, onChange);
    denum = std::make_unique<DenumParam> (bar.denum, onChange);
}

} // namespace Kelo::Sequencer::Modifiers
