/*
 * Builds keyswitch handlers: SlotHandler picks out note messages of one note on any channel and
 * routes them to its note-on or note-off callback, and createHandle registers one whose note-on
 * calls select with a pattern index.
 */
#include "engine/arp/Keyswitches.h"

#include <memory>

namespace Kelo::Audio::Plugins::OrvexArp
{
SlotHandler::SlotHandler (int32_t noteNumber, MessageFunc noteOn, MessageFunc noteOff)
    : note (noteNumber), onNoteOn (std::move (noteOn)), onNoteOff (std::move (noteOff))
{
}

bool SlotHandler::matches (const juce::MidiMessage& message)
{
    if (message.getRawDataSize() < 3)
        return false;

    const auto* d = message.getRawData();
    // Status bytes 0x80 to 0x9F cover note-offs and note-ons of all sixteen channels, and d[1] is
    // the note number.
    return d[0] >= 0x80 && d[0] <= 0x9F && d[1] == note;
}

void SlotHandler::handle (const juce::MidiMessage& message)
{
    const auto* d = message.getRawData();
    // A note-on with velocity 0 counts as a note-off here, so it reaches onNoteOff.
    const bool noteOn = message.getRawDataSize() >= 3 && (d[0] & 0xF0) == 0x90 && d[2] > 0;

    if (noteOn)
    {
        if (onNoteOn)
            onNoteOn (message);
    }
    else if (onNoteOff)
    {
        onNoteOff (message);
    }
}

void createHandle (Midi::Learn::State& state, int32_t note, int32_t index, std::function<void (int32_t)> select)
{
    auto onNoteOn = [index, select = std::move (select)] (const juce::MidiMessage&) {
        if (select)
            select (index);
    };

    state.add (std::make_shared<SlotHandler> (note, std::move (onNoteOn), [] (const juce::MidiMessage&) {}));
}

} // namespace Kelo::Audio::Plugins::OrvexArp
