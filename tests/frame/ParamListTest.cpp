/*
 * Tests ParamList, a tree of parameter holders, and ForwardingParameter, which stands in for an
 * inner parameter. The fixture lists build trees with add, addChild and addForwarding.
 * addToProcessor then gives the processor forwarders whose IDs join prefixes with "-", whose names
 * join them with spaces, and which sit in one parameter group per named child. Other tests count
 * live parameters to check ownership at teardown, follow how editor-side forwarders echo values
 * and gestures to the host, and check how Json::save and Json::load reflect the tree as display
 * texts under two reflection contexts.
 */
#include "frame/parameters/AudioParamForwarderBase.h"
#include "frame/parameters/ParamList.h"
#include "frame/processor/ProcessorBase.h"
#include "tests/frame/HostProbe.h"

#include "core/json/Json.h"

#include <gtest/gtest.h>

#include <thread>
#include <utility>

using namespace Kelo;
using Kelo::Audio::ParamHolder;

namespace
{
using Kelo::Test::asBase;

juce::String idOf (juce::AudioProcessorParameter* p)
{
    auto* hosted = dynamic_cast<juce::HostedAudioProcessorParameter*> (p);
    return hosted != nullptr ? hosted->getParameterID() : juce::String ("<none>");
}

// The reflection tests show that presetPass honours a holder's inPresets flag and that hostPass
// honours its inHostState flag.
const Reflector::Context presetPass { 0, 0 };
const Reflector::Context hostPass { 1, 2 };

// Nested in SynthList under "Filter Env", so its single entry registers as
// "Synth-Filter-Env-Attack".
struct EnvList : Audio::ParamList
{
    EnvList() { add (attack); }
    ParamHolder<juce::AudioParameterFloat> attack { "Attack", "Attack Time", 0.0f, 1.0f, 0.1f };
};

struct SynthList : Audio::ParamList
{
    SynthList()
    {
        add (cutoff);
        add (wave);
        addChild (env, "Filter Env");
    }
    ParamHolder<juce::AudioParameterFloat> cutoff { "Cutoff", "Cutoff", 0.0f, 1.0f, 0.5f };
    ParamHolder<juce::AudioParameterChoice> wave { "Wave", "Wave", juce::StringArray { "Saw", "Square", "Sine" }, 0 };
    EnvList env;
};

/** A small state-like tree: two entries, a named child with a grandchild, one forwarder. */
struct RootList : Audio::ParamList
{
    // swingRef is never added as an entry; it reaches the processor only when a test forwards it.
    RootList()
    {
        add (volume);
        add (steps);
        addChild (synth, "Synth");
    }
    ParamHolder<juce::AudioParameterFloat> volume { "Volume", "Volume Level", 0.0f, 1.0f, 0.8f };
    ParamHolder<juce::AudioParameterInt> steps { "Steps", "Steps", 1, 16, 4 };
    ParamHolder<juce::AudioParameterBool> swingRef { "SwingRef", "Swing Reference", false };
    SynthList synth;
};

/** How many parameters of the counted kinds exist right now. */
int liveParameters = 0;

// Each construction raises liveParameters and each destruction lowers it, so a count of 0 after
// teardown means every counted parameter was deleted exactly once.
template <typename Parameter>
struct Counted : Parameter
{
    template <typename... Args>
    explicit Counted (Args&&... args) : Parameter (std::forward<Args> (args)...)
    {
        ++liveParameters;
    }

    ~Counted() override { --liveParameters; }
};

/** An entry, a child list's entry and a holder that is only forwarded, all counted. */
struct CountedList : Audio::ParamList
{
    struct Child : Audio::ParamList
    {
        Child() { add (depth); }
        ParamHolder<Counted<juce::AudioParameterFloat>> depth { "Depth", "Depth", 0.0f, 1.0f, 0.5f };
    };

    CountedList()
    {
        add (level);
        addChild (child, "Child");
    }
    ParamHolder<Counted<juce::AudioParameterFloat>> level { "Level", "Level", 0.0f, 1.0f, 0.8f };
    // ref is not an entry; the teardown test forwards it, so the case where only a forwarder
    // refers to a holder is counted too.
    ParamHolder<Counted<juce::AudioParameterBool>> ref { "Ref", "Reference", false };
    Child child;
};
} // namespace

