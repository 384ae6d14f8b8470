// Writes the factory sound archive:
//     build/tools/sounds/orvex_make_factory_sounds resources/BinaryData/FactorySounds.zip
// The output is the same on every run; the sound tests check that the embedded copy matches.
#include "tools/sounds/FactorySounds.h"

#include <juce_events/juce_events.h>

#include <iostream>

int main (int argc, char** argv)
{
    if (argc != 2)
    {
        std::cerr << "usage: " << argv[0] << " <output .zip>\n";
        return 2;
    }

    juce::ScopedJuceInitialiser_GUI juce;
    const auto archive = Kelo::Tools::makeFactorySoundsArchive();
    const juce::File out (juce::File::getCurrentWorkingDirectory().getChildFile (argv[1]));

    if (! out.replaceWithData (archive.getData(), archive.getSize()))
    {
        std::cerr << "cannot write " << out.getFullPathName() << "\n";
        return 1;
    }

    return 0;
}
