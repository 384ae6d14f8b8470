/*
 * Ties the preset selector parameter to the owner's flat preset list. getValue turns the current
 * preset's index into a 0..1 value, and setValueNotifyingHost and step turn a value or a step
 * count back into an index. Every load goes through loadEntry, which ignores any index past the
 * end of the list.
 */
#include "frame/presets/Param.h"

#include "frame/presets/Base.h"
#include "frame/presets/PresetList.h"

#include <cmath>

namespace Kelo::Presets
{
namespace
{
void loadEntry (Base& preset, size_t index)
{
    const auto& entries = preset.getList().getEntries();
    if (index < entries.size())
        preset.loadFromFile (juce::File (entries[index].path));
}
} // namespace

Param::Param (Base& p) : preset (&p) {}

float Param::getValue()
{
    auto& list = preset->getList();
    const auto n = list.getEntries().size();
    const int current = list.findCurrent();

    if (current < 0)
        return -1.0f;

    // With 5 entries and current 2, the value is 2 / 4 = 0.5.
    return n > 1 ? (float) current / (float) (n - 1) : 0.0f;
}

juce::String Param::getCurrentText()
{
    return preset->dirty ? preset->name + "*" : preset->name;
}

void Param::setValueNotifyingHost (float value)
{
    const auto n = preset->getList().getEntries().size();
    if (n == 0)
        return;

    // In doubles, so values far outside 0..1 neither overflow nor lose their place.
    const double scaled = std::trunc ((double) value * (double) n);
    size_t index = n - 1;

    // With 5 entries, 0.5 gives trunc(2.5) = 2, and 1.4 gives 7 mod 5 = 2. Exactly 1, NaN,
    // infinity and negative values keep index 4.
    if (value != 1.0f && std::isfinite (scaled) && scaled >= 0.0)
        index = (size_t) std::fmod (scaled, (double) n);

    loadEntry (*preset, index);
}

void Param::step (int32_t delta)
{
    auto& list = preset->getList();
    const auto n = (int64_t) list.getEntries().size();
    if (n == 0)
        return;

    const int64_t target = (int64_t) list.findCurrent() + delta;
    // From -1 (not in the list), +1 gives 0. Any negative target, such as 0 - 1, gives the last
    // entry, and 4 + 1 with 5 entries wraps to 0.
    loadEntry (*preset, (size_t) (target < 0 ? n - 1 : target % n));
}

} // namespace Kelo::Presets
