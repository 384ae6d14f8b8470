/*
 * Loads colours, layout rectangles and constants from JSON into name-keyed tables, each file
 * either from the embedded resource once or from the developer folder's copy, which is polled for
 * changes. A ParserInfo parses its file into a fresh table with fromJson, merges that over the
 * set's table and runs the set's change callback. Base's callbacks resolve layout parents after
 * each layout load and then notify the broadcaster. A Scheme walks up from its component to the
 * nearest Interface, keeps a weak reference to its Base and, in developer mode, subscribes so that
 * every reload lays out and repaints the component.
 */
#include "ui/toolkit/scheme/AssetScheme.h"

#include "core/Singleton.h"
#include "core/json/Json.h"
#include "core/reflection/Reflector.h"
#include "core/resources/DevMode.h"

#include <cmath>
#include <unordered_map>
#include <unordered_set>

namespace Kelo::GUI::Dimensions
{
float RelativeValue::getFraction() const noexcept
{
    // Example: value 50 against a parent width of 200 gives 0.25; the division is done in double,
    // so large int32 values keep their precision until the result.
    if (reference == nullptr)
        return 1.0f;

    if (*reference == 0)
        return 0.0f;

    return (float) ((double) value / (double) *reference);
}

void Entry::reflect (Reflector& r)
{
    // Only the six raw fields come from the file; the relative values are derived later by
    // resolve.
    r.addProperty ("parent", parent);
    r.addProperty ("x", x);
    r.addProperty ("y", y);
    r.addProperty ("width", width);
    r.addProperty ("height", height);
    r.addProperty ("placement", placement);
}

namespace
{
/** Reads every member of a JSON object as one item of the table. */
template <typename Item, typename Store>
void readMembers (const nlohmann::json& json, Store&& store)
{
    // A null from a failed override read lands here, so a bad file adds nothing, but the load's
    // change callback still runs.
    if (! json.is_object())
        return;

    for (auto it = json.begin(); it != json.end(); ++it)
    {
        // A fresh item per member, so nothing read for one name carries over to the next.
        Item item;
        Json::Loader loader (ReflectorContext(), &it.value());
        item.reflect (loader);
        store (it.key(), item);
    }
}
} // namespace

Container Container::fromJson (const nlohmann::json& json)
{
    Container c;
    // A name read again replaces the earlier entry.
    readMembers<Entry> (json, [&c] (const std::string& name, const Entry& e) { c[name] = e; });
    return c;
}

namespace
{
/** The entry's parent, or null for a root; counts the link it follows. */
const Entry* parentOf (const Container& entries, const Entry& entry, size_t& linksFollowed)
{
    if (entry.parent.empty())
        return nullptr;

    // Counted before the lookup, so a link to a name that does not exist is counted too.
    ++linksFollowed;
    auto p = entries.find (entry.parent);
    return p == entries.end() ? nullptr : &p->second;
}

/** The entries whose chain of parents comes back to themselves. Each entry is walked at most
    once: a walk stops at an entry an earlier walk went through, and coming back to an entry
    of its own path closes a loop, made of the path from there on. So any override file,
    however long its chains, resolves in linear time. */
std::unordered_set<const Entry*> findLoops (const Container& entries, size_t& linksFollowed)
{
    struct Visit
    {
        size_t walk, place; // which walk reached the entry, at which place of its path
    };
    std::unordered_map<const Entry*, Visit> visits;
    // Every entry gets at most one visit record.
    visits.reserve (entries.size());
    std::unordered_set<const Entry*> inLoop;
    std::vector<const Entry*> path;
    size_t walk = 0;

    for (auto& start : entries)
    {
        path.clear();
        ++walk;

        for (const Entry* e = &start.second; e != nullptr;)
        {
            // Records the entry only the first time it is reached; path.size() is the index it is
            // about to take in this walk's path.
            const auto [visit, first] = visits.try_emplace (e, Visit { walk, path.size() });
            if (! first)
            {
                // Example A→B→C→B: walk 1 records A at 0, B at 1 and C at 2, then meets B again in
                // the same walk, so B and C form the loop and A does not. A hit from an earlier
                // walk means that chain was handled already, and the walk ends without adding
                // anything.
                if (visit->second.walk == walk)
                    inLoop.insert (path.begin() + (std::ptrdiff_t) visit->second.place, path.end());
                break;
            }

            path.push_back (e);
            e = parentOf (entries, *e, linksFollowed);
        }
    }

    return inLoop;
}
} // namespace

size_t Container::resolve()
{
    // Missing parents first, so that no entry is added while references are being taken.
    std::vector<std::string> missing;
    // Inserting inside this range-for could rehash and invalidate the loop's iterators, hence the
    // separate list.
    for (auto& [name, entry] : *this)
        if (! entry.parent.empty() && find (entry.parent) == end())
            missing.push_back (entry.parent);
    for (auto& name : missing)
        (*this)[name];

    size_t linksFollowed = 0;
    const auto inLoop = findLoops (*this, linksFollowed);

    for (auto& [name, entry] : *this)
    {
        // A loop has no root to take its units from: its members are roots themselves.
        const auto* parent = inLoop.count (&entry) == 0 ? parentOf (*this, entry, linksFollowed) : nullptr;

        if (parent == nullptr)
        {
            entry.relX = { entry.x, nullptr };
            entry.relY = { entry.y, nullptr };
            entry.relWidth = { entry.width, nullptr };
            entry.relHeight = { entry.height, nullptr };
            continue;
        }

        // x and width are measured against the parent's width, y and height against its height: a
        // parent width of 400 with x 100 gives a fraction of 0.25. The pointers stay valid because
        // map nodes never move.
        entry.relX = { entry.x, &parent->width };
        entry.relY = { entry.y, &parent->height };
        entry.relWidth = { entry.width, &parent->width };
        entry.relHeight = { entry.height, &parent->height };
    }

    // The sum of both passes: findLoops follows each link once, and this loop follows it once more
    // for entries outside loops.
    return linksFollowed;
}

} // namespace Kelo::GUI::Dimensions

