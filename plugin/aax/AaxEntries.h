#pragma once

#include <atomic>
#include <cstdint>

/** The component entries of the AAX library, with C linkage, and the little the library needs of
    their types. The host's interfaces are opaque here: no AAX host interface exists on this
    platform, so the library never calls into one. Results follow the usual component convention:
    zero is success, one is a "no" answer, negative values are failures. */
namespace Kelo::Audio::Plugin::Aax
{
using Result = std::int32_t;

constexpr Result ok = 0;
constexpr Result no = 1;
constexpr Result notImplemented = static_cast<Result> (0x80004001u);
constexpr Result invalidPointer = static_cast<Result> (0x80004003u);
constexpr Result unexpected = static_cast<Result> (0x8000FFFFu);

/** The version of the entry interface this library implements, written by ACFGetSDKVersion:
    major in the upper 32 bits, minor in the lower. */
constexpr std::uint64_t entryInterfaceVersion = std::uint64_t (1) << 32;

struct HostUnknown;    // the host's object, handed to every entry
struct Definition;     // a plug-in or component description handed back to the host
struct ClassId;        // class and interface identifiers

/** Counts one processor instance made for an AAX host while it lives; ACFCanUnloadNow answers
    "no" while any lives. Made and destroyed on the host's threads, so the count is atomic. */
class LiveInstance
{
public:
    LiveInstance() noexcept { count().fetch_add (1); }
    ~LiveInstance() { count().fetch_sub (1); }
    LiveInstance (const LiveInstance&) = delete;
    LiveInstance& operator= (const LiveInstance&) = delete;

    static int live() noexcept { return count().load(); }

private:
    static std::atomic<int>& count() noexcept;
};
} // namespace Kelo::Audio::Plugin::Aax

extern "C"
{
using AaxResult = Kelo::Audio::Plugin::Aax::Result;
using AaxHost = Kelo::Audio::Plugin::Aax::HostUnknown;

/** Hands the host the plug-in's description. Not implemented: sets *definition to null. */
AaxResult ACFRegisterPlugin (AaxHost* host, Kelo::Audio::Plugin::Aax::Definition** definition);

/** Hands the host the description of component `index`. Not implemented: sets *definition to null. */
AaxResult ACFRegisterComponent (AaxHost* host, std::uint32_t index, Kelo::Audio::Plugin::Aax::Definition** definition);

/** Hands the host a class factory. Not implemented: sets *factory to null. */
AaxResult ACFGetClassFactory (AaxHost* host,
                              const Kelo::Audio::Plugin::Aax::ClassId* classId,
                              const Kelo::Audio::Plugin::Aax::ClassId* interfaceId,
                              void** factory);

/** ok when no instance lives, no otherwise. */
AaxResult ACFCanUnloadNow (AaxHost* host);

/** Starts JUCE's GUI and message services on the calling thread; calls nest. */
AaxResult ACFStartup (AaxHost* host);

/** Balances one ACFStartup; the last one shuts JUCE's services down. `unexpected` without a
    matching start-up. */
AaxResult ACFShutdown (AaxHost* host);

/** Writes entryInterfaceVersion to *version. */
AaxResult ACFGetSDKVersion (std::uint64_t* version);
}
