#pragma once

#include "frame/midi/BufferWriter.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <cstdint>
#include <vector>

namespace Kelo::Midi::Mapper
{
/** A note the processor started: what came in, what went out, and how. */
struct ActiveNote
{
    int32_t inputNote = 0;
    int32_t mappedNote = 0;
    float velocity = 0.0f; // note-on velocity / 127
    int32_t channel = 1;   // 1..16
};

/** Maps incoming note numbers and remembers the notes it started, so that a note-off always
    ends what its note-on started and a change of mapping moves the sounding notes. Keys that
    the mapping puts on one note share it: the note starts with the first of them and ends with
    the last, so releasing one key never silences another that is still held.
    Audio thread: process allocates nothing while the reserves hold (see reserve). */
class NoteModifierProcessor
{
public:
    NoteModifierProcessor();
    virtual ~NoteModifierProcessor() = default;

    NoteModifierProcessor (const NoteModifierProcessor&) = delete;
    NoteModifierProcessor& operator= (const NoteModifierProcessor&) = delete;

    /** The mapped note; the caller limits it to 0..127. */
    virtual int32_t mapNote (int32_t note) = 0;

    /** Audio thread. Malformed channel messages are dropped. */
    void process (juce::MidiBuffer& buffer);

    /** As MidiProcessor::reserve. Host thread, while no block is processed. */
    size_t reserve (size_t inputBytes);

    const std::vector<ActiveNote>& getActiveNotes() const noexcept { return activeNotes; }

    /** Set by the owner when the mapping's setting changed; the next process moves the
        sounding notes. Audio thread. */
    bool mappingChanged = false;

protected:
    /** Ends the note started by input note k at position p, unless another input note still
        sounds the same note on the same channel (keys the mapping merged). */
    void release (int32_t k, int p);

    /** Whether one of the first `before` active notes sounds mappedNote on channel. */
    bool isSounding (int32_t channel, int32_t mappedNote, size_t before) const noexcept;

private:
    int32_t mapAndLimit (int32_t note);

    juce::MidiBuffer output;
    BufferWriter writer { output };
    // One entry per input note at most (release runs before every append): 128 fit.
    std::vector<ActiveNote> activeNotes;
};

/** Moves notes by a number of semitones, limited to 0..127. */
class TransposeProcessor final : public NoteModifierProcessor
{
public:
    int32_t mapNote (int32_t note) override;

    /** Marks the mapping changed when the offset differs. Audio thread. */
    void setOffset (int32_t newOffset) noexcept;
    int32_t getOffset() const noexcept { return offset; }

private:
    int32_t offset = 0;
};

/** Limits notes to [low, high]; when low is above high, low wins. */
class NoteLimitProcessor final : public NoteModifierProcessor
{
public:
    int32_t mapNote (int32_t note) override;

    /** Marks the mapping changed when either bound differs. Audio thread. */
    void setRange (int32_t newLow, int32_t newHigh) noexcept;
    int32_t getLow() const noexcept { return low; }
    int32_t getHigh() const noexcept { return high; }

private:
    int32_t low = 0, high = 127;
};

} // namespace Kelo::Midi::Mapper
