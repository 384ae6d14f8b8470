// Host parameters follow the changes made inside the plug-in: a load into the state, or a value
// written on another thread, reaches the host's listeners as the new value, from the message
// thread, once, without a gesture; what the host set itself is never sent back to it, however a
// host write and an announcement interleave.
#include "frame/parameters/ForwardingParameter.h"
#include "frame/processor/ProcessorBase.h"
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

/** Holds the thread that reaches it, once armed, until released: the seam between two steps of
    a host write or of an announcement. */
struct Seam
{
    /** Only a thread with this ID is held; any thread while it is unset. */
    void arm (std::thread::id only = {})
    {
        thread = only;
        armed = true;
    }

    void pass() const
    {
        if (! armed || (thread != std::thread::id() && thread != std::this_thread::get_id()))
            return;

        armed = false;
        reached.signal();
        release.wait (10000);
    }

    mutable std::atomic<bool> armed { false };
    std::thread::id thread;
    mutable juce::WaitableEvent reached, release;
};

/** An inner parameter with a seam after it stores a value and one before it reads its value. */
struct HeldParameter : juce::AudioProcessorParameterWithID
{
    HeldParameter (const juce::ParameterID& id, const juce::String& parameterName)
        : AudioProcessorParameterWithID (id, parameterName)
    {
    }

    float getValue() const override
    {
        beforeRead.pass();
        return value.load();
    }

    void setValue (float v) override
    {
        value = v;
        afterWrite.pass();
    }

    float getDefaultValue() const override { return 0.0f; }
    float getValueForText (const juce::String& t) const override { return t.getFloatValue(); }

    std::atomic<float> value { 0.0f };
    Seam afterWrite, beforeRead;
};

/** A host's view of one forwarding parameter over a held inner parameter. */
struct HeldRig
{
    HeldRig()
    {
        processor.addParameter (forwarding);
        host = std::make_unique<HostProbe> (processor);
    }

    /** A value set inside the plug-in without telling anybody (a load, a learnt controller). */
    void setQuietly (float v) { held.get().value = v; }

    Audio::ParamHolder<HeldParameter> held { "Held", "Held" };
    Audio::ProcessorBase processor;
    Audio::ForwardingParameter* forwarding = new Audio::ForwardingParameter ({ "Held", 1 }, held);
    std::unique_ptr<HostProbe> host;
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

TEST (HostParameterSync, ATickBetweenTheTwoWritesOfAHostWriteSendsNothingBack)
{
    HeldRig rig;
    rig.held.get().afterWrite.arm();

    // The host's automation, held after the inner value is set and before the value the host
    // has is: the tick lands there.
    std::thread host ([&] { rig.forwarding->setValue (0.4f); });
    ASSERT_TRUE (rig.held.get().afterWrite.reached.wait (10000));
    EXPECT_FALSE (rig.forwarding->announceChange()) << "the host's own value was taken for a change inside the plug-in";

    rig.held.get().afterWrite.release.signal();
    host.join();
    EXPECT_FALSE (rig.forwarding->announceChange());
    EXPECT_TRUE (rig.host->copyOfChanges().empty());
    EXPECT_EQ (rig.forwarding->getValue(), 0.4f);

    // A tick that skipped only waits: a change made inside the plug-in afterwards goes out.
    rig.setQuietly (0.7f);
    EXPECT_TRUE (rig.forwarding->announceChange());
    EXPECT_EQ (rig.host->copyOfChanges(), (std::vector<HostProbe::Change> { { 0, 0.7f, true } }));
}

TEST (HostParameterSync, AHostWriteDuringATickIsNeitherSentBackNorOverwrittenByIt)
{
    HeldRig rig;
    rig.setQuietly (0.3f); // changed inside the plug-in, not yet announced

    // The tick is held after it looked at what the host has and before it reads the inner value;
    // meanwhile the host writes a value of its own, which overrides the plug-in's change.
    rig.held.get().beforeRead.arm (std::this_thread::get_id());
    std::thread host ([&] {
        if (rig.held.get().beforeRead.reached.wait (10000))
            rig.forwarding->setValue (0.6f);
        rig.held.get().beforeRead.release.signal();
    });
    rig.forwarding->announceChange();
    host.join();

    // The next ticks: the host has its own value, nothing is left to tell it.
    rig.forwarding->announceChange();
    rig.forwarding->announceChange();

    for (const auto& change : rig.host->copyOfChanges())
        EXPECT_NE (change.value, 0.6f) << "the host's own value was sent back";
    EXPECT_EQ (rig.forwarding->getValue(), 0.6f);

    // Nothing the host has is lost either: a later change inside the plug-in goes out once.
    const auto before = rig.host->numChanges();
    rig.setQuietly (0.9f);
    rig.forwarding->announceChange();
    rig.forwarding->announceChange();
    EXPECT_EQ (rig.host->numChanges(), before + 1);
}
