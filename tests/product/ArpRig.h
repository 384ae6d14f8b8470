#pragma once

#include "product/Arpeggiator.h"
#include "tests/product/ProductStateSupport.h"
#include "tests/frame/midi/MidiTestSupport.h"

#include <vector>

namespace Kelo::Test
{
using Kelo::Audio::Plugins::OrvexArp::Arpeggiator;
using Kelo::Audio::Plugins::OrvexArp::PatternSwitching;

inline constexpr int blockSize = 512;

/** The arpeggiator over a state, played block by block on the state's internal clock. */
struct Rig
{
    Rig()
    {
        transport.prepare (48000.0, blockSize);
        switching.prepare (48000.0, blockSize);
        arp.prepare (48000.0, blockSize);
        control().bpm.setBpm (120.0f);
        control().playing.store (true);
        publish();
    }

    Sequencer::TransportControl& control() { return state.livePatterns.live.transport; }

    /** What the processor's publisher does after every rebuild. */
    void publish() { slots = state.livePatterns.live.slots; }

    /** One block: messages at block samples, the whole block through the arpeggiator. */
    std::vector<Ev> block (const std::vector<Ev>& in)
    {
        control().runBlock (transport, nullptr, false, blockSize);
        arp.remaining = makeBuffer (in);
        arp.blockOutput.clear();
        arp.processArpRange (0, blockSize, transport, slots);
        return eventsOf (arp.blockOutput);
    }

    void setParam (juce::RangedAudioParameter& p, float plain) { p.setValueNotifyingHost (p.convertTo0to1 (plain)); }

    State state;
    Audio::BlockTransport transport;
    PatternSwitching switching;
    Arpeggiator arp { state, switching };
    Sequencer::PlaybackSlots slots;
};

/** Plays blocks over [0, total) with the keys at their absolute samples; returns the output
    at absolute samples. */
inline std::vector<Ev> play (Rig& rig, int total, const std::vector<Ev>& keys)
{
    std::vector<Ev> log;
    for (int start = 0; start < total; start += blockSize)
    {
        std::vector<Ev> in;
        for (const auto& k : keys)
            if (k.pos >= start && k.pos < start + blockSize)
                in.push_back ({ k.pos - start, k.bytes });

        for (auto e : rig.block (in))
        {
            e.pos += start;
            log.push_back (e);
        }
    }
    return log;
}

} // namespace Kelo::Test
