/*
 * Tests the host state blob and its save and restore. copyJsonToBinary wraps JSON text in an
 * envelope: four magic bytes, a little-endian 32-bit length word, the text, then one zero byte.
 * readJsonFromBinary turns such bytes back into JSON, or into null for anything it refuses. The
 * HostState tests go through the save and restore helpers. A restore made while the message thread
 * is blocked sets the flat values at once, while the tree load waits as a PresetTask pending for
 * that processor until the message loop runs it. Saves made meanwhile, several waiting instances
 * and deleting a processor whose restore waits are covered too.
 */
#include "frame/processor/PresetTask.h"
#include "frame/processor/WithEditor.h"
#include "tests/frame/processor/ProcessorTestSupport.h"

#include "core/json/Json.h"

#include <gtest/gtest.h>

#include <optional>

using namespace Kelo;
using namespace Kelo::Test;
using Audio::Plugin::PresetTask;
using Audio::Plugin::readJsonFromBinary;

namespace
{
/** The product editor's place in the frame, empty. */
struct EmptyEditor : juce::Component
{
    // Takes the state by reference, the constructor WithEditor calls here; an empty component is
    // enough to exercise deletion.
    explicit EmptyEditor (TestState&) {}
};

using Bytes = std::vector<uint8_t>;

/** An envelope as any writer might make it: the length word may say anything, the zero byte
    may be missing. */
Bytes envelope (const std::string& text, std::optional<uint32_t> length = {}, bool zero = true)
{
    // The magic bytes come first; the wrong-magic case in refusedBlobs changes the one at index 2.
    Bytes b { 'V', 'C', '2', '!' };
    // Without an explicit length the word holds the text's byte count; passing one lets a case
    // write a word that disagrees with the text, such as 0 or 0xffffffff.
    const uint32_t n = length.value_or ((uint32_t) text.size());
    // Writes the word low byte first: for n = 300 the bytes are 0x2c, 0x01, 0x00, 0x00.
    for (int i = 0; i < 4; ++i)
        b.push_back ((uint8_t) (n >> (8 * i)));
    // Copies the text byte for byte, so the length counts UTF-8 bytes, not characters.
    b.insert (b.end(), text.begin(), text.end());
    if (zero)
        b.push_back (0);
    return b;
}

// Refused input reads as null JSON, which is what the refusal cases check with is_null.
nlohmann::json read (const Bytes& b)
{
    return readJsonFromBinary (b.data(), b.size());
}

// The accepted baseline: restoring it gives Steps 4 and Gain 0.875, the values later tests look
// for.
const std::string goodText = R"({"version": "1.0.3", "Steps": 4, "FlatParams": {"Gain": 0.875}})";

/** The good state with a member nested `depth` arrays deep, so the text nests depth + 1. */
std::string withNesting (size_t depth)
{
    // depth opening brackets then depth closing ones inside the outer object. With depth =
    // Json::maxDepth the text is one level past the cap and is refused; with maxDepth - 1 it
    // restores.
    return R"({"version": "1.0.3", "Steps": 4, "FlatParams": {"Gain": 0.875}, "Deep": )" + std::string (depth, '[')
           + std::string (depth, ']') + "}";
}

struct Blob
{
    const char* name;
    Bytes bytes;
};

// Each blob here must read as null, and restoring it must leave the state and any waiting restore
// as they were.
std::vector<Blob> refusedBlobs()
{
    const auto good = envelope (goodText);

    auto cut = good;
    // Keeps the 8 header bytes and 10 bytes of text, while the length word still claims the whole
    // text.
    cut.resize (8 + 10);

    auto wrongMagic = good;
    wrongMagic[2] = '3';

    Bytes random (64);
    // A fixed seed gives the same random bytes on every run.
    juce::Random rng (12);
    for (auto& b : random)
        b = (uint8_t) rng.nextInt (256);

    // A valid but empty object is refused as well as JSON that is not an object, and length words
    // both shorter and longer than the text are refused.
    return {
        { "empty", {} },
        { "header only", Bytes (good.begin(), good.begin() + 8) },
        { "cut short inside the text", cut },
        { "wrong magic", wrongMagic },
        { "zero length word", envelope (goodText, 0u) },
        { "negative length word", envelope (goodText, 0xffffffffu) },
        { "length word past the end", envelope (goodText, (uint32_t) goodText.size() + 2) },
        { "length word shorter than the text", envelope (goodText, 5u) },
        { "malformed json", envelope (R"({"version": "1.0.3", "Steps": )") },
        { "number beyond the double range", envelope (R"({"version": "1.0.3", "FlatParams": {"Gain": 1e999}})") },
        { "json that is not an object", envelope ("[1, 2, 3]") },
        { "empty object", envelope ("{}") },
        { "random bytes", random },
        { "nesting one past the cap", envelope (withNesting ((size_t) Json::maxDepth)) },
        { "a few hundred kilobytes of nesting", envelope (withNesting (300000)) },
    };
}

float valueOf (juce::AudioProcessor& p, int index)
{
    return p.getParameters()[index]->getValue();
}

bool pending (const void* owner)
{
    // The task singleton may not exist before any restore has waited; a null pointer then means
    // nothing is pending.
    auto* tasks = PresetTask::getIfExists();
    return tasks != nullptr && tasks->isPending (owner);
}
} // namespace

