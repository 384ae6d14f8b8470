#pragma once

#include "core/Ownership.h"
#include "core/events/Broadcaster.h"
#include "core/reflection/Reflector.h"
#include "engine/arp/Pattern.h"
#include "engine/sequencer/LiveSlots.h"
#include "engine/sequencer/MessageQueue.h"
#include "engine/sequencer/PlaybackSlot.h"
#include "engine/transport/TransportControl.h"

#include <array>
#include <cstddef>
#include <cstdint>

namespace Kelo::Sequencer
{
/** What plays the patterns: the live playback slots (one per pattern, with the shared
    switching record), the transport settings, and the broadcaster the processor listens to
    in order to publish the slots to the audio thread. Message thread, apart from the atomics
    of the transport and the switching record. */
struct LiveState
{
    LiveState();

    PlaybackSlots slots;
    TransportControl transport;
    /** Notified after every re-render of the slots: the processor pushes a copy of slots into
        its five-slot ring. */
    Events::Broadcaster broadcaster;
};
} // namespace Kelo::Sequencer

namespace Kelo::Audio::Plugins::OrvexArp
{
/** The preset's eight patterns with what plays them, and the queue through which the editor
    sends keyswitch notes to the audio thread.

    There are always exactly numPatterns patterns and, after every rebuildSlots, exactly one
    slot per pattern: the audio side takes slot indices modulo the slot count and must never
    see an empty list.

    Message thread, apart from editorQueue (drained by the audio thread at the start of every
    block) and the atomics of live. */
class LivePatterns : public Events::HasBroadcaster
{
public:
    static constexpr size_t numPatterns = 8;

    /** Eight empty patterns of one 4/4 bar, Multiply off, each sequencer lasting one 2/4 bar
        (mode 0) with gate 1.0 and grid 4. The slots stay empty until the first rebuildSlots. */
    LivePatterns();

    LivePatterns (const LivePatterns&) = delete;
    LivePatterns& operator= (const LivePatterns&) = delete;

    /** Queues the keyswitch note of pattern index (note 24 for any index outside 0 to 7) as a
        note-on on channel 1 with velocity 64; dropped when 200 messages wait. Message thread. */
    void triggerPattern (int32_t index);

    /** Rebuilds one slot per pattern, each referring to its pattern's sequencer (whose length
        becomes the pattern's beats, times its grid under Multiply), renders them with the
        current swing, then notifies the slots broadcaster (publication to the audio thread)
        and this broadcaster (the editor). Message thread. */
    void rebuildSlots();

    /** "Patterns" (one object per pattern), "Sequencer" ("Transport"; in scope 1 also "Slots"
        with the switching record under "Live") and, in scope 1, "active".
        Loading reads stored patterns over the first ones and keeps the rest (extra stored
        patterns are ignored), clamps "active" to 0 to 7 and queues its keyswitch note, and
        notifies this broadcaster. It does not touch the slots: the owner calls rebuildSlots
        once its whole load has finished, so the audio side is published to exactly once. */
    void reflect (Reflector& r);

    Pattern& operator[] (size_t index) { return *patterns[index]; }
    const Pattern& operator[] (size_t index) const { return *patterns[index]; }

    Sequencer::LiveSlots& getLiveSlots() { return *live.slots.liveSlots; }

    Sequencer::LiveState live;
    /** Always numPatterns entries. */
    OwnedVector<Pattern> patterns;
    /** Keyswitch notes from the pattern strip and from loading, for the audio thread. */
    Sequencer::MessageQueue editorQueue;

private:
    void reflectSequencer (Reflector& r);
};

} // namespace Kelo::Audio::Plugins::OrvexArp
