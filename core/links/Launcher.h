#pragma once

#include <juce_core/juce_core.h>

#include <functional>

namespace Kelo::Links
{
/** True for an http or https address with a host and without blanks or control characters:
    the only links the product hands to a browser or requests from a server. */
bool isWebLink (const juce::URL& url);

/** Opens a web link in the system's default browser. On Linux that is xdg-open with the
    address as its one argument, started without a shell. False for anything but a web link
    or when nothing could be started. Message thread. */
bool openInSystemBrowser (const juce::URL& url);

/** Starts program (a path, or a name looked up on PATH) with these arguments, detached from
    this process: no shell, standard streams on /dev/null, no other inherited descriptors, not
    waited for. True once it was handed to the system. Linux only; false elsewhere. */
bool startDetached (const juce::String& program, const juce::StringArray& arguments);

/** What opens a link. Tests replace it; the default is openInSystemBrowser. */
using Launcher = std::function<bool (const juce::URL&)>;

/** Hands a web link to the current launcher; anything else is refused. */
bool launch (const juce::URL& url);

/** Puts another launcher in place for the life of this object (tests). */
class ScopedLauncher
{
public:
    explicit ScopedLauncher (Launcher launcher);
    ~ScopedLauncher();

    ScopedLauncher (const ScopedLauncher&) = delete;
    ScopedLauncher& operator= (const ScopedLauncher&) = delete;

private:
    Launcher previous;
};

} // namespace Kelo::Links
