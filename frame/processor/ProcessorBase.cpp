/*
 * Gives the processor base its defaults: a stereo bus pair, no programs, empty audio hooks, and a
 * process-wide editor factory behind an atomic pointer. processBlock wraps prepareBlock then
 * process in a denormal-free scope, and the bus check accepts mono or stereo pairs except stereo
 * into mono.
 */
#include "frame/processor/ProcessorBase.h"

#include "frame/state/StateBase.h"

namespace Kelo::Audio
{
namespace
{
// The default factory. JUCE's createEditor caller owns the returned editor.
juce::AudioProcessorEditor* makeGenericEditor (ProcessorBase& processor)
{
    return new juce::GenericAudioProcessorEditor (processor);
}
} // namespace

// Atomic, so swapping the factory on one thread while an editor is made on another never reads a
// torn pointer.
std::atomic<ProcessorBase::EditorFactory> ProcessorBase::editorFactory { &makeGenericEditor };

ProcessorBase::ProcessorBase (const BusesProperties& buses) : juce::AudioProcessor (buses) {}

ProcessorBase::~ProcessorBase() = default;

juce::AudioProcessor::BusesProperties ProcessorBase::getDefaultBuses()
{
    return BusesProperties()
        .withInput ("Input", juce::AudioChannelSet::stereo(), true)
        .withOutput ("Output", juce::AudioChannelSet::stereo(), true);
}

// Every derived processor reports this name unless it overrides getName.
const juce::String ProcessorBase::getName() const { return "Orvex-Arp"; }
void ProcessorBase::prepareToPlay (double, int) {}
void ProcessorBase::releaseResources() {}

void ProcessorBase::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi)
{
    // Sets the control bits 0x8040 for this call only and restores the host's mode on exit.
    const juce::ScopedNoDenormals noDenormals;
    prepareBlock (buffer, midi);
    process (buffer, midi);
}

void ProcessorBase::process (juce::AudioBuffer<float>&, juce::MidiBuffer&) {}
void ProcessorBase::prepareBlock (juce::AudioBuffer<float>&, juce::MidiBuffer&) {}

ParamList* ProcessorBase::getParamList()
{
    // Null both without a state and when the state itself has no list.
    return state != nullptr ? state->getParamList() : nullptr;
}

double ProcessorBase::getTailLengthSeconds() const { return 0.0; }
bool ProcessorBase::acceptsMidi() const { return true; }
bool ProcessorBase::producesMidi() const { return false; }

juce::AudioProcessorEditor* ProcessorBase::createEditor()
{
    // Loads the current factory once and builds this processor's editor with it.
    return editorFactory.load() (*this);
}

void ProcessorBase::setEditorFactory (EditorFactory factory)
{
    // Null is swapped for the default here, so createEditor never calls through a null pointer.
    editorFactory.store (factory != nullptr ? factory : &makeGenericEditor);
}

bool ProcessorBase::hasEditor() const { return true; }
int ProcessorBase::getNumPrograms() { return 1; }
int ProcessorBase::getCurrentProgram() { return 0; }
void ProcessorBase::setCurrentProgram (int) {}
const juce::String ProcessorBase::getProgramName (int) { return {}; }
void ProcessorBase::changeProgramName (int, const juce::String&) {}
void ProcessorBase::getStateInformation (juce::MemoryBlock&) {}
void ProcessorBase::setStateInformation (const void*, int) {}

// Examples: mono in and stereo out passes; stereo in and stereo out passes; stereo in and mono out
// fails. A 5.1 set, or a disabled bus whose empty set is neither mono nor stereo, fails on either
// side.
bool ProcessorBase::isBusesLayoutSupported (const BusesLayout& layouts) const
{
    const auto mainIn = layouts.getMainInputChannelSet();
    const auto mainOut = layouts.getMainOutputChannelSet();

    auto monoOrStereo = [] (const juce::AudioChannelSet& set) {
        return set == juce::AudioChannelSet::mono() || set == juce::AudioChannelSet::stereo();
    };

    return monoOrStereo (mainIn) && monoOrStereo (mainOut)
           && ! (mainIn == juce::AudioChannelSet::stereo() && mainOut == juce::AudioChannelSet::mono());
}

} // namespace Kelo::Audio