// A second holder with an ID already in the list replaces the first one at its original place. a2
// takes index 0, B stays at index 1, and two entries remain.
TEST (ParamList, AddKeepsOneEntryPerIdAtItsFirstPlace)
{
    Audio::ParamList list;
    ParamHolder<juce::AudioParameterFloat> a { "A", "A", 0.0f, 1.0f, 0.0f };
    ParamHolder<juce::AudioParameterFloat> b { "B", "B", 0.0f, 1.0f, 0.0f };
    ParamHolder<juce::AudioParameterFloat> a2 { "A", "Other A", 0.0f, 1.0f, 0.0f };
    list.add (a);
    list.add (b);
    list.add (a2);

    ASSERT_EQ (list.getEntries().size(), 2u);
    EXPECT_EQ (list.getEntries()[0].id, "A");
    EXPECT_EQ (list.getEntries()[0].holder, &a2);
    EXPECT_EQ (list.getEntries()[1].id, "B");
}

// addChild with a name already present replaces that child where it stands, so "One" keeps its
// position ahead of "Two". An empty name instead merges the child's entries into this list.
TEST (ParamList, NamedChildrenReplaceInPlaceAndUnnamedOnesMerge)
{
    Audio::ParamList list, first, second, third;
    ParamHolder<juce::AudioParameterFloat> x { "X", "X", 0.0f, 1.0f, 0.0f };
    ParamHolder<juce::AudioParameterFloat> y { "Y", "Y", 0.0f, 1.0f, 0.0f };
    ParamHolder<juce::AudioParameterFloat> y2 { "Y", "Y", 0.0f, 1.0f, 0.0f };
    list.add (x);
    list.addChild (first, "One");
    list.addChild (third, "Two");
    list.addChild (second, "One");

    ASSERT_EQ (list.getChildren().size(), 2u);
    EXPECT_EQ (list.getChildren()[0].name, "One");
    EXPECT_EQ (list.getChildren()[0].child, &second);
    EXPECT_EQ (list.getChildren()[1].name, "Two");

    Audio::ParamList merged;
    merged.add (y);
    list.add (y2);
    // The merged list's y has the same ID as y2, so y replaces y2 at index 1, and no child entry
    // is recorded for it.
    list.addChild (merged, {});
    ASSERT_EQ (list.getEntries().size(), 2u);
    EXPECT_EQ (list.getEntries()[1].holder, &y); // replaced the equal ID in its place
    EXPECT_EQ (list.getChildren().size(), 2u);   // the merged list is not remembered
}

// Registration order, traced: the forwardings first, in the order they were added, then the list's
// own entries, then each child depth-first. A forwarding's name is its ID with "-" turned into
// spaces, which is why "Swing-Ref" shows as "Swing Ref" rather than the inner "Swing Reference".
TEST (ParamList, RegistersIdsNamesAndGroupsInTreeOrder)
{
    Audio::ProcessorBase processor;
    RootList list;
    list.addForwarding (list.swingRef, "Swing-Ref");
    list.addForwarding (list.steps, "Steps");
    ASSERT_TRUE (list.addToProcessor (&processor));
    EXPECT_EQ (list.getProcessor(), &processor);

    struct Expected
    {
        const char* id;
        const char* name;
    };
    const Expected expected[] = { { "Swing-Ref", "Swing Ref" },
                                  { "Steps", "Steps" },
                                  { "Volume", "Volume Level" },
                                  { "Steps", "Steps" },
                                  { "Synth-Cutoff", "Synth Cutoff" },
                                  { "Synth-Wave", "Synth Wave" },
                                  { "Synth-Filter-Env-Attack", "Synth Filter Env Attack Time" } };

    // The "Steps" ID appears twice, once from the forwarding and once from the entry; the expected
    // table records both in place.
    const auto& flat = processor.getParameters();
    ASSERT_EQ (flat.size(), (int) std::size (expected));
    for (int i = 0; i < flat.size(); ++i)
    {
        EXPECT_EQ (idOf (flat[i]), expected[i].id) << i;
        EXPECT_EQ (flat[i]->getName (128), expected[i].name) << i;
        EXPECT_EQ (flat[i]->getParameterIndex(), i);
        EXPECT_EQ (flat[i]->getVersionHint(), 1);
        // Every registered parameter carries version hint 1 and an index equal to its position in
        // the flat list.
        EXPECT_NE (dynamic_cast<Audio::ForwardingParameter*> (flat[i]), nullptr) << "the host sees only forwarders";
    }

    // Only named children become groups. A group's ID joins its prefixes with "-", while its name
    // stays its own. Synth directly holds two parameters, Cutoff and Wave; Attack belongs to the
    // inner group.
    const auto& tree = processor.getParameterTree();
    auto groups = tree.getSubgroups (false);
    ASSERT_EQ (groups.size(), 1);
    EXPECT_EQ (groups[0]->getID(), "Synth");
    EXPECT_EQ (groups[0]->getName(), "Synth");
    auto inner = groups[0]->getSubgroups (false);
    ASSERT_EQ (inner.size(), 1);
    EXPECT_EQ (inner[0]->getID(), "Synth-Filter-Env");
    EXPECT_EQ (inner[0]->getName(), "Filter Env");
    EXPECT_EQ (inner[0]->getSeparator(), "-");
    EXPECT_EQ (groups[0]->getParameters (false).size(), 2);
}

