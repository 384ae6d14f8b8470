// The product's state through the host-state envelope: a tree the state refuses never becomes the
// state a later save falls back to, a refused tree still refreshes the host, a blob of which
// nothing is taken leaves a waiting restore to load, and a library file restored over a user's
// file plays.
#include "product/State.h"

#include "core/files/Files.h"
#include "frame/processor/PresetTask.h"
#include "frame/processor/Processor.h"
#include "tests/frame/processor/ProcessorTestSupport.h"
#include "tests/product/ProductStateSupport.h"

#include <gtest/gtest.h>

using namespace Kelo;
using namespace Kelo::Test;

namespace
{
std::vector<uint8_t> envelopeOf (const nlohmann::json& json)
{
    juce::MemoryBlock block;
    Audio::Plugin::copyJsonToBinary (json.dump(), block);
    return toBytes (block);
}

nlohmann::json read (const std::vector<uint8_t>& bytes)
{
    return Audio::Plugin::readJsonFromBinary (bytes.data(), bytes.size());
}

bool pending (const void* owner)
{
    auto* tasks = Audio::Plugin::PresetTask::getIfExists();
    return tasks != nullptr && tasks->isPending (owner);
}

/** Trees the state refuses, each with a flat value for Transpose (index 0) of 0.75. */
struct Refused
{
    const char* name;
    nlohmann::json json;
};

std::vector<Refused> refusedTrees()
{
    const nlohmann::json flat { { "Transpose", 0.75 } };
    return {
        { "an object of no state", { { "x", 1 }, { "FlatParams", flat } } },
        { "a version older than the gate takes",
          { { "version", "0.5.2" }, { "product", "Orvex-arp" }, { "Patterns", nullptr }, { "FlatParams", flat } } },
        { "another product's state", { { "version", "1.0.3" }, { "product", "Orvex-arp Sounds" }, { "FlatParams", flat } } },
    };
}

/** A first pattern that no preset holds. */
void editPatterns (State& s)
{
    s.livePatterns[0].sequencer.steps = { step (0.0, 0.25, 64), step (0.5, 0.125, 59, 0.4f) };
    s.livePatterns.rebuildSlots();
}

} // namespace

TEST (ProductHostRestore, ARefusedTreeNeverBecomesWhatASaveWithTheMessageThreadBusyWrites)
{
    for (const auto& c : refusedTrees())
    {
        SCOPED_TRACE (c.name);
        ProductProcessor p;
        p.setSaveTimeout (30);
        editPatterns (p.getTypedState());
        const auto patterns = p.getTypedState().toJson ({ 1, 2 })["Patterns"];
        save (p);

        // Restored on the message thread: the tree is read, and refused, at once.
        restore (p, envelopeOf (c.json));
        ASSERT_FALSE (pending (&p));

        std::vector<uint8_t> out;
        onOtherThreadWhileBlocked ([&] { out = save (p); });
        const auto saved = read (out);
        EXPECT_EQ (saved.value ("product", ""), "Orvex-arp");
        EXPECT_TRUE (saved.value ("Patterns", nlohmann::json()) == patterns) << "the session's patterns are gone";
        EXPECT_EQ (saved["FlatParams"].value ("Transpose", 0.0), 0.75) << "the flat values in force are saved";

        // Restored while the message thread is busy, and saved before the tree could be read.
        ProductProcessor q;
        q.setSaveTimeout (30);
        editPatterns (q.getTypedState());
        save (q);
        onOtherThreadWhileBlocked ([&] {
            restore (q, envelopeOf (c.json));
            out = save (q);
        });
        EXPECT_TRUE (read (out).value ("Patterns", nlohmann::json()) == patterns) << "the patterns are gone from a save made while the restore waited";
        ASSERT_TRUE (runMessageLoopUntil ([&] { return ! pending (&q); }));
    }
}

