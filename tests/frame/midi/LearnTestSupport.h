#pragma once

#include "frame/midi/learn/Handler.h"
#include "frame/parameters/Parameter.h"

#include <atomic>
#include <string>
#include <vector>

namespace Kelo::Test
{
/** A host parameter whose value is an atomic, as the forwarders' are. */
struct HostParam : Parameters::Parameter
{
    float getValue() override { return value.load(); }
    void setValue (float v) override { value.store (v); }
    void setValueNotifyingHost (float v) override { value.store (v); }
    bool isHostParameter() override { return true; }

    std::atomic<float> value { -1.0f };
};

/** A value that lives on the message thread only. */
struct EditorParam : HostParam
{
    bool isHostParameter() override { return false; }
};

/** Takes one note number, like a keyswitch; counts what it handles. */
struct NoteHandler : Midi::Learn::Handler
{
    explicit NoteHandler (int n, std::vector<std::string>* l = nullptr, std::string tag = {})
        : note (n), log (l), name (std::move (tag))
    {
    }

    bool matches (const juce::MidiMessage& m) override
    {
        ++offered;
        return m.isNoteOnOrOff() && m.getNoteNumber() == note;
    }

    void handle (const juce::MidiMessage& m) override
    {
        ++handled;
        if (log != nullptr)
            log->push_back (name + (m.isNoteOn() ? ":on@" : ":off@") + std::to_string ((int) m.getTimeStamp()));
    }

    int note;
    std::vector<std::string>* log;
    std::string name;
    int offered = 0, handled = 0;
};

} // namespace Kelo::Test