TEST (HostStateEnvelope, BytesAreMagicLittleEndianLengthTextAndOneZero)
{
    struct Case
    {
        const char* name;
        std::string text;
        Bytes expected;
    };

    const Case cases[] = {
        { "empty object", "{}", { 0x56, 0x43, 0x32, 0x21, 0x02, 0x00, 0x00, 0x00, 0x7b, 0x7d, 0x00 } },
        { "empty text", "", { 0x56, 0x43, 0x32, 0x21, 0x00, 0x00, 0x00, 0x00, 0x00 } },
        // The length counts UTF-8 bytes, not characters.
        { "non-ASCII text", "\"\xc3\xa9\"", { 0x56, 0x43, 0x32, 0x21, 0x04, 0x00, 0x00, 0x00, 0x22, 0xc3, 0xa9, 0x22, 0x00 } },
    };

    for (const auto& c : cases)
    {
        juce::MemoryBlock block;
        ASSERT_TRUE (Audio::Plugin::copyJsonToBinary (c.text, block));
        EXPECT_EQ (toBytes (block), c.expected) << c.name;
    }

    // 300 = 0x012c: the low byte comes first.
    juce::MemoryBlock block;
    Audio::Plugin::copyJsonToBinary (std::string (300, 'a'), block);
    const auto bytes = toBytes (block);
    // 309 = 4 magic bytes + 4 length bytes + 300 text bytes + 1 zero.
    ASSERT_EQ (bytes.size(), 309u);
    EXPECT_EQ (Bytes (bytes.begin() + 4, bytes.begin() + 8), (Bytes { 0x2c, 0x01, 0x00, 0x00 }));
    EXPECT_EQ (bytes.back(), 0);
}

TEST (HostStateEnvelope, DamagedBlobsAreRefusedAndWellFormedVariantsRead)
{
    for (const auto& c : refusedBlobs())
        EXPECT_TRUE (read (c.bytes).is_null()) << c.name;

    const auto expected = nlohmann::json::parse (goodText);
    // The envelope tolerates a word that counts the zero byte and a missing zero. Reading stops at
    // a zero inside the counted range, so "\0junk" after the text is ignored.
    const Blob accepted[] = {
        { "exact", envelope (goodText) },
        { "length word counting the zero byte", envelope (goodText, (uint32_t) goodText.size() + 1) },
        { "no zero byte at the end", envelope (goodText, {}, false) },
        { "text ends at a zero byte", envelope (goodText + std::string ("\0junk", 5), (uint32_t) goodText.size() + 5) },
    };

    for (const auto& c : accepted)
        EXPECT_EQ (read (c.bytes), expected) << c.name;

    // A null pointer with a nonzero size still reads as null.
    EXPECT_TRUE (readJsonFromBinary (nullptr, 100).is_null());
}

