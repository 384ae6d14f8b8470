// The driver of a fuzz target built without libFuzzer: runs the target on files and folders of
// files (a corpus), then on N random mutations of them:
//     <target> [--mutate N] <file or folder>...
// Each input that breaks an invariant ends the run (see Fuzz::fail). The mutations are the same
// on every run (a fixed seed), so a failure found once is found again.
//     <target> --write-seeds <folder>
// writes the target's seed files, from which its committed corpus was made.
#include "tests/support/fuzz/Fuzz.h"

#include <cstdio>

extern "C" int LLVMFuzzerInitialize (int* argc, char*** argv);

namespace
{
using Kelo::Test::Fuzz::Input;

bool readInputs (const juce::String& arg, std::vector<Input>& inputs)
{
    const auto path = juce::File::getCurrentWorkingDirectory().getChildFile (arg);
    auto files = path.isDirectory() ? path.findChildFiles (juce::File::findFiles, false) : juce::Array<juce::File> { path };
    files.sort();

    for (const auto& f : files)
    {
        juce::MemoryBlock data;
        if (! f.loadFileAsData (data))
        {
            std::fprintf (stderr, "cannot read %s\n", f.getFullPathName().toRawUTF8());
            return false;
        }
        const auto* p = static_cast<const uint8_t*> (data.getData());
        inputs.emplace_back (p, p + data.getSize());
    }
    return true;
}

int run (int argc, char** argv)
{
    const auto& hooks = Kelo::Test::Fuzz::getHooks();

    std::vector<Input> inputs;
    int mutations = 0;

    for (int i = 1; i < argc; ++i)
    {
        const juce::String arg (argv[i]);

        if (arg == "--write-seeds" && i + 1 < argc && hooks.writeSeeds)
        {
            hooks.writeSeeds (juce::File::getCurrentWorkingDirectory().getChildFile (argv[++i]));
            return 0;
        }

        if (arg == "--mutate" && i + 1 < argc)
            mutations = juce::String (argv[++i]).getIntValue();
        else if (! readInputs (arg, inputs))
            return 2;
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
        auto input = inputs[(size_t) random.nextInt ((int) inputs.size())];
        if (hooks.mutate)
            hooks.mutate (input, random);
        else
            Kelo::Test::Fuzz::mutateBytes (input, random, hooks.tokens);
        LLVMFuzzerTestOneInput (input.data(), input.size());
    }

    std::printf ("%zu inputs and %d mutations passed\n", inputs.size(), mutations);
    return 0;
}
} // namespace

int main (int argc, char** argv)
{
    LLVMFuzzerInitialize (&argc, &argv);
    const int result = run (argc, argv);
    // Before static objects go: JUCE's shutdown still uses some made during the run.
    Kelo::Test::Fuzz::shutDown();
    return result;
}
