#pragma once

#include "frame/parameters/AudioChoiceForwarder.h"
#include "frame/parameters/ForwarderSource.h"

#include <juce_audio_processors/juce_audio_processors.h>

namespace Kelo::Audio::WavetableSynth
{
/** The oscillator's wavetable choice: one item per library table, in library order, so the
    choice index is the table index. A connector over it gets an OSCForwarder. */
class OscillatorParam : public juce::AudioParameterChoice, public Parameters::ForwarderSource
{
public:
    OscillatorParam (const juce::ParameterID& id, const juce::String& parameterName, const juce::StringArray& items, int defaultIndex);

    /** The item texts of the library's tables. */
    static juce::StringArray makeChoices();

    Parameters::Parameter* createForwarder() override;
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