TEST (HostState, SavedBlockHoldsTheStateAndFlatValuesAsUnindentedSortedJson)
{
    TestProcessor p;
    p.getTypedState().steps = 7;

    const auto blob = save (p);
    ASSERT_GE (blob.size(), 9u);

    // The top byte is cast to uint32_t before the 24-bit shift so the shift is not done in a
    // signed int.
    const uint32_t word = blob[4] | (blob[5] << 8) | (blob[6] << 16) | ((uint32_t) blob[7] << 24);
    // The word excludes the 8 header bytes and the trailing zero, so it counts the text alone.
    EXPECT_EQ (word, blob.size() - 9);
    EXPECT_EQ (blob.back(), 0);

    const std::string text (blob.begin() + 8, blob.end() - 1);
    EXPECT_EQ (text, Json::dump (p.stateToJson(), 0));
    // The key order is sorted, so FlatParams comes first. Newlines appear but no indentation, and
    // flat values are numbers, while Params holds texts such as "0.2500000".
    EXPECT_EQ (text.rfind ("{\n\"FlatParams\": {\n\"Active\": 1.0,\n\"Coarse\": 0.5,\n\"Gain\": 0.25\n},\n", 0), 0u) << text;

    const auto json = read (blob);
    EXPECT_EQ (json["Steps"], 7);
    EXPECT_EQ (json["Params"]["Gain"], "0.2500000");
    EXPECT_TRUE (json.contains ("Screen"));
    EXPECT_EQ (json["product"], "Orvex-arp");
}

TEST (HostState, RestoringIntoAFreshInstanceGivesTheSameStateAndExactValues)
{
    TestProcessor a;
    auto& s = a.getTypedState();
    s.steps = 7;
    s.title = juce::String::fromUTF8 ("Caf\xc3\xa9 \xe2\x99\xaa");
    s.name = "Live Set";
    s.screen->dimensions = { 640, 480 };
    a.getParameters()[0]->setValue (0.3f);
    a.getParameters()[1]->setValue (0.123456f);
    a.getParameters()[2]->setValue (0.0f);

    const auto blob = save (a);

    // Some writers count the zero byte in the length word; that reads the same.
    auto longer = blob;
    // Adds one to the word's low byte, so the word also counts the trailing zero.
    longer[4] = (uint8_t) (longer[4] + 1);

    // Each blob restores into its own fresh instance.
    for (const auto& stored : { blob, longer })
    {
        TestProcessor b;
        restore (b, stored);
        EXPECT_EQ (b.stateToJson(), a.stateToJson());
        EXPECT_EQ (b.getTypedState().title, s.title);
        EXPECT_EQ (b.getTypedState().screen->dimensions, s.screen->dimensions);
        // Exact equality works because the flat values carry full float precision, not the tree's
        // texts.
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ (valueOf (b, i), valueOf (a, i)) << i;
    }
}

TEST (HostState, RefusedBlobsLeaveTheStateAndAWaitingRestoreUntouched)
{
    TestProcessor p;
    p.getTypedState().steps = 9;
    p.getParameters()[0]->setValue (0.6f);
    const auto before = p.stateToJson();

    for (const auto& c : refusedBlobs())
    {
        restore (p, c.bytes);
        EXPECT_EQ (p.stateToJson(), before) << c.name;
    }

    // The good restore becomes pending with the message thread blocked; the refused restores that
    // follow must neither replace it nor cancel it.
    onOtherThreadWhileBlocked ([&] {
        restore (p, envelope (goodText));
        for (const auto& c : refusedBlobs())
            restore (p, c.bytes);
    });

    EXPECT_TRUE (pending (&p));
    // The flat Gain from goodText is applied at once, before the waiting tree load runs.
    EXPECT_FLOAT_EQ (valueOf (p, 0), 0.875f);
    ASSERT_TRUE (runMessageLoopUntil ([&] { return ! pending (&p); }));
    // Steps changes only once the message loop has run the tree load.
    EXPECT_EQ (p.getTypedState().steps, 4);
}

TEST (HostState, NestingAtTheCapStillRestores)
{
    TestProcessor p;
    // maxDepth - 1 arrays inside the object make the text nest exactly maxDepth deep.
    restore (p, envelope (withNesting ((size_t) Json::maxDepth - 1)));
    EXPECT_EQ (p.getTypedState().steps, 4);
    EXPECT_FLOAT_EQ (valueOf (p, 0), 0.875f);
}

