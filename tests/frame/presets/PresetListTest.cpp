/*
 * Tests the preset list and the Param that steps through it. The list gathers factory presets
 * first, then user presets, and leaves out broken, oversized, too deeply nested, older,
 * other-product and non-.json files; each entry carries a path and an id. Param turns the current
 * preset, matched by name and id with the first match winning, into a value from 0 to 1. It also
 * picks an entry from a value or from a step, wrapping at both ends, and must stay finite and free
 * of integer overflow for extreme inputs. Each test writes files under the fixture's redirected
 * folders and reads them through its one ArpPreset member.
 */
#include "frame/presets/Param.h"
#include "frame/presets/PresetList.h"
#include "frame/presets/Validation.h"
#include "tests/frame/presets/PresetTestSupport.h"

#include <cmath>
#include <filesystem>
#include <limits>

using namespace Kelo;
namespace Fx = Kelo::TestPresets;

namespace
{
std::string presetWithId (const juce::String& id, int tempo = 100)
{
    // Version 0.7.0 passes ArpPreset's oldest accepted 0.5.3; the tempo shows which file was
    // loaded.
    return "{\"product\": \"Orvex-arp\", \"version\": \"0.7.0\", \"id\": \"" + id.toStdString() + "\", \"Tempo\": "
           + std::to_string (tempo) + "}";
}

struct PresetListTest : Fx::PresetFolders
{
    /** Factory presets A and B (B in a sub-folder), user preset C. */
    void makeThree()
    {
        write (factory().getChildFile ("A.json"), presetWithId ("id-a", 1));
        write (factory().getChildFile ("Sub/B.json"), presetWithId ("id-b", 2));
        write (preset.getUserFolder().getChildFile ("C.json"), presetWithId ("id-c", 3));
    }

    /** n user presets P00, P01, ... with ids i00, i01, ... */
    void makeMany (int n)
    {
        for (int i = 0; i < n; ++i)
        {
            // Two-digit tags keep name order equal to numeric order, for up to 100 presets.
            const auto tag = juce::String (i).paddedLeft ('0', 2);
            write (preset.getUserFolder().getChildFile ("P" + tag + ".json"), presetWithId ("i" + tag, i));
        }
    }

    // The factory tree folder, the one the list reads factory presets from.
    juce::File factory() const { return preset.getFactoryTreeFolder(); }

    juce::StringArray listNames()
    {
        juce::StringArray out;
        // Names without folder or extension; files of equal name in both folders each appear.
        for (const auto& e : preset.getList().getEntries())
            out.add (juce::File (e.path).getFileNameWithoutExtension());
        return out;
    }

    Fx::ArpPreset preset;
};
} // namespace

TEST_F (PresetListTest, ListHoldsFactoryThenUserPresetsAndStepsWrapAround)
{
    makeThree();
    // Not valid JSON, so it is left out.
    write (preset.getUserFolder().getChildFile ("Broken.json"), "{");
    // Another product's preset, left out of this kind's list.
    write (preset.getUserFolder().getChildFile ("Sound.json"), Fx::presetText ("Orvex-arp Sounds", "1.0.0"));
    // Valid content but not a .json file, so it is left out.
    write (preset.getUserFolder().getChildFile ("Notes.txt"), presetWithId ("id-t"));

    // Factory files come first, with B from the sub-folder after A, then the user file C.
    EXPECT_EQ (listNames(), juce::StringArray ({ "A", "B", "C" }));
    EXPECT_EQ (preset.getList().getEntries()[1].id, "id-b");

    Presets::Param param (preset);
    struct Step
    {
        int delta;
        const char* expectedName;
        int expectedTempo;
    };

    // From "Init" (in no list): +1 goes to the first, -1 to the last; then around both ends.
    const Step steps[] = { { 1, "A", 1 }, { 1, "B", 2 }, { 1, "C", 3 }, { 1, "A", 1 }, { -1, "C", 3 }, { -1, "B", 2 } };
    for (const auto& s : steps)
    {
        param.step (s.delta);
        EXPECT_EQ (preset.name, s.expectedName);
        EXPECT_EQ (preset.tempo, s.expectedTempo);
    }

    // A fresh object stepping -1 from outside the list goes straight to the last entry.
    Fx::ArpPreset fresh;
    Presets::Param freshParam (fresh);
    freshParam.step (-1);
    EXPECT_EQ (fresh.name, "C");
}

