/*
 * Implements the exported C entry points. The registration and factory entries answer
 * notImplemented, and unloading is allowed only while no counted instance lives. Start-up and
 * shut-down calls are counted under a mutex, so JUCE's GUI services start on the first call and
 * stop on the last.
 */
#include "plugin/aax/AaxEntries.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <mutex>

namespace Kelo::Audio::Plugin::Aax
{
std::atomic<int>& LiveInstance::count() noexcept
{
    static std::atomic<int> instances { 0 };
    return instances;
}

namespace
{
// Start-up and shut-down come from the host's main thread, but nothing promises it: the lock
// keeps JUCE's initialisation and its counter in step.
std::mutex startupLock;
int startups = 0;

// Reports a null out-pointer as invalidPointer; otherwise it clears *out so the caller never reads
// a stale value, then answers notImplemented.
template <typename Out>
AaxResult refuse (Out** out)
{
    if (out == nullptr)
        return invalidPointer;

    *out = nullptr;
    return notImplemented;
}
} // namespace
} // namespace Kelo::Audio::Plugin::Aax

using namespace Kelo::Audio::Plugin::Aax;

extern "C"
{
__attribute__ ((visibility ("default"))) AaxResult ACFRegisterPlugin (AaxHost*, Definition** definition)
{
    return refuse (definition);
}

__attribute__ ((visibility ("default"))) AaxResult ACFRegisterComponent (AaxHost*, std::uint32_t, Definition** definition)
{
    return refuse (definition);
}

__attribute__ ((visibility ("default"))) AaxResult ACFGetClassFactory (AaxHost*, const ClassId*, const ClassId*, void** factory)
{
    return refuse (factory);
}

__attribute__ ((visibility ("default"))) AaxResult ACFCanUnloadNow (AaxHost*)
{
    return LiveInstance::live() == 0 ? ok : no;
}

__attribute__ ((visibility ("default"))) AaxResult ACFStartup (AaxHost*)
{
    const std::scoped_lock lock (startupLock);

    if (startups++ == 0)
        juce::initialiseJuce_GUI();

    return ok;
}

__attribute__ ((visibility ("default"))) AaxResult ACFShutdown (AaxHost*)
{
    const std::scoped_lock lock (startupLock);

    // A shut-down without a matching start-up is refused, which keeps the counter from going
    // negative and JUCE from being shut down twice.
    if (startups == 0)
        return unexpected;

    if (--startups == 0)
        juce::shutdownJuce_GUI();

    return ok;
}

__attribute__ ((visibility ("default"))) AaxResult ACFGetSDKVersion (std::uint64_t* version)
{
    if (version == nullptr)
        return invalidPointer;

    *version = entryInterfaceVersion;
    return ok;
}
}
