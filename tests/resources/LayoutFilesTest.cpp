// The embedded layout files as the editor's asset scheme reads them: six files filling one
// table of named rectangles, each in the units of its parent entry, rooted at "Plugin".
#include "EmbeddedJson.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

namespace
{
const char* const layoutFiles[] = { "Main.json", "Popups.json", "ArpParamModule.json",
                                    "ArpHeader.json", "BrushModule.json", "SoundModule.json" };

struct Entry
{
    std::string file, parent;
    long long x = 0, y = 0, width = 0, height = 0;
};

/** Every entry of the six files. A malformed member fails the calling test. */
std::map<std::string, Entry> readAllEntries()
{
    std::map<std::string, Entry> entries;
    for (auto* file : layoutFiles)
    {
        const auto json = Orvex::Test::readEmbeddedJson (file);
        if (! json.is_object())
        {
            ADD_FAILURE() << file << " is missing or not a JSON object";
            continue;
        }
        for (auto& [name, value] : json.items())
        {
            Entry e;
            e.file = file;
            if (value.contains ("parent"))
                e.parent = value["parent"].get<std::string>();
            e.x = value.value ("x", 0LL);
            e.y = value.value ("y", 0LL);
            e.width = value.value ("width", 0LL);
            e.height = value.value ("height", 0LL);
            entries[name] = e;
        }
    }
    return entries;
}
} // namespace

TEST (ResourceLayoutFiles, EachFileIsAnObjectOfRectanglesWithIntegerFieldsAndNoPlacementWord)
{
    for (auto* file : layoutFiles)
    {
        SCOPED_TRACE (file);
        const auto json = Orvex::Test::readEmbeddedJson (file);
        ASSERT_TRUE (json.is_object());
        EXPECT_FALSE (json.empty());

        for (auto& [name, value] : json.items())
        {
            SCOPED_TRACE (name);
            ASSERT_TRUE (value.is_object());
            for (auto& [key, field] : value.items())
            {
                // A misspelt key would read as absent, that is 0, and collapse the rectangle.
                static const std::set<std::string> known { "parent", "x", "y", "width", "height" };
                EXPECT_TRUE (known.count (key) == 1) << "unexpected key " << key;
                if (key == "parent")
                    EXPECT_TRUE (field.is_string());
                else
                    EXPECT_TRUE (field.is_number_integer()) << key;
            }
        }
    }
}

TEST (ResourceLayoutFiles, NoEntryNameIsDefinedInTwoFiles)
{
    // All files load into one table: a second definition would silently replace the first,
    // depending on the order in which the editor adds the files.
    std::map<std::string, std::string> firstFile;
    for (auto* file : layoutFiles)
    {
        const auto json = Orvex::Test::readEmbeddedJson (file);
        for (auto& [name, value] : json.items())
        {
            const auto [it, inserted] = firstFile.emplace (name, file);
            EXPECT_TRUE (inserted) << name << " is in " << it->second << " and " << file;
        }
    }
}

TEST (ResourceLayoutFiles, EveryParentExistsAndEveryChainEndsAtThePluginRootWithoutCycles)
{
    const auto entries = readAllEntries();
    ASSERT_EQ (entries.count ("Plugin"), 1u);
    const auto& root = entries.at ("Plugin");
    EXPECT_EQ (root.file, "Main.json");
    EXPECT_TRUE (root.parent.empty());
    EXPECT_EQ (root.width, 1000);
    EXPECT_EQ (root.height, 1000);

    for (auto& [name, entry] : entries)
    {
        SCOPED_TRACE (name);
        if (name == "Plugin")
            continue;

        // A missing parent would be created empty and give its children zero-sized references.
        EXPECT_FALSE (entry.parent.empty()) << "second root";

        std::set<std::string> visited { name };
        auto current = entry.parent;
        while (! current.empty() && current != "Plugin")
        {
            ASSERT_EQ (entries.count (current), 1u) << "unknown parent " << current;
            ASSERT_TRUE (visited.insert (current).second) << "cycle through " << current;
            current = entries.at (current).parent;
        }
    }
}

TEST (ResourceLayoutFiles, EveryEntryHasAPositiveSizeSoItsChildrenHaveDefinedFractions)
{
    // Placement skips a rectangle of zero width or height, and a parent of zero size makes
    // the fractions of its children undefined.
    for (auto& [name, entry] : readAllEntries())
    {
        EXPECT_GT (entry.width, 0) << name;
        EXPECT_GT (entry.height, 0) << name;
    }
}

TEST (ResourceLayoutFiles, FractionsOfTheParentGiveTheIntendedPlaces)
{
    // Fractions are x and width over the parent's width, y and height over its height.
    struct Case
    {
        const char* entry;
        double fx, fy, fw, fh;
        const char* why;
    };
    const Case cases[] = {
        { "ArpEditing", 0.0, 0.243, 1.0, 0.427, "editing band below the tool bar" },
        { "PianoRoll", 0.047, 0.0, 0.953, 1.0, "piano roll takes the right 95.3 % of the band" },
        { "StepPitch", 0.0, 0.0, 0.047, 1.0, "pitch column fills the band left of the piano roll" },
        { "Grid", 0.0, 0.0, 1.0, 1.0, "grid covers the whole piano roll" },
        { "MiddleRow", 0.0, 196.0 / 427.0, 0.045, 35.0 / 427.0, "middle-row band marks the sixth of eleven rows" },
        { "BrinlodeLogoPopup", 0.15, 0.1, 0.7, 0.7, "about popup in the middle of the editor" },
        { "BottomModuleHolder", 0.0, 0.67, 1.0, 0.33, "bottom third of the editor" },
        { "SoundModule", 0.485, 0.224, 0.47, 0.75, "sound section beside the arpeggiator module" },
        { "ArpParamModule", 0.015, 74.0 / 330.0, 0.47, 248.0 / 330.0, "arpeggiator module on the left of the holder" },
    };

    const auto entries = readAllEntries();
    for (auto& c : cases)
    {
        SCOPED_TRACE (std::string (c.entry) + ": " + c.why);
        ASSERT_EQ (entries.count (c.entry), 1u);
        const auto& e = entries.at (c.entry);
        ASSERT_EQ (entries.count (e.parent), 1u);
        const auto& p = entries.at (e.parent);
        EXPECT_NEAR ((double) e.x / (double) p.width, c.fx, 1e-9);
        EXPECT_NEAR ((double) e.y / (double) p.height, c.fy, 1e-9);
        EXPECT_NEAR ((double) e.width / (double) p.width, c.fw, 1e-9);
        EXPECT_NEAR ((double) e.height / (double) p.height, c.fh, 1e-9);
    }
}

TEST (ResourceLayoutFiles, PartsKeptOutOfViewLieWhollyBeyondTheirParent)
{
    // These pictures exist but must never show: their rectangles start past the parent's edge.
    const auto entries = readAllEntries();
    for (auto* name : { "PatternKeyswitch", "BrushBack2", "ArpTextBack", "BottomHeader2" })
    {
        SCOPED_TRACE (name);
        ASSERT_EQ (entries.count (name), 1u);
        const auto& e = entries.at (name);
        const auto& p = entries.at (e.parent);
        EXPECT_TRUE (e.x >= p.width || e.y >= p.height);
    }
}