TEST_F (PresetListTest, AFileNestedPastTheCapIsLeftOutAndOneAtTheCapListed)
{
    // A preset whose member "Deep" nests `depth` arrays: the file nests depth + 1.
    const auto nested = [] (const juce::String& id, size_t depth) {
        auto text = presetWithId (id);
        // Removes the closing brace so another member can be appended.
        text.pop_back();
        return text + ", \"Deep\": " + std::string (depth, '[') + std::string (depth, ']') + "}";
    };
    makeThree();
    // maxDepth - 1 arrays inside the file's own object give exactly maxDepth levels: still
    // accepted.
    write (preset.getUserFolder().getChildFile ("D1 Capped.json"), nested ("id-d1", (size_t) Json::maxDepth - 1));
    // One level past the cap.
    write (preset.getUserFolder().getChildFile ("D2 Past.json"), nested ("id-d2", (size_t) Json::maxDepth));
    // Far past the cap; it must be refused like the file one level past it.
    write (preset.getUserFolder().getChildFile ("D3 Huge.json"), nested ("id-d3", 300000));

    EXPECT_EQ (listNames(), juce::StringArray ({ "A", "B", "C", "D1 Capped" }));

    // A marker: a refused load must leave the state untouched.
    preset.tempo = 7;
    for (const auto* refused : { "D2 Past.json", "D3 Huge.json" })
    {
        // A refused file makes loadFromFile return null and changes nothing.
        EXPECT_TRUE (preset.loadFromFile (preset.getUserFolder().getChildFile (refused)).is_null()) << refused;
        EXPECT_EQ (preset.tempo, 7) << refused;
    }
    EXPECT_FALSE (preset.loadFromFile (preset.getUserFolder().getChildFile ("D1 Capped.json")).is_null());
    // 100 is the tempo presetWithId writes by default.
    EXPECT_EQ (preset.tempo, 100);
}

TEST_F (PresetListTest, MenuTreesHoldOnlyValidPresetsOfTheKind)
{
    makeThree();
    // Version 0.5.2 is older than ArpPreset's 0.5.3, so the file is kept out of the menu tree.
    write (factory().getChildFile ("Sub/Old.json"), Fx::presetText ("Orvex-arp", "0.5.2"));

    const auto factoryFiles = Presets::getFactoryTree (preset).collectFiles (true);
    ASSERT_EQ (factoryFiles.size(), 2u);
    EXPECT_EQ (factoryFiles[0].getFileName(), "A.json");
    EXPECT_EQ (factoryFiles[1].getFileName(), "B.json");

    const Fx::SoundPreset sound;
    // None of the files belong to SoundPreset's product, so its tree over the same folder is
    // empty.
    EXPECT_TRUE (Presets::getListTree (sound, preset.getUserFolder()).collectFiles (true).empty());
}

TEST_F (PresetListTest, ValueIsThePlaceOfTheCurrentPreset)
{
    struct Case
    {
        int entries;
        // -1 in expected also marks "not in the list".
        int current; // -1: a preset outside the list
        float expected;
    };

    const Case cases[] = {
        { 5, 2, 0.5f },
        { 5, 0, 0.0f },
        { 5, 4, 1.0f },
        { 1, 0, 0.0f }, // one entry: no division by zero
        { 5, -1, -1.0f },
        { 0, -1, -1.0f },
    };

    for (const auto& c : cases)
    {
        Fx::ArpPreset p;
        // Clears the previous case's user files, so each case starts with exactly its own entries.
        root.getChildFile ("Docs").deleteRecursively();
        for (int i = 0; i < c.entries; ++i)
            write (p.getUserFolder().getChildFile ("V" + juce::String (i) + ".json"), presetWithId ("v" + juce::String (i)));

        // In the outside cases the id v0 matches a listed file but the name doesn't, and the value
        // must still be -1: an id alone doesn't make an entry current.
        p.name = c.current >= 0 ? "V" + juce::String (c.current) : juce::String ("Elsewhere");
        p.id = c.current >= 0 ? "v" + juce::String (c.current) : juce::String ("v0");

        // The value is the index divided by (entries - 1), e.g. 2 / 4 = 0.5; with one entry it is
        // 0 rather than a division by zero.
        const float value = Presets::Param (p).getValue();
        EXPECT_TRUE (std::isfinite (value));
        EXPECT_FLOAT_EQ (value, c.expected) << c.entries << " entries, current " << c.current;
    }
}

