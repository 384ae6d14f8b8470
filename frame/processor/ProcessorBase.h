#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>

namespace Kelo::Audio
{
class ParamList;

namespace Plugin
{
class StateBase;
}

/** The processor every plug-in class of the product derives from. It gives JUCE's pure
    virtual operations their defaults, wraps the block callback in a denormal-free scope and
    knows the plug-in state, when there is one.

    A bare instance (no state) also serves as a private processor that the host never sees,
    so that parameters kept away from the host still have a processor for their change
    gestures; it then saves and restores nothing. */
class ProcessorBase : public juce::AudioProcessor
{
public:
    explicit ProcessorBase (const BusesProperties& buses = getDefaultBuses());
    ~ProcessorBase() override;

    /** One stereo input bus "Input" and one stereo output bus "Output", both enabled. */
    static BusesProperties getDefaultBuses();

    const juce::String getName() const override;
    /** Host thread, while no block runs. Derived processors size their buffers here (the MIDI
        processors' reserve among them), so that no block has to allocate. */
    void prepareToPlay (double sampleRate, int maximumBlockSize) override;
    void releaseResources() override;

    /** Audio thread: prepareBlock, then process, with flush-to-zero and denormals-are-zero
        switched on; the caller's floating-point mode is put back on return. */
    void processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override;

    double getTailLengthSeconds() const override;
    bool acceptsMidi() const override;
    bool producesMidi() const override;

    /** Message thread. What the editor factory makes (see setEditorFactory). */
    juce::AudioProcessorEditor* createEditor() override;
    bool hasEditor() const override;

    int getNumPrograms() override;
    int getCurrentProgram() override;
    void setCurrentProgram (int index) override;
    const juce::String getProgramName (int index) override;
    void changeProgramName (int index, const juce::String& newName) override;
    void getStateInformation (juce::MemoryBlock& destination) override;
    void setStateInformation (const void* data, int sizeInBytes) override;

    /** Mono or stereo in, mono or stereo out, but not stereo into mono. */
    bool isBusesLayoutSupported (const BusesLayout& layouts) const override;

    /** Audio thread, from processBlock. Nothing here. */
    virtual void process (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi);
    /** Audio thread, from processBlock before process. Nothing here. */
    virtual void prepareBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi);
    /** The state's parameter list, or null without a state or list. */
    virtual ParamList* getParamList();

    /** The plug-in state, or null for a bare processor. Set while the plug-in is built. */
    Plugin::StateBase* getState() const noexcept { return state; }

    /** Makes the editor of a processor that has no editor of its own. */
    using EditorFactory = juce::AudioProcessorEditor* (*) (ProcessorBase& processor);

    /** Replaces the editor factory for the whole process; null puts back the default, JUCE's
        generic parameter editor. The interface toolkit installs its own generic editor here,
        since this library cannot depend on it. Message thread, before editors are opened. */
    static void setEditorFactory (EditorFactory factory);

protected:
    /** The state, when the processor has one. Written only while the plug-in is built. */
    Plugin::StateBase* state = nullptr;

private:
    static std::atomic<EditorFactory> editorFactory;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ProcessorBase)
};

} // namespace Kelo::Audio
