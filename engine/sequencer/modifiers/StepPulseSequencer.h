#pragma once

#include "engine/sequencer/NoteEvent.h"
#include "engine/sequencer/PlayHead.h"
#include "engine/sequencer/modifiers/Base.h"
#include "engine/sequencer/modifiers/MusicalTime.h"

#include <memory>

namespace Kelo::Sequencer::Modifiers
{
/** The note pattern of the arpeggiator: entries whose times are fractions (0 = start, 1 = end)
    of the sequencer's length, stretched onto that length in beats when rendered. The editor
    edits steps in place on the message thread and then notifies the broadcaster. */
class StepPulseSequencer : public Base
{
public:
    /** Length 1 beat (mode 1), gate 0.98, grid 1, one disabled step at note 36 laid out
        evenly, and a play head of its own. */
    StepPulseSequencer();

    /** Copies every field but the play head: the copy gets a fresh one. */
    StepPulseSequencer (const StepPulseSequencer& other);
    StepPulseSequencer& operator= (const StepPulseSequencer&) = delete;
    ~StepPulseSequencer() override = default;

    OwningPointer<Base> clone() const override;

    /** Sets out's start to 0 and length to the sequencer's length, and appends the enabled
        steps (in list order, unsorted) and one segment for the play head. A length that is
        not finite and above 0 renders silence of length 0. */
    void render (RenderOutput& out) const override;

    /** "Duration" (or the older top-level "duration"), "length", "Steps", "grid". */
    void reflectFields (Reflector& r) override;

    /** Gives step i of n the start i / n and the length gate / n. */
    void layoutEvenly();

    /** Removes the entries of row noteNum that overlap span; notifies and returns true when
        anything was removed. */
    bool eraseOverlapping (const Ranges::Span<double>& span, int32_t noteNum);

    double getLength() const noexcept { return duration.getLength(); }

    Duration duration;
    /** The gate: the fraction of a step's share that a freshly laid-out step covers. */
    double length = 0.98;
    /** Grid divisions the editor snaps to; rendering does not use it. */
    int32_t grid = 1;
    TimedEvents steps;
    std::shared_ptr<PlayHead> playHead;
};

/** Reads a Duration under "Duration", or from the older top-level number "duration" (which
    wins when present and not negative, and sets mode 1). Always writes "Duration". */
void reflectDuration (Reflector& r, Duration& duration);

} // namespace Kelo::Sequencer::Modifiers
