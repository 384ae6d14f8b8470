/*
 * Connects one play head's position and state atomics to a single change callback.
 */
#include "engine/sequencer/PlayHeadListener.h"

namespace Kelo::Sequencer
{
// A null play head is replaced by a fresh one; callback is declared before both listeners, so it
// is set before they are built.
PlayHeadListener::PlayHeadListener (std::shared_ptr<PlayHead> watched, const CallbackFunc& onChange)
    : playHead (watched != nullptr ? std::move (watched) : std::make_shared<PlayHead>()),
      callback (onChange),
      posListener (playHead->position, CallbackFunc ([this] { callback(); }), false),
      stateListener (playHead->state, CallbackFunc ([this] { callback(); }), false)
{
}

} // namespace Kelo::Sequencer
