#pragma once

#include "core/CallbackFunc.h"
#include "core/events/SharedTimer.h"
#include "engine/sequencer/PlayHead.h"

#include <memory>

namespace Kelo::Sequencer
{
/** Editor side of a play head: calls back on the message thread (polled on the shared 10 ms
    timer) whenever the slot player moved it or switched it on or off. Holds the play head, so
    the atomics it polls outlive it. Message thread. */
class PlayHeadListener
{
public:
    PlayHeadListener (std::shared_ptr<PlayHead> watched, const CallbackFunc& onChange);

    PlayHeadListener (const PlayHeadListener&) = delete;
    PlayHeadListener& operator= (const PlayHeadListener&) = delete;

    std::shared_ptr<PlayHead> playHead;
    CallbackFunc callback;
    AtomicListener<double> posListener;
    AtomicListener<int32_t> stateListener;
};

} // namespace Kelo::Sequencer
