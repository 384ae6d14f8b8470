// The product's host parameters follow what moves them inside the plug-in: a controller learnt
// for one, applied on the audio thread, reaches the host from the message thread.
#include "product/Processor.h"

#include "frame/parameters/AudioParamForwarderBase.h"
#include "tests/frame/HostProbe.h"
#include "tests/support/MessageLoop.h"
#include "tools/host/PluginSession.h"

#include <gtest/gtest.h>

#include <thread>

using namespace Kelo;
using namespace Kelo::Test;
using Kelo::Midi::Learn::LearnerInterface;

TEST (ProductHostParameters, ALearntControllerMovesItsParameterOnTheAudioThreadAndTheHostHearsFromTheMessageThread)
{
    Audio::Plugins::OrvexArp::Processor processor;
    Host::ScriptedPlayHead playHead;
    processor.setPlayHead (&playHead);
    processor.prepareToPlay (48000.0, 512);
    juce::AudioBuffer<float> audio (2, 512);

    auto block = [&] (const juce::MidiMessage& message) {
        juce::MidiBuffer midi;
        midi.addEvent (message, 0);
        audio.clear();
        processor.processBlock (audio, midi);
    };

    // Transpose, the host's first parameter, learnt for the sustain controller: the learner
    // takes the controller's first message, the message thread makes the handler of it.
    auto& transpose = processor.getTypedState().params.transpose.get();
    Parameters::AudioParamForwarderBase target (transpose);
    auto& section = processor.getLearnSection();
    const auto handlers = section.state.handlers.size();
    ASSERT_TRUE (section.learner.arm (target));
    block (juce::MidiMessage::controllerEvent (1, 64, 127));
    ASSERT_TRUE (runMessageLoopUntil ([&] { return section.learner.learnState.load() == LearnerInterface::idle; }));
    ASSERT_EQ (section.state.handlers.size(), handlers + 1);

    HostProbe host (processor);
    std::thread audioThread ([&] { block (juce::MidiMessage::controllerEvent (1, 64, 0)); });
    audioThread.join();
    ASSERT_EQ (transpose.get(), -12) << "the controller did not move its parameter";

    ASSERT_TRUE (runMessageLoopUntil ([&] { return host.numChanges() > 0; })) << "the host never heard of the change";
    EXPECT_EQ (host.copyOfChanges(), (std::vector<HostProbe::Change> { { 0, 0.0f, true } }));
    EXPECT_EQ (host.begins.load() + host.ends.load(), 0);
}
