#pragma once

#include "frame/midi/MidiProcessor.h"

#include <array>
#include <atomic>
#include <cstdint>

namespace Kelo::Midi::SustainPedal
{
/** Note numbers released while the pedal is down, each at most once. Kept in place: the
    notes are 7-bit and distinct, so the list never holds more than 128 of its 200 entries
    and never needs to grow on the audio thread. */
class NoteList
{
public:
    static constexpr int capacity = 200;

    bool contains (int32_t note) const noexcept;
    /** Adds the note unless it is there already; false when the list is full. */
    bool add (int32_t note) noexcept;
    void clear() noexcept { count = 0; }

    int size() const noexcept { return count; }
    const int32_t* begin() const noexcept { return notes.data(); }
    const int32_t* end() const noexcept { return notes.data() + count; }

private:
    std::array<int32_t, capacity> notes {};
    int count = 0;
};

/** Holds back note-offs while the pedal (controller 64) is down and ends the held-back notes
    when it comes up. Audio thread only; the pedal flag is exchanged atomically. */
class Processor : public MidiProcessor
{
public:
    /** Velocity of the note-offs sent at pedal release. */
    static constexpr uint8_t releaseVelocity = 25;

    void processMessage (const juce::MidiMessageMetadata& event) override;

    bool isPedalDown() const noexcept { return pedalDown->load(); }
    const NoteList& getSustainedNotes() const noexcept { return sustainedNotes; }

protected:
    /** pedalFlag belongs to the subclass and must outlive the processor. */
    explicit Processor (std::atomic<bool>& pedalFlag);

private:
    std::atomic<bool>* pedalDown;
    NoteList sustainedNotes;
};

/** A sustain processor with its own pedal flag (up at construction). */
class SimpleProcessor final : public Processor
{
public:
    SimpleProcessor();

    std::atomic<bool> pedal { false };
};

} // namespace Kelo::Midi::SustainPedal
