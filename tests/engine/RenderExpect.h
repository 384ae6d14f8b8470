#pragma once

#include "engine/sequencer/modifiers/RenderOutput.h"
#include "engine/sequencer/modifiers/StepPulseSequencer.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <sstream>
#include <string>
#include <vector>

namespace Kelo::Check
{
/** A list entry of a note on a row, for building fixtures. */
inline Sequencer::TimedEvent entry (double start, double length, int noteNum, bool enabled = true)
{
    Sequencer::TimedEvent e;
    e.time = { start, length };
    e.event.noteNum = noteNum;
    e.enabled = enabled;
    return e;
}

/** An expected note entry of a render: start and length in beats, the row. */
struct ExpectedNote
{
    double start;
    double length;
    int noteNum = 36;
};

/** An expected segment: start and length in beats. */
struct ExpectedSpan
{
    double start;
    double length;
};

inline std::string describe (const std::vector<Sequencer::TimedEvent>& events)
{
    std::ostringstream s;
    for (const auto& e : events)
        s << "{" << e.time.start << ", " << e.time.length << ", " << e.event.noteNum << "} ";
    return s.str();
}

/** Entries in order, to within 1e-9 beats. */
inline void expectNotes (const std::vector<Sequencer::TimedEvent>& events,
                         const std::vector<ExpectedNote>& expected)
{
    ASSERT_EQ (events.size(), expected.size()) << describe (events);

    for (size_t i = 0; i < expected.size(); ++i)
    {
        EXPECT_NEAR (events[i].time.start, expected[i].start, 1e-9) << "entry " << i << ": " << describe (events);
        EXPECT_NEAR (events[i].time.length, expected[i].length, 1e-9) << "entry " << i << ": " << describe (events);
        EXPECT_EQ (events[i].event.noteNum, expected[i].noteNum) << "entry " << i;
    }
}

template <typename Segment>
void expectSpans (const std::vector<Segment>& segments, const std::vector<ExpectedSpan>& expected)
{
    ASSERT_EQ (segments.size(), expected.size());

    for (size_t i = 0; i < expected.size(); ++i)
    {
        EXPECT_NEAR (segments[i].start, expected[i].start, 1e-9) << "segment " << i;
        EXPECT_NEAR (segments[i].length, expected[i].length, 1e-9) << "segment " << i;
        EXPECT_TRUE (segments[i].active) << "segment " << i;
    }
}

/** An enabled step (times in fractions of the sequencer) on a row. */
inline Sequencer::TimedEvent step (double start, double length, int noteNum = 36, bool enabled = true)
{
    return entry (start, length, noteNum, enabled);
}

/** A sequencer of the given length in beats (mode 1) holding exactly these steps. */
inline void setSteps (Sequencer::Modifiers::StepPulseSequencer& s, double lengthInBeats,
                      std::initializer_list<Sequencer::TimedEvent> steps)
{
    s.duration.duration = lengthInBeats;
    s.duration.mode = 1;
    s.steps.assign (steps.begin(), steps.end());
}

} // namespace Kelo::Check
