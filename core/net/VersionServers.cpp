/*
 * Tracks, per product name, the latest version offered by the configured version server, plus
 * whether the user dismissed it or turned checking off. Servers::get creates a Server on the first
 * request for a product, loads its settings file and starts an asynchronous check. The request is
 * built by makeVersionRequest and sent with HTTP::asyncRequest, and readVersionReply validates the
 * reply. The resulting version finds its Server again by name on the message thread and notifies
 * the broadcaster. The settings file stores only the dismissed version and the enabled flag, read
 * and written through the reflection Loader and Saver.
 */
#include "core/net/VersionServers.h"

#include "core/Singleton.h"
#include "core/files/Files.h"
#include "core/json/Json.h"
#include "core/links/Addresses.h"

namespace Kelo::Versions
{
namespace
{
// The file holds two short members; anything far larger is not ours and is not read.
constexpr juce::int64 maxSettingsBytes = 64 * 1024;

bool isLoopbackHost (const juce::String& host)
{
    if (host.equalsIgnoreCase ("localhost"))
        return true;

    const auto parts = juce::StringArray::fromTokens (host, ".", "");
    if (parts.size() != 4 || parts[0] != "127")
        return false;

    for (const auto& p : parts)
        if (p.isEmpty() || p.length() > 3 || ! p.containsOnly ("0123456789") || p.getIntValue() > 255)
            return false;

    return true;
}

/** One to three dot-separated numbers of at most nine digits each, nothing else. */
bool isVersionText (const juce::String& text)
{
    const auto parts = juce::StringArray::fromTokens (text, ".", "");
    if (parts.size() < 1 || parts.size() > 3)
        return false;

    for (const auto& p : parts)
        if (p.isEmpty() || p.length() > 9 || ! p.containsOnly ("0123456789"))
            return false;

    return true;
}
} // namespace

//==============================================================================
Server::Server (const juce::String& productName) : product (productName)
{
}

void Server::check()
{
    // The reply finds its Server again by name: nothing dangles when it arrives after
    // shutdown has deleted the Servers.
    const auto name = product;
    // When makeVersionRequest gives no request, nothing is sent and latest keeps its value.
    requestLatestVersion (product, [name] (const Version& version) {
        if (auto* server = Servers::find (name))
        {
            server->latest = version;
            server->broadcaster.notify();
        }
    });
}

void Server::reflectSettings (Reflector& r)
{
    r.addProperty ("dismissed", dismissed);
    r.addProperty ("enabled", enabled);
}

void Server::loadSettings()
{
    const auto file = getSettingsFile (product);
    // A missing or oversized file leaves the current values in place.
    if (! file.existsAsFile() || file.getSize() > maxSettingsBytes)
        return;

    const auto json = Json::readFile (file);
    // Unparsable content gives null, and an empty array or object holds nothing; either way the
    // function returns before the loader runs.
    if (json.is_null() || ((json.is_array() || json.is_object()) && json.empty()))
        return;

    // Kept so that a load throwing partway never leaves one field changed and the other not.
    const auto keptDismissed = dismissed;
    const auto keptEnabled = enabled;

    try
    {
        Json::Loader loader (ReflectorContext { 0, 0 }, &json);
        reflectSettings (loader);
    }
    catch (const std::exception&)
    {
        dismissed = keptDismissed;
        enabled = keptEnabled;
    }
}

bool Server::dismissLatest()
{
    // The dismissal is saved at once; listeners are notified whether or not the write succeeded,
    // and the write's result is returned.
    dismissed = latest;

    Json::Saver saver (ReflectorContext { 0, 0 });
    reflectSettings (saver);
    const bool written = Json::writeFile (saver.toJson(), getSettingsFile (product));

    broadcaster.notify();
    return written;
}

void Server::checkForUpdates()
{
    // Forgets any dismissal and re-enables checking by deleting the stored settings and resetting
    // both fields, then asks the server again.
    const auto file = getSettingsFile (product);
    if (file.existsAsFile())
        file.deleteFile();

    dismissed = Version();
    enabled = true;
    check();
}

bool Server::isUpdateAvailable (const Version& running) const
{
    // A latest that is not newer than running, or a dismissal of exactly the latest version, hides
    // the update.
    return enabled && running < latest && dismissed < latest;
}

//==============================================================================
Server& Servers::get (const juce::String& product)
{
    auto& self = *Singleton::get<Servers>();
    // The lock covers both the lookup and the insertion, so two callers asking for the same
    // product get the same Server.
    const juce::ScopedLock sl (self.lock);

    for (auto& server : self.servers)
        if (server->product == product)
            return *server;

    auto created = std::make_unique<Server> (product);
    // Settings are loaded before the first check is sent, so stored values are in place before any
    // reply can arrive.
    created->loadSettings();

    // The reference is taken before the unique_ptr moves into the vector; the Server itself stays
    // at its address when the vector grows.
    auto& server = *created;
    self.servers.push_back (std::move (created));
    server.check();
    return server;
}

Server* Servers::find (const juce::String& product)
{
    auto* self = Singleton::getIfExists<Servers>();
    // Null when there is no Servers instance, so a reply arriving after shutdown does nothing.
    if (self == nullptr)
        return nullptr;

    const juce::ScopedLock sl (self->lock);

    for (auto& server : self->servers)
        if (server->product == product)
            return server.get();

    return nullptr;
}

//==============================================================================
juce::File getSettingsFile (const juce::String& product)
{
    auto folder = Files::getCommonAppFolder();

    // Prefers the shared folder and falls back to the per-user folder when the shared one is not
    // writable; the file is named after the product followed by "-Version.json".
    if (folder != Files::getUserAppFolder() && ! folder.hasWriteAccess())
        folder = Files::getUserAppFolder();

    return folder.getChildFile (product + "-Version.json");
}

bool isAllowedServerAddress (const juce::URL& address)
{
    const auto scheme = address.getScheme().toLowerCase();
    const auto host = address.getDomain();

    if (host.isEmpty())
        return false;

    return scheme == "https" || (scheme == "http" && isLoopbackHost (host));
}

std::unique_ptr<HTTP::RequestURL> makeVersionRequest (const juce::String& product)
{
    const auto base = Links::getAddresses().versionServer.trim();
    if (base.isEmpty())
        return {};

    // All trailing slashes of the base are trimmed before "/getVersion" is appended, so a base
    // ending in "//" still gives a single slash; the product name is then added as the "product"
    // parameter.
    auto request = std::make_unique<HTTP::RequestURL> (base.trimCharactersAtEnd ("/") + "/getVersion");
    request->url = request->url.withParameter ("product", product);
    request->maxBodyBytes = maxReplyBytes;

    // Checked on the finished URL; an empty base or a refused scheme or host means no request is
    // made.
    if (! isAllowedServerAddress (request->url))
        return {};

    return request;
}

bool readVersionReply (const HTTP::URLResponse& response, Version& version)
{
    // A reply is used only when it was read and has a 2xx status, since "OK" alone says nothing
    // about the status code.
    if (response.statusText != "OK" || response.statusCode < 200 || response.statusCode > 299)
        return false;

    // The size limit is checked again on the response itself before parsing.
    if (response.body.getSize() > (size_t) maxReplyBytes)
        return false;

    const auto json = Json::parse (static_cast<const char*> (response.body.getData()), response.body.getSize());
    // A body that is not JSON parses to null, for which getString gives an empty text that
    // isVersionText refuses.
    const auto text = Json::getString (json, "version");

    if (! isVersionText (text))
        return false;

    version = Version::fromString (text);
    return true;
}

void requestLatestVersion (const juce::String& product, std::function<void (const Version&)> onReply)
{
    const auto request = makeVersionRequest (product);
    if (request == nullptr)
        return;

    HTTP::asyncRequest (*request, [onReply = std::move (onReply)] (const HTTP::URLResponse& response) {
        Version version;
        // A refused reply is dropped: onReply is not called, so the caller's version stays as it
        // was.
        if (readVersionReply (response, version) && onReply)
            onReply (version);
    });
}

void setLatestVersion (const juce::String& product, Version& version, const CallbackFunc& done)
{
    // version is captured by reference, so it must outlive the reply, which arrives later on the
    // message thread.
    requestLatestVersion (product, [&version, done] (const Version& reply) {
        version = reply;
        done();
    });
}

} // namespace Kelo::Versions
