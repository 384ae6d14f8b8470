#pragma once

#include "core/Version.h"
#include "core/events/Broadcaster.h"
#include "core/reflection/Reflector.h"
#include "core/resources/BinaryRegistry.h"
#include "frame/undo/Undo.h"

#include <juce_core/juce_core.h>
#include <nlohmann/json.hpp>

#include <memory>
#include <string>

namespace Kelo::Presets
{
class PresetList;

namespace Initializer
{
struct SingleInitializer;
}

/** The root of everything that is stored as a preset: the plug-in state and the synth sound.
    It holds the preset header, reflects the header and then the derived object's tree, knows
    its kind's folders, product string and factory archive, validates JSON before loading it,
    and loads and saves preset files.

    One class serves three passes that differ only by context: preset files {0, 0}, the host
    state {1, 2} and undo snapshots {1, 3}. Derived kinds add their keys in reflectBase and
    reflect and branch on context.scope only.

    Message thread: every operation here. afterLoad listeners run on the thread that loads. */
class Base : public Undo::State
{
public:
    Base();
    ~Base() override;

    Base (const Base&) = delete;
    Base& operator= (const Base&) = delete;

    /** The oldest preset version this kind accepts. */
    virtual Version getVersion() const;
    /** Where the user's presets of this kind live: documents / "Brinlode" / "Orvex-arp" / "Presets". */
    virtual juce::File getUserFolder() const;
    /** File extension without the dot. */
    virtual juce::String getExtension() const;
    /** The kind's product string; presets of another product are refused. */
    virtual juce::String getProductName() const;
    /** The preset every new instance loads; none by default. */
    virtual juce::File getDefaultPresetName() const;
    /** The embedded archive unpacked into the factory folder. */
    virtual Binaries::Resource getFactorySource() const;
    /** True when json is an object whose "version" (a text) is not older than getVersion and
        whose "product" (a text) is exactly getProductName. Never throws. */
    virtual bool validate (const nlohmann::json& json) const;
    /** First time per kind and process: snapshot and factory install; then the default preset. */
    virtual void initialise();
    /** Developer folder / "Presets"; when it exists it replaces the factory tree. */
    virtual juce::File getDevFolder() const;
    /** Common application data / "Brinlode" / "Orvex-arp" / "Presets". */
    virtual juce::File getFactoryFolder() const;
    /** Keys that belong to the root of the plug-in state; nothing here. */
    virtual void reflectBase (Reflector& r);
    /** The derived object's own tree; nothing here. */
    virtual void reflect (Reflector& r);

    /** The whole pass: the header, then reflectBase, then reflect. A loading pass whose stored
        version is older than getVersion stops after reading it and changes nothing; it still
        notifies beforeLoad and afterLoad. Returns false when it stopped there. */
    bool reflectHeader (Reflector& r);

    /** Whether this kind reads a tree at all, before the version gate; true here. The product
        state refuses another product's tree. Any thread: it looks at the JSON and the kind's
        constants only. */
    virtual bool acceptsTree (const nlohmann::json& json) const;

    /** Whether loadTree would read this JSON: a non-empty object the kind accepts whose stored
        version passes the gate. Any thread, as acceptsTree. */
    bool readsTree (const nlohmann::json& json) const;

    nlohmann::json toJson (ReflectorContext context) override;

    /** Loads a JSON object and says whether its tree was read. Null, an empty object and
        anything that is not an object load nothing and notify nobody. A tree the kind refuses
        (acceptsTree) or the version gate stops changes nothing but is still announced through
        beforeLoad and afterLoad, as any load is, so that listeners refresh. Should the pass
        throw, the state is put back as it was before, and the result is false. */
    bool loadTree (const nlohmann::json& json, ReflectorContext context);

    /** loadTree without its answer. */
    void loadFromJson (const nlohmann::json& json, ReflectorContext context) override;

    /** Loads a preset file of this kind that passes validation; the preset is then named after
        the file. Returns the file's JSON, or null when nothing was loaded (state untouched). */
    nlohmann::json loadFromFile (const juce::File& file);

    /** Saves the preset as a file of this kind at the local file the URL names. The old file is
        replaced only once the new one is written completely. On success the preset takes its
        name from the file and the kind's preset list is refreshed soon after. A preset the
        load would refuse as a file (past the size cap) is not saved. On failure (not a local
        file, too large, not writable) the result says why in words for the user, the file and
        the preset are unchanged. */
    juce::Result save (const juce::URL& url);

    /** The preset as the bytes of its file: JSON indented by 4, sorted keys, one zero byte. */
    std::string toFileText();

    /** Whether a preset file of these bytes loads back as this kind: within the size cap of
        every load, and valid. The reason for the user when not. */
    juce::Result checkLoadsBack (const std::string& fileText) const;

    /** Whether the file is a valid preset of this kind. Worked out once per file and kind and
        again only when the file changes. */
    bool isValidFile (const juce::File& file) const;

    /** The kind's record: on the first call per kind and process it snapshots this object
        (the "Init" preset, context {0, 0}) and installs the factory presets. */
    Initializer::SingleInitializer& getInitialState();

    /** The developer folder's child named after the product when the developer folder
        exists, else getFactoryFolder. */
    juce::File getFactoryTreeFolder() const;

    /** Creates the factory and user folders and, unless the developer folder exists, unpacks
        the kind's embedded archive over the factory folder. The old factory folder stays as
        it was unless the whole archive was unpacked. True when the archive was installed. */
    bool installFactoryPresets();

    /** The factory and user presets of this kind as one flat list, built on first use. */
    PresetList& getList();

    /** Rebuilds the list when it has been built. */
    void refreshList();

    /** The save time as stored in "id": "19 Jan 2023 10:42:48" (day and hour not padded). */
    static juce::String makeSaveId (juce::Time time);

    bool dirty = false;
    juce::String name { "Init" };
    /** The save time of the preset; with name it finds the current preset in the list. */
    juce::String id;
    /** Written into saved presets; a load takes the loaded preset's version. */
    Version version { 1, 0, 3 };

    Events::Broadcaster beforeLoad;
    Events::Broadcaster afterLoad;

private:
    std::unique_ptr<PresetList> presetList;

    JUCE_DECLARE_WEAK_REFERENCEABLE (Base)
};

} // namespace Kelo::Presets