TEST (ParamList, RegisteredNamesTakeAtMostFiftyCharactersOfTheInnerName)
{
    Audio::ProcessorBase processor;
    Audio::ParamList root, child;
    // The 80-character name is cut to 50 before any group prefix is added, so the nested name is
    // the prefix "Some Group " followed by the full 50 characters.
    const juce::String longName = juce::String::repeatedString ("n", 80);
    ParamHolder<juce::AudioParameterFloat> top { "Top", longName, 0.0f, 1.0f, 0.0f };
    ParamHolder<juce::AudioParameterFloat> nested { "Nested", longName, 0.0f, 1.0f, 0.0f };
    root.add (top);
    child.add (nested);
    root.addChild (child, "Some-Group");
    root.addToProcessor (&processor);

    EXPECT_EQ (processor.getParameters()[0]->getName (1000), longName.substring (0, 50));
    EXPECT_EQ (processor.getParameters()[1]->getName (1000), "Some Group " + longName.substring (0, 50));
    EXPECT_EQ (idOf (processor.getParameters()[1]), "Some-Group-Nested");
}

// With nullptr the list makes its own processor and registers volume, steps, cutoff, wave and
// attack, which is 5; swingRef is neither an entry nor forwarded here.
TEST (ParamList, UnregisteredListsGetAPrivateProcessorOnce)
{
    RootList list;
    ASSERT_TRUE (list.addToProcessor (nullptr));
    auto* privateProcessor = list.getProcessor();
    ASSERT_NE (privateProcessor, nullptr);
    const int count = privateProcessor->getParameters().size();
    EXPECT_EQ (count, 5);

    // Registering again would give the parameters a second owner; it is refused.
    Audio::ProcessorBase other;
    // A second call fails whether it gives a processor or nullptr; the private processor and its
    // parameter count stay as they were.
    EXPECT_FALSE (list.addToProcessor (&other));
    EXPECT_FALSE (list.addToProcessor (nullptr));
    EXPECT_EQ (list.getProcessor(), privateProcessor);
    EXPECT_EQ (privateProcessor->getParameters().size(), count);
    EXPECT_TRUE (other.getParameters().isEmpty());
}

TEST (ParamList, ListsAndHoldersTearDownInEitherRegistrationState)
{
    // Whoever owns a parameter at the end (its holder, the list's private processor, the
    // host, a forwarder's private processor), each one is deleted exactly once.
    struct Case
    {
        const char* name;
        bool registers;
        bool withHost;
    };
    const Case cases[] = {
        { "never registered", false, false },
        { "registered with its private processor", true, false },
        { "registered with a host", true, true },
    };

    // Each case builds three counted parameters (level, depth and ref). Registering adds only
    // forwarders, which are not counted, so the count stays 3 until the scope ends and then drops
    // to 0.
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        liveParameters = 0;
        {
            // host is declared before list, so the list is destroyed first while the host
            // processor still exists.
            Audio::ProcessorBase host;
            CountedList list;
            EXPECT_EQ (liveParameters, 3);
            list.addForwarding (list.ref, "Ref-Forward");
            if (c.registers)
            {
                EXPECT_TRUE (list.addToProcessor (c.withHost ? &host : nullptr));
            }
            EXPECT_EQ (liveParameters, 3);
        }
        EXPECT_EQ (liveParameters, 0);
    }
}

