#include "frame/processor/ProcessorBase.h"

namespace Kelo::Audio
{
ProcessorBase::ProcessorBase (const BusesProperties& buses) : juce::AudioProcessor (buses) {}

ProcessorBase::~ProcessorBase() = default;

juce::AudioProcessor::BusesProperties ProcessorBase::getDefaultBuses()
{
    return BusesProperties()
        .withInput ("Input", juce::AudioChannelSet::stereo(), true)
        .withOutput ("Output", juce::AudioChannelSet::stereo(), true);
}

const juce::String ProcessorBase::getName() const { return "Orvex-Arp"; }
void ProcessorBase::prepareToPlay (double, int) {}
void ProcessorBase::releaseResources() {}
void ProcessorBase::processBlock (juce::AudioBuffer<float>&, juce::MidiBuffer&) {}
double ProcessorBase::getTailLengthSeconds() const { return 0.0; }
bool ProcessorBase::acceptsMidi() const { return true; }
bool ProcessorBase::producesMidi() const { return false; }
juce::AudioProcessorEditor* ProcessorBase::createEditor() { return nullptr; }
bool ProcessorBase::hasEditor() const { return false; }
int ProcessorBase::getNumPrograms() { return 1; }
int ProcessorBase::getCurrentProgram() { return 0; }
void ProcessorBase::setCurrentProgram (int) {}
const juce::String ProcessorBase::getProgramName (int) { return {}; }
void ProcessorBase::changeProgramName (int, const juce::String&) {}
void ProcessorBase::getStateInformation (juce::MemoryBlock&) {}
void ProcessorBase::setStateInformation (const void*, int) {}

} // namespace Kelo::Audio
