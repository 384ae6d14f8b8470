// The host's view of the plug-in's parameters while the editor is used through the built
// plug-ins: every change made inside the plug-in (a preset or sound loaded, undo and redo) reaches
// the host as the new value, and touching a control that is in step moves nothing.
#include "tests/plugin/support/HostedEditorFixture.h"
#include "tests/plugin/support/ProductState.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <vector>

namespace
{
using Kelo::Test::HostedPlugin;

/** What a host knows of the plug-in's parameters: the value each one last announced to the
    host's side (or had when the host loaded it), as a host's controls and automation lanes show
    them. A plug-in announces from its own message thread, so this is read and written under a
    lock. */
class HostView : private juce::AudioProcessorParameter::Listener
{
public:
    explicit HostView (std::vector<juce::AudioProcessorParameter*> hostParameters) : parameters (std::move (hostParameters))
    {
        for (auto* p : parameters)
        {
            values.push_back (p->getValue());
            p->addListener (this);
        }
    }

    ~HostView() override
    {
        for (auto* p : parameters)
            p->removeListener (this);
    }

    HostView (const HostView&) = delete;
    HostView& operator= (const HostView&) = delete;

    size_t size() const { return parameters.size(); }
    juce::String name (size_t i) const { return parameters[i]->getName (64); }

    float value (size_t i) const
    {
        const std::lock_guard<std::mutex> guard (lock);
        return values[i];
    }

    /** Change gestures the plug-in has ended so far. */
    int gestureEnds() const
    {
        const std::lock_guard<std::mutex> guard (lock);
        return ends;
    }

private:
    void parameterValueChanged (int parameterIndex, float newValue) override
    {
        const std::lock_guard<std::mutex> guard (lock);
        for (size_t i = 0; i < parameters.size(); ++i)
            if (parameters[i]->getParameterIndex() == parameterIndex)
                values[i] = newValue;
    }

    void parameterGestureChanged (int, bool starting) override
    {
        const std::lock_guard<std::mutex> guard (lock);
        if (! starting)
            ++ends;
    }

    std::vector<juce::AudioProcessorParameter*> parameters;
    mutable std::mutex lock;
    std::vector<float> values;
    int ends = 0;
};

/** The plug-in's own parameter values by ID, from the state it saves ("FlatParams"). */
std::map<std::string, double> stateValues (HostedPlugin& hosted)
{
    std::map<std::string, double> result;
    const auto state = Kelo::Test::savedProductState (hosted);
    if (const auto flat = state.find ("FlatParams"); flat != state.end() && flat->is_object())
        for (const auto& [id, value] : flat->items())
            if (value.is_number())
                result[id] = value.get<double>();
    return result;
}

/** The parameter ID a host shows by this name: the plug-in names each one by its ID with blanks
    for dashes. */
std::string idOf (const juce::String& hostName)
{
    return hostName.replaceCharacter (' ', '-').toStdString();
}

/** The parameters whose host value differs from the state's, as "name: host x, state y" lines;
    empty when the host is in step. */
std::vector<std::string> outOfStep (const HostView& view, const std::map<std::string, double>& state)
{
    std::vector<std::string> lines;
    for (size_t i = 0; i < view.size(); ++i)
    {
        const auto found = state.find (idOf (view.name (i)));
        if (found == state.end())
        {
            lines.push_back (view.name (i).toStdString() + ": not in the state");
            continue;
        }

        if (std::abs (view.value (i) - found->second) > 1.0e-6)
            lines.push_back (view.name (i).toStdString() + ": host " + std::to_string (view.value (i)) + ", state "
                             + std::to_string (found->second));
    }
    return lines;
}

std::string joined (const std::vector<std::string>& lines)
{
    std::string text;
    for (const auto& line : lines)
        text += "\n  " + line;
    return text;
}

class HostParameters : public Kelo::Test::HostedEditorFixture
{
protected:
    void SetUp() override
    {
        HostedEditorFixture::SetUp();
        if (HasFatalFailure())
            return;
        view = std::make_unique<HostView> (hosted().ownParameters());
        ASSERT_EQ (view->size(), 34u);
    }

    void TearDown() override
    {
        view.reset();
        HostedEditorFixture::TearDown();
    }

