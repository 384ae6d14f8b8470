#include "core/Version.h"

#include <cerrno>
#include <climits>
#include <cstdlib>

namespace Kelo
{
int parseInt32 (const char* text)
{
    if (text == nullptr)
        return 0;

    // strtoll sets errno only on failure, so it is cleared first; a leftover ERANGE from earlier
    // code would otherwise reject a good number.
    errno = 0;
    char* end = nullptr;
    const long long v = std::strtoll (text, &end, 10);

    // A return of end == text means no digits were read, so "x1" gives 0. "99999999999" fits long
    // long but is above INT_MAX, so it also gives 0.
    if (end == text || errno == ERANGE || v < INT_MIN || v > INT_MAX)
        return 0;

    return (int) v;
}

void Version::fromString (const juce::String& text, Version& version)
{
    version = Version();

    // Split at every "."; empty tokens count as 0.
    juce::StringArray tokens;
    if (text.isNotEmpty())
        tokens.addTokens (text, ".", "");

    auto part = [&tokens] (int i) { return i < tokens.size() ? parseInt32 (tokens[i].toRawUTF8()) : 0; };
    version.major = part (0);
    version.minor = part (1);
    version.patch = part (2);
}

Version Version::fromString (const juce::String& text)
{
    Version v;
    fromString (text, v);
    return v;
}

juce::String Version::toString() const
{
    return juce::String (major) + "." + juce::String (minor) + "." + juce::String (patch);
}

} // namespace Kelo
