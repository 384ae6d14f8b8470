/*
 * Copies the source slots into the ring whenever the broadcaster notifies, then runs afterPublish.
 */
#include "engine/sequencer/SlotPublisher.h"

namespace Kelo::Sequencer
{
SlotPublisher::SlotPublisher (const PlaybackSlots& slots, Events::Broadcaster& slotsBroadcaster,
                              const CallbackFunc& onPublished)
    : source (slots), afterPublish (onPublished)
{
    listener.callback = CallbackFunc ([this] { publish(); });
    slotsBroadcaster.add (listener);
    publish();
}

void SlotPublisher::publish()
{
    // The copy is pushed before afterPublish runs, so the callback already sees it readable.
    ring.push (source);
    afterPublish();
}

} // namespace Kelo::Sequencer
