/*
 * Locates the developer folder on the desktop and tests for marker files in it; isMobile keeps its
 * first answer in a function-local static.
 */
#include "core/resources/DevMode.h"

#include "core/files/Files.h"

namespace Kelo::DevMode
{
juce::File getFolder()
{
    return Files::getSpecialLocation (juce::File::userDesktopDirectory).getChildFile ("BrinlodeDev");
}

bool fileExists (const juce::String& fileName)
{
    return getFolder().getChildFile (fileName).existsAsFile();
}

bool isMobile()
{
    static const bool mobile = fileExists ("Mobile.txt");
    return mobile;
}

} // namespace Kelo::DevMode
