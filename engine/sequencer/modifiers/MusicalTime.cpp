/*
 * Sums bar lengths into a timeline length, finds bars by address and stores bars with checks on
 * load. Loading reads into copies, so a bad stored value leaves the field as it was. A load of the
 * bars notifies changedBroadcaster.
 */
#include "engine/sequencer/modifiers/MusicalTime.h"

namespace Kelo::Sequencer::Modifiers
{
double Bar::getLength() const noexcept
{
    if (! isValid())
        return 0.0;

    // Example: a 6/8 bar is 6 × 4 / 8 = 3 quarter-note beats.
    return (double) num * 4.0 / (double) denum;
}

void Bar::reflect (Reflector& r)
{
    if (! r.isLoading())
    {
        r.addProperty ("num", num);
        r.addProperty ("denum", denum);
        return;
    }

    int storedNum = num;
    int storedDenum = denum;
    r.addProperty ("num", storedNum);
    r.addProperty ("denum", storedDenum);

    if (storedNum >= 1)
        num = storedNum;

    if (storedDenum > 0)
        denum = storedDenum;
}

// The no-op default means invoking onBarChange never meets an empty function.
MusicalTime::MusicalTime()
    : onBarChange ([] (int32_t, Bar, Bar) {}),
      bars (1)
{
}

MusicalTime::MusicalTime (const MusicalTime& other)
    : onBarChange (other.onBarChange),
      bars (other.bars)
{
}

MusicalTime& MusicalTime::operator= (const MusicalTime& other)
{
    onBarChange = other.onBarChange;
    bars = other.bars;
    return *this;
}

double MusicalTime::getLength() const noexcept
{
    double sum = 0.0;

    for (const auto& bar : bars)
        sum += bar.getLength();

    return sum;
}

// Compares addresses, so an equal bar held elsewhere gives -1.
int32_t MusicalTime::getBarIndex (const Bar& bar) const noexcept
{
    for (size_t i = 0; i < bars.size(); ++i)
        if (&bars[i] == &bar)
            return (int32_t) i;

    return -1;
}

double MusicalTime::getLengthBefore (int32_t index) const noexcept
{
    double sum = 0.0;

    // A negative index gives 0.
    for (int32_t i = 0; i < index && (size_t) i < bars.size(); ++i)
        sum += bars[(size_t) i].getLength();

    return sum;
}

void MusicalTime::reflect (Reflector& r)
{
    ChildContainerSerializer<std::vector<Bar>> serializer (bars, "Bar");
    r.addChild ("Bars", serializer);

    if (r.isLoading())
        changedBroadcaster.notify();
}

void Duration::reflect (Reflector& r)
{
    r.addChild ("Time", time);
    r.addProperty ("duration", duration);
    r.addProperty ("mode", mode);
}

} // namespace Kelo::Sequencer::Modifiers
