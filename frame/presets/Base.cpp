/*
 * Implements the preset root: reflectHeader runs one pass over the header fields and then the
 * derived tree, and saves, loads, undo snapshots and the readsTree check all go through it or
 * mirror it. A file load goes loadFromFile, loadFromJson, loadTree, reflectHeader, with validate
 * and the version gate refusing trees before anything changes. A save builds the text through
 * toJson, checks that it loads back, then writes it. The first getInitialState call per dynamic
 * type records the Init snapshot and installs the factory presets.
 */
#include "frame/presets/Base.h"

#include "core/files/Files.h"
#include "core/json/Json.h"
#include "core/resources/DevMode.h"
#include "frame/presets/Initializer.h"
#include "frame/presets/PresetList.h"
#include "frame/presets/Validation.h"

#include <juce_events/juce_events.h>

#include <typeindex>

namespace Kelo::Presets
{
Base::Base() = default;

Base::~Base() = default;

Version Base::getVersion() const { return {}; }

juce::File Base::getUserFolder() const { return Files::getDocumentsFolder().getChildFile ("Presets"); }

juce::String Base::getExtension() const { return "json"; }

juce::String Base::getProductName() const { return "Orvex-arp"; }

juce::File Base::getDefaultPresetName() const { return {}; }

Binaries::Resource Base::getFactorySource() const { return { "FactoryPresets.zip", "BinaryData" }; }

juce::File Base::getDevFolder() const { return DevMode::getFolder().getChildFile ("Presets"); }

juce::File Base::getFactoryFolder() const { return Files::getCommonAppFolder().getChildFile ("Presets"); }

void Base::reflectBase (Reflector&) {}

void Base::reflect (Reflector&) {}

bool Base::validate (const nlohmann::json& json) const
{
    if (! json.is_object())
        return false;

    const auto versionMember = json.find ("version");
    const auto productMember = json.find ("product");

    // Both members must exist as texts before they are read and compared.
    if (versionMember == json.end() || ! versionMember->is_string()
        || productMember == json.end() || ! productMember->is_string())
        return false;

    if (Version::fromString (Json::getString (json, "version")) < getVersion())
        return false;

    return Json::getString (json, "product") == getProductName();
}

bool Base::reflectHeader (Reflector& r)
{
    const bool loading = r.isLoading();

    // beforeLoad goes out before anything is read, and the early return below still sends
    // afterLoad, so listeners always see the pair.
    if (loading)
        beforeLoad.notify();

    if (loading)
    {
        Version stored;
        r.addProperty ("version", stored);

        // Returning here leaves every field, the derived tree included, as it was.
        if (stored < getVersion())
        {
            afterLoad.notify();
            return false;
        }

        version = stored;
    }
    else
    {
        r.addProperty ("version", version);
    }

    // dirty is reflected in both directions; the product is only written on save and is not read
    // back here.
    r.addProperty ("dirty", dirty);

    if (! loading)
    {
        auto product = getProductName();
        r.addProperty ("product", product);
    }

    r.addProperty ("name", name);
    r.addProperty ("version", version);
    r.addProperty ("id", id);

    reflectBase (r);
    reflect (r);

    if (loading)
        afterLoad.notify();

    return true;
}

nlohmann::json Base::toJson (ReflectorContext context)
{
    Json::Saver saver (context);
    reflectHeader (saver);
    return saver.toJson();
}

bool Base::acceptsTree (const nlohmann::json&) const
{
    return true;
}

bool Base::readsTree (const nlohmann::json& json) const
{
    // Mirrors loadTree's checks without touching state: the same object test and acceptsTree, then
    // only the version, read as reflectHeader reads it but with an empty context.
    if (! json.is_object() || json.empty() || ! acceptsTree (json))
        return false;

    try
    {
        // Read as reflectHeader reads it, so the answer is the gate's.
        Json::Loader loader ({}, &json);
        Version stored;
        loader.addProperty ("version", stored);
        return ! (stored < getVersion());
    }
    catch (const std::exception&)
    {
        return false;
    }
}

bool Base::loadTree (const nlohmann::json& json, ReflectorContext context)
{
    if (! json.is_object() || json.empty())
        return false;

    if (! acceptsTree (json))
    {
        beforeLoad.notify();
        afterLoad.notify();
        return false;
    }

    // Reflection reads tolerantly, but a derived tree may still throw part way through; the
    // state then goes back to what it was, so a bad preset never leaves it half loaded.
    auto before = toJson (context);

    try
    {
        Json::Loader loader (context, &json);
        return reflectHeader (loader);
    }
    catch (const std::exception&)
    {
        // The restoring pass sends its own beforeLoad and afterLoad.
        Json::Loader loader (context, &before);
        reflectHeader (loader);
        return false;
    }
}

void Base::loadFromJson (const nlohmann::json& json, ReflectorContext context)
{
    loadTree (json, context);
}

nlohmann::json Base::loadFromFile (const juce::File& file)
{
    // An empty File, which getDefaultPresetName gives by default, stops here with nothing loaded.
    if (file.getFullPathName().isEmpty() || ! file.existsAsFile())
        return {};

    // The extension is compared without its dot: "preset.json" gives "json".
    if (file.getFileExtension().removeCharacters (".") != getExtension() || ! isValidFile (file))
        return {};

    // Validated again as read: the file may have changed since its answer was cached.
    auto json = readPresetFile (file);
    if (! validate (json))
        return {};

    loadFromJson (json, { 0, 0 });
    // The file's name replaces the name read from the stored header.
    name = file.getFileNameWithoutExtension();
    return json;
}

juce::Result Base::save (const juce::URL& url)
{
    if (! url.isLocalFile())
        return juce::Result::fail ("Presets are saved to files on this computer only.");

    const auto file = url.getLocalFile();
    if (file.getFullPathName().isEmpty() || file.isDirectory())
        return juce::Result::fail ("The chosen place is a folder, not a file.");

    const auto previousId = id;
    // The new id goes into the file text; each failure below puts the old one back, so the preset
    // is left unchanged.
    id = makeSaveId (juce::Time::getCurrentTime());

    // Made before the name changes, so the stored "name" is the one the preset had.
    const auto text = toFileText();

    // What a load would refuse is not written: the file would be lost work.
    if (const auto loadsBack = checkLoadsBack (text); loadsBack.failed())
    {
        id = previousId;
        return loadsBack;
    }

    if (! Files::replaceFileContent (file, text.data(), text.size()))
    {
        id = previousId;
        return juce::Result::fail ("The file could not be written.");
    }

    // The same name a later load of this file gives.
    name = file.getFileNameWithoutExtension();

    // Posted so that a menu which triggered the save is not rebuilt under its own feet; the
    // weak reference skips an instance closed before the call arrives.
    juce::WeakReference<Base> self (this);
    juce::MessageManager::callAsync ([self] {
        if (auto* alive = self.get())
            alive->refreshList();
    });

    return juce::Result::ok();
}

juce::Result Base::checkLoadsBack (const std::string& fileText) const
{
    // The size includes the zero byte that toFileText appends.
    if ((juce::int64) fileText.size() > maxPresetFileBytes)
        return juce::Result::fail ("The preset is too large: a preset file holds at most "
                                   + juce::File::descriptionOfSizeInBytes (maxPresetFileBytes) + ".");

    if (! validate (Json::parse (fileText.data(), fileText.size())))
        return juce::Result::fail ("The preset would not load again.");

    return juce::Result::ok();
}

std::string Base::toFileText()
{
    auto text = Json::dump (toJson ({ 0, 0 }), 4);
    // The text then ends in one zero byte, which is both written to the file and counted against
    // the size cap.
    text.push_back ('\0');
    return text;
}

bool Base::isValidFile (const juce::File& file) const
{
    return Validation::Validator::get().isValid (*this, file);
}

Initializer::SingleInitializer& Base::getInitialState()
{
    auto& registry = Initializer::Registry::get();
    // typeid of the dereferenced object gives its dynamic type, so each derived kind keeps its own
    // record.
    const std::type_index kind (typeid (*this));

    if (auto* existing = registry.find (kind))
        return *existing;

    // The snapshot is taken before the factory install and before the entry is stored. initialise
    // calls this before loading the default preset, so the snapshot holds the state the object was
    // built with.
    Initializer::SingleInitializer entry { toJson ({ 0, 0 }) };
    installFactoryPresets();
    return registry.insert (kind, std::move (entry));
}

void Base::initialise()
{
    getInitialState();
    loadFromFile (getDefaultPresetName());
}

juce::File Base::getFactoryTreeFolder() const
{
    const auto dev = getDevFolder();
    return dev.exists() ? dev.getChildFile (getProductName()) : getFactoryFolder();
}

bool Base::installFactoryPresets()
{
    const auto folder = getFactoryTreeFolder();
    Files::createDirectoryIfMissing (folder);
    Files::createDirectoryIfMissing (getUserFolder());

    const auto archive = Binaries::getResource (getFactorySource());
    // The folders are created even when a developer folder exists, but nothing is unpacked then;
    // an empty or absent archive also returns false.
    if (getDevFolder().exists() || archive.data == nullptr || archive.size <= 0)
        return false;

    return Initializer::unpackArchive (archive.data, (size_t) archive.size, folder);
}

PresetList& Base::getList()
{
    // Built lazily with a reference to this object, which owns it.
    if (presetList == nullptr)
        presetList = std::make_unique<PresetList> (*this);

    return *presetList;
}

void Base::refreshList()
{
    if (presetList != nullptr)
        presetList->refresh();
}

juce::String Base::makeSaveId (juce::Time time)
{
    // Minutes and seconds are padded to two digits but the hour is not, so the time reads 9:05:07,
    // never 09:05:07.
    return juce::String (time.getDayOfMonth()) + " " + time.getMonthName (true) + " " + juce::String (time.getYear())
           + " " + juce::String (time.getHours()) + ":" + juce::String (time.getMinutes()).paddedLeft ('0', 2) + ":"
           + juce::String (time.getSeconds()).paddedLeft ('0', 2);
}

} // namespace Kelo::Presets
