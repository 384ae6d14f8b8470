/*
 * Keeps the internal tempo within 1 to 999 bpm and maps it to and from a host's normalised value
 * and to text. Each setter goes through setBpm, which clamps the value and turns NaN into the
 * minimum. Text input is rounded to 0.0001. The stored value keeps up to four decimals as text,
 * while the displayed text shows whole beats.
 */
#include "engine/sequencer/BPMParameter.h"

#include <cmath>

namespace Kelo::Sequencer
{
namespace
{
/** Whether text begins (after blanks) with something a number can be read from. */
bool startsWithNumber (const juce::String& text)
{
    // For example, " +.5" and "-3" count as numbers, but "-", "." and "abc" do not.
    auto t = text.trimStart();
    if (t.startsWithChar ('+') || t.startsWithChar ('-'))
        t = t.substring (1);
    if (t.startsWithChar ('.'))
        t = t.substring (1);

    return t.isNotEmpty() && juce::CharacterFunctions::isDigit (t[0]);
}

/** The shortest text with up to four decimals that reads back as the same tempo. */
juce::String preciseText (float value)
{
    // For example, 120.5 formats as "120.5000" and trims to "120.5", and 100 trims to "100". The
    // dot check stops zeros from being trimmed off a whole number.
    auto text = juce::String ((double) value, 4);

    if (text.containsChar ('.'))
        text = text.trimCharactersAtEnd ("0").trimCharactersAtEnd (".");

    return text;
}
} // namespace

juce::NormalisableRange<float> BPMParameter::getRange()
{
    return { minBpm, maxBpm, 0.0001f, 0.36446768f };
}

void BPMParameter::setBpm (float newBpm) noexcept
{
    // jlimit does not order NaN reliably, so NaN is turned into the minimum before clamping.
    if (std::isnan (newBpm))
        newBpm = minBpm;

    bpm.exchange (juce::jlimit (minBpm, maxBpm, newBpm));
}

float BPMParameter::getValue()
{
    return getRange().convertTo0to1 (getBpm());
}

void BPMParameter::setValueNotifyingHost (float normalised)
{
    // A NaN value is treated as 0, which maps to 1 bpm.
    const float w = std::isnan (normalised) ? 0.0f : juce::jlimit (0.0f, 1.0f, normalised);
    setBpm (getRange().convertFrom0to1 (w));
}

juce::String BPMParameter::getTextForValue (float normalised)
{
    const float w = std::isnan (normalised) ? 0.0f : juce::jlimit (0.0f, 1.0f, normalised);
    return juce::String ((int) getRange().convertFrom0to1 (w));
}

juce::String BPMParameter::getCurrentText()
{
    return juce::String ((int) getBpm());
}

void BPMParameter::setFromText (const juce::String& text)
{
    const auto v = (float) text.getDoubleValue();
    // This is round-half-up to 0.0001, written as floor(v*10000 + 0.5 - 10000)*0.0001 + 1. For
    // example, 120.00005 gives 1190001*0.0001 + 1 = 120.0001. Unreadable text reads as 0, which
    // gives 0 and is then clamped to 1.
    setBpm (std::floor (v * 10000.0f - 9999.5f) * 0.0001f + 1.0f);
}

float BPMParameter::getPlainValue()
{
    return getBpm();
}

float BPMParameter::getDefaultValue()
{
    return 0.43078282f;
}

void BPMParameter::reflect (Reflector& r)
{
    if (! r.isLoading())
    {
        auto text = preciseText (getBpm());
        r.addProperty ("value", text);
        return;
    }

    const auto stored = r.readValue ("value");

    // Numbers stored as integers or reals are turned into text, so they take the same rounding as
    // typed text. Booleans and missing values leave the tempo unchanged.
    switch (stored.type)
    {
        case Reflector::Value::text:
            if (startsWithNumber (stored.toString()))
                setFromText (stored.toString());
            break;
        case Reflector::Value::integer:
            setFromText (juce::String ((juce::int64) stored.i));
            break;
        case Reflector::Value::real:
            setFromText (juce::String (stored.d, 4));
            break;
        case Reflector::Value::boolean:
        case Reflector::Value::none:
            break;
    }
}

} // namespace Kelo::Sequencer
