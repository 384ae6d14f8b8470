/*
 * Adapts a bar's numerator, other pattern integers and a bar's denominator to the
 * integer-parameter interface that the tool bar's controls use. Each access looks up its target
 * again, by lookup function or by bar index. If the bar list has shrunk, reads return fixed values
 * and writes do nothing, instead of touching a stale element.
 */
#include "ui/editor/pianoroll/BarParams.h"

#include "ui/toolkit/widgets/Widget.h"

#include <iterator>

namespace Kelo::Audio::Plugins::OrvexArp
{
namespace
{
// Returned when a target is missing, and written as the denominator for an out-of-range index.
constexpr int32_t fallback = 4;
constexpr int32_t numValues = (int32_t) std::size (DenumParam::values);
} // namespace

IntLookup numeratorOf (Kelo::Sequencer::Modifiers::MusicalTime& time, int index)
{
    // Time is captured by reference, so it must outlive the lookup; the bounds check runs on every
    // call, not when the lookup is created.
    return [&time, index]() -> int32_t* {
        if (index < 0 || index >= (int) time.bars.size())
            return nullptr;
        return &time.bars[(size_t) index].num;
    };
}

//==============================================================================
NumParam::NumParam (IntLookup t, float min, float max, juce::Component& o)
    : target (std::move (t)), minimum (min), maximum (max), owner (o)
{
}

juce::NormalisableRange<float> NumParam::getRange()
{
    // An interval of 0 and a skew of 1 give a linear, continuous range from minimum to maximum.
    return { minimum, maximum, 0.0f, 1.0f, false };
}

int32_t NumParam::get()
{
    auto* value = target();
    return value != nullptr ? *value : fallback;
}

void NumParam::set (int32_t value)
{
    auto* stored = target();
    if (stored == nullptr)
        return;

    *stored = wrapToRange (value);
    GUI::requestUpdate (owner);
}

//==============================================================================
DenumParam::DenumParam (Kelo::Sequencer::Modifiers::MusicalTime& t, int index, juce::Component& o)
    : time (t), barIndex (index), owner (o)
{
}

juce::String DenumParam::getCurrentText()
{
    return getTextForIndex (get());
}

juce::String DenumParam::getTextForIndex (int32_t index)
{
    return juce::String (index >= 0 && index < numValues ? values[index] : fallback);
}

void DenumParam::setFromText (const juce::String& text)
{
    // Compares exact decimal text: "16" writes 16, while "016" or "16.0" match nothing.
    for (auto v : values)
        if (text == juce::String (v))
            write (v);
}

juce::NormalisableRange<float> DenumParam::getRange()
{
    // A step of 1 over indices 0 to 7 keeps a slider on whole table positions.
    return { 0.0f, (float) (numValues - 1), 1.0f };
}

int32_t DenumParam::get()
{
    if (barIndex < 0 || barIndex >= (int) time.bars.size())
        return 1;

    const int32_t denominator = time.bars[(size_t) barIndex].denum;
    // Linear search of the table; for example, a stored 16 gives index 3.
    for (int32_t i = 0; i < numValues; ++i)
        if (values[i] == denominator)
            return i;

    return 1;
}

void DenumParam::set (int32_t index)
{
    write (index >= 0 && index < numValues ? values[index] : fallback);
}

void DenumParam::write (int32_t denominator)
{
    if (barIndex < 0 || barIndex >= (int) time.bars.size())
        return;

    auto& stored = time.bars[(size_t) barIndex].denum;
    // An unchanged value returns early, so re-selecting the current choice sends no notifications.
    if (stored == denominator)
        return;

    stored = denominator;
    // Bar listeners are notified first, then general change listeners, then the owner is asked to
    // redraw.
    time.barBroadcaster.notify();
    time.changedBroadcaster.notify();
    GUI::requestUpdate (owner);
}

} // namespace Kelo::Audio::Plugins::OrvexArp
