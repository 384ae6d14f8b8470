/*
 * Checks the embedded-resource registry against a generated test group. It covers the generated
 * identifiers, exact-name lookup and the iteration order of a group. It also checks that lookups
 * of missing names, groups or identifiers return an empty record without changing the group.
 */
#include "core/resources/BinaryRegistry.h"

#include "TestGroup.h" // generated from tests/ui/toolkit/TestGroup

#include <gtest/gtest.h>

using namespace Kelo::Binaries;

TEST (BinaryRegistry, GeneratedIdentifiersFollowTheNameRule)
{
    juce::StringArray ids;
    for (int i = 0; i < TestGroup::namedResourceListSize; ++i)
        ids.add (TestGroup::namedResourceList[i]);

    // The expected identifiers are what the generator makes of names in the group, e.g.
    // "Main.json" becomes "Main_json".
    for (auto* expected : { "Main_json", "Chords__4_Notes___Dim_7_mid", "Modern__4Chord_Mars_Ascending_mid",
                            "JosefinSansVariableFont_wght_ttf", "Basics__SAW_2_wav" })
        EXPECT_TRUE (ids.contains (expected)) << expected;
}

TEST (BinaryRegistry, LookupReturnsTheRegisteredBytesByExactName)
{
    const auto info = getResource ("Main.json", "TestGroup");
    EXPECT_EQ (info.name, "Main.json");
    ASSERT_NE (info.data, nullptr);
    EXPECT_EQ (juce::String (info.data, (size_t) info.size), "{ \"Plugin\": {} }\n");

    // Lookup is case-sensitive: only the case differs here, and the result is the empty record.
    const auto lower = getResource (Resource { "main.json", "TestGroup" });
    EXPECT_EQ (lower.data, nullptr);
    EXPECT_EQ (lower.size, 0);
    EXPECT_TRUE (lower.name.isEmpty());
}

TEST (BinaryRegistry, GroupIteratesInCharacterCodeOrder)
{
    juce::StringArray order;
    for (auto& [name, info] : getGroup ("TestGroup"))
        order.add (name);

    // Plain character-code order: 'A' < 'Q' < 'a', so "SAW 2" < "SQR" < "Saw", and '1' < '5' puts
    // "Hammond 17" before "Hammond 5".
    EXPECT_LT (order.indexOf ("Basics - SAW 2.wav"), order.indexOf ("Basics - SQR.wav"));
    EXPECT_LT (order.indexOf ("Basics - SQR.wav"), order.indexOf ("Basics - Saw.wav"));
    EXPECT_LT (order.indexOf ("Hammond - Hammond 17.wav"), order.indexOf ("Hammond - Hammond 5.wav"));
    EXPECT_EQ (order.size(), TestGroup::namedResourceListSize);
}

TEST (BinaryRegistry, MissingNamesAndGroupsGiveTheEmptyRecordAndChangeNothing)
{
    // Taken first, to show that looking up a missing name adds no entry to the group.
    const auto before = getGroup ("TestGroup").size();
    EXPECT_EQ (getResource ("Nope.json", "TestGroup").data, nullptr);
    EXPECT_FALSE (hasResource ({ "Nope.json", "TestGroup" }));
    EXPECT_EQ (getGroup ("TestGroup").size(), before);

    EXPECT_TRUE (getGroup ("NoSuchGroup").empty());
    EXPECT_FALSE (hasResource ({ "Main.json", "" }));
    EXPECT_FALSE (hasResource ({ "", "TestGroup" }));
    EXPECT_TRUE (hasResource ({ "Main.json", "TestGroup" }));
}

TEST (BinaryRegistry, GeneratedLookupRefusesUnknownEmptyAndNullIdentifiers)
{
    // Preset to 99 so the check shows the call writes 0 on failure.
    int size = 99;
    EXPECT_EQ (TestGroup::getNamedResource ("Nope_json", size), nullptr);
    EXPECT_EQ (size, 0);
    size = 99;
    EXPECT_EQ (TestGroup::getNamedResource ("", size), nullptr);
    EXPECT_EQ (size, 0);
    size = 99;
    EXPECT_EQ (TestGroup::getNamedResource (nullptr, size), nullptr);
    EXPECT_EQ (size, 0);
}