// A holder whose parameter has no processor gets a private one when it is forwarded: processorOwns
// turns true and the parameter gains an index.
TEST (ForwardingParameter, GivesAnInnerParameterWithoutProcessorAPrivateOne)
{
    ParamHolder<juce::AudioParameterFloat> loose { "Loose", "Loose", 0.0f, 1.0f, 0.0f };
    Audio::ForwardingParameter wrapLoose ({ "Loose", 1 }, loose);
    EXPECT_TRUE (loose.processorOwns);
    EXPECT_GE (loose.get().getParameterIndex(), 0);

    Audio::ProcessorBase owner;
    ParamHolder<juce::AudioParameterFloat> owned { "Owned", "Owned", 0.0f, 1.0f, 0.0f };
    owner.addParameter (&owned.get());
    owned.processorOwns = true;
    owner.addParameter (new juce::AudioParameterFloat ({ "Pad", 1 }, "Pad", 0.0f, 1.0f, 0.0f));
    // For a holder already owned by a processor, the parameter keeps index 0, its position in
    // owner.
    Audio::ForwardingParameter wrapOwned ({ "Owned", 1 }, owned);
    EXPECT_EQ (owned.get().getParameterIndex(), 0); // still the owner's, no private processor
}

// The forwarder passes the inner choice's ID-independent data through: 3 steps, discreteness,
// value texts, default and current text. Setting the value from "Sine" selects index 2.
TEST (ForwardingParameter, ForwardsTheHostsCallsToTheInnerParameter)
{
    ParamHolder<juce::AudioParameterChoice> wave { "Wave", "Wave", juce::StringArray { "Saw", "Square", "Sine" }, 1 };
    Audio::ForwardingParameter f ({ "Osc-Wave", 1 }, wave);

    EXPECT_EQ (f.getParameterID(), "Osc-Wave");
    EXPECT_EQ (f.getName (128), "Wave"); // no name set: the inner one
    f.name = "Osc Wave";
    EXPECT_EQ (f.getName (3), "Osc Wave"); // a set name is given whole
    EXPECT_EQ (f.getNumSteps(), 3);
    EXPECT_TRUE (f.isDiscrete());
    EXPECT_EQ (f.getAllValueStrings(), (juce::StringArray { "Saw", "Square", "Sine" }));
    EXPECT_EQ (f.getCurrentValueAsText(), "Square");
    EXPECT_EQ (f.getDefaultValue(), asBase (wave.get()).getDefaultValue());

    f.setValue (f.getValueForText ("Sine"));
    EXPECT_EQ (wave.get().getIndex(), 2);
    EXPECT_EQ (f.getText (f.getValue(), 128), "Sine");
}

namespace
{
/** A host processor with a registered list, its probe, and an editor-side forwarder on the
    inner parameter of "Volume". */
struct HostedList : testing::Test
{
    HostedList()
    {
        list.addToProcessor (&processor);
        // RootList adds no forwardings and volume is its first entry, so index 0 is the forwarder
        // for "Volume". editor wraps the inner parameter, not this host-facing forwarder.
        forwarding = processor.getParameters()[0];
    }

    Audio::ProcessorBase processor;
    RootList list;
    Kelo::Test::HostProbe host { processor };
    juce::AudioProcessorParameter* forwarding = nullptr;
    Parameters::AudioParamForwarderBase editor { list.volume.get() };
};
} // namespace

