#pragma once

// What every fuzz target shares. A target defines LLVMFuzzerTestOneInput and stops the process
// (fail()) when an input breaks one of its invariants. Built with libFuzzer (ORVEX_LIBFUZZER),
// libFuzzer runs it; otherwise the driver of FuzzDriver.cpp runs its corpus and a bounded number
// of random mutations of it. Either way LLVMFuzzerInitialize first gives the process a private
// home folder and JUCE, as the tests have.

#include <juce_core/juce_core.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size);

namespace Kelo::Test::Fuzz
{
using Input = std::vector<uint8_t>;

/** Shuts JUCE down and removes the private folder: the driver's last step. */
void shutDown();

/** Ends the run as a finding: the input broke an invariant the target checks. */
[[noreturn]] void fail (const char* what);

/** What a target may add to the driver without libFuzzer. */
struct Hooks
{
    /** Edits one input; the default makes byte-level edits and inserts the tokens. */
    std::function<void (Input&, juce::Random&)> mutate;
    /** Writes the target's seed files into a folder ("--write-seeds <folder>"). */
    std::function<void (const juce::File&)> writeSeeds;
    /** Pieces of the input format the default mutation inserts (JSON punctuation, status
        bytes...), as libFuzzer's dictionaries do. */
    std::vector<std::string> tokens;
};

/** Called from a static initialiser of the target, before main. */
bool setHooks (Hooks hooks);
const Hooks& getHooks();

/** One to four edits of the kinds that trip parsers of length-prefixed or nested formats: bit
    flips, random bytes, interesting integers, cuts, insertions (of tokens too), removals and
    copies of a span. */
void mutateBytes (Input& input, juce::Random& random, const std::vector<std::string>& tokens);

/** Puts an input where the code under test reads files: overwritten in place, as a rename onto
    the old file makes the file system flush at every input. */
void writeInputFile (const juce::File& file, const uint8_t* data, size_t size);

/** Writes a seed file. */
void writeSeed (const juce::File& folder, const juce::String& name, const void* data, size_t size);
inline void writeSeed (const juce::File& folder, const juce::String& name, const std::string& text)
{
    writeSeed (folder, name, text.data(), text.size());
}
inline void writeSeed (const juce::File& folder, const juce::String& name, const juce::MemoryBlock& block)
{
    writeSeed (folder, name, block.getData(), block.getSize());
}

} // namespace Kelo::Test::Fuzz
