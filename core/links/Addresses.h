#pragma once

#include <juce_core/juce_core.h>

namespace Kelo::Links
{
/** The product's web addresses: settings, read on every use. An empty address turns its
    feature off (no request, no link). Outside tests they are https addresses. */
struct Addresses
{
    /** Base of the update check: "/getVersion" is appended. */
    juce::String versionServer = "https://versions.brinlode.com";
    juce::String homePage = "https://www.brinlode.com";
    juce::String shop = "https://www.brinlode.com/shop";
    /** Folder of the installer and the manual; their file names are appended. */
    juce::String downloadFolder = "https://www.brinlode.com/downloads/";
    /** The maker's pages on the social networks, and the invitation to its Discord server. */
    juce::String facebook = "https://www.facebook.com/brinlode";
    juce::String instagram = "https://www.instagram.com/brinlode";
    juce::String linkedIn = "https://www.linkedin.com/company/brinlode";
    juce::String youtube = "https://www.youtube.com/@brinlode";
    juce::String discord = "https://discord.gg/brinlode";
};

/** A copy of the current addresses. Any thread. */
Addresses getAddresses();

void setAddresses (const Addresses& addresses);

/** Puts other addresses in place for the life of this object (tests). */
class ScopedAddresses
{
public:
    explicit ScopedAddresses (const Addresses& addresses);
    ~ScopedAddresses();

    ScopedAddresses (const ScopedAddresses&) = delete;
    ScopedAddresses& operator= (const ScopedAddresses&) = delete;

private:
    Addresses previous;
};

} // namespace Kelo::Links
