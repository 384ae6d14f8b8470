#pragma once

#include "core/CallbackFunc.h"
#include "core/reflection/Reflector.h"
#include "engine/sequencer/modifiers/MusicalTime.h"
#include "engine/sequencer/modifiers/StepPulseSequencer.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdint>

namespace Kelo::Audio::Plugins::OrvexArp
{
/** One of the preset's eight patterns: its own length in bars, the Multiply flag and the step
    sequence the piano roll edits. Message thread. */
struct Pattern
{
    /** The pattern rows the piano roll offers, row 69 at its top and 59 at its bottom: the
        one definition the editor's grid, note boxes and row labels draw on. */
    static constexpr int32_t lowestRow = 59;
    static constexpr int32_t highestRow = 69;
    static constexpr int32_t numRows = highestRow - lowestRow + 1;
    /** Loading keeps a step from one row below the piano roll's up to its top row and drops
        every other. */
    static constexpr int32_t lowestLoadedRow = lowestRow - 1;

    Pattern() = default;
    Pattern (const Pattern&) = delete;
    Pattern& operator= (const Pattern&) = delete;

    /** Makes this pattern equal to source: bars, Multiply, and the sequencer's name, duration,
        gate, grid and steps. The sequencer gets a fresh play head, so the copy never shares a
        playback position with the source. Notifies nobody. */
    Pattern& copyFrom (const Pattern& source);

    /** The process-wide clipboard, a plain pattern until the first copy; deleted at shutdown. */
    static Pattern& getClipboard();

    /** Copies the clipboard into this pattern, notifies the sequencer's broadcaster, calls
        requestUpdate (the editor passes the call that makes its update container re-render the
        slots; the engine cannot see the editor's classes) and records one undo step "Paste"
        on origin's undo interface. */
    void pasteFromClipboard (const juce::Component& origin, const CallbackFunc& requestUpdate = {});

    /** "Pattern", "Multiply", "Time"; absent keys leave fields as they are. Loading then drops
        every step whose row lies outside lowestLoadedRow to highestRow. */
    void reflect (Reflector& r);

    /** The quarter-note length of time (0 without bars). */
    double getBeats() const noexcept { return time.getLength(); }

    Sequencer::Modifiers::MusicalTime time;
    bool multiply = false;
    Sequencer::Modifiers::StepPulseSequencer sequencer;
};

} // namespace Kelo::Audio::Plugins::OrvexArp
