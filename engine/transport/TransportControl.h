#pragma once

#include "engine/sequencer/BPMParameter.h"
#include "engine/sequencer/SwingParam.h"
#include "engine/transport/BlockTransport.h"
#include "frame/parameters/ParamHolder.h"

#include <atomic>
#include <cstdint>

namespace Kelo::Sequencer
{
/** The state's transport: the internal clock that runs whenever the host gives no usable
    position, its tempo, and the swing settings. Shared by the editor (message thread) and the
    audio thread: every field the audio thread touches is atomic. */
struct TransportControl
{
    /** Whether the internal clock runs. Written by both threads. */
    std::atomic<bool> playing { false };
    /** The internal tempo; follows the host's last tempo. */
    BPMParameter bpm;
    /** When set, the host position is never used. Written by the editor, read by the audio
        thread. */
    std::atomic<bool> ignoreHost { false };
    /** Beat at the end of the last block. The editor moves the internal clock by writing it
        together with a different sampleTime; that block then reports a jump. */
    std::atomic<double> position { 0.0 };
    /** Sample time at the end of the last block. */
    std::atomic<int64_t> sampleTime { 0 };

    Audio::ParamHolder<SwingParam> swing { "Swing", "Swing", -200, 200, 0 };
    Audio::ParamHolder<juce::AudioParameterChoice> swingRef { "SwingRef", "SwingRef",
                                                              juce::StringArray { "1/8", "1/4", "1/2" }, 1 };

    /** Chooses the block's timeline and brings transport to it: the host's position while the
        host plays (or the MIDI-file player is on) and the host is not ignored, else the
        internal clock at the last known tempo. Stores the host's tempo into bpm in every
        block. Called at the start of every block. Audio thread: no locks, no allocation. */
    void runBlock (Audio::BlockTransport& transport, juce::AudioPlayHead* host, bool midiPlayerActive, int numSamples);
};

} // namespace Kelo::Sequencer