TEST (HostState, FlatValuesAreClampedToTheNormalisedRangeAndNonNumbersSkipped)
{
    struct Case
    {
        const char* name;
        const char* stored;
        float expected;
    };

    // The value set before each restore; stored values that are neither numbers nor booleans leave
    // it as it is.
    constexpr float kept = 0.6f;
    const Case cases[] = {
        { "true", "true", 1.0f },
        { "false", "false", 0.0f },
        { "fraction", "0.25", 0.25f },
        { "integer above one", "3", 1.0f },
        { "negative", "-2", 0.0f },
        { "beyond the float range", "1e300", 1.0f },
        { "below the float range", "-1e300", 0.0f },
        { "text", "\"0.5\"", kept },
        { "null", "null", kept },
        { "object", "{}", kept },
    };

    for (const auto& c : cases)
    {
        TestProcessor p;
        p.getParameters()[0]->setValue (kept);

        // The Unknown key is ignored, and Coarse must apply whatever happens to Gain.
        const auto text = std::string (R"({"version": "1.0.3", "FlatParams": {"Unknown": 1, "Coarse": 0.75, "Gain": )")
                          + c.stored + "}}";
        restore (p, envelope (text));

        EXPECT_EQ (valueOf (p, 0), c.expected) << c.name;
        EXPECT_EQ (valueOf (p, 1), 0.75f) << c.name; // the others still apply
    }
}

TEST (HostState, ExactFlatValuesHoldAfterTheTreeLoadAndWhenTheHostRefreshes)
{
    // The tree holds Coarse as the text "0.1"; only the flat value is exact.
    const auto blob = envelope (R"({"version": "1.0.3", "Steps": 2, "Params": {"Coarse": "0.1"},
                                    "FlatParams": {"Coarse": 0.123456}})");
    const float exact = 0.123456f;

    {
        TestProcessor p;
        HostProbe host (p);
        float valueSeen = -1.0f;
        // Records Coarse at the moment the host is told to refresh, showing the flat values are
        // already set by then.
        host.onRefresh = [&] { valueSeen = valueOf (p, 1); };
        restore (p, blob);
        EXPECT_EQ (p.getTypedState().steps, 2);
        EXPECT_EQ (valueOf (p, 1), exact);
        EXPECT_EQ (host.refreshes, 1);
        EXPECT_EQ (valueSeen, exact);
    }

    // Off the message thread the flat values are in place at once, the tree on the next tick.
    TestProcessor p;
    // Off the message thread: the flat values are applied now, and the tree load waits.
    onOtherThreadWhileBlocked ([&] { restore (p, blob); });
    EXPECT_EQ (valueOf (p, 1), exact);
    // 16 is Steps as built, so the tree load has not run yet.
    EXPECT_EQ (p.getTypedState().steps, 16);

    ASSERT_TRUE (runMessageLoopUntil ([&] { return p.getTypedState().steps == 2; }));
    EXPECT_EQ (valueOf (p, 1), exact);
}

TEST (HostState, RestoresOfInstancesWaitingTogetherAllLoad)
{
    TestProcessor a, b, c;
    // Three instances wait together; the second restore of c replaces only c's first.
    onOtherThreadWhileBlocked ([&] {
        restore (a, envelope (R"({"version": "1.0.3", "Steps": 3})"));
        restore (b, envelope (R"({"version": "1.0.3", "Steps": 5})"));
        restore (c, envelope (R"({"version": "1.0.3", "Steps": 6})"));
        // A newer restore of one instance replaces only its own waiting one.
        restore (c, envelope (R"({"version": "1.0.3", "Steps": 7})"));
    });

    EXPECT_TRUE (pending (&a) && pending (&b) && pending (&c));
    ASSERT_TRUE (runMessageLoopUntil ([&] { return ! pending (&a) && ! pending (&b) && ! pending (&c); }));
    EXPECT_EQ (a.getTypedState().steps, 3);
    EXPECT_EQ (b.getTypedState().steps, 5);
    EXPECT_EQ (c.getTypedState().steps, 7);
}

