// Fuzz target of the TRZN reader: every input is opened as TRZN from a stream of known and of
// unknown length and, when a reader results, read whole and in pieces into buffers with guard
// zones. How to run it: README, "Fuzzing".
#include "TrznFuzzBody.h"

#include "tests/sound/TrznTestFiles.h"
#include "tests/support/fuzz/Fuzz.h"

#include <cmath>

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    for (bool knownLength : { true, false })
        if (! Kelo::Test::exerciseTrznReader (data, size, knownLength).inBounds)
            Kelo::Test::Fuzz::fail ("a read wrote outside its range or left part of it unwritten");

    return 0;
}

namespace
{
/** Small valid files of both depths and channel counts: empty, shorter than a block and just
    over one block. */
void writeSeeds (const juce::File& folder)
{
    for (int bits : { 16, 24 })
        for (int channels : { 1, 2 })
            for (int length : { 0, 3, 4097 })
            {
                // A slow sine and silence: LZ4 finds matches, so the seeds reach the match
                // copying of the decoder, not only literal runs.
                Kelo::Test::Channels content ((size_t) channels, std::vector<int> ((size_t) length, 0));
                for (int s = 0; s < length; ++s)
                    content[0][(size_t) s] = (int) (0x40000000 * std::sin (s * 0.0628));
                Kelo::Test::Fuzz::writeSeed (folder, juce::String (bits) + "bit-" + juce::String (channels) + "ch-" + juce::String (length) + ".trzn",
                                             Kelo::Test::writeTrzn (bits, content));
            }
}

const bool hooks = Kelo::Test::Fuzz::setHooks ({ Kelo::Test::mutateTrzn, writeSeeds, {} });
} // namespace
