#pragma once

#include "core/CallbackFunc.h"
#include "core/Version.h"
#include "core/events/Broadcaster.h"
#include "core/net/Http.h"

#include <juce_core/juce_core.h>

#include <functional>
#include <memory>
#include <vector>

namespace Kelo
{
class Reflector;
}

namespace Kelo::Versions
{
/** The update check of one product: what the maker's version server reported and what the
    user chose. Fields are read and written on the message thread. */
class Server
{
public:
    explicit Server (const juce::String& productName);

    /** Asks the version server again; a usable reply sets latest and notifies. */
    void check();

    /** Visits "dismissed" then "enabled": the content of the settings file. */
    void reflectSettings (Reflector& r);

    /** The banner's dismiss: dismissed becomes latest, the settings file is written and the
        listeners are notified. False when the file could not be written (the choice then
        holds for this process only). */
    bool dismissLatest();

    /** "Check For Updates": deletes the settings file, clears dismissed, enables the check
        and asks again. */
    void checkForUpdates();

    /** Whether the update banner shows for the running version. */
    bool isUpdateAvailable (const Version& running) const;

    /** Notified when a reply has set latest, and when the settings change. */
    Events::Broadcaster broadcaster;

    juce::String product;
    Version latest;
    Version dismissed;
    bool enabled = true;

private:
    friend class Servers;
    void loadSettings();
};

/** One Server per product, process-wide; they live until JUCE shuts down. */
class Servers
{
public:
    /** The product's Server, created and its check started on the first call. Any thread. */
    static Server& get (const juce::String& product);

    /** The product's Server if one exists; null otherwise or after shutdown. */
    static Server* find (const juce::String& product);

    juce::CriticalSection lock;
    std::vector<std::unique_ptr<Server>> servers;
};

/** The settings file: the product name followed by "-Version.json", in the common
    application-data folder where that one is writable, else in the per-user one. */
juce::File getSettingsFile (const juce::String& product);

/** Replies larger than this are refused. */
constexpr int maxReplyBytes = 64 * 1024;

/** The request for the product's latest version, or nothing when the server address is
    empty or not allowed. */
std::unique_ptr<HTTP::RequestURL> makeVersionRequest (const juce::String& product);

/** True for an https address, or an http one on this machine (the loopback servers of tests). */
bool isAllowedServerAddress (const juce::URL& address);

/** Reads a reply: a 2xx status, a JSON object whose "version" is a text of one to three
    dot-separated numbers. False, leaving version as it was, for anything else. */
bool readVersionReply (const HTTP::URLResponse& response, Version& version);

/** Asks the server for the product's latest version. On the message thread, a usable reply
    is written into version and done is called; a refused reply or no connection does
    neither. version must outlive the request (callers pass process-wide objects). */
void setLatestVersion (const juce::String& product, Version& version, const CallbackFunc& done);

/** As above, handing the version to a callback on the message thread instead. */
void requestLatestVersion (const juce::String& product, std::function<void (const Version&)> onReply);

} // namespace Kelo::Versions