// A change made through the editor on the test's own thread reaches the host listener with the
// forwarder's index. A change from a separate std::thread updates the value but reports nothing.
TEST_F (HostedList, EditorChangesEchoToTheHostOnlyFromTheMessageThread)
{
    editor.setValueNotifyingHost (0.25f);
    ASSERT_EQ (host.numChanges(), 1u);
    EXPECT_EQ (host.changes[0].index, forwarding->getParameterIndex());
    EXPECT_FLOAT_EQ (host.changes[0].value, 0.25f);

    std::thread other ([this] { editor.setValueNotifyingHost (0.75f); });
    other.join();
    EXPECT_EQ (host.numChanges(), 1u);
    EXPECT_FLOAT_EQ (forwarding->getValue(), 0.75f); // the value itself did change

    // Automation from the host sets the inner value and is not sent back.
    forwarding->setValue (0.5f);
    EXPECT_FLOAT_EQ (list.volume.get().get(), 0.5f);
    EXPECT_EQ (host.numChanges(), 1u);
}

// Nested editor begins and ends reach both the host and the forwarder's own listeners as one begin
// and one end, while each value change inside the gesture is still reported. A gesture from
// another thread also reaches the host, which brings both counts to 2.
TEST_F (HostedList, OneEditorGestureReachesTheHostOnceFromAnyThread)
{
    Kelo::Test::ParameterProbe probe (*forwarding);
    editor.beginChangeGesture();
    editor.beginChangeGesture();
    editor.setValueNotifyingHost (0.1f);
    editor.setValueNotifyingHost (0.2f);
    editor.endChangeGesture();
    editor.endChangeGesture();
    EXPECT_EQ (host.begins, 1);
    EXPECT_EQ (host.ends, 1);
    EXPECT_EQ (probe.begins, 1);
    EXPECT_EQ (probe.ends, 1);
    EXPECT_EQ (host.numChanges(), 2u);

    std::thread other ([this] {
        editor.beginChangeGesture();
        editor.endChangeGesture();
    });
    other.join();
    EXPECT_EQ (host.begins, 2);
    EXPECT_EQ (host.ends, 2);
}

TEST (ParamListReflection, SavesDisplayTextsByIdWithChildrenNested)
{
    RootList list;
    list.volume.get() = 0.5f;
    list.synth.wave.get() = 2;

    // Values are saved as display texts keyed by entry ID, for example 0.5 as "0.50" and wave
    // index 2 as "Sine". Children nest under the name given to addChild, with unprefixed IDs
    // inside; swingRef, which is not an entry, is absent.
    const auto json = Json::save (list, presetPass);
    const nlohmann::json expected = { { "Volume", "0.50" },
                                      { "Steps", "4" },
                                      { "Synth",
                                        { { "Cutoff", "0.50" },
                                          { "Wave", "Sine" },
                                          { "Filter Env", { { "Attack", "0.10" } } } } } };
    EXPECT_EQ (json, expected);
}

// inPresets false drops Volume from the preset pass only, and inHostState false drops Steps from
// the host pass only.
TEST (ParamListReflection, ContextDecidesWhichHoldersTakePart)
{
    RootList list;
    list.volume.inPresets = false;
    list.steps.inHostState = false;

    const auto preset = Json::save (list, presetPass);
    EXPECT_FALSE (preset.contains ("Volume"));
    EXPECT_TRUE (preset.contains ("Steps"));

    const auto host = Json::save (list, hostPass);
    EXPECT_TRUE (host.contains ("Volume"));
    EXPECT_FALSE (host.contains ("Steps"));

    // Loading follows the same rule: a holder left out is neither reset nor read.
    list.volume.get() = 0.3f;
    list.steps.get() = 9;
    // Volume stays at 0.3 despite the stored 0.9, because the preset pass skips it; Steps takes
    // the stored 12.
    ASSERT_TRUE (Json::load (list, nlohmann::json { { "Volume", "0.9" }, { "Steps", "12" } }, presetPass));
    EXPECT_FLOAT_EQ (list.volume.get().get(), 0.3f);
    EXPECT_EQ (list.steps.get().get(), 12);

    // On the host pass the roles swap: Volume takes 0.9 and Steps keeps 12, ignoring the stored 2.
    ASSERT_TRUE (Json::load (list, nlohmann::json { { "Volume", "0.9" }, { "Steps", "2" } }, hostPass));
    EXPECT_FLOAT_EQ (list.volume.get().get(), 0.9f);
    EXPECT_EQ (list.steps.get().get(), 12);
}

