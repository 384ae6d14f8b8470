#pragma once

#include "core/events/Broadcaster.h"
#include "core/reflection/Reflector.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace Kelo::Sequencer::Modifiers
{
/** One bar of a time signature. */
struct Bar
{
    /** Beats in the bar (numerator), at least 1. */
    int32_t num = 4;
    /** Note value of a beat (denominator), above 0. */
    int32_t denum = 4;

    bool isValid() const noexcept { return num >= 1 && denum > 0; }

    /** num x 4 / denum quarter-note beats; 0 for a bar that is not valid, so that a bad bar
        never turns a timeline into an endless or not-a-number one. */
    double getLength() const noexcept;

    /** "num" and "denum". A stored numerator below 1 or denominator not above 0 is refused:
        the field keeps its value. */
    void reflect (Reflector& r);

    bool operator== (const Bar& other) const noexcept { return num == other.num && denum == other.denum; }
    bool operator!= (const Bar& other) const noexcept { return ! operator== (other); }
};

/** The bars of a pattern. Message thread. */
class MusicalTime
{
public:
    using BarChangeFunc = std::function<void (int32_t, Bar, Bar)>;

    /** One 4/4 bar. */
    MusicalTime();

    /** Copies onBarChange and the bars; the copy's broadcasters start without listeners. */
    MusicalTime (const MusicalTime& other);
    MusicalTime& operator= (const MusicalTime& other);

    /** The sum of the bars' lengths; 0 without bars. */
    double getLength() const noexcept;

    /** The position of bar in bars, or -1 when it is not one of them. */
    int32_t getBarIndex (const Bar& bar) const noexcept;

    /** The total length of the bars before index (all of them when index is past the end). */
    double getLengthBefore (int32_t index) const noexcept;

    /** "Bars": an array of bars. Notifies changedBroadcaster after a load. */
    void reflect (Reflector& r);

    /** Called by the bar parameters with the bar index, the previous and the new bar. */
    BarChangeFunc onBarChange;
    std::vector<Bar> bars;
    /** Notified after a load and after every bar edit. */
    Events::Broadcaster changedBroadcaster;
    /** Notified on every bar edit, before changedBroadcaster. */
    Events::Broadcaster barBroadcaster;
};

/** How long a step sequencer or a timed-steps list runs. */
struct Duration
{
    double duration = 4.0;
    MusicalTime time;
    /** Not 0: the length is duration; 0: the length is that of time. */
    int32_t mode = 0;

    double getLength() const noexcept { return mode != 0 ? duration : time.getLength(); }

    /** "Time", "duration", "mode". */
    void reflect (Reflector& r);
};

} // namespace Kelo::Sequencer::Modifiers
