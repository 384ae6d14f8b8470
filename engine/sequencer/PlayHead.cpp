/*
 * Creates a play head and hands a reference to the garbage collector.
 */
#include "engine/sequencer/PlayHead.h"

#include "core/realtime/GarbageCollector.h"

namespace Kelo::Sequencer
{
void PlayHead::make (std::shared_ptr<PlayHead>& owner)
{
    owner = std::make_shared<PlayHead>();
    Events::GarbageCollector::get().add (owner);
}

} // namespace Kelo::Sequencer