TEST_F (PresetListTest, SettingAValuePicksAnEntryWithoutOverflow)
{
    makeMany (10);

    struct Case
    {
        float value;
        int expectedIndex; // worked out as (value x 10) truncated, modulo 10
    };

    const Case cases[] = {
        { 0.5f, 5 },
        { 1.0f, 9 },  // exactly 1 is the last, not a wrap to the first
        { 1.2f, 2 },  // 12 mod 10
        { 0.0f, 0 },
        { 0.99f, 9 },
        { -0.3f, 9 }, // negative: the last
        { 1.0e9f, 0 }, // 10^10 mod 10, without passing through a 32-bit integer
        { -1.0e30f, 9 },
        { std::numeric_limits<float>::quiet_NaN(), 9 },
        { std::numeric_limits<float>::infinity(), 9 },
    };

    Presets::Param param (preset);
    for (const auto& c : cases)
    {
        // Start each case from outside the list, so the previous case's pick has no effect on the
        // next.
        preset.name = "Init";
        param.setValueNotifyingHost (c.value);
        EXPECT_EQ (preset.name, "P" + juce::String (c.expectedIndex).paddedLeft ('0', 2)) << c.value;
        // makeMany gives file i tempo i, so the tempo confirms which file was loaded.
        EXPECT_EQ (preset.tempo, c.expectedIndex) << c.value;
    }
}

TEST_F (PresetListTest, StepsOfAnySizeWrapWithoutOverflow)
{
    makeMany (3);
    Presets::Param param (preset);

    struct Case
    {
        int start; // index of the current preset
        int32_t delta;
        int expected;
    };

    const Case cases[] = {
        { 1, std::numeric_limits<int32_t>::max(), 2 }, // 1 + 2147483647 = 2147483648, mod 3 = 2
        { 1, std::numeric_limits<int32_t>::min(), 2 }, // negative: the last
        { 0, 3, 0 },
        { 2, 1, 0 },
        { 0, -1, 2 },
        { 0, 0, 0 },
    };

    for (const auto& c : cases)
    {
        // The current preset is set by both name and id, the pair the list matches on.
        preset.name = "P0" + juce::String (c.start);
        preset.id = "i0" + juce::String (c.start);
        param.step (c.delta);
        EXPECT_EQ (preset.name, "P0" + juce::String (c.expected)) << c.start << " + " << c.delta;
    }

    // A list of one steps onto itself.
    root.getChildFile ("Docs").deleteRecursively();
    makeMany (1);
    // The list is cached, so it has to be refreshed after the files change.
    preset.refreshList();
    preset.tempo = 55;
    param.step (1);
    EXPECT_EQ (preset.name, "P00");
    // Stepping onto the same preset still reloads it: tempo 55 gives way to the file's 0.
    EXPECT_EQ (preset.tempo, 0);
}

TEST_F (PresetListTest, EmptyListDoesNothing)
{
    Presets::Param param (preset);
    preset.tempo = 42;
    param.step (1);
    param.setValueNotifyingHost (0.5f);
    // With no entries, neither a step nor a value loads anything.
    EXPECT_EQ (preset.tempo, 42);
    EXPECT_EQ (preset.name, "Init");
}

