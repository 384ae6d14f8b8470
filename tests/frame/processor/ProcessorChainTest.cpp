/*
 * Tests how Processor<State> binds a state to its processor. Construction links the two, registers
 * the state's parameter list as host parameters in order, and loads the default preset file. A
 * state with no parameter list registers nothing and still saves. Every load into the state,
 * whatever its context, refreshes the host once with all flags. WithEditor builds the product
 * editor over the typed state inside a StateEditor frame.
 */
#include "frame/processor/WithEditor.h"
#include "tests/frame/processor/ProcessorTestSupport.h"

#include "core/json/Json.h"

#include <gtest/gtest.h>

using namespace Kelo;
using namespace Kelo::Test;

namespace
{
juce::File defaultPresetFile()
{
    return juce::File::getSpecialLocation (juce::File::userHomeDirectory).getChildFile ("Default.json");
}

/** A state whose kind has a default preset, as the product's has. */
struct StateWithDefault : TestState
{
    juce::File getDefaultPresetName() const override { return defaultPresetFile(); }
};

// Reflects only Steps and has no parameter list, so Processor has no parameters to register.
struct ListlessState : Audio::Plugin::StateBase
{
    void reflect (Reflector& r) override { r.addProperty ("Steps", steps); }
    int steps = 16;
};

struct ProbeEditor : juce::Component
{
    explicit ProbeEditor (TestState& s) : state (s) {}
    TestState& state;
};

std::vector<juce::String> parameterIds (juce::AudioProcessor& p)
{
    // Only parameters with an ID are collected, in registration order.
    std::vector<juce::String> ids;
    for (auto* param : p.getParameters())
        if (auto* hosted = dynamic_cast<juce::HostedAudioProcessorParameter*> (param))
            ids.push_back (hosted->getParameterID());
    return ids;
}
} // namespace

TEST (ProcessorChain, ConstructionRegistersTheParametersAndLoadsTheDefaultPreset)
{
    const auto preset = R"({"version": "1.0.3", "product": "Orvex-arp", "name": "Stored", "Steps": 3,
                            "Params": {"Gain": "0.75"}})";
    // The constructor reads this file, so it has to be written before the processor is built.
    ASSERT_TRUE (defaultPresetFile().replaceWithText (preset));

    Audio::Plugin::Processor<StateWithDefault> p;
    auto& state = p.getTypedState();

    EXPECT_EQ (p.getState(), &state);
    EXPECT_EQ (state.processor, &p);
    EXPECT_EQ (p.getParamList(), &state.params);
    EXPECT_EQ (parameterIds (p), (std::vector<juce::String> { "Gain", "Coarse", "Active" }));

    EXPECT_EQ (state.steps, 3);
    // The name comes out as "Default", not the file's "Stored", while the other values come from
    // the file.
    EXPECT_EQ (state.name, "Default");
    EXPECT_FLOAT_EQ (state.params.gain.get().get(), 0.75f);
    EXPECT_FLOAT_EQ (p.getParameters()[0]->getValue(), 0.75f);
}

TEST (ProcessorChain, StateWithoutParameterListRegistersNothingAndStillSaves)
{
    Audio::Plugin::Processor<ListlessState> p;
    EXPECT_TRUE (p.getParameters().isEmpty());
    EXPECT_EQ (p.getParamList(), nullptr);

    const auto blob = save (p);
    const auto json = Audio::Plugin::readJsonFromBinary (blob.data(), blob.size());
    EXPECT_EQ (json["Steps"], 16);
    // FlatParams is still written, as an empty object.
    EXPECT_EQ (json["FlatParams"], nlohmann::json::object());
}

TEST (ProcessorChain, EveryLoadIntoTheStateRefreshesTheHostOnceWithAllFlags)
{
    struct Case
    {
        const char* name;
        ReflectorContext context;
    };

    // The contexts of a preset file, an undo step and a host state each give one refresh.
    const Case cases[] = {
        { "preset file", { 0, 0 } },
        { "undo step", { 1, 3 } },
        { "host state", { 1, 2 } },
    };

    for (const auto& c : cases)
    {
        TestProcessor p;
        HostProbe host (p);
        p.getTypedState().loadFromJson ({ { "version", "1.0.3" }, { "Steps", 5 } }, c.context);
        EXPECT_EQ (host.refreshes, 1) << c.name;
        EXPECT_TRUE (reportsEverything (host.lastRefresh)) << c.name;
    }

    TestProcessor p;
    // Saving before the probe is attached means only the restore's refresh is counted.
    const auto blob = save (p);
    HostProbe host (p);
    restore (p, blob);
    EXPECT_EQ (host.refreshes, 1);
    EXPECT_TRUE (reportsEverything (host.lastRefresh));
}

TEST (ProcessorChain, WithEditorBuildsItsEditorOverTheProcessor)
{
    Audio::Plugin::WithEditor<TestProcessor, ProbeEditor> p;
    EXPECT_EQ (p.getTypedState().processor, &p);

    std::unique_ptr<juce::AudioProcessorEditor> editor (p.createEditor());
    auto* frame = dynamic_cast<Audio::Plugin::StateEditor<TestProcessor, ProbeEditor>*> (editor.get());
    ASSERT_NE (frame, nullptr);
    EXPECT_EQ (frame->getAudioProcessor(), &p);
    // The editor gets the typed state and is added as a child of the frame.
    EXPECT_EQ (&frame->editor.state, &p.getTypedState());
    EXPECT_EQ (frame->editor.getParentComponent(), frame);
}
