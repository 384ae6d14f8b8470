/*
 * Plays a chain of step sequencers back to back. Each sequencer renders into its own output, which
 * is shifted by the lengths of the sequencers before it and appended. Every rendered event then
 * gets this object's channel. The stored duration serves as the length when nothing plays.
 */
#include "engine/sequencer/modifiers/TimedSteps.h"

namespace Kelo::Sequencer::Modifiers
{
TimedSteps::TimedSteps()
{
    duration.duration = 4.0;
    duration.mode = 0;
}

TimedSteps::TimedSteps (const TimedSteps& other)
    : Base (other),
      mute (other.mute),
      solo (other.solo),
      duration (other.duration),
      channel (other.channel)
{
    sequences.reserve (other.sequences.size());

    for (const auto& s : other.sequences)
        sequences.push_back (s != nullptr ? std::make_unique<StepPulseSequencer> (*s) : nullptr);
}

OwningPointer<Base> TimedSteps::clone() const
{
    return std::make_unique<TimedSteps> (*this);
}

void TimedSteps::render (RenderOutput& out) const
{
    if (! mute)
    {
        double sum = 0.0;

        for (const auto& sequencer : sequences)
        {
            if (sequencer == nullptr)
                continue;

            RenderOutput part;
            sequencer->render (part);
            // Sequencers of lengths 2 and 1 place the second at beat 2, and the sum becomes 3. A
            // null slot or an unplayable sequencer adds nothing.
            shiftAll (part, sum);
            appendAll (out, part);
            sum += part.length;
        }

        sortAll (out);
        out.start = 0.0;
        out.length = sum;

        // Sets the channel on every event in out, including any entries that were already there.
        for (auto& e : out.events)
            e.event.channel = channel;
    }

    // Also applies when muted, so a muted or empty chain still reports the stored duration's
    // length.
    if (out.length == 0.0)
    {
        out.start = 0.0;
        out.length = duration.getLength();
    }
}

void TimedSteps::reflectFields (Reflector& r)
{
    ChildContainerSerializer<OwnedVector<StepPulseSequencer>> list (sequences, "Step");
    r.addChild ("Sequences", list);
    reflectDuration (r, duration);
    r.addProperty ("mute", mute);
    r.addProperty ("solo", solo);

    if (r.isLoading())
        broadcaster.notify();
}

} // namespace Kelo::Sequencer::Modifiers
