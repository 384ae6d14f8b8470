#include "frame/parameters/IntLike.h"

#include <cmath>

namespace Kelo::Parameters
{
void IntLike::bounds (int32_t& low, int32_t& high)
{
    const auto range = getRange();
    low = truncateToInt (range.start);
    high = juce::jmax (low, truncateToInt (juce::jmax (range.end, range.start)));
}

std::vector<std::string> IntLike::getValueTexts()
{
    int32_t low = 0, high = 0;
    bounds (low, high);

    // The highest value is listed too: every value the parameter can hold has its text.
    std::vector<std::string> texts;
    for (int64_t v = low; v <= high; ++v)
        texts.push_back (std::to_string (v));

    return texts;
}

int32_t IntLike::wrapToRange (int32_t v)
{
    int32_t low = 0, high = 0;
    bounds (low, high);

    if (v > high)
        return low;
    if (v < low)
        return high;
    return v;
}

float IntLike::getValue()
{
    const auto range = getRange();
    const float width = range.end - range.start;

    if (! (width > 0.0f))
        return 0.0f;

    return juce::jlimit (0.0f, 1.0f, ((float) get() - range.start) / width);
}

int32_t IntLike::valueFor (float normalised)
{
    const auto range = getRange();
    const double x = juce::jlimit (0.0f, 1.0f, normalised);
    const double width = (double) range.end - range.start;
    const double mapped = range.start + x * width;

    // getValue's division rounds, so the normalised value of an integer can map back a hair
    // short of it, and truncating would lose a whole step. Rounding error stays far below
    // width * 1e-6: a position that close to the next value counts as that value.
    const double tolerance = std::abs (width) * 1.0e-6;
    return truncateToInt (mapped + std::copysign (tolerance, mapped));
}

void IntLike::setValueNotifyingHost (float normalised)
{
    if (std::isnan (normalised))
        return;

    setIndex (valueFor (normalised));
}

void IntLike::setIndex (int32_t index) { set (index); }
void IntLike::setPlainValue (float plain) { setIndex (truncateToInt (plain)); }
float IntLike::getPlainValue() { return (float) get(); }
juce::String IntLike::getTextForValue (float normalised) { return getTextForIndex (valueFor (normalised)); }
juce::String IntLike::getCurrentText() { return juce::String (get()); }
juce::String IntLike::getTextForIndex (int32_t index) { return juce::String (index); }
bool IntLike::isDiscrete() { return true; }

int32_t IntLike::getNumSteps()
{
    const auto range = getRange();
    return truncateToInt (juce::jmax (range.end, range.start) - range.start);
}

MenuItems::Item IntLike::getMenuChoices()
{
    MenuItems::Item root;
    root.type = MenuItems::Item::subMenu;

    int32_t low = 0, high = 0;
    bounds (low, high);

    for (int64_t v64 = low; v64 <= high; ++v64)
    {
        const auto v = (int32_t) v64;
        root.children.push_back (makeIndexEntry (*this, v, getTextForIndex (v)));
    }

    return root;
}

} // namespace Kelo::Parameters
