/*
 * Checks the reflection-based JSON layer and its text and file helpers. Each test type lists its
 * members in one reflect method that both Json::save and Json::load drive, so the same names bind
 * fields for writing and for reading. Holder adds a container and a nested child, and Drawing adds
 * a polymorphic member chosen by kind. loadFields presets nonzero values before loading, which
 * lets tests tell a kept value from one overwritten with zero. Later tests cover member order on
 * save, the Loader's view of nodes, UTF-8 handling, parse failures, the nesting cap, files and
 * getString.
 */
#include "core/json/Json.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using nlohmann::json;
using namespace Kelo;

namespace
{
struct Fields
{
    bool flag = false;
    int count = 0;
    double amount = 0.0;
    float gain = 0.0f;
    std::string bytes;
    juce::String text;
    Version version;

    // Each addProperty binds a name to a member by reference, so the same calls either save the
    // value or write a loaded one into it.
    void reflect (Reflector& r)
    {
        r.addProperty ("flag", flag);
        r.addProperty ("count", count);
        r.addProperty ("amount", amount);
        r.addProperty ("gain", gain);
        r.addProperty ("bytes", bytes);
        r.addProperty ("text", text);
        r.addProperty ("version", version);
    }
};

struct Item
{
    int value = 0;
    // This member is never reflected, so it shows which element state a load keeps.
    int untouched = 9;
    void reflect (Reflector& r) { r.addProperty ("value", value); }
};

struct Holder
{
    std::vector<Item> items;
    Fields fields;
    int scopeSeen = -1;

    void reflect (Reflector& r)
    {
        scopeSeen = r.context.scope;
        // Wraps the vector so each element is reflected in turn; "Item" is the element name the
        // serializer is given.
        ChildContainerSerializer<std::vector<Item>> list (items, "Item");
        r.addChild ("Items", list);
        r.addChild ("Fields", fields);
    }
};

struct Shape
{
    virtual ~Shape() = default;
    virtual void reflect (Reflector& r) = 0;
};
struct Circle : Shape
{
    double radius = 1.0;
    void reflect (Reflector& r) override { r.addProperty ("radius", radius); }
};
struct Square : Shape
{
    double side = 1.0;
    void reflect (Reflector& r) override { r.addProperty ("side", side); }
};
struct Triangle : Shape
{
    // Reflects nothing and is not among addPoly's kinds, so saving it yields no kind.
    void reflect (Reflector&) override {}
};

struct Drawing
{
    std::unique_ptr<Shape> shape;
    void reflect (Reflector& r) { Serializing::addPoly<Circle, Square> (r, "Shape", shape, { "Circle", "Square" }); }
};

Fields loadFields (const json& j)
{
    Fields f;
    f.count = 55;
    f.flag = true;
    f.amount = 5.5;
    EXPECT_TRUE (Json::load (f, j));
    return f;
}
} // namespace

TEST (Reflection, SavesEachFieldWithItsOwnTypeAndRoundTrips)
{
    Fields f;
    f.flag = true;
    f.count = -7;
    f.amount = 2.25;
    f.gain = 0.5f;
    f.bytes = "raw";
    f.text = juce::CharPointer_UTF8 ("caf\xc3\xa9");
    f.version = { 1, 0, 3 };

    const auto j = Json::save (f);
    EXPECT_EQ (j["flag"], true);
    EXPECT_EQ (j["count"], -7);
    EXPECT_DOUBLE_EQ (j["amount"].get<double>(), 2.25);
    EXPECT_EQ (j["version"], "1.0.3");
    EXPECT_EQ (j["text"], "caf\xc3\xa9");

    Fields back;
    ASSERT_TRUE (Json::load (back, j));
    // Saving the reloaded copy gives identical JSON, so every field survived the round trip.
    EXPECT_EQ (Json::save (back), j);
}