TEST_F (PresetListTest, FirstOfTwoEqualPresetsCountsAsCurrent)
{
    write (factory().getChildFile ("Same.json"), presetWithId ("same", 1));
    // Same name and id as the factory file, but with a different tempo.
    write (preset.getUserFolder().getChildFile ("Same.json"), presetWithId ("same", 2));
    write (preset.getUserFolder().getChildFile ("Z.json"), presetWithId ("z", 3));

    preset.name = "Same";
    preset.id = "same";
    Presets::Param param (preset);
    // The factory copy, the first of the two equal entries, counts as current, so the value is 0.
    EXPECT_FLOAT_EQ (param.getValue(), 0.0f);
    param.step (1);
    // One step lands on the user copy at index 1; the equal entry is not skipped.
    EXPECT_EQ (preset.tempo, 2); // the user copy, second in the list
}

TEST_F (PresetListTest, SavedCopyOfAFactoryPresetIsADifferentEntry)
{
    makeThree();
    Presets::Param param (preset);
    param.step (1); // A
    ASSERT_EQ (preset.name, "A");

    // The saved copy gets a new id, so it is a separate entry from the factory A.
    ASSERT_TRUE (preset.save (juce::URL (preset.getUserFolder().getChildFile ("A.json"))));
    preset.refreshList();
    // Factory entries A and B, then user entries A and C.
    EXPECT_EQ (listNames(), juce::StringArray ({ "A", "B", "A", "C" }));
    // Index 2 of 4 entries: 2 / 3.
    EXPECT_FLOAT_EQ (param.getValue(), 2.0f / 3.0f); // the new id finds the copy, not the factory file
}

TEST_F (PresetListTest, FixedFileJoinsTheListAtTheNextRefresh)
{
    makeThree();
    // Broken at the first listing, so it is left out.
    const auto later = write (preset.getUserFolder().getChildFile ("Later.json"), "{ not yet");
    EXPECT_EQ (listNames(), juce::StringArray ({ "A", "B", "C" }));

    write (later, presetWithId ("id-l"));
    // Once fixed, it appears only after an explicit refresh.
    preset.refreshList();
    EXPECT_EQ (listNames(), juce::StringArray ({ "A", "B", "C", "Later" }));
}

TEST_F (PresetListTest, PresetWithoutIdIsListedWithAnEmptyId)
{
    write (preset.getUserFolder().getChildFile ("NoId.json"), "{\"product\": \"Orvex-arp\", \"version\": \"1.0.0\"}");
    // An id that isn't a string is listed as an empty id, like a missing one.
    write (preset.getUserFolder().getChildFile ("NumberId.json"), "{\"product\": \"Orvex-arp\", \"version\": \"1.0.0\", \"id\": 7}");
    ASSERT_EQ (preset.getList().getEntries().size(), 2u);
    EXPECT_EQ (preset.getList().getEntries()[0].id, "");
    EXPECT_EQ (preset.getList().getEntries()[1].id, "");
}

TEST_F (PresetListTest, PresetBeyondTheSizeCapIsNotListed)
{
    makeThree();
    // Whitespace inserted after the opening brace keeps the JSON valid; this padding alone reaches
    // the cap, so the file is over it.
    const std::string padding ((size_t) Presets::maxPresetFileBytes, ' ');
    write (preset.getUserFolder().getChildFile ("Huge.json"), presetWithId ("huge").insert (1, padding));
    // 1 MiB of padding stays under the cap, so Big is listed, sorted among the user files before
    // C.
    write (preset.getUserFolder().getChildFile ("Big.json"), presetWithId ("big").insert (1, padding.substr (0, 1024 * 1024)));

    EXPECT_EQ (listNames(), juce::StringArray ({ "A", "B", "Big", "C" }));
}

TEST_F (PresetListTest, CurrentTextMarksADirtyPreset)
{
    preset.name = "Bass";
    Presets::Param param (preset);
    EXPECT_EQ (param.getCurrentText(), "Bass");
    preset.dirty = true;
    // A dirty preset shows its name with a trailing asterisk.
    EXPECT_EQ (param.getCurrentText(), "Bass*");
}
