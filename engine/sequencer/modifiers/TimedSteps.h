#pragma once

#include "core/Ownership.h"
#include "engine/sequencer/modifiers/Base.h"
#include "engine/sequencer/modifiers/MusicalTime.h"
#include "engine/sequencer/modifiers/StepPulseSequencer.h"

namespace Kelo::Sequencer::Modifiers
{
/** Step sequencers played one after another, with mute and solo flags. */
class TimedSteps : public Base
{
public:
    /** No sequencers; duration 4 beats, one 4/4 bar, mode 0. */
    TimedSteps();

    /** Copies every field and every sequencer (each copy with a fresh play head). */
    TimedSteps (const TimedSteps& other);
    TimedSteps& operator= (const TimedSteps&) = delete;
    ~TimedSteps() override = default;

    OwningPointer<Base> clone() const override;

    /** Unless muted, appends the sequencers one after another, sorted by start, on this
        channel, and sets out's length to their sum; when out's length is then exactly 0 it
        becomes the length of duration. */
    void render (RenderOutput& out) const override;

    /** "Sequences", "Duration" (or the older "duration"), "mute", "solo". */
    void reflectFields (Reflector& r) override;

    bool mute = false;
    /** Read by the events container. */
    bool solo = false;
    OwnedVector<StepPulseSequencer> sequences;
    /** The length used when the sequences give none. */
    Duration duration;
    /** Written into every rendered entry. Never stored. */
    int32_t channel = 1;
};

} // namespace Kelo::Sequencer::Modifiers