TEST (Reflection, LoadsTextValuesByTheCRules)
{
    struct Case
    {
        const char* key;
        const char* text;
        double expected; // compared with the field as a number
    };
    // Text is read by its leading number: "12abc" gives 12 and " 7" gives 7. "abc", an int
    // overflow such as "99999999999", "1e999", "nan" and "inf" all give 0. For flag, "2" is true,
    // but "-1" and "true" read as false.
    const Case cases[] = {
        { "count", "12abc", 12 },
        { "count", "abc", 0 },
        { "count", " 7", 7 },
        { "count", "99999999999", 0 },
        { "flag", "2", 1 },
        { "flag", "0", 0 },
        { "flag", "-1", 0 },
        { "flag", "true", 0 },
        { "amount", "1e999", 0 },
        { "amount", "2.5x", 2.5 },
        { "amount", "nan", 0 },
        { "amount", "inf", 0 },
    };

    for (const auto& c : cases)
    {
        const auto f = loadFields (json { { c.key, c.text } });
        const std::string key = c.key;
        // Reads back the field named by the case, turning the flag into 1 or 0 so one comparison
        // serves all three.
        const double got = key == "count" ? f.count : key == "flag" ? (f.flag ? 1 : 0) : f.amount;
        EXPECT_DOUBLE_EQ (got, c.expected) << c.key << " from \"" << c.text << "\"";
    }
}

TEST (Reflection, LoadsOtherTypesByValueAndIgnoresContainers)
{
    // Non-text values convert: 3.9 truncates to 3, the number 12 becomes the text "12", and 2
    // becomes version 2.0.0.
    auto f = loadFields (json { { "count", 3.9 }, { "amount", 4 }, { "flag", 0 }, { "text", 12 }, { "version", 2 } });
    EXPECT_EQ (f.count, 3);
    EXPECT_DOUBLE_EQ (f.amount, 4.0);
    EXPECT_FALSE (f.flag);
    EXPECT_EQ (f.text, "12");
    EXPECT_EQ (f.version, (Version { 2, 0, 0 }));

    // Objects, arrays and nulls read as absent: the fields keep their values.
    f = loadFields (json { { "count", json::array ({ 1 }) }, { "amount", nullptr }, { "flag", json::object() } });
    EXPECT_EQ (f.count, 55);
    EXPECT_DOUBLE_EQ (f.amount, 5.5);
    EXPECT_TRUE (f.flag);

    // Numbers the field's type cannot hold read as 0, like out-of-range text.
    EXPECT_EQ (loadFields (json { { "count", 1e300 } }).count, 0);
    EXPECT_EQ (loadFields (json { { "gain", 1e300 } }).gain, 0.0f);
    EXPECT_EQ (loadFields (json { { "gain", "-1e39" } }).gain, 0.0f);
    EXPECT_EQ (loadFields (json { { "gain", 0.25 } }).gain, 0.25f);
}

TEST (Reflection, AbsentNamesAndChildrenLeaveObjectsUnchanged)
{
    Holder h;
    h.items = { Item { 1 }, Item { 2 } };
    h.fields.count = 4;
    ASSERT_TRUE (Json::load (h, json { { "other", 1 } }));
    EXPECT_EQ (h.items.size(), 2u);
    EXPECT_EQ (h.fields.count, 4);
}

TEST (Reflection, ContainerTakesTheStoredCountAndKeepsWhatElementsDoNotHold)
{
    Holder h;
    h.items.resize (5);
    for (auto& i : h.items)
        i.untouched = 1;

    // Three stored elements shrink five to three. The first two get their values and the empty
    // object leaves value at 0, while untouched stays 1, showing existing elements are reused
    // rather than rebuilt.
    ASSERT_TRUE (Json::load (h, json { { "Items", { { { "value", 1 } }, { { "value", 2 } }, json::object() } } }));
    ASSERT_EQ (h.items.size(), 3u);
    EXPECT_EQ (h.items[0].value, 1);
    EXPECT_EQ (h.items[1].value, 2);
    EXPECT_EQ (h.items[2].value, 0);
    EXPECT_EQ (h.items[0].untouched, 1);

    Holder grown;
    grown.items.resize (1);
    // Growing from one element to three default-constructs the new ones, so the last has untouched
    // 9.
    ASSERT_TRUE (Json::load (grown, json { { "Items", { json::object(), json::object(), json::object() } } }));
    EXPECT_EQ (grown.items.size(), 3u);
    EXPECT_EQ (grown.items[2].untouched, 9);
}

TEST (Reflection, EmptyContainerIsSavedAsNullAndNullEmptiesIt)
{
    Holder h;
    const auto j = Json::save (h);
    EXPECT_TRUE (j.contains ("Items"));
    // An empty vector is saved as a present key with a null value.
    EXPECT_TRUE (j["Items"].is_null());

    Holder full;
    full.items.resize (2);
    ASSERT_TRUE (Json::load (full, j));
    // Loading that null clears a vector that held two items.
    EXPECT_TRUE (full.items.empty());
}

