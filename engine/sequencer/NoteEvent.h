#pragma once

#include "core/ranges/Span.h"
#include "core/reflection/Reflector.h"

#include <cstdint>
#include <vector>

namespace Kelo::Sequencer
{
/** What sounds: the pitch part of a note. */
struct NoteEvent
{
    /** Probability in [0, 1] that the note plays each time its start is reached. Not stored. */
    float chance = 1.0f;
    /** Range of a random offset added to the velocity at each note-on; none when equal. Not stored. */
    float randomVelocityMin = 0.0f;
    float randomVelocityMax = 0.0f;
    /** The pitch row (59 to 69 in the product's patterns) or, in a note list, a MIDI note. */
    int32_t noteNum = 36;
    float velocity = 0.8f;
    int32_t channel = 1;

    void reflect (Reflector& r);
};

/** One entry of a note list: when it starts, how long it lasts, and what sounds. */
struct TimedEvent
{
    Ranges::Span<double> time;
    NoteEvent event;
    /** A disabled entry never sounds. */
    bool enabled = false;

    void reflect (Reflector& r);
};

/** An ordered list of entries, in insertion order unless an operation sorts it. */
class TimedEvents : public std::vector<TimedEvent>
{
public:
    using std::vector<TimedEvent>::vector;
    using std::vector<TimedEvent>::operator=;

    /** Of two overlapping notes on one row, the one that starts first (or, starting together,
        comes first in the list) keeps its place and the other is cut to begin where the first
        ends; entries shorter than 0.001 are removed afterwards. Message thread. */
    void resolveOverlaps();
};

} // namespace Kelo::Sequencer
