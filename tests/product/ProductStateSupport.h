#pragma once

#include "core/json/Json.h"
#include "product/State.h"
#include "frame/processor/Processor.h"
#include "frame/undo/Undo.h"
#include "tests/support/MidiFiles.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <string>
#include <vector>

namespace Kelo::Test
{
using Kelo::Audio::Plugins::OrvexArp::State;

/** The product's processor; a restore still waiting is cancelled before it goes. */
struct ProductProcessor : Audio::Plugin::Processor<State>
{
    ~ProductProcessor() override { cancelPendingRestore(); }
};

/** An undo interface that records what it was asked. */
struct RecordingUndo : Undo::Interface
{
    void beginTransaction() override { calls.push_back ("begin"); }
    void setChanged() override { calls.push_back ("changed"); }
    void endTransaction (const juce::String& name) override { calls.push_back ("end " + name.toStdString()); }

    std::vector<std::string> calls;
};

/** A component holding an undo interface, like the editor frame. */
struct UndoHolderComponent : juce::Component, Undo::Holder
{
    Undo::Interface& getUndoInterface() override { return undo; }
    RecordingUndo undo;
};

/** A step on a pattern row. */
inline Sequencer::TimedEvent step (double start, double length, int row, float velocity = 0.8f)
{
    Sequencer::TimedEvent e;
    e.time = { start, length };
    e.event.noteNum = row;
    e.event.velocity = velocity;
    e.enabled = true;
    return e;
}

/** The state's tree without the save time, which differs between two saves. */
inline nlohmann::json treeOf (State& state, ReflectorContext context)
{
    auto json = state.toJson (context);
    json.erase ("id");
    return json;
}

} // namespace Kelo::Test