TEST (Reflection, ContextTravelsIntoChildren)
{
    Holder h;
    // The context passed to save reaches the child's reflect, which records scope 1; load passes 0
    // the same way.
    Json::save (h, { 1, 3 });
    EXPECT_EQ (h.scopeSeen, 1);
    Json::load (h, json::object(), { 0, 0 });
    EXPECT_EQ (h.scopeSeen, 0);
}

TEST (Reflection, PolymorphicChildIsStoredUnderItsKindAndTheLastKindWins)
{
    Drawing d;
    d.shape = std::make_unique<Square>();
    static_cast<Square&> (*d.shape).side = 3;
    const auto j = Json::save (d);
    // The member holds an object with a single key naming the kind, whose value holds that kind's
    // fields.
    EXPECT_EQ (j, (json { { "Shape", { { "Square", { { "side", 3.0 } } } } } }));

    Drawing loaded;
    ASSERT_TRUE (Json::load (loaded, j));
    ASSERT_NE (dynamic_cast<Square*> (loaded.shape.get()), nullptr);
    EXPECT_DOUBLE_EQ (static_cast<Square&> (*loaded.shape).side, 3.0);

    // Both kinds are present. With keys in sorted order, Square comes after Circle and is the one
    // left loaded.
    ASSERT_TRUE (Json::load (loaded, json { { "Shape", { { "Circle", { { "radius", 2 } } }, { "Square", json::object() } } } }));
    EXPECT_NE (dynamic_cast<Square*> (loaded.shape.get()), nullptr);

    // An unknown kind leaves the object as it was; a kind without a key saves nothing.
    auto* before = loaded.shape.get();
    // An unknown kind creates nothing and keeps the existing object at the same address.
    ASSERT_TRUE (Json::load (loaded, json { { "Shape", { { "Hexagon", json::object() } } } }));
    EXPECT_EQ (loaded.shape.get(), before);
    Drawing other;
    other.shape = std::make_unique<Triangle>();
    EXPECT_TRUE (Json::save (other)["Shape"].is_null());
}

TEST (JsonSaver, SortsMembersAndLetsAChildWinOverAValue)
{
    struct Node
    {
        void reflect (Reflector& r)
        {
            // Declared out of order, with x given both as a value and as a child.
            int b = 2, a = 1, x = 5;
            r.addProperty ("b", b);
            r.addProperty ("a", a);
            r.addProperty ("x", x);
            Item child { 3 };
            r.addChild ("x", child);
            struct Silent
            {
                void reflect (Reflector&) {}
            } silent;
            r.addChild ("silent", silent);
        }
    } node;

    const auto j = Json::save (node);
    // Indent 0 still puts each member on its own line, only without leading spaces. Keys come out
    // sorted, the child replaced the value x, and the empty child is null.
    EXPECT_EQ (Json::dump (j, 0), "{\n\"a\": 1,\n\"b\": 2,\n\"silent\": null,\n\"x\": {\n\"value\": 3\n}\n}");
}

TEST (JsonLoader, ScalarAndArrayNodes)
{
    const json number = 5;
    // A scalar has no size and no named members, yet index 0 gives a node while index 1 gives
    // none.
    Json::Loader l ({}, &number);
    EXPECT_EQ (l.size(), 0);
    EXPECT_EQ (l.child (std::string ("x")), nullptr);
    EXPECT_TRUE (l.readValue ("x").isNone());
    ASSERT_NE (l.child (0), nullptr);
    EXPECT_EQ (l.child (1), nullptr);

    const json array = { 1, 2 };
    Json::Loader a ({}, &array);
    EXPECT_EQ (a.size(), 2);
    EXPECT_EQ (a.child (3), nullptr);
    EXPECT_EQ (array.size(), 2u); // reading never grows the value

    const json object = { { "b", 1 }, { "a", 2 } };
    Json::Loader o ({}, &object);
    // keyAt follows sorted key order, so "a" comes first though "b" was given first. Out-of-range
    // indexes and non-objects give an empty key.
    EXPECT_EQ (o.keyAt (0), "a");
    EXPECT_EQ (o.keyAt (5), "");
    EXPECT_EQ (a.keyAt (0), "");
}

