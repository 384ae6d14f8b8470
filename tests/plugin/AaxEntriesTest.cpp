// The AAX library as a host meets it: loaded with dlopen, its entries found by name.
#include "plugin/aax/AaxEntries.h"

#include <gtest/gtest.h>

#include <dlfcn.h>

#include <cstdint>

namespace
{
namespace Aax = Kelo::Audio::Plugin::Aax;

// The fixture opens the built library afresh for each test. RTLD_NOW makes every symbol resolve
// when the library loads, RTLD_LOCAL keeps its symbols out of the global scope, and TearDown
// closes the library again.
class LoadedAaxLibrary : public testing::Test
{
protected:
    void SetUp() override
    {
        handle = dlopen (ORVEX_AAX_LIBRARY, RTLD_NOW | RTLD_LOCAL);
        ASSERT_NE (handle, nullptr) << dlerror();
    }

    void TearDown() override
    {
        // When the open in SetUp fails, its ASSERT leaves handle null, so dlclose runs only on a
        // handle that was really opened.
        if (handle != nullptr)
        {
            EXPECT_EQ (dlclose (handle), 0) << dlerror();
        }
    }

    // Looks up a symbol and casts it to the entry's function type, taken with decltype from the
    // declarations in AaxEntries.h. A missing symbol fails the test and returns null, so callers
    // assert before they call.
    template <typename Function>
    Function* entry (const char* name)
    {
        auto* symbol = dlsym (handle, name);
        EXPECT_NE (symbol, nullptr) << name << ": " << dlerror();
        return reinterpret_cast<Function*> (symbol);
    }

    void* handle = nullptr;
};

TEST_F (LoadedAaxLibrary, ResolvesEverySymbolAndOffersTheSevenEntries)
{
    // Each of the seven entry names must resolve in the loaded library.
    for (auto* name : { "ACFRegisterPlugin", "ACFRegisterComponent", "ACFGetClassFactory", "ACFCanUnloadNow",
                        "ACFStartup", "ACFShutdown", "ACFGetSDKVersion" })
        EXPECT_NE (dlsym (handle, name), nullptr) << name;
}

TEST_F (LoadedAaxLibrary, StartupsNestAndAShutdownWithoutStartupIsRefused)
{
    auto* startup = entry<decltype (ACFStartup)> ("ACFStartup");
    auto* shutdown = entry<decltype (ACFShutdown)> ("ACFShutdown");
    auto* canUnload = entry<decltype (ACFCanUnloadNow)> ("ACFCanUnloadNow");
    ASSERT_TRUE (startup != nullptr && shutdown != nullptr && canUnload != nullptr);

    // Startup and shutdown keep a count. A shutdown at zero returns unexpected, two startups need
    // two shutdowns, and a third shutdown is refused again. Unloading answers ok even while
    // started, because it depends on live instances rather than on startups.
    EXPECT_EQ (shutdown (nullptr), Aax::unexpected);
    EXPECT_EQ (startup (nullptr), Aax::ok);
    EXPECT_EQ (startup (nullptr), Aax::ok);
    EXPECT_EQ (canUnload (nullptr), Aax::ok);
    EXPECT_EQ (shutdown (nullptr), Aax::ok);
    EXPECT_EQ (shutdown (nullptr), Aax::ok);
    EXPECT_EQ (shutdown (nullptr), Aax::unexpected);

    // A second round after a full shut-down starts JUCE's services again.
    EXPECT_EQ (startup (nullptr), Aax::ok);
    EXPECT_EQ (shutdown (nullptr), Aax::ok);
}

TEST_F (LoadedAaxLibrary, VersionQueryWritesTheEntryVersionAndRefusesNull)
{
    auto* version = entry<decltype (ACFGetSDKVersion)> ("ACFGetSDKVersion");
    ASSERT_NE (version, nullptr);

    // The entry writes entryInterfaceVersion through its out-pointer, and returns invalidPointer
    // when it is given null.
    std::uint64_t written = 0;
    EXPECT_EQ (version (&written), Aax::ok);
    EXPECT_EQ (written, Aax::entryInterfaceVersion);
    EXPECT_EQ (version (nullptr), Aax::invalidPointer);
}

TEST_F (LoadedAaxLibrary, RegistrationAndFactoryReportNotImplementedAndHandBackNothing)
{
    auto* registerPlugin = entry<decltype (ACFRegisterPlugin)> ("ACFRegisterPlugin");
    auto* registerComponent = entry<decltype (ACFRegisterComponent)> ("ACFRegisterComponent");
    auto* classFactory = entry<decltype (ACFGetClassFactory)> ("ACFGetClassFactory");
    ASSERT_TRUE (registerPlugin != nullptr && registerComponent != nullptr && classFactory != nullptr);

    // Whatever the host left in its out-pointer must not look like an answer.
    auto* const stale = reinterpret_cast<Aax::Definition*> (std::uintptr_t { 0x1234 });

    // Each out-pointer starts at the stale value, so the check shows that the entry wrote null
    // rather than leaving what the host had put there.
    auto* plugin = stale;
    EXPECT_EQ (registerPlugin (nullptr, &plugin), Aax::notImplemented);
    EXPECT_EQ (plugin, nullptr);

    auto* component = stale;
    EXPECT_EQ (registerComponent (nullptr, 0, &component), Aax::notImplemented);
    EXPECT_EQ (component, nullptr);

    void* factory = stale;
    EXPECT_EQ (classFactory (nullptr, nullptr, nullptr, &factory), Aax::notImplemented);
    EXPECT_EQ (factory, nullptr);

    // Without an out-pointer, the same three entries return invalidPointer instead of
    // notImplemented.
    EXPECT_EQ (registerPlugin (nullptr, nullptr), Aax::invalidPointer);
    EXPECT_EQ (registerComponent (nullptr, 0, nullptr), Aax::invalidPointer);
    EXPECT_EQ (classFactory (nullptr, nullptr, nullptr, nullptr), Aax::invalidPointer);
}

// Linked directly: instances can only be made from inside the library.
TEST (AaxInstances, TheLibraryCanUnloadOnlyWhenNoInstanceLives)
{
    // Each live LiveInstance makes ACFCanUnloadNow answer no, nested ones included. The answer
    // returns to ok only when the last one, here first, is destroyed.
    EXPECT_EQ (ACFCanUnloadNow (nullptr), Aax::ok);
    {
        Aax::LiveInstance first;
        EXPECT_EQ (ACFCanUnloadNow (nullptr), Aax::no);
        {
            Aax::LiveInstance second;
            EXPECT_EQ (ACFCanUnloadNow (nullptr), Aax::no);
        }
        EXPECT_EQ (ACFCanUnloadNow (nullptr), Aax::no);
    }
    EXPECT_EQ (ACFCanUnloadNow (nullptr), Aax::ok);
}
} // namespace
