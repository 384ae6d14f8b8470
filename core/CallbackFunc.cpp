/*
 * Builds one callback that runs two others in turn, first then second.
 */
#include "core/CallbackFunc.h"

namespace Kelo
{
CallbackFunc chainFunctions (const CallbackFunc& first, CallbackFunc second)
{
    // Both are held by value, so the arguments may be destroyed afterwards.
    return CallbackFunc ([first, second = std::move (second)] {
        first();
        second();
    });
}
} // namespace Kelo
