// Fuzz target of the TRZN reader.
//
// With clang (libFuzzer available when the project is configured with CXX=clang++), this is a
// libFuzzer binary, built with AddressSanitizer and UndefinedBehaviorSanitizer:
//     build/tests/sound/orvex_trzn_fuzz -max_total_time=600 new-corpus tests/sound/fuzz/corpus
// Otherwise it is a driver that runs the same body on files and folders, and with
// --mutate N on N random mutations of them (sanitized when the compiler offers it):
//     build/tests/sound/orvex_trzn_fuzz --mutate 100000 tests/sound/fuzz/corpus
// --write-seeds <folder> writes the small valid files the corpus folder holds.
#include "TrznFuzzBody.h"

#include <cmath>
#include <cstdint>
#include <cstdio>

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    for (bool knownLength : { true, false })
        if (! Kelo::Test::exerciseTrznReader (data, size, knownLength).inBounds)
            __builtin_trap();

    return 0;
}

#ifndef ORVEX_LIBFUZZER
#include "../TrznTestFiles.h"

namespace
{
void writeSeeds (const juce::File& folder)
{
    folder.createDirectory();
    for (int bits : { 16, 24 })
        for (int channels : { 1, 2 })
            for (int length : { 0, 3, 4097 })
            {
                // A slow sine and silence: LZ4 finds matches, so the seeds reach the match
                // copying of the decoder, not only literal runs.
                Kelo::Test::Channels content ((size_t) channels, std::vector<int> ((size_t) length, 0));
                for (int s = 0; s < length; ++s)
                    content[0][(size_t) s] = (int) (0x40000000 * std::sin (s * 0.0628));
                const auto file = Kelo::Test::writeTrzn (bits, content);
                folder.getChildFile (juce::String (bits) + "bit-" + juce::String (channels) + "ch-" + juce::String (length) + ".trzn")
                    .replaceWithData (file.getData(), file.getSize());
            }
}
} // namespace

int main (int argc, char** argv)
{
    std::vector<std::vector<uint8_t>> inputs;
    int mutations = 0;

    for (int i = 1; i < argc; ++i)
    {
        const juce::String arg (argv[i]);

        if (arg == "--write-seeds" && i + 1 < argc)
        {
            writeSeeds (juce::File::getCurrentWorkingDirectory().getChildFile (argv[++i]));
            return 0;
        }

        if (arg == "--mutate" && i + 1 < argc)
        {
            mutations = juce::String (argv[++i]).getIntValue();
            continue;
        }

        const auto path = juce::File::getCurrentWorkingDirectory().getChildFile (arg);
        auto files = path.isDirectory() ? path.findChildFiles (juce::File::findFiles, false) : juce::Array<juce::File> { path };
        files.sort();

        for (const auto& f : files)
        {
            juce::MemoryBlock data;
            if (! f.loadFileAsData (data))
            {
                std::fprintf (stderr, "cannot read %s\n", f.getFullPathName().toRawUTF8());
                return 2;
            }
            const auto* p = static_cast<const uint8_t*> (data.getData());
            inputs.emplace_back (p, p + data.getSize());
        }
    }

    if (inputs.empty())
    {
        std::fprintf (stderr, "no input files\n");
        return 2;
    }

    for (const auto& input : inputs)
        LLVMFuzzerTestOneInput (input.data(), input.size());

    juce::Random random (1);
    for (int i = 0; i < mutations; ++i)
    {
        auto file = inputs[(size_t) random.nextInt ((int) inputs.size())];
        Kelo::Test::mutateTrzn (file, random);
        LLVMFuzzerTestOneInput (file.data(), file.size());
    }

    std::printf ("%zu inputs and %d mutations read in bounds\n", inputs.size(), mutations);
    return 0;
}
#endif
