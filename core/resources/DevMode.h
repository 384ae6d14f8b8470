#pragma once

#include <juce_core/juce_core.h>

namespace Kelo::DevMode
{
/** The developer override folder "BrinlodeDev" on the user's desktop; not created. */
juce::File getFolder();

/** True when a file (not a folder) of that name lies in the developer folder. */
bool fileExists (const juce::String& fileName);

/** "Mobile.txt" in the developer folder, as found at the first call of the process. */
bool isMobile();

} // namespace Kelo::DevMode
