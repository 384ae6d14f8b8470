#pragma once

#include <functional>

namespace Kelo
{
/** The one callback type: a parameterless function that defaults to doing nothing,
    so calling it is always allowed. */
struct CallbackFunc
{
    CallbackFunc() = default;

    template <typename F,
              typename = std::enable_if_t<! std::is_same_v<std::decay_t<F>, CallbackFunc>
                                          && std::is_invocable_v<F&>>>
    CallbackFunc (F&& f) : func (std::forward<F> (f)) // NOLINT: implicit on purpose
    {
    }

    void operator()() const
    {
        // An empty func only occurs while a broadcaster is running this callback.
        if (func)
            func();
    }

    std::function<void()> func = [] {};
};

/** A callback that calls first, then second. */
CallbackFunc chainFunctions (const CallbackFunc& first, CallbackFunc second);

} // namespace Kelo
