#pragma once

#include <juce_core/juce_core.h>

#include <tuple>

namespace Kelo
{
/** A major.minor.patch version, ordered part by part as numbers. */
struct Version
{
    int major = 0;
    int minor = 0;
    int patch = 0;

    /** Parses "major.minor.patch"; each part is read the C way (leading blanks, a sign, then
        digits up to the first other character). A part with no digits, or whose number does
        not fit 32 bits, reads as 0. Missing parts are 0; parts after the third are ignored. */
    static void fromString (const juce::String& text, Version& version);
    static Version fromString (const juce::String& text);

    juce::String toString() const;

    bool operator< (const Version& o) const { return std::tie (major, minor, patch) < std::tie (o.major, o.minor, o.patch); }
    bool operator> (const Version& o) const { return o < *this; }
    bool operator<= (const Version& o) const { return ! (o < *this); }
    bool operator>= (const Version& o) const { return ! (*this < o); }
    bool operator== (const Version& o) const { return std::tie (major, minor, patch) == std::tie (o.major, o.minor, o.patch); }
    bool operator!= (const Version& o) const { return ! (*this == o); }
};

/** Reads a base-10 integer the C way; 0 when there are no digits or it does not fit. */
int parseInt32 (const char* text);

} // namespace Kelo
