#pragma once

#include "core/events/Broadcaster.h"

namespace Kelo::Test
{
/** Counts the notifications of one broadcaster from the moment it is made. */
struct NotifyCounter
{
    explicit NotifyCounter (Events::Broadcaster& broadcaster)
    {
        listener.callback = CallbackFunc ([this] { ++count; });
        broadcaster.add (listener);
    }

    int count = 0;
    Events::Listener listener;
};

} // namespace Kelo::Test
