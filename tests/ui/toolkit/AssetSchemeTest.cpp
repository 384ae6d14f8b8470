#include "ToolkitTestSupport.h"

#include "ui/toolkit/scheme/AssetScheme.h"
#include "ui/toolkit/widgets/Widget.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace Kelo;
using namespace Kelo::GUI;
using Kelo::Test::testGroup;

namespace
{
struct Fractions
{
    float x, y, w, h;
};

Fractions fractionsOf (const Dimensions::Entry& e)
{
    return { e.relX.getFraction(), e.relY.getFraction(), e.relWidth.getFraction(), e.relHeight.getFraction() };
}

/** A scheme loaded from the test group, the layout split over two files. */
struct LoadedScheme
{
    LoadedScheme()
    {
        scheme.colors.addFile ("Colors.json", testGroup);
        scheme.dims.addFile ("Module.json", testGroup);
        scheme.dims.addFile ("Layout.json", testGroup);
        scheme.constants.addFile ("Constants.json", testGroup);
    }
    AssetScheme::Base scheme;
};
} // namespace

//==============================================================================
// Layout fractions: x and width over the parent's width, y and height over its height.
TEST (AssetSchemeLayout, FractionsFollowTheParentEntry)
{
    struct Case
    {
        const char* name;
        const char* parent;
        Fractions expected;
    };
    const Case cases[] = {
        // 47/1000, 0/427, 953/1000, 427/427
        { "PianoRoll", "ArpEditing", { 0.047f, 0.0f, 0.953f, 1.0f } },
        { "ArpEditing", "Plugin", { 0.0f, 0.243f, 1.0f, 0.427f } },
        // A root's references are null: every fraction is 1.
        { "Plugin", "", { 1.0f, 1.0f, 1.0f, 1.0f } },
        // The parent lives in the other file, which was added first.
        { "PrevSound", "OSC1", { 10.0f / 200.0f, 20.0f / 400.0f, 30.0f / 200.0f, 40.0f / 400.0f } },
        // "100" reads as 100, 20.7 as 20, "abc" as 0 and true as 1.
        { "TextNumbers", "Plugin", { 0.1f, 0.02f, 0.0f, 0.001f } },
    };

    LoadedScheme loaded;
    for (auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        const auto& e = loaded.scheme.getDims (c.name);
        EXPECT_EQ (e.parent, c.parent);
        const auto f = fractionsOf (e);
        EXPECT_FLOAT_EQ (f.x, c.expected.x);
        EXPECT_FLOAT_EQ (f.y, c.expected.y);
        EXPECT_FLOAT_EQ (f.w, c.expected.w);
        EXPECT_FLOAT_EQ (f.h, c.expected.h);
    }
}

TEST (AssetSchemeLayout, ParentCyclesResolveAsRootsAndZeroParentsGiveZero)
{
    LoadedScheme loaded;
    auto& s = loaded.scheme;

    // Both members of the loop and the entry that is its own parent are roots.
    for (auto* name : { "LoopA", "LoopB", "Selfish" })
    {
        SCOPED_TRACE (name);
        const auto f = fractionsOf (s.getDims (name));
        EXPECT_EQ (f.x, 1.0f);
        EXPECT_EQ (f.h, 1.0f);
        EXPECT_EQ (s.getDims (name).relX.reference, nullptr);
    }

    // An entry hanging off the loop still uses its parent's units: 10/20, 5/20.
    const auto under = fractionsOf (s.getDims ("UnderLoop"));
    EXPECT_FLOAT_EQ (under.x, 0.5f);
    EXPECT_FLOAT_EQ (under.y, 0.25f);

    // "Flat" is 500 wide and 0 high: its children get 0, never an infinity or NaN.
    const auto onFlat = fractionsOf (s.getDims ("OnFlat"));
    EXPECT_FLOAT_EQ (onFlat.x, 0.2f);
    EXPECT_EQ (onFlat.y, 0.0f);
    EXPECT_EQ (onFlat.h, 0.0f);
}

