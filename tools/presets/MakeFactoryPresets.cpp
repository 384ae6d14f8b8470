// Writes the factory preset archive. Usage: orvex_make_factory_presets <output.zip>
#include "tools/presets/FactoryPresets.h"

#include <juce_events/juce_events.h>

#include <iostream>

// Exits with 2 on wrong arguments, 1 when the archive is empty or cannot be written, and 0
// otherwise. The initialiser must exist before makePresets, which builds product states on the
// message thread.
int main (int argc, char** argv)
{
    if (argc != 2)
    {
        std::cerr << "usage: orvex_make_factory_presets <output.zip>\n";
        return 2;
    }

    const juce::ScopedJuceInitialiser_GUI juce;
    const auto archive = Kelo::Tools::FactoryPresets::makeArchive (Kelo::Tools::FactoryPresets::makePresets());

    const juce::File target (juce::File::getCurrentWorkingDirectory().getChildFile (argv[1]));
    if (archive.getSize() == 0 || ! target.replaceWithData (archive.getData(), archive.getSize()))
    {
        std::cerr << "could not write " << target.getFullPathName() << "\n";
        return 1;
    }

    std::cout << target.getFullPathName() << ": " << archive.getSize() << " bytes\n";
    return 0;
}
