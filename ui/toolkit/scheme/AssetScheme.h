#pragma once

#include "core/CallbackFunc.h"
#include "core/events/Broadcaster.h"
#include "core/events/SharedTimer.h"
#include "core/resources/BinaryRegistry.h"

#include <juce_gui_basics/juce_gui_basics.h>
#include <nlohmann/json.hpp>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace Kelo
{
class Reflector;
}

// Everything here runs on the message thread: editor construction, lookups while laying out
// and painting, the developer file timers and the scheme subscriptions.

namespace Kelo::GUI::Dimensions
{
/** One side of a layout rectangle in its parent's units, with the parent extent it is a
    fraction of. */
struct RelativeValue
{
    int32_t value = 0;
    /** The parent entry's width (for x and width) or height (for y and height); null for a
        root, whose fraction is 1. */
    const int32_t* reference = nullptr;

    /** value / reference; 1 without a reference and 0 against a parent of zero extent. */
    float getFraction() const noexcept;
};

/** A named layout rectangle. */
struct Entry
{
    std::string parent;
    std::string placement;
    int32_t x = 0, y = 0, width = 0, height = 0;
    RelativeValue relX, relY, relWidth, relHeight;

    void reflect (Reflector& r);
};

/** Entries by name. Entries never move once added (node-based map), so the references of
    their children stay valid while the container grows. */
class Container : public std::unordered_map<std::string, Entry>
{
public:
    using std::unordered_map<std::string, Entry>::unordered_map;

    /** Reads the layout file format; anything but an object of objects contributes nothing. */
    static Container fromJson (const nlohmann::json& json);

    /** Points every entry's relative values at its parent's width and height. An entry whose
        parent chain comes back to itself is resolved as a root; a missing parent is added as
        an empty entry. Follows each entry's parent link at most twice, however long the
        chains, and returns how many links it followed. */
    size_t resolve();
};

} // namespace Kelo::GUI::Dimensions

namespace Kelo::GUI::AssetScheme
{
/** Colours by name (32-bit ARGB). */
class Colors : public std::unordered_map<std::string, juce::Colour>
{
public:
    using std::unordered_map<std::string, juce::Colour>::unordered_map;

    /** {"r", "g", "b", "a"} per name; each channel keeps the low 8 bits of the integer read. */
    static Colors fromJson (const nlohmann::json& json);
};

struct Constant
{
    std::string name;
    double value = 0.0;
};

/** Constants in the order their names were first added; the first of a name counts. */
class Constants : public std::vector<Constant>
{
public:
    using std::vector<Constant>::vector;

    static Constants fromJson (const nlohmann::json& json);

    Constant* find (const std::string& name);
};

/** Developer override files larger than this are refused: the real files are a few kB, and a
    stray large file must not stall the message thread. */
constexpr int64_t maxOverrideFileBytes = 1 << 20;

/** Reads a developer override file as JSON: null when it is missing, unreadable, larger than
    maxOverrideFileBytes or not valid JSON. */
nlohmann::json readOverrideFile (const juce::File& file);

/** Watches one developer override file: runs parse at once and then whenever the file's
    last-write time differs from the one seen before (polled every 200 ms). */
class FileParser
{
public:
    static constexpr int pollIntervalMs = 200;

    FileParser (const juce::File& file, std::function<void()> parse);

    juce::File file;
    std::function<void()> parse;
    /** Milliseconds since 1970 of the last write seen; 0 before the first check and while the
        file is gone. */
    int64_t lastWrite = 0;
    Events::TimerCallback timer;

private:
    void check();
};

/** One file loaded into a table: the embedded copy once, or the developer copy, watched. */
template <typename Table>
class ParserInfo
{
public:
    ParserInfo (Table& target, const Binaries::Resource& resource, const CallbackFunc& changed);

    Table& target;
    Binaries::Resource resource;
    std::unique_ptr<FileParser> fileParser;
    CallbackFunc changeCallback;

private:
    void load (const nlohmann::json& json);
};

/** A table of one kind with the files loaded into it. */
template <typename Table>
class AssetSet
{
public:
    explicit AssetSet (const CallbackFunc& changed) : changeCallback (changed) {}

    AssetSet (const AssetSet&) = delete;
    AssetSet& operator= (const AssetSet&) = delete;

    /** Loads the file of that name from the group (the developer folder's copy in developer
        mode) and keeps it as one of the set's files. */
    void addFile (const juce::String& fileName, const juce::String& group = "BinaryData");

    CallbackFunc changeCallback;
    Table table;
    std::vector<std::unique_ptr<ParserInfo<Table>>> parsers;
};

/** One scheme: colours, layout entries and constants, and a broadcaster notified after every
    file load. Lookups of missing names record them with transparent black, an empty entry
    or 0, so a typo shows up as a visible default rather than a crash. */
class Base
{
public:
    Base();
    virtual ~Base() = default;

    Base (const Base&) = delete;
    Base& operator= (const Base&) = delete;

    juce::Colour getColour (const std::string& name);
    double getConstant (const std::string& name);
    const Dimensions::Entry& getDims (const std::string& name);

    // Declared first: the sets' file timers and callbacks use it until they are gone.
    Events::Broadcaster broadcaster;
    AssetSet<Colors> colors;
    AssetSet<Dimensions::Container> dims;
    AssetSet<Constants> constants;

private:
    JUCE_DECLARE_WEAK_REFERENCEABLE (Base)
};

/** A component that provides a scheme to the components below it. */
class Interface
{
public:
    virtual ~Interface() = default;
    virtual Base& getScheme() = 0;
};

/** An Interface that owns its scheme; the product editor is one. */
class Holder : public Interface
{
public:
    Base& getScheme() override { return scheme; }

private:
    Base scheme;
};

/** The process-wide empty scheme of components outside every Holder. */
Base& getEmptyScheme();

/** A component's cache of the scheme it uses: the first Interface among itself and its
    ancestors, else the empty scheme (not cached, so it is searched again). */
class Scheme
{
public:
    explicit Scheme (juce::Component& owner);

    Scheme (const Scheme&) = delete;
    Scheme& operator= (const Scheme&) = delete;

    Base& get();

    /** Keeps the interface's scheme. In developer mode (the developer folder exists) also
        subscribes to it, so every reload lays the owner out and repaints it; the subscription
        runs once now. */
    void cacheScheme (Interface& provider);

    bool isCached() const { return cached != nullptr; }

    /** Searches the owner and its ancestors and caches the first Interface; false when none. */
    bool findAndCache();

    void dropSubscription() { subscription.reset(); }

private:
    juce::Component& owner;
    // Weak: a component that outlives its Holder finds its scheme again instead of dangling.
    juce::WeakReference<Base> cached;
    std::unique_ptr<Events::Listener> subscription;
};

} // namespace Kelo::GUI::AssetScheme
