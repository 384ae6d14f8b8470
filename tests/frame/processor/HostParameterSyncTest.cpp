// Host parameters follow the changes made inside the plug-in: a load into the state, or a value
// written on another thread, reaches the host's listeners as the new value, from the message
// thread, once, without a gesture; what the host set itself is never sent back to it.
#include "tests/frame/processor/ProcessorTestSupport.h"

#include <gtest/gtest.h>

#include <thread>

using namespace Kelo;
using namespace Kelo::Test;

namespace
{
constexpr int gain = 0, coarse = 1;

juce::AudioProcessorParameter& inner (TestProcessor& p, int index)
{
    return *p.getTypedState().params.getEntries()[(size_t) index].holder->getParameter();
}

juce::File announcedPresetFile()
{
    return juce::File::getSpecialLocation (juce::File::userHomeDirectory).getChildFile ("Announced.json");
}

/** A state whose kind has a default preset, as the product's has. */
struct StateWithAnnouncedDefault : TestState
{
    juce::File getDefaultPresetName() const override { return announcedPresetFile(); }
};

/** An undo snapshot of the state as it is, with the given parameters' texts changed. */
nlohmann::json snapshotWith (TestProcessor& p, const nlohmann::json& texts)
{
    auto json = p.getTypedState().toJson ({ 1, 3 });
    json["Params"].update (texts);
    return json;
}
} // namespace

TEST (HostParameterSync, ALoadTellsTheHostEachChangedValueOnceWithoutAGesture)
{
    TestProcessor p;
    HostProbe host (p);

    // Gain and Coarse change; Active keeps its value.
    p.getTypedState().loadFromJson (snapshotWith (p, { { "Gain", "0.75" }, { "Coarse", "0.2" } }), { 1, 3 });

    const std::vector<HostProbe::Change> expected {
        { gain, 0.75f, true },
        { coarse, 0.2f, true },
    };
    EXPECT_EQ (host.copyOfChanges(), expected);
    EXPECT_EQ (host.begins.load() + host.ends.load(), 0);
    EXPECT_EQ (p.getParameters()[gain]->getValue(), 0.75f);
}

TEST (HostParameterSync, AValueTheHostSetIsNeverSentBack)
{
    TestProcessor p;
    HostProbe host (p);

    // As a wrapper passes the host's automation on, from its own thread.
    std::thread ([&] { p.getParameters()[gain]->setValue (0.4f); }).join();
    EXPECT_EQ (inner (p, gain).getValue(), 0.4f);

    // A load that changes Coarse alone: the host hears of Coarse, not of the Gain it set.
    p.getTypedState().loadFromJson (snapshotWith (p, { { "Coarse", "0.9" } }), { 1, 3 });
    EXPECT_EQ (host.copyOfChanges(), (std::vector<HostProbe::Change> { { coarse, 0.9f, true } }));
}

TEST (HostParameterSync, AValueWrittenOnAnotherThreadReachesTheHostFromTheMessageThread)
{
    TestProcessor p;
    HostProbe host (p);

    // As a learnt controller writes its parameter on the audio thread.
    std::thread ([&] { inner (p, coarse).setValue (0.3f); }).join();

    ASSERT_TRUE (runMessageLoopUntil ([&] { return ! host.copyOfChanges().empty(); }));
    EXPECT_EQ (host.copyOfChanges(), (std::vector<HostProbe::Change> { { coarse, 0.3f, true } }));
    EXPECT_EQ (host.begins.load() + host.ends.load(), 0);
}

TEST (HostParameterSync, ANewInstanceAnnouncesNothingOfItsDefaultPreset)
{
    ASSERT_TRUE (announcedPresetFile().replaceWithText (
        R"({"version": "1.0.3", "product": "Orvex-arp", "Params": {"Gain": "0.75", "Coarse": "0.2"}})"));

    // Built on the host's thread, as hosts do: the default preset's values are what the host
    // reads from the new instance, not changes to announce.
    std::unique_ptr<Audio::Plugin::Processor<StateWithAnnouncedDefault>> p;
    std::thread ([&] { p = std::make_unique<Audio::Plugin::Processor<StateWithAnnouncedDefault>>(); }).join();
    ASSERT_EQ (p->getParameters()[gain]->getValue(), 0.75f);
    HostProbe host (*p);

    // A later load that changes only Active: that change alone goes out.
    auto json = p->getTypedState().toJson ({ 1, 3 });
    json["Params"]["Active"] = "Off";
    p->getTypedState().loadFromJson (json, { 1, 3 });
    EXPECT_EQ (host.copyOfChanges(), (std::vector<HostProbe::Change> { { 2, 0.0f, true } }));
}
