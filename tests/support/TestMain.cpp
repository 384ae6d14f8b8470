// Shared main of every test binary: private user folders, then JUCE, then the tests.
#include <gtest/gtest.h>

#include "core/links/Addresses.h"
#include "core/links/Launcher.h"

#include <juce_events/juce_events.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace
{
/** Points HOME, the XDG folders and TMPDIR at a fresh temporary folder, so no test reads or writes
    the real user's documents, desktop or settings. Removed when the process ends. */
class PrivateHome
{
public:
    PrivateHome()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "orvex-test-XXXXXX").string();
        if (mkdtemp (pattern.data()) == nullptr)
            std::abort();

        root = pattern;
        set ("HOME", root);
        set ("XDG_CONFIG_HOME", root / ".config");
        set ("XDG_DATA_HOME", root / ".local" / "share");
        set ("XDG_CACHE_HOME", root / ".cache");
        set ("XDG_STATE_HOME", root / ".local" / "state");
        // Temporary files too: parallel test processes must not meet in /tmp.
        set ("TMPDIR", root / "tmp");
        // Loopback test servers are always reached directly, whatever proxy the machine names.
        setenv ("no_proxy", "127.0.0.1,localhost", 1);
        setenv ("NO_PROXY", "127.0.0.1,localhost", 1);
    }

    ~PrivateHome()
    {
        std::error_code ec;
        std::filesystem::remove_all (root, ec);
    }

private:
    static void set (const char* name, const std::filesystem::path& p)
    {
        std::filesystem::create_directories (p);
        setenv (name, p.c_str(), 1);
    }

    std::filesystem::path root;
};
} // namespace

int main (int argc, char** argv)
{
    PrivateHome home;
    testing::InitGoogleTest (&argc, argv);

    // No test reaches the maker's servers or starts a browser: addresses are empty and links
    // are refused unless a test puts its own loopback address or launcher in place.
    const Kelo::Links::ScopedAddresses noAddresses ({ {}, {}, {}, {} });
    const Kelo::Links::ScopedLauncher noBrowser ([] (const juce::URL&) { return false; });

    int result = 0;
    {
        juce::ScopedJuceInitialiser_GUI juce;
        result = RUN_ALL_TESTS();
    }
    return result;
}