TEST (ProductHostRestore, ARefusedTreeStillRefreshesTheHostWithTheFlatValuesInForce)
{
    for (const auto& c : refusedTrees())
    {
        SCOPED_TRACE (c.name);
        ProductProcessor p;
        const auto before = p.getTypedState().toJson ({ 1, 2 });
        HostProbe host (p);
        float seen = -1.0f;
        host.onRefresh = [&] { seen = p.getParameters()[0]->getValue(); };

        restore (p, envelopeOf (c.json));

        EXPECT_EQ (host.refreshes.load(), 1);
        EXPECT_TRUE (reportsEverything (host.lastRefresh));
        EXPECT_EQ (seen, 0.75f);
        EXPECT_TRUE (p.getTypedState().toJson ({ 1, 2 }) == before) << "a refused tree changed the state";
    }
}

TEST (ProductHostRestore, ABlobOfWhichNothingIsTakenLeavesTheRestoreThatWaitsToLoad)
{
    // Project A, restored by the host while its message thread is busy.
    ProductProcessor a;
    editPatterns (a.getTypedState());
    a.getParameters()[0]->setValue (0.75f);
    const auto blobA = save (a);
    const auto stateA = a.getTypedState().toJson ({ 1, 2 });

    // Blobs in a valid envelope whose tree the state refuses and which carry no value the
    // restore would take.
    const Refused nothingTaken[] = {
        { "another product's JSON", { { "x", 1 } } },
        { "an empty FlatParams object", { { "x", 1 }, { "FlatParams", nlohmann::json::object() } } },
        { "flat values of no parameter", { { "x", 1 }, { "FlatParams", { { "NoSuchParameter", 0.5 } } } } },
        { "flat values that are no numbers", { { "x", 1 }, { "FlatParams", { { "Transpose", "0.5" } } } } },
        { "another product's state", { { "version", "1.0.3" }, { "product", "Orvex-arp Sounds" } } },
        { "a version older than the gate takes, without flat values", { { "version", "0.5.2" }, { "product", "Orvex-arp" } } },
    };

    for (const auto& c : nothingTaken)
    {
        SCOPED_TRACE (c.name);
        ProductProcessor p;
        p.setSaveTimeout (30);

        std::vector<uint8_t> savedMeanwhile;
        onOtherThreadWhileBlocked ([&] {
            restore (p, blobA);
            restore (p, envelopeOf (c.json));
            savedMeanwhile = save (p);
        });

        EXPECT_TRUE (pending (&p)) << "the waiting restore was cancelled";
        EXPECT_TRUE (read (savedMeanwhile).value ("Patterns", nlohmann::json()) == stateA["Patterns"])
            << "a save while A waits falls back to something else than A";

        ASSERT_TRUE (runMessageLoopUntil ([&] { return ! pending (&p); }));
        EXPECT_TRUE (p.getTypedState().toJson ({ 1, 2 }) == stateA) << "A's tree was never loaded";
        EXPECT_EQ (p.getParameters()[0]->getValue(), 0.75f);

        const auto savedAfter = read (save (p));
        EXPECT_TRUE (savedAfter == read (blobA)) << "a save after the restore differs from A's";
    }
}

TEST (ProductHostRestore, ALibraryFileRestoredOverAUsersFileTakesTheLibraryBackAndPlays)
{
    ProductProcessor library;
    const auto& chosen = library.getTypedState().midiPlayer;
    ASSERT_EQ (chosen.resource.type, Resources::Type::Binary);
    ASSERT_FALSE (chosen.slot.cache.events.empty());
    const auto blob = save (library);

    ProductProcessor user;
    auto& player = user.getTypedState().midiPlayer;
    const auto file = writeChordFile (Files::getDocumentsFolder().getChildFile ("Song.mid"));
    ASSERT_TRUE (player.loadExternalFile (file.getFullPathName()).wasOk());

    restore (user, blob);
    ASSERT_FALSE (pending (&user));

    EXPECT_EQ (player.resource.name, chosen.resource.name);
    EXPECT_EQ (player.resource.type, Resources::Type::Binary);
    EXPECT_EQ (player.resource.group, "MidiFiles");
    EXPECT_EQ (player.resource.data, nullptr) << "the user's file stays in the state";
    EXPECT_EQ (player.slot.cache.events.size(), chosen.slot.cache.events.size()) << "the player is silent";
    EXPECT_FALSE (read (save (user))["MidiPlayer"]["Resource"].contains ("data"));
}
