#pragma once

#include "frame/parameters/AudioChoiceForwarder.h"
#include "frame/parameters/ForwarderSource.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>

namespace Kelo::Audio::WavetableSynth
{
/** The oscillator's wavetable choice: one item per library table, in library order, so the
    choice index is the table index. A connector over it gets an OSCForwarder.

    Every index it takes has its table made by the library first, on the thread that sets it
    (never the audio thread: the choice is no host parameter); only then do the voices see the
    index, through getTableIndex. */
class OscillatorParam : public juce::AudioParameterChoice, public Parameters::ForwarderSource
{
public:
    OscillatorParam (const juce::ParameterID& id, const juce::String& parameterName, const juce::StringArray& items, int defaultIndex);

    /** The item texts of the library's tables. */
    static juce::StringArray makeChoices();

    Parameters::Parameter* createForwarder() override;

    /** The chosen index, once its table is made. Audio thread. */
    int getTableIndex() const noexcept { return tableIndex.load (std::memory_order_acquire); }

protected:
    void valueChanged (int newIndex) override;

private:
    /** Makes the current choice's table and publishes its index. */
    void publishTable();

    std::atomic<int> tableIndex { -1 };
};

/** The editor's view of the wavetable choice: every choice named by its table's full name,
    and a menu grouped by table category. Message thread. */
class OSCForwarder : public Parameters::AudioChoiceForwarder
{
public:
    /** Names from the library, in library order. */
    explicit OSCForwarder (juce::AudioParameterChoice& parameter);
    OSCForwarder (juce::AudioParameterChoice& parameter, juce::StringArray tableNames);

    juce::String getChoiceText (int32_t index) override;

    /** One sub-menu per category in order of first appearance; names without a category go
        to "General". Entry texts lose the ".wav" and the category. */
    MenuItems::Item getMenuChoices() override;

    juce::StringArray names;
};

} // namespace Kelo::Audio::WavetableSynth
