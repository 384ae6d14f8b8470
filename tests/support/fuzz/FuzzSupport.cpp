/*
 * Supplies what every fuzz target shares: a process-wide hook table, the default byte mutator,
 * writers for input and seed files, and the start and end of a session. LLVMFuzzerInitialize runs
 * first and, once per process, makes a private home (under /dev/shm when that folder exists) and a
 * JUCE GUI session, and registers removeHome with atexit. A target's static initialiser fills the
 * hooks through setHooks before main, and the driver reads them with getHooks. fail prints the
 * finding and aborts, so no exit handler or destructor runs after it. shutDown must come before
 * static objects are destroyed.
 */
#include "tests/support/fuzz/Fuzz.h"

#include "tests/support/PrivateHome.h"

#include <juce_events/juce_events.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>

namespace Kelo::Test::Fuzz
{
namespace
{
// A function-local static, so the table exists when a target's static initialiser calls setHooks,
// whatever order the files' statics are made in.
Hooks& hooks()
{
    static Hooks h;
    return h;
}

// Made once and reachable until the process ends. libFuzzer ends it by exit(), which runs the
// destructors of statics made during the runs before any exit handler registered earlier, so
// JUCE is shut down only by the driver (shutDown); the private folder goes in any case.
PrivateHome* home = nullptr;
juce::ScopedJuceInitialiser_GUI* juceSession = nullptr;

// Sets the pointer back to null, so a second call (shutDown, then the atexit handler) deletes
// nothing twice.
void removeHome()
{
    delete home;
    home = nullptr;
}
} // namespace

// Deletes the JUCE session before the home folder; afterwards both pointers are null, and the
// atexit call of removeHome finds nothing left to do.
void shutDown()
{
    delete juceSession;
    juceSession = nullptr;
    removeHome();
}

void fail (const char* what)
{
    std::fprintf (stderr, "fuzz finding: %s\n", what);
    std::abort();
}

// Returns a value so a target can call it while initialising a namespace-scope bool, which runs
// before main.
bool setHooks (Hooks h)
{
    hooks() = std::move (h);
    return true;
}

const Hooks& getHooks()
{
    return hooks();
}

void mutateBytes (Input& input, juce::Random& random, const std::vector<std::string>& tokens)
{
    static const uint64_t interesting[] = { 0, 1, 2, 3, 16, 24, 64, 65, 127, 128, 255, 256, 4095, 4096, 4097, 0x7fff,
                                            0x8000, 0xffff, 0x7fffffff, 0x80000000, 0xffffffff, 0x100000000ull,
                                            0x7fffffffffffffffull, 0x8000000000000000ull, ~0ull };
    // Between one and four edits, each at a fresh random position.
    const int edits = 1 + random.nextInt (4);

    for (int e = 0; e < edits; ++e)
    {
        const size_t at = input.empty() ? 0 : (size_t) random.nextInt ((int) input.size());
        // Kind 7 inserts a token, so it is only drawn when there are tokens; otherwise kinds run 0
        // to 6.
        const int kind = random.nextInt (tokens.empty() ? 7 : 8);

        // An empty input has no byte to index, so any kind but a token insertion just adds one
        // random byte and uses up that edit.
        if (input.empty() && kind != 7)
        {
            input.push_back ((uint8_t) random.nextInt (256));
            continue;
        }

        switch (kind)
        {
            case 0: input[at] ^= (uint8_t) (1 << random.nextInt (8)); break;
            case 1: input[at] = (uint8_t) random.nextInt (256); break;
            case 2:
            {
                // Example: width 4 and value 0x80000000 write 80 00 00 00 from `at` when big, 00
                // 00 00 80 when not; writing stops at the input's end instead of growing it.
                const int width = 1 << random.nextInt (4); // 1, 2, 4 or 8 bytes, either order
                const uint64_t v = interesting[random.nextInt ((int) std::size (interesting))];
                const bool big = random.nextBool();
                for (int i = 0; i < width && at + (size_t) i < input.size(); ++i)
                    input[at + (size_t) i] = (uint8_t) (v >> (8 * (big ? width - 1 - i : i)));
                break;
            }
            // Keeps only the bytes before `at`; since `at` is below the size, at least one byte
            // goes.
            case 3: input.resize (at); break;
            case 4:
                input.insert (input.begin() + (std::ptrdiff_t) at, (size_t) (1 + random.nextInt (30)), (uint8_t) random.nextInt (256));
                break;
            case 5:
                input.erase (input.begin() + (std::ptrdiff_t) at,
                             input.begin() + (std::ptrdiff_t) std::min (input.size(), at + 1 + (size_t) random.nextInt (30)));
                break;
            case 6:
            {
                // A copy of a span elsewhere: repeats structure (a track, a member, a bracket).
                const size_t from = (size_t) random.nextInt ((int) input.size());
                // Clamped so the span never reads past the end of the input.
                const size_t length = std::min (input.size() - from, (size_t) (1 + random.nextInt (64)));
                const Input span (input.begin() + (std::ptrdiff_t) from, input.begin() + (std::ptrdiff_t) (from + length));
                input.insert (input.begin() + (std::ptrdiff_t) at, span.begin(), span.end());
                break;
            }
            default:
            {
                const auto& token = tokens[(size_t) random.nextInt ((int) tokens.size())];
                input.insert (input.begin() + (std::ptrdiff_t) at, token.begin(), token.end());
                break;
            }
        }
    }
}

void writeInputFile (const juce::File& file, const uint8_t* data, size_t size)
{
    std::ofstream out (file.getFullPathName().toStdString(), std::ios::binary | std::ios::trunc);
    if (size > 0)
        out.write (reinterpret_cast<const char*> (data), (std::streamsize) size);
    // The stream's state also fails when the file could not be opened, so an unopenable path is
    // reported here too.
    if (! out)
        fail ("an input file could not be written");
}

void writeSeed (const juce::File& folder, const juce::String& name, const void* data, size_t size)
{
    folder.createDirectory();
    if (! folder.getChildFile (name).replaceWithData (data, size))
        fail ("a seed file could not be written");
}

} // namespace Kelo::Test::Fuzz

extern "C" int LLVMFuzzerInitialize (int*, char***)
{
    using namespace Kelo::Test::Fuzz;
    if (juceSession == nullptr)
    {
        // In memory where the system offers it: targets write every input to a file.
        std::error_code ec;
        const std::filesystem::path memory ("/dev/shm");
        // Falls back to the system's temporary folder when /dev/shm is not a directory or cannot
        // be checked.
        home = std::filesystem::is_directory (memory, ec) ? new Kelo::Test::PrivateHome (memory) : new Kelo::Test::PrivateHome();
        juceSession = new juce::ScopedJuceInitialiser_GUI();
        // libFuzzer ends the process by exit(), so this handler still removes the folder when
        // shutDown is never called.
        std::atexit (removeHome);
    }
    return 0;
}
