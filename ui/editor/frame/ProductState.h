#pragma once

#include "engine/orvexarp/GUIMapping.h"
#include "engine/sequencer/LiveSlots.h"
#include "engine/sequencer/modifiers/MusicalTime.h"
#include "engine/sequencer/modifiers/StepPulseSequencer.h"
#include "frame/keyboard/KeyMap.h"
#include "frame/parameters/BoolRef.h"
#include "frame/parameters/Connector.h"
#include "frame/parameters/ParamHolder.h"
#include "frame/state/StateBase.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <cstdint>
#include <memory>

// The one place where the editor meets the product state. Until the engine's product state
// stands, the types below stand in for it with the same member names and meanings, so that
// binding to the real state replaces this file only: State and UIState become aliases of the
// engine's classes.

namespace Kelo::GUI::Plugins::OrvexArp
{
namespace StandIn
{
/** The snap switch: reads off while Ctrl is held. */
class SnapParam : public Parameters::BoolRef
{
public:
    using BoolRef::BoolRef;
    float getValue() override
    {
        if (juce::ModifierKeys::currentModifiers.isCtrlDown())
            return 0.0f;
        return BoolRef::getValue();
    }
};

struct UIState
{
    bool snap = true;
    int32_t brush = 0;
    Parameters::Connector snapConnector { new SnapParam (snap) };
};

struct Pattern
{
    Kelo::Sequencer::Modifiers::MusicalTime time;
    bool multiply = false;
    Kelo::Sequencer::Modifiers::StepPulseSequencer sequencer;
};

struct LivePatterns : Events::HasBroadcaster
{
    static constexpr size_t numPatterns = 8;

    LivePatterns()
    {
        for (auto& p : patterns)
        {
            p = std::make_unique<Pattern>();
            p->sequencer.grid = 4;
        }
    }

    /** Re-renders the slots; here only the notification. */
    void rebuildSlots() { broadcaster.notify(); }

    Pattern& operator[] (size_t index) { return *patterns[index]; }
    Kelo::Sequencer::LiveSlots& getLiveSlots() { return *liveSlots; }

    std::array<std::unique_ptr<Pattern>, numPatterns> patterns;
    std::shared_ptr<Kelo::Sequencer::LiveSlots> liveSlots = Kelo::Sequencer::LiveSlots::create();
};

struct Params
{
    Audio::ParamHolder<juce::AudioParameterChoice> arpActive {
        "ArpActive", "ArpActive", juce::StringArray { "Off", "On" }, 1
    };
};

class ScreenState : public Presets::Screen
{
public:
    bool usesDefaultCorner() const override { return false; }
    Kelo::Dimensions<int> getDefaultSize() const override { return { 500, 500 }; }
};

class State : public Audio::Plugin::StateBase
{
public:
    State() { screen = std::make_unique<ScreenState>(); }

    void reflect (Reflector& r) override
    {
        for (size_t i = 0; i < LivePatterns::numPatterns; ++i)
            r.addChild ("Pattern" + std::to_string (i), livePatterns[i].sequencer);

        if (r.isLoading())
            livePatterns.rebuildSlots();
    }

    UIState ui;
    LivePatterns livePatterns;
    Keyboard::Map keyboardMap;
    Audio::Plugins::OrvexArp::GUIMapping guiMapping;
    Params params;
};
} // namespace StandIn

using State = StandIn::State;
using UIState = StandIn::UIState;

} // namespace Kelo::GUI::Plugins::OrvexArp
