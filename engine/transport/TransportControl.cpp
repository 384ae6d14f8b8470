/*
 * Chooses the timeline for each audio block. When the host reports a position, the host is playing
 * or the MIDI-file player is active, and ignoreHost is clear, transport follows the host and
 * playing mirrors it. Otherwise transport is driven by the internal clock, built from bpm,
 * playing, position and sampleTime. Either way, position and sampleTime end up holding the block's
 * end.
 */
#include "engine/transport/TransportControl.h"

namespace Kelo::Sequencer
{
void TransportControl::runBlock (Audio::BlockTransport& transport, juce::AudioPlayHead* host, bool midiPlayerActive,
                                 int numSamples)
{
    juce::Optional<juce::AudioPlayHead::PositionInfo> hostPosition;

    if (host != nullptr)
        hostPosition = host->getPosition();

    if (hostPosition.hasValue())
    {
        const auto hostBpm = hostPosition->getBpm();
        // A missing host tempo, or one below 1 BPM, is skipped, so bpm keeps its last value
        // instead of falling to zero.
        if (hostBpm.hasValue() && *hostBpm >= 1.0)
            bpm.setBpm ((float) *hostBpm);
    }

    const bool hostEligible = hostPosition.hasValue() && (hostPosition->getIsPlaying() || midiPlayerActive);

    if (hostEligible && ! ignoreHost.load())
    {
        transport.update (&*hostPosition, true, numSamples);

        const double recordBpm = transport.getBpm();
        if (recordBpm >= 1.0)
            bpm.setBpm ((float) recordBpm);

        playing.store (transport.isPlaying());
    }
    else
    {
        // The internal clock takes over whenever the host gives nothing to follow; only an
        // explicit "ignore the host" leaves its run state to the editor.
        if (! hostEligible)
            playing.store (true);

        auto& pos = transport.position;
        transport.setTempo ((double) bpm.getBpm());
        pos.setIsPlaying (playing.load());

        // A sampleTime that differs from the transport's time means the editor moved the clock.
        // For example, if the transport is at 48000 and the editor wrote 0, the time becomes 0 and
        // forceJump marks the discontinuity.
        const int64_t wanted = sampleTime.load();
        if (wanted != pos.getTimeInSamples().orFallback (0))
        {
            pos.setTimeInSamples (wanted);
            transport.forceJump = true;
        }

        pos.setPpqPosition (position.load());
        transport.update (nullptr, false, numSamples);
    }

    // Both branches write these back, so the next block's comparison finds no change unless the
    // editor writes again.
    position.store (transport.blockEndBeat);
    sampleTime.store (transport.position.getTimeInSamples().orFallback (0));
}

} // namespace Kelo::Sequencer
