#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>

namespace Kelo::Test
{
/** Points HOME, the XDG folders and TMPDIR at a fresh temporary folder (in `base`), so no test
    reads or writes the real user's documents, desktop or settings. Removed when it is destroyed. */
class PrivateHome
{
public:
    explicit PrivateHome (const std::filesystem::path& base = std::filesystem::temp_directory_path())
    {
        std::string pattern = (base / "orvex-test-XXXXXX").string();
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

} // namespace Kelo::Test
