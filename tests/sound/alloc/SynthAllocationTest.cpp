// The preview synthesizer renders without a single heap call, across note storms that steal
// voices, pitch bends, pedals and controllers, with four oscillators in unison.
#include "tests/frame/midi/alloc/AllocationCounter.h"
#include "tests/sound/SynthTestSupport.h"

#include "sound/delay/FeedbackDelay.h"

#include <gtest/gtest.h>

using namespace Kelo;

TEST (SynthAllocations, NoteStormsThatStealVoicesAllocateNothing)
{
    // The first argument, 64, is the count the final check compares with getNumActiveVoices. 512
    // matches the block length used by out and by the delay.
    Kelo::Test::SynthRig rig (64, 2, 48000.0, 512);
    // Every oscillator, unison, the filter and the sub are switched on before counting, so the
    // counted blocks render with all of them active.
    for (auto& osc : rig.params.synth.oscillators.oscillators)
        Kelo::Test::SynthRig::set (osc.enable.get(), 1.0f);
    Kelo::Test::SynthRig::set (rig.params.unison.get(), 2.0f);
    Kelo::Test::SynthRig::set (rig.params.synth.filter.enable.get(), 1.0f);
    Kelo::Test::SynthRig::set (rig.params.synth.sub.volume.get(), 1.0f);
    rig.envelope.release = 0.3f;

    // Prepared outside any counting scope, so whatever it sets up is not counted.
    Audio::AnalogDelay::Delay delay;
    delay.prepareToPlay (2, 48000.0, 512);

    // Every block's MIDI is made before counting: the host owns it.
    juce::Random random (11);
    // 200 blocks of 120 events each, 24000 in all, built before any scope opens.
    std::vector<juce::MidiBuffer> blocks (200);
    for (auto& b : blocks)
    {
        for (int i = 0; i < 120; ++i)
        {
            const int pos = random.nextInt (512);
            // Channels run 1 to 16 and velocities 1 to 127. A velocity of 0 would make a note-on
            // act as a note-off.
            const int ch = 1 + random.nextInt (16);
            const int note = random.nextInt (128);
            // Four of the eight outcomes fall to the default, so half of all events are note-ons.
            // That is far more than 64 voices can hold without stealing. Controller 64 is the
            // sustain pedal.
            switch (random.nextInt (8))
            {
                case 0: b.addEvent (juce::MidiMessage::noteOff (ch, note), pos); break;
                case 1: b.addEvent (juce::MidiMessage::pitchWheel (ch, random.nextInt (16384)), pos); break;
                case 2: b.addEvent (juce::MidiMessage::controllerEvent (ch, 64, random.nextBool() ? 127 : 0), pos); break;
                case 3: b.addEvent (juce::MidiMessage::controllerEvent (ch, random.nextInt (128), random.nextInt (128)), pos); break;
                default: b.addEvent (juce::MidiMessage::noteOn (ch, note, (juce::uint8) (1 + random.nextInt (127))), pos); break;
            }
        }
    }

    juce::AudioBuffer<float> out (2, 512);
    int64_t allocations = 0;
    for (size_t i = 0; i < blocks.size(); ++i)
    {
        // Each block gets its own scope, and apply() runs inside it, so parameter updates are
        // counted as well.
        Kelo::Test::Allocations::Scope scope;
        rig.apply();
        rig.synth.renderNextBlock (out, blocks[i]);
        // The delay time cycles through 0.200 to 0.206 over every seven blocks, so its targets
        // change while counting.
        delay.setTargets (0.2f + 0.001f * (float) (i % 7), 0.3f);
        delay.process (out);
        allocations += scope.allocations();
    }

    EXPECT_EQ (allocations, 0);
    EXPECT_EQ (rig.synth.getNumActiveVoices(), 64) << "the storm kept every voice busy";
}
