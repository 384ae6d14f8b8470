// The floor of the load benchmark: a JUCE plug-in that does nothing, with an editor that paints
// a background and a line of text, as JUCE's plug-in template does. What loading it costs is
// what any plug-in built on this JUCE costs before it does anything of its own.
#include <juce_audio_processors/juce_audio_processors.h>

namespace
{
class FloorEditor final : public juce::AudioProcessorEditor
{
public:
    explicit FloorEditor (juce::AudioProcessor& processor) : AudioProcessorEditor (processor) { setSize (500, 500); }

    void paint (juce::Graphics& g) override
    {
        g.fillAll (juce::Colour (0xff20242c));
        g.setColour (juce::Colours::white);
        g.setFont (15.0f);
        g.drawFittedText ("Hello World!", getLocalBounds(), juce::Justification::centred, 1);
    }
};

class FloorProcessor final : public juce::AudioProcessor
{
public:
    FloorProcessor()
        : AudioProcessor (BusesProperties()
                              .withInput ("Input", juce::AudioChannelSet::stereo(), true)
                              .withOutput ("Output", juce::AudioChannelSet::stereo(), true))
    {
    }

    const juce::String getName() const override { return JucePlugin_Name; }
    void prepareToPlay (double, int) override {}
    void releaseResources() override {}
    void processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&) override { buffer.clear(); }
    double getTailLengthSeconds() const override { return 0.0; }
    bool acceptsMidi() const override { return true; }
    bool producesMidi() const override { return true; }
    juce::AudioProcessorEditor* createEditor() override { return new FloorEditor (*this); }
    bool hasEditor() const override { return true; }
    int getNumPrograms() override { return 1; }
    int getCurrentProgram() override { return 0; }
    void setCurrentProgram (int) override {}
    const juce::String getProgramName (int) override { return {}; }
    void changeProgramName (int, const juce::String&) override {}
    void getStateInformation (juce::MemoryBlock&) override {}
    void setStateInformation (const void*, int) override {}
};
} // namespace

juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    return new FloorProcessor();
}
