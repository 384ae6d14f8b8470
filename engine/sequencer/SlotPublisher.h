#pragma once

#include "core/CallbackFunc.h"
#include "core/events/Broadcaster.h"
#include "core/realtime/GUIToRealTime.h"
#include "engine/sequencer/PlaybackSlot.h"

namespace Kelo::Sequencer
{
/** Hands the state's playback slots to the audio thread: on every notification of the slots
    broadcaster (after the state re-rendered its slots) a deep copy goes into a five-slot ring
    and afterPublish runs (the processor tells the host that its state changed). The audio
    thread takes the newest copy at the start of every block and never sees the state's own
    list, so the message thread may rebuild it at any time.

    Built, notified and destroyed on the message thread; read on the audio thread. */
class SlotPublisher
{
public:
    /** Publishes once at once. source and broadcaster must outlive the publisher. */
    SlotPublisher (const PlaybackSlots& source, Events::Broadcaster& slotsBroadcaster,
                   const CallbackFunc& afterPublish = {});

    SlotPublisher (const SlotPublisher&) = delete;
    SlotPublisher& operator= (const SlotPublisher&) = delete;

    /** Copies the source into the ring now. Message thread. */
    void publish();

    /** The newest published copy, valid until the next read. Audio thread: no locks, no
        allocation. */
    const PlaybackSlots& read() { return ring.read(); }

private:
    const PlaybackSlots& source;
    CallbackFunc afterPublish;
    // Destroyed in reverse: the listener stops before the ring goes.
    GUIToRealTime<PlaybackSlots> ring;
    Events::Listener listener;
};

} // namespace Kelo::Sequencer