namespace Kelo::GUI::AssetScheme
{
namespace
{
struct ColourItem
{
    int r = 0, g = 0, b = 0, a = 0;

    void reflect (Reflector& rf)
    {
        rf.addProperty ("r", r);
        rf.addProperty ("g", g);
        rf.addProperty ("b", b);
        rf.addProperty ("a", a);
    }

    juce::Colour toColour() const
    {
        // Keeps the low 8 bits: 256 becomes 0 and -1 becomes 255.
        const auto low8 = [] (int v) { return (uint32_t) v & 0xffu; };
        // Packed as ARGB: r 255, g 128, b 0, a 255 gives 0xFFFF8000.
        return juce::Colour ((low8 (a) << 24) | (low8 (r) << 16) | (low8 (g) << 8) | low8 (b));
    }
};

struct ConstantItem
{
    double value = 0.0;
    void reflect (Reflector& r) { r.addProperty ("value", value); }
};

void mergeInto (Colors& target, const Colors& read)
{
    // Names the new file lacks keep their earlier colour, so a name removed from a developer file
    // stays until restart.
    for (auto& [name, colour] : read)
        target[name] = colour;
}

void mergeInto (Dimensions::Container& target, const Dimensions::Container& read)
{
    for (auto& [name, entry] : read)
    {
        // Fields are copied into the existing node instead of replacing it, so references handed
        // out by getDims stay valid. The relative values are not copied: they are left for the
        // resolve that follows each layout load.
        auto& t = target[name];
        t.parent = entry.parent;
        t.placement = entry.placement;
        t.x = entry.x;
        t.y = entry.y;
        t.width = entry.width;
        t.height = entry.height;
    }
}

void mergeInto (Constants& target, const Constants& read)
{
    // Existing names keep their position and take the new value; new names are appended.
    for (auto& c : read)
    {
        if (auto* existing = target.find (c.name))
            existing->value = c.value;
        else
            target.push_back (c);
    }
}
} // namespace

Colors Colors::fromJson (const nlohmann::json& json)
{
    Colors c;
    Dimensions::readMembers<ColourItem> (json, [&c] (const std::string& name, const ColourItem& item) {
        c[name] = item.toColour();
    });
    return c;
}

Constants Constants::fromJson (const nlohmann::json& json)
{
    Constants c;
    Dimensions::readMembers<ConstantItem> (json, [&c] (const std::string& name, const ConstantItem& item) {
        // A name seen again updates the value but keeps its first position.
        if (auto* existing = c.find (name))
            existing->value = item.value;
        else
            c.push_back ({ name, item.value });
    });
    return c;
}

Constant* Constants::find (const std::string& name)
{
    // Linear scan. The pointer returned becomes invalid after any later push_back, which
    // getConstant and the merges both do.
    for (auto& c : *this)
        if (c.name == name)
            return &c;
    return nullptr;
}

//==============================================================================
nlohmann::json readOverrideFile (const juce::File& file)
{
    juce::FileInputStream in (file);
    if (! in.openedOk())
        return nullptr;

    juce::MemoryBlock bytes;
    // One byte beyond the cap tells a file at the cap from a larger one.
    in.readIntoMemoryBlock (bytes, (ssize_t) maxOverrideFileBytes + 1);
    // A file of exactly 1 MiB passes; one byte more is refused.
    if ((int64_t) bytes.getSize() > maxOverrideFileBytes)
        return nullptr;

    return Json::parse (static_cast<const char*> (bytes.getData()), bytes.getSize());
}

FileParser::FileParser (const juce::File& f, std::function<void()> p)
    : file (f), parse (std::move (p)), timer (CallbackFunc ([this] { check(); }), false)
{
    // Loads at once: a file that exists has a nonzero time, unlike the initial 0. A file missing
    // at construction is not parsed until it appears.
    check();
    timer.startTimer (pollIntervalMs);
}

void FileParser::check()
{
    // A missing file maps to 0, so deleting the file triggers one parse, of a null JSON, and
    // recreating it triggers another.
    const int64_t now = file.exists() ? file.getLastModificationTime().toMilliseconds() : 0;
    // Any difference counts, so a file restored to an older time also reloads.
    if (now == lastWrite)
        return;

    lastWrite = now;
    parse();
}

//==============================================================================
template <typename Table>
ParserInfo<Table>::ParserInfo (Table& t, const Binaries::Resource& r, const CallbackFunc& changed)
    : target (t), resource (r), changeCallback (changed)
{
    const auto devCopy = DevMode::getFolder().getChildFile (resource.name);

    if (devCopy.existsAsFile())
    {
        const auto name = resource.name;
        // The FileParser's constructor runs this load inside make_unique, before fileParser is
        // assigned; that is fine because load uses only target and changeCallback.
        fileParser = std::make_unique<FileParser> (devCopy, [this, name] {
            load (readOverrideFile (DevMode::getFolder().getChildFile (name)));
        });
        return;
    }

    // A missing or empty resource gives a null JSON, which merges nothing but still runs the
    // change callback.
    const auto info = Binaries::getResource (resource);
    load (info.data != nullptr && info.size > 0 ? Json::parse (info.data, (size_t) info.size)
                                                : nlohmann::json());
}

template <typename Table>
void ParserInfo<Table>::load (const nlohmann::json& json)
{
    // Merged over earlier loads, so several files can feed one table, and later files win for
    // shared names.
    mergeInto (target, Table::fromJson (json));
    changeCallback();
}

template <typename Table>
void AssetSet<Table>::addFile (const juce::String& fileName, const juce::String& group)
{
    // Heap-allocated, so each ParserInfo, captured by address in its file watcher's callback,
    // stays in place as the vector grows.
    parsers.push_back (std::make_unique<ParserInfo<Table>> (table, Binaries::Resource { fileName, group }, changeCallback));
}

// The template members are defined only in this file, so these three table kinds are the only ones
// that link.
template class ParserInfo<Colors>;
template class ParserInfo<Dimensions::Container>;
template class ParserInfo<Constants>;
template class AssetSet<Colors>;
template class AssetSet<Dimensions::Container>;
template class AssetSet<Constants>;

//==============================================================================
Base::Base()
    : colors (CallbackFunc ([this] { broadcaster.notify(); })),
      dims (CallbackFunc ([this] {
          // The merge copied only raw fields, so relative values are re-pointed before listeners
          // lay anything out.
          dims.table.resolve();
          broadcaster.notify();
      })),
      constants (CallbackFunc ([this] { broadcaster.notify(); }))
{
}

juce::Colour Base::getColour (const std::string& name)
{
    // Inserts transparent black only when the name is absent, and returns the stored colour either
    // way; a later load overwrites it.
    return colors.table.try_emplace (name, juce::Colour()).first->second;
}

double Base::getConstant (const std::string& name)
{
    if (auto* c = constants.table.find (name))
        return c->value;

    // The recorded 0 is updated in place by a later load that defines the name.
    constants.table.push_back ({ name, 0.0 });
    return 0.0;
}

const Dimensions::Entry& Base::getDims (const std::string& name)
{
    // An unknown name gets an empty entry whose relative values have null references, giving a
    // fraction of 1, until the next resolve.
    return dims.table[name];
}

Base& getEmptyScheme()
{
    return *Singleton::get<Base>();
}

//==============================================================================
Scheme::Scheme (juce::Component& o) : owner (o) {}

Base& Scheme::get()
{
    // The weak reference turns null when the Base is destroyed, and the search then runs again.
    if (auto* s = cached.get())
        return *s;

    if (findAndCache())
        return *cached.get();

    // Not cached, so a component placed under a Holder later finds it on the next call.
    return getEmptyScheme();
}

bool Scheme::findAndCache()
{
    // Starts at the owner itself, so a component that is an Interface uses its own scheme.
    for (auto* c = &owner; c != nullptr; c = c->getParentComponent())
    {
        if (auto* provider = dynamic_cast<Interface*> (c))
        {
            cacheScheme (*provider);
            return true;
        }
    }
    return false;
}

void Scheme::cacheScheme (Interface& provider)
{
    auto& base = provider.getScheme();
    cached = &base;

    if (! DevMode::getFolder().exists())
        return;

    auto sub = std::make_unique<Events::Listener>();
    auto* o = &owner;
    sub->callback = CallbackFunc ([o] {
        o->resized();
        o->repaint();
    });
    base.broadcaster.add (*sub);
    // Runs once now so the owner lays out and paints with the scheme just found.
    sub->callback();
    subscription = std::move (sub);
}

} // namespace Kelo::GUI::AssetScheme