TEST (AssetSchemeLayout, LongParentChainsAndLoopsResolveInLinearSteps)
{
    // Entries E0 ... E(n-1), each the child of the one before; `loopBack` makes E0 the child of
    // E(loopBack) too, so E0 ... E(loopBack) form a loop and the rest hang off it.
    const auto chain = [] (int n, int loopBack) {
        Dimensions::Container c;
        for (int i = 0; i < n; ++i)
        {
            auto& e = c["E" + std::to_string (i)];
            e.parent = i > 0 ? "E" + std::to_string (i - 1) : (loopBack >= 0 ? "E" + std::to_string (loopBack) : "");
            e.width = e.height = 10 + i;
        }
        return c;
    };

    struct Case
    {
        const char* name;
        int entries;
        int loopBack; // -1: E0 is a root
    };
    const Case cases[] = {
        { "a chain of 1000", 1000, -1 },
        { "a chain of 100000", 100000, -1 },
        { "a loop of 100000", 100000, 99999 },
        { "a chain of 50000 off a loop of 50000", 100000, 49999 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        auto dims = chain (c.entries, c.loopBack);
        // Each link at most twice, looking for loops and taking references; walking every
        // entry's chain to its end takes n * n / 2 steps on a chain.
        EXPECT_LE (dims.resolve(), 2 * dims.size());

        // Loop members are roots; every other entry but E0 uses its parent's units.
        for (int i : { 0, 1, c.entries / 2, c.entries - 1 })
        {
            const auto& e = dims.at ("E" + std::to_string (i));
            const bool root = i <= c.loopBack || (i == 0 && c.loopBack < 0);
            EXPECT_EQ (e.relWidth.reference, root ? nullptr : &dims.at ("E" + std::to_string (i - 1)).width) << i;
        }
    }
}

TEST (AssetSchemeLayout, UndefinedParentIsRecordedEmptyAndChildrenGetZero)
{
    LoadedScheme loaded;
    auto& dims = loaded.scheme.dims.table;
    ASSERT_EQ (dims.count ("NowhereDefined"), 1u);
    const auto f = fractionsOf (loaded.scheme.getDims ("Orphan"));
    EXPECT_EQ (f.x, 0.0f);
    EXPECT_EQ (f.w, 0.0f);

    // A member that is not an object reads as an entry with nothing set.
    const auto& odd = loaded.scheme.getDims ("NotAnObject");
    EXPECT_TRUE (odd.parent.empty());
    EXPECT_EQ (odd.width, 0);
}

TEST (AssetSchemeLayout, ReferencesSurviveTheContainerGrowing)
{
    LoadedScheme loaded;
    const auto* ref = loaded.scheme.getDims ("PianoRoll").relWidth.reference;
    for (int i = 0; i < 500; ++i)
        loaded.scheme.getDims ("Extra" + std::to_string (i));
    EXPECT_EQ (ref, &loaded.scheme.getDims ("ArpEditing").width);
    EXPECT_FLOAT_EQ (loaded.scheme.getDims ("PianoRoll").relX.getFraction(), 0.047f);
}

//==============================================================================
TEST (AssetSchemeColours, ChannelsKeepTheirLow8BitsAndPackAsARGB)
{
    struct Case
    {
        const char* name;
        juce::uint32 argb;
    };
    const Case cases[] = {
        { "GridColor", 0xff785078 },
        { "ArpHeader", 0xc81e051e },
        // r 256 -> 0, g -1 -> 255, b 511 -> 255, a 257 -> 1
        { "Wrapped", 0x0100ffff },
        // no "a": alpha 0
        { "NoAlpha", 0x000a141e },
        // "255" -> 255, 1.9 -> 1, true -> 1, "x" -> 0
        { "Texty", 0x00ff0101 },
        // not in the file: transparent black
        { "Missing", 0x00000000 },
    };

    LoadedScheme loaded;
    for (auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        EXPECT_EQ (loaded.scheme.getColour (c.name).getARGB(), c.argb);
    }
}

TEST (AssetSchemeLookups, MissingNamesAreRecordedWithDefaults)
{
    LoadedScheme loaded;
    auto& s = loaded.scheme;

    EXPECT_EQ (s.colors.table.count ("Unknown"), 0u);
    EXPECT_EQ (s.getColour ("Unknown"), juce::Colour());
    EXPECT_EQ (s.colors.table.count ("Unknown"), 1u);

    EXPECT_DOUBLE_EQ (s.getConstant ("ThinStroke"), 0.002);
    EXPECT_DOUBLE_EQ (s.getConstant ("PreviewBoxCorner"), 12.3);
    EXPECT_DOUBLE_EQ (s.getConstant ("FromText"), 1.5);
    EXPECT_DOUBLE_EQ (s.getConstant ("NoValue"), 0.0);
    const auto before = s.constants.table.size();
    EXPECT_DOUBLE_EQ (s.getConstant ("Unknown"), 0.0);
    EXPECT_EQ (s.constants.table.size(), before + 1);
    EXPECT_EQ (s.constants.table.back().name, "Unknown");

    const auto& entry = s.getDims ("UnknownEntry");
    EXPECT_EQ (entry.width, 0);
    EXPECT_EQ (entry.relX.reference, nullptr);
    EXPECT_EQ (&entry, &s.getDims ("UnknownEntry"));
}

TEST (AssetSchemeLookups, BadFilesLoadNothingButStillNotify)
{
    AssetScheme::Base scheme;
    int notified = 0;
    Events::Listener l;
    l.callback = [&] { ++notified; };
    scheme.broadcaster.add (l);

    scheme.colors.addFile ("Colors.json", testGroup);
    const auto loaded = scheme.colors.table;
    ASSERT_EQ (notified, 1);

    for (auto* file : { "Broken.json", "Array.json", "NoSuchFile.json" })
    {
        SCOPED_TRACE (file);
        scheme.colors.addFile (file, testGroup);
        EXPECT_EQ (scheme.colors.table, loaded);
    }
    EXPECT_EQ (notified, 4);
}

TEST (AssetSchemeLookups, LaterFilesReplaceItemsByNameAndNeverRemove)
{
    AssetScheme::Base scheme;
    scheme.colors.table = { { "GridColor", juce::Colour (0xff000000) }, { "Kept", juce::Colour (0xff123456) } };
    scheme.colors.addFile ("Colors.json", testGroup);
    EXPECT_EQ (scheme.getColour ("GridColor").getARGB(), 0xff785078u);
    EXPECT_EQ (scheme.getColour ("Kept").getARGB(), 0xff123456u);
}

//==============================================================================
TEST (AssetSchemeCache, ComponentsFindTheNearestHolderElseTheEmptyScheme)
{
    TK::FakeEditor editor;
    editor.getScheme().colors.addFile ("Colors.json", testGroup);

    Widget outside;
    EXPECT_EQ (&outside.scheme.get(), &AssetScheme::getEmptyScheme());
    EXPECT_FALSE (outside.scheme.isCached());
    EXPECT_EQ (outside.scheme.get().getColour ("GridColor"), juce::Colour());

    juce::Component middle;
    Widget inside;
    middle.addAndMakeVisible (inside);
    editor.addAndMakeVisible (middle);
    EXPECT_TRUE (inside.scheme.isCached());
    EXPECT_EQ (&inside.scheme.get(), &editor.getScheme());
    EXPECT_EQ (inside.scheme.get().getColour ("GridColor").getARGB(), 0xff785078u);

    // The first scheme is kept when the widget moves under another holder.
    TK::FakeEditor other;
    other.addAndMakeVisible (inside);
    EXPECT_EQ (&inside.scheme.get(), &editor.getScheme());
}

TEST (AssetSchemeCache, AComponentOutlivingItsHolderFallsBackInsteadOfDangling)
{
    Widget widget;
    {
        TK::FakeEditor editor;
        editor.addAndMakeVisible (widget);
        ASSERT_TRUE (widget.scheme.isCached());
        editor.removeChildComponent (&widget);
    }
    EXPECT_EQ (&widget.scheme.get(), &AssetScheme::getEmptyScheme());
}

//==============================================================================
namespace
{
class CountingWidget : public Widget
{
public:
    void resized() override { ++layouts; }
    int layouts = 0;
};

class DeveloperOverride : public testing::Test
{
protected:
    TK::PrivateDesktop desktop;
    const juce::String grey = R"({"GridColor": {"r": 120, "g": 80, "b": 120, "a": 255}})";
    const juce::String red = R"({"GridColor": {"r": 255, "g": 0, "b": 0, "a": 255}})";
};
} // namespace

TEST_F (DeveloperOverride, AWatchedCopyIsReadAgainWhenItChanges)
{
    desktop.writeDevFile ("Colors.json", grey, 1000000);

    TK::FakeEditor editor;
    editor.getScheme().colors.addFile ("Colors.json", testGroup);
    auto& scheme = editor.getScheme();
    EXPECT_EQ (scheme.getColour ("GridColor").getARGB(), 0xff785078u);
    ASSERT_NE (scheme.colors.parsers.front()->fileParser, nullptr);

    CountingWidget widget;
    editor.addAndMakeVisible (widget);
    EXPECT_EQ (widget.layouts, 1); // the subscription runs once when it is made

    desktop.writeDevFile ("Colors.json", red, 2000000);
    ASSERT_TRUE (TK::runMessageLoopUntil ([&] { return scheme.getColour ("GridColor").getARGB() == 0xffff0000u; }));
    EXPECT_EQ (widget.layouts, 2);

    // Removing the name from the copy leaves the colour as it was.
    desktop.writeDevFile ("Colors.json", "{}", 3000000);
    ASSERT_TRUE (TK::runMessageLoopUntil ([&] { return widget.layouts == 3; }));
    EXPECT_EQ (scheme.getColour ("GridColor").getARGB(), 0xffff0000u);
}

TEST_F (DeveloperOverride, InvalidOrOversizedCopiesLeaveTheSchemeAsItWas)
{
    desktop.writeDevFile ("Colors.json", red, 1000000);
    TK::FakeEditor editor;
    editor.getScheme().colors.addFile ("Colors.json", testGroup);
    auto& scheme = editor.getScheme();
    ASSERT_EQ (scheme.getColour ("GridColor").getARGB(), 0xffff0000u);

    int notified = 0;
    Events::Listener l;
    l.callback = [&] { ++notified; };
    scheme.broadcaster.add (l);

    struct Case
    {
        const char* name;
        juce::String text;
    };
    juce::String huge = R"({"GridColor": {"r": 1, "a": 255}, "Pad": ")";
    huge += juce::String::repeatedString ("x", (int) AssetScheme::maxOverrideFileBytes) + "\"}";
    const Case cases[] = {
        { "invalid JSON", R"({"GridColor": {"r": 1,)" },
        { "top level array", R"([{"GridColor": {"r": 1, "a": 255}}])" },
        { "empty file", "" },
        { "beyond the size cap", huge },
    };

    juce::int64 stamp = 2000000;
    for (auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        const int before = notified;
        desktop.writeDevFile ("Colors.json", c.text, stamp += 1000);
        ASSERT_TRUE (TK::runMessageLoopUntil ([&] { return notified == before + 1; }));
        EXPECT_EQ (scheme.getColour ("GridColor").getARGB(), 0xffff0000u);
    }
}

TEST_F (DeveloperOverride, WithoutTheFolderNothingIsWatchedOrSubscribed)
{
    TK::FakeEditor editor;
    editor.getScheme().colors.addFile ("Colors.json", testGroup);
    EXPECT_EQ (editor.getScheme().colors.parsers.front()->fileParser, nullptr);

    CountingWidget widget;
    editor.addAndMakeVisible (widget);
    editor.getScheme().broadcaster.notify();
    EXPECT_EQ (widget.layouts, 0);

    // A copy placed after the parser was made is not watched by it.
    desktop.writeDevFile ("Colors.json", red, 1000000);
    TK::pollListenersNow();
    EXPECT_EQ (editor.getScheme().colors.parsers.front()->fileParser, nullptr);
    EXPECT_EQ (editor.getScheme().getColour ("GridColor").getARGB(), 0xff785078u);
}