TEST (HostState, SaveWhileARestoreWaitsContainsTheRestoreAndKeepsIt)
{
    const auto blob = envelope (R"({"version": "1.0.3", "Steps": 8, "Title": "Restored"})");

    // Saved on the message thread before any tick could run the waiting tree load.
    TestProcessor p;
    onOtherThreadWhileBlocked ([&] { restore (p, blob); });
    ASSERT_TRUE (pending (&p));

    // A save on the message thread runs the waiting load first, so the blob holds Steps 8 and
    // nothing stays pending.
    const auto saved = read (save (p));
    EXPECT_EQ (saved["Steps"], 8);
    EXPECT_EQ (saved["Title"], "Restored");
    EXPECT_EQ (p.getTypedState().steps, 8);
    EXPECT_FALSE (pending (&p));

    // Saved from another thread.
    TestProcessor q;
    onOtherThreadWhileBlocked ([&] { restore (q, blob); });
    Bytes out;
    // The message loop keeps running here, so the save from another thread can complete; it also
    // carries out q's waiting load.
    onOtherThreadWhileRunning ([&] { out = save (q); });
    EXPECT_EQ (read (out)["Steps"], 8);
    EXPECT_EQ (q.getTypedState().steps, 8);
}

TEST (HostState, SaveWithTheMessageThreadBlockedReturnsTheLastGoodStateWithCurrentValues)
{
    TestProcessor p;
    // A short save timeout makes saves with a blocked message thread give up and fall back to the
    // last good state.
    p.setSaveTimeout (30);

    // Nothing saved yet: the state as built is the last good one.
    Bytes out;
    onOtherThreadWhileBlocked ([&] { out = save (p); });
    EXPECT_EQ (read (out)["Steps"], 16);

    p.getTypedState().steps = 9;
    // A save on the message thread records Steps 9 as the last good state.
    save (p);
    p.getTypedState().steps = 11; // not saved: the blocked message thread cannot read it
    p.getParameters()[0]->setValue (0.8f);

    onOtherThreadWhileBlocked ([&] { out = save (p); });
    auto json = read (out);
    ASSERT_TRUE (json.is_object());
    EXPECT_EQ (json["Steps"], 9);
    // Even in the fallback, the flat values are read now, so Gain is the current 0.8f, compared as
    // its double.
    EXPECT_EQ (json["FlatParams"]["Gain"], (double) 0.8f);

    // A restore made meanwhile is the state the plug-in is about to hold.
    onOtherThreadWhileBlocked ([&] {
        restore (p, envelope (R"({"version": "1.0.3", "Steps": 4, "FlatParams": {"Gain": 0.5}})"));
        out = save (p);
    });
    json = read (out);
    EXPECT_EQ (json["Steps"], 4);
    EXPECT_EQ (json["FlatParams"]["Gain"], 0.5);

    // The saves that gave up never run later; the restore still does.
    ASSERT_TRUE (runMessageLoopUntil ([&] { return ! pending (&p); }));
    pollListenersNow(); // the abandoned saves were posted long before: they have had their turn
    EXPECT_EQ (p.getTypedState().steps, 4);
}

TEST (HostState, ARestoreWaitingWhenTheProcessorIsDeletedNeverRuns)
{
    auto p = std::make_unique<TestProcessor>();
    const void* address = p.get();

    onOtherThreadWhileBlocked ([&] { restore (*p, envelope (R"({"version": "1.0.3", "Steps": 3})")); });
    ASSERT_TRUE (pending (address));

    // Counts tree loads so the test can show that deleting the processor dropped its waiting load.
    const int loads = TestState::treeLoads.load();
    p.reset();
    EXPECT_FALSE (pending (address));

    pollListenersNow(); // the poll that would have loaded it
    EXPECT_EQ (TestState::treeLoads.load(), loads);
}

TEST (HostState, ProcessorDeletedOnAnotherThreadWhileItsRestoreMayRunStaysSound)
{
    // Hosts and validators restore and delete in quick succession, not always on the message
    // thread: the deletion either drops the waiting load or waits for the running one.
    const auto blob = envelope (R"({"version": "1.0.3", "Steps": 3})");

    // Delays of 0 to 11 ms vary whether the deletion lands before the tree load or while it runs.
    for (int i = 0; i < 20; ++i)
    {
        auto* p = new Audio::Plugin::WithEditor<TestProcessor, EmptyEditor> ();
        onOtherThreadWhileBlocked ([&] { restore (*p, blob); });

        onOtherThreadWhileRunning ([&] {
            std::this_thread::sleep_for (std::chrono::milliseconds (i % 12));
            delete p;
        });

        // Whichever it was, nothing stays pending under the deleted address.
        EXPECT_FALSE (pending (p));
    }
}