TEST (JsonText, InvalidUtf8IsReplacedNotThrown)
{
    Fields f;
    f.bytes = "bad \xff\xfe bytes";
    const auto j = Json::save (f);
    std::string text;
    // Dumping replaces the invalid bytes instead of throwing, and the result still parses.
    EXPECT_NO_THROW (text = Json::dump (j, 4));
    EXPECT_NE (text.find ("bad "), std::string::npos);
    EXPECT_FALSE (Json::parse (text).is_null());
}

TEST (JsonText, MalformedOrTruncatedTextParsesAsNull)
{
    // Unclosed structures, non-JSON words, an empty string and invalid UTF-8 inside a string all
    // parse as null.
    for (const char* text : { "{", "{\"a\": ", "[1, 2", "nope", "", "{\"a\": \"\xff\"}" })
        EXPECT_TRUE (Json::parse (std::string (text)).is_null()) << text;

    // A trailing zero byte (the preset form) ends the text.
    const std::string withZero ("{\"a\": 1}\0garbage", 16);
    // The 16 bytes are 8 of JSON, the zero byte and 7 of garbage, and none of the garbage reaches
    // the result.
    EXPECT_EQ (Json::parse (withZero), (json { { "a", 1 } }));
}

TEST (JsonText, NestingPastTheCapIsRefusedBeforeAnythingRecursesOnIt)
{
    // arrays(3) gives "[[[]]]" and objects(3) gives {"a": {"a": {}}}, three levels in both.
    const auto arrays = [] (size_t depth) { return std::string (depth, '[') + std::string (depth, ']'); };
    const auto objects = [] (size_t depth) {
        std::string text;
        for (size_t i = 1; i < depth; ++i)
            text += "{\"a\": ";
        return text + "{}" + std::string (depth - 1, '}');
    };
    const auto cap = (size_t) Json::maxDepth;

    struct Case
    {
        const char* name;
        std::string text;
        bool parses;
    };
    // The outer array adds one level, so a sibling holding cap - 1 nested arrays reaches exactly
    // the cap. In the last case the escaped backslash closes the string, so the arrays after it
    // count toward the depth.
    const Case cases[] = {
        { "arrays at the cap", arrays (cap), true },
        { "arrays one past the cap", arrays (cap + 1), false },
        { "objects at the cap", objects (cap), true },
        { "objects one past the cap", objects (cap + 1), false },
        { "a few hundred kilobytes of nesting", arrays (300000), false },
        { "unclosed nesting", std::string (300000, '['), false },
        { "a sibling at the cap", "[[1], " + arrays (cap - 1) + "]", true },
        { "a sibling past the cap", "[[1], " + arrays (cap) + "]", false },
        // Brackets inside strings are text, escaped quotes included.
        { "brackets inside a string", "[\"" + std::string (1000, '[') + "\"]", true },
        { "brackets after an escaped quote", "[\"\\\"" + std::string (1000, '{') + "\"]", true },
        { "a string after an escaped backslash ends", "[\"\\\\\", " + arrays (cap) + "]", false },
    };

    for (const auto& c : cases)
        EXPECT_EQ (! Json::parse (c.text).is_null(), c.parses) << c.name;
}

TEST (JsonFiles, WriteIndentsByFourAndReadBackOrNull)
{
    const auto folder = juce::File::getSpecialLocation (juce::File::userHomeDirectory).getChildFile ("json-files");
    const auto file = folder.getChildFile ("sub/one.json");

    ASSERT_TRUE (Json::writeFile (json { { "key", 1 } }, file));
    EXPECT_EQ (file.loadFileAsString(), "{\n    \"key\": 1\n}");
    EXPECT_EQ (Json::readFile (file), (json { { "key", 1 } }));

    // A missing file, a truncated one and a folder all read as null.
    EXPECT_TRUE (Json::readFile (folder.getChildFile ("missing.json")).is_null());
    const auto brace = folder.getChildFile ("brace.json");
    brace.replaceWithText ("{");
    EXPECT_TRUE (Json::readFile (brace).is_null());
    EXPECT_TRUE (Json::readFile (folder).is_null());
}

TEST (JsonFiles, GetStringOnlyReturnsStringMembers)
{
    EXPECT_EQ (Json::getString (json { { "version", "1.2.3" } }, "version"), "1.2.3");
    // A member that is not a string, a missing member and a non-object all give an empty string.
    EXPECT_EQ (Json::getString (json { { "version", 1 } }, "version"), "");
    EXPECT_EQ (Json::getString (json { { "other", "x" } }, "version"), "");
    EXPECT_EQ (Json::getString (json::array ({ "version" }), "version"), "");
}
