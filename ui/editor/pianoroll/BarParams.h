#pragma once

#include "engine/sequencer/modifiers/MusicalTime.h"
#include "frame/parameters/DefaultGesture.h"
#include "frame/parameters/IntLike.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

// Message thread only: the tool bar's controls read and write these.

namespace Kelo::Audio::Plugins::OrvexArp
{
/** Finds the integer an adapter edits at every access, so a list that a load resized never
    leaves it pointing at freed memory; null when the target is gone. */
using IntLookup = std::function<int32_t*()>;

/** The integer of bar index of time (its numerator), or null when time has no such bar. */
IntLookup numeratorOf (Kelo::Sequencer::Modifiers::MusicalTime& time, int index);

/** An integer of the pattern (a bar's numerator, the step count) with a range; a change makes
    the editor re-render the slots. With no target it reads 4 and ignores writes. */
class NumParam : public Parameters::IntLike, public Parameters::DefaultGesture
{
public:
    NumParam (IntLookup target, float minimum, float maximum, juce::Component& owner);

    juce::NormalisableRange<float> getRange() override;
    int32_t get() override;
    /** Values outside the range wrap to its other end. */
    void set (int32_t value) override;

    IntLookup target;
    float minimum, maximum;
    juce::Component& owner;
};

/** A bar's denominator as a choice of 2, 4, 8 ... 256 (indices 0 to 7). A change notifies the
    time's two broadcasters and re-renders the slots; with no such bar it reads 4 and ignores
    writes. */
class DenumParam : public Parameters::IntLike, public Parameters::DefaultGesture
{
public:
    static constexpr int32_t values[] = { 2, 4, 8, 16, 32, 64, 128, 256 };

    DenumParam (Kelo::Sequencer::Modifiers::MusicalTime& time, int barIndex, juce::Component& owner);

    juce::String getCurrentText() override;
    /** The denominator of that choice; 4 for an index outside 0 to 7, as set gives. */
    juce::String getTextForIndex (int32_t index) override;
    /** Exactly one of the eight values' texts; anything else changes nothing. */
    void setFromText (const juce::String& text) override;
    juce::NormalisableRange<float> getRange() override;
    /** A denominator outside the table reads as index 1 (4). */
    int32_t get() override;
    /** An index outside 0 to 7 selects 4. */
    void set (int32_t index) override;

    Kelo::Sequencer::Modifiers::MusicalTime& time;
    const int barIndex;
    juce::Component& owner;

private:
    void write (int32_t denominator);
};

} // namespace Kelo::Audio::Plugins::OrvexArp