// A missing key resets its entry to the default, while a missing child key leaves that whole
// subtree untouched. Loading sets values without notifying the parameter's listeners.
TEST (ParamListReflection, MissingKeysGoToDefaultsAndMissingChildrenStayAsTheyAre)
{
    RootList list;
    Kelo::Test::ParameterProbe probe (list.volume.get());
    list.volume.get() = 0.1f;
    list.steps.get() = 9;
    list.synth.cutoff.get() = 0.9f;
    list.synth.env.attack.get() = 0.7f;
    const int valuesBefore = probe.values;

    ASSERT_TRUE (Json::load (list, nlohmann::json { { "Steps", "3" } }, presetPass));
    EXPECT_FLOAT_EQ (list.volume.get().get(), 0.8f); // default
    EXPECT_EQ (list.steps.get().get(), 3);
    EXPECT_FLOAT_EQ (list.synth.cutoff.get().get(), 0.9f); // child absent: untouched
    EXPECT_FLOAT_EQ (list.synth.env.attack.get().get(), 0.7f);
    EXPECT_EQ (probe.values, valuesBefore); // loading notifies nobody

    // Synth is present this time, so its missing Cutoff resets to 0.5. Filter Env is still absent,
    // so attack keeps 0.7.
    ASSERT_TRUE (Json::load (list, nlohmann::json { { "Synth", { { "Wave", "Square" } } } }, presetPass));
    EXPECT_FLOAT_EQ (list.synth.cutoff.get().get(), 0.5f); // child present, key absent: default
    EXPECT_EQ (list.synth.wave.get().getIndex(), 1);
    EXPECT_FLOAT_EQ (list.synth.env.attack.get().get(), 0.7f); // grandchild absent
}

TEST (ParamListReflection, StoredValuesOfTheWrongTypeLoadWhatTheyCan)
{
    RootList list;
    list.synth.cutoff.get() = 0.9f;

    // A number is read through its decimal text, an object or array value gives the default, and a
    // child stored as a non-object reads as empty, so all its entries reset.
    const auto stored = nlohmann::json::parse (R"({
        "Volume": 0.25,
        "Steps": { "nested": "object" },
        "Synth": { "Cutoff": [ 1, 2 ], "Wave": 2, "Filter Env": "not an object" }
    })");
    ASSERT_TRUE (Json::load (list, stored, presetPass));

    EXPECT_FLOAT_EQ (list.volume.get().get(), 0.25f);        // a number reads as its decimal text
    EXPECT_EQ (list.steps.get().get(), 4);                   // an object: no value, default
    EXPECT_FLOAT_EQ (list.synth.cutoff.get().get(), 0.5f);   // an array: default
    EXPECT_FLOAT_EQ (list.synth.env.attack.get().get(), 0.1f); // no keys to read: defaults

    // A whole list stored as something else than an object reads as an empty one.
    for (auto odd : { nlohmann::json (42), nlohmann::json ("text"), nlohmann::json::array ({ 1, 2 }), nlohmann::json() })
    {
        // The root stored as a number, a string, an array or null is read as an empty object,
        // which puts Volume back to its default of 0.8.
        list.volume.get() = 0.3f;
        ASSERT_TRUE (Json::load (list, odd, presetPass)) << odd;
        EXPECT_FLOAT_EQ (list.volume.get().get(), 0.8f) << odd;
    }
}

TEST (ParamListReflection, OddTextsNeverGiveAValueOutsideTheScale)
{
    struct Case
    {
        const char* text;
        float volume;
        int steps;
        int wave;
    };
    // JUCE's own conversions: a text without a number reads as 0, an unknown choice as the
    // first; a text that reads as NaN is not applied, so the parameter stays at its default.
    for (auto c : { Case { "", 0.0f, 1, 0 }, Case { "abc", 0.0f, 1, 0 }, Case { "1e99", 1.0f, 1, 0 },
                    Case { "-7", 0.0f, 1, 0 }, Case { "nan", 0.8f, 1, 0 }, Case { "Sine", 0.0f, 1, 2 } })
    {
        RootList list;
        // Each case writes the same text to a float with range 0..1, to Steps with range 1..16,
        // and to the Wave choice.
        const nlohmann::json stored = { { "Volume", c.text }, { "Steps", c.text }, { "Synth", { { "Wave", c.text } } } };
        ASSERT_TRUE (Json::load (list, stored, presetPass));
        // Traced: "1e99" clamps Volume to 1.0 and "-7" clamps it to 0.0. Every text that reads as
        // 0 or below leaves Steps at its minimum 1, and only "Sine" selects wave 2.
        EXPECT_FLOAT_EQ (list.volume.get().get(), c.volume) << c.text;
        EXPECT_EQ (list.steps.get().get(), c.steps) << c.text;
        EXPECT_EQ (list.synth.wave.get().getIndex(), c.wave) << c.text;
        // The stored 0..1 value stays finite for every text, "nan" included.
        EXPECT_TRUE (std::isfinite (asBase (list.volume.get()).getValue()));
    }
}

