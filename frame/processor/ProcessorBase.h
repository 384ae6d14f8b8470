#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

namespace Kelo::Audio
{
/** The processor every plug-in class of the product derives from. A bare instance also
    serves as a private processor that the host never sees, so that parameters kept away
    from the host still have a processor for their change gestures. */
class ProcessorBase : public juce::AudioProcessor
{
public:
    explicit ProcessorBase (const BusesProperties& buses = getDefaultBuses());
    ~ProcessorBase() override;

    /** One stereo input bus "Input" and one stereo output bus "Output", both enabled. */
    static BusesProperties getDefaultBuses();

    const juce::String getName() const override;
    void prepareToPlay (double sampleRate, int maximumBlockSize) override;
    void releaseResources() override;
    void processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override;
    double getTailLengthSeconds() const override;
    bool acceptsMidi() const override;
    bool producesMidi() const override;
    juce::AudioProcessorEditor* createEditor() override;
    bool hasEditor() const override;
    int getNumPrograms() override;
    int getCurrentProgram() override;
    void setCurrentProgram (int index) override;
    const juce::String getProgramName (int index) override;
    void changeProgramName (int index, const juce::String& newName) override;
    void getStateInformation (juce::MemoryBlock& destination) override;
    void setStateInformation (const void* data, int sizeInBytes) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ProcessorBase)
};

} // namespace Kelo::Audio