    /** Does what the user does, waits until the plug-in's state shows a change of its saved
        tree, then until the host's values match the state's. `what` names the step in
        failures. */
    void expectHostFollows (const char* what, const std::function<void()>& userAction)
    {
        const auto before = Kelo::Test::savedProductState (hosted());
        const auto valuesBefore = stateValues (hosted());
        userAction();

        ASSERT_TRUE (HostedPlugin::waitUntil ([&] { return Kelo::Test::savedProductState (hosted()) != before; }))
            << what << ": the plug-in's state did not change";
        const auto valuesAfter = stateValues (hosted());
        ASSERT_NE (valuesAfter, valuesBefore) << what << ": no host parameter changed, so this step shows nothing";

        const bool inStep = HostedPlugin::waitUntil ([&] { return outOfStep (*view, stateValues (hosted())).empty(); });
        EXPECT_TRUE (inStep) << what << ": the host's values differ from the plug-in's:"
                             << joined (outOfStep (*view, stateValues (hosted())));
    }

    std::unique_ptr<HostView> view;
};

TEST_P (HostParameters, PresetsSoundsUndoRedoAndDragsReachTheHostAndABarePressMovesNothing)
{
    ASSERT_TRUE (outOfStep (*view, stateValues (hosted())).empty()) << "out of step before anything was done:"
                                                                   << joined (outOfStep (*view, stateValues (hosted())));

    const auto nextPreset = layout.point ({ "ArpHeader", "Preset", "NextPreset" }, 0.5, 0.5);
    const auto undo = layout.point ({ "BrushModule", "UndoRedo", "Undo" }, 0.5, 0.5);
    const auto redo = layout.point ({ "BrushModule", "UndoRedo", "Redo" }, 0.5, 0.5);
    const auto nextSound = layout.point ({ "BottomModuleHolder", "SoundPreset", "NextSound" }, 0.5, 0.5);

    ASSERT_NO_FATAL_FAILURE (expectHostFollows ("the next preset", [&] { editor().click (nextPreset); }));
    ASSERT_TRUE (editor().saveScreenshot (artefact ("host-parameters-next-preset")));
    ASSERT_NO_FATAL_FAILURE (expectHostFollows ("undo", [&] { editor().click (undo); }));
    ASSERT_NO_FATAL_FAILURE (expectHostFollows ("redo", [&] { editor().click (redo); }));
    ASSERT_NO_FATAL_FAILURE (expectHostFollows ("the next sound", [&] { editor().click (nextSound); }));

    // A press on a knob without moving leaves its value, and the host's, where they were.
    const auto knob = layout.point ({ "BottomModuleHolder", "SoundModule", "SynthModule", "UnisonSubOctModule", "SubOscAmount" },
                                    0.5, 0.5);
    std::vector<float> before;
    for (size_t i = 0; i < view->size(); ++i)
        before.push_back (view->value (i));
    const auto stateBefore = stateValues (hosted());

    // The press opens and closes a change gesture; once its end has reached the host, so has
    // any value the press sent before it.
    const int endsBefore = view->gestureEnds();
    editor().click (knob);
    ASSERT_TRUE (HostedPlugin::waitUntil ([&] { return view->gestureEnds() > endsBefore; })) << "the press reached no knob";

    EXPECT_EQ (stateValues (hosted()), stateBefore) << "a press without moving changed the sound";
    for (size_t i = 0; i < view->size(); ++i)
        EXPECT_EQ (view->value (i), before[i]) << view->name (i) << " moved on a press without moving";

    // Dragged upward, the knob's value rises, at the host too.
    size_t sub = 0;
    while (sub < view->size() && view->name (sub) != "Sub Volume")
        ++sub;
    ASSERT_LT (sub, view->size());
    const auto up = knob - juce::Point<double> (0.0, 0.05);
    ASSERT_NO_FATAL_FAILURE (expectHostFollows ("a knob dragged upward", [&] { editor().drag (knob, up); }));
    EXPECT_GT (view->value (sub), before[sub]);
}

INSTANTIATE_TEST_SUITE_P (Formats, HostParameters, Kelo::Test::everyFormat(), Kelo::Test::formatName);
} // namespace