TEST (ParamListReflection, NanFromAParametersOwnConversionIsNotApplied)
{
    // The value-from-string function returns NaN for every text, so loading has nothing it can
    // apply.
    auto attributes = juce::AudioParameterFloatAttributes().withValueFromStringFunction (
        [] (const juce::String&) { return std::numeric_limits<float>::quiet_NaN(); });
    Audio::ParamList list;
    ParamHolder<juce::AudioParameterFloat> odd { "Odd", "Odd", juce::NormalisableRange<float> (0.0f, 1.0f), 0.4f,
                                                 attributes };
    list.add (odd);
    odd.get() = 0.6f;
    ASSERT_TRUE (Json::load (list, nlohmann::json { { "Odd", "whatever" } }, presetPass));
    EXPECT_FLOAT_EQ (odd.get().get(), 0.4f); // reset to its default, the NaN left out
}

TEST (ParamListReflection, SavedTextsAskForUpToFiveHundredCharacters)
{
    int askedLength = -1;
    // The lambda records the maximum length it is asked for and always returns "t", which makes
    // the saved text predictable.
    auto attributes = juce::AudioParameterFloatAttributes().withStringFromValueFunction (
        [&askedLength] (float, int length) {
            askedLength = length;
            return juce::String ("t");
        });
    Audio::ParamList list;
    ParamHolder<juce::AudioParameterFloat> p { "P", "P", juce::NormalisableRange<float> (0.0f, 1.0f), 0.0f, attributes };
    list.add (p);
    EXPECT_EQ (Json::save (list, presetPass), (nlohmann::json { { "P", "t" } }));
    EXPECT_EQ (askedLength, 500);
}

TEST (ParamListReflection, SingleHolderReflectsUnderValue)
{
    ParamHolder<juce::AudioParameterChoice> wave { "Wave", "Wave", juce::StringArray { "Saw", "Square" }, 1 };
    // A holder reflected on its own through reflectValue writes its text under the key "Value".
    struct Holder
    {
        void reflect (Reflector& r) { h.reflectValue (r); }
        Audio::ParamHolderBase& h;
    } object { wave };

    EXPECT_EQ (Json::save (object, presetPass), (nlohmann::json { { "Value", "Square" } }));
    ASSERT_TRUE (Json::load (object, nlohmann::json { { "Value", "Saw" } }, presetPass));
    EXPECT_EQ (wave.get().getIndex(), 0);

    wave.inPresets = false;
    // With inPresets false the preset pass writes nothing and the result is null, while the host
    // pass still writes the value.
    EXPECT_TRUE (Json::save (object, presetPass).is_null());
    EXPECT_EQ (Json::save (object, hostPass), (nlohmann::json { { "Value", "Saw" } }));
}

TEST (ParamListReflection, RoundTripsThroughTheHostPass)
{
    RootList a, b;
    a.volume.get() = 0.33f;
    a.steps.get() = 11;
    a.synth.wave.get() = 2;
    a.synth.env.attack.get() = 0.66f;

    // Saved texts keep two decimals, so 0.33 and 0.66 come back as the values of "0.33" and
    // "0.66", within 0.005. Integer and choice values return exactly.
    ASSERT_TRUE (Json::load (b, Json::save (a, hostPass), hostPass));
    EXPECT_NEAR (b.volume.get().get(), 0.33f, 0.005f);
    EXPECT_EQ (b.steps.get().get(), 11);
    EXPECT_EQ (b.synth.wave.get().getIndex(), 2);
    EXPECT_NEAR (b.synth.env.attack.get().get(), 0.66f, 0.005f);
}
