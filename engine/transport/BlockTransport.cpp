/*
 * Turns a host's play-head position into a per-sample beat timeline for each audio block. update
 * takes the host position, or carries the stored one forward when there is no host. It detects
 * jumps against the expected next time or beat, fills beatPositions with loop-wrapped beats and
 * advances the stored time and beat past the block. BlockRange slices the block, and
 * PlayHeadTransportView reports the position at a slice's first sample.
 */
#include "engine/transport/BlockTransport.h"

#include <cmath>
#include <limits>

namespace Kelo::Audio
{
juce::Optional<juce::AudioPlayHead::PositionInfo> InternalPlayHead::getPosition() const
{
    // After an update, the stored time and beat point one sample past the block.
    return transport->position;
}

// Negative infinity makes the first beat-based jump check report no jump.
BlockTransport::BlockTransport() : expectedBeat (-std::numeric_limits<double>::infinity())
{
    position.setTimeSignature (juce::AudioPlayHead::TimeSignature { 4, 4 });
    position.setBpm (defaultBpm);
    position.setIsPlaying (true);
    position.setPpqPosition (0.0);
    position.setTimeInSamples (0);
}

void BlockTransport::prepare (double newSampleRate, int maxBlockSize)
{
    // A negative size reserves nothing.
    beatPositions.reserve ((size_t) juce::jmax (0, maxBlockSize));
    sampleRate = newSampleRate;
    recomputeBeatsPerSample();
}

void BlockTransport::setTempo (double bpm) noexcept
{
    position.setBpm (bpm);
    recomputeBeatsPerSample();
}

double BlockTransport::getBpm() const noexcept
{
    return position.getBpm().orFallback (defaultBpm);
}

void BlockTransport::recomputeBeatsPerSample() noexcept
{
    // An unprepared record (rate 0) stands still instead of dividing by zero.
    beatsPerSample = sampleRate > 0.0 ? getBpm() / (sampleRate * 60.0) : 0.0;
}

BlockTransport::Loop BlockTransport::getLoop() const noexcept
{
    // A loop needs both the looping flag and points whose start is below their end; otherwise
    // beats never wrap.
    if (! position.getIsLooping())
        return {};

    const auto points = position.getLoopPoints();
    if (! points.hasValue() || ! (points->ppqStart < points->ppqEnd))
        return {};

    return { true, points->ppqStart, points->ppqEnd };
}

double BlockTransport::wrapIntoLoop (const Loop& loop, double beat) noexcept
{
    // Beats past the loop's end wrap into it, also those a block carries past it or a host
    // reports there; beats before the start play towards it unchanged.
    if (! loop.active || beat < loop.end)
        return beat;

    // Loop 4 to 8: beat 9.5 becomes 4 + fmod(5.5, 4) = 5.5, and beat 8 becomes 4.
    return loop.start + std::fmod (beat - loop.start, loop.end - loop.start);
}

bool BlockTransport::detectJump (bool hostGaveTime, int64_t t) const noexcept
{
    // forceJump wins over any measured position.
    if (forceJump)
        return true;

    const bool playing = position.getIsPlaying();

    if (! hostGaveTime)
    {
        // Followed by its beat position: a host without a sample clock would otherwise read
        // as jumping in every block, which cancels every armed switch.
        const auto ppq = position.getPpqPosition();
        if (! ppq.hasValue() || ! std::isfinite (expectedBeat))
            return false;

        // Playing at 120 bpm and 48000 Hz gives 1/24000 beats per sample, so the tolerance is
        // 30/24000 = 0.00125 beats. Stopped, the beat must match almost exactly.
        const double tolerance = playing ? (double) jumpTolerance * beatsPerSample : 1.0e-9;
        return std::abs (*ppq - expectedBeat) > tolerance;
    }

    const int64_t e = expectedSampleTime;
    if (playing)
        return ! (e - jumpTolerance <= t && t < e + jumpTolerance);

    // A stopped transport counts any change of time as a jump.
    return t != e;
}

void BlockTransport::update (juce::AudioPlayHead* host, int numSamples)
{
    if (host == nullptr)
    {
        update (nullptr, false, numSamples);
        return;
    }

    const auto hostPosition = host->getPosition();
    update (hostPosition.hasValue() ? &*hostPosition : nullptr, true, numSamples);
}

void BlockTransport::update (const juce::AudioPlayHead::PositionInfo* hostPosition, bool hasHost, int numSamples)
{
    // A negative sample count is treated as an empty block.
    const int n = juce::jmax (0, numSamples);
    bool hostGaveTime = true;

    if (hasHost)
    {
        if (hostPosition != nullptr)
        {
            // The host's record replaces everything, including tempo, loop and play state, so
            // beats per sample are recomputed.
            position = *hostPosition;
            recomputeBeatsPerSample();
            // A host position without a sample time switches jump detection to beat positions.
            hostGaveTime = position.getTimeInSamples().hasValue();
        }
    }
    else
    {
        // Without a host, the time continues from where the previous update left it, so no jump is
        // seen.
        position.setTimeInSamples (expectedSampleTime);
    }

    const bool playing = position.getIsPlaying();
    // wasPlaying starts false while the constructor sets playing, so a first block that plays
    // reports a change.
    playStateChanged = wasPlaying != playing;

    const int64_t t = position.getTimeInSamples().orFallback (0);
    jumped = detectJump (hostGaveTime, t);
    // A forced jump is reported by one update only.
    forceJump = false;

    // Within the prepared size this never allocates.
    beatPositions.resize ((size_t) n);

    const double b = position.getPpqPosition().orFallback (0.0);

    const auto loop = getLoop();

    if (playing)
    {
        for (int i = 0; i < n; ++i)
            beatPositions[(size_t) i] = wrapIntoLoop (loop, b + (double) i * beatsPerSample);

        expectedSampleTime = t + n;
        // Advances the stored time past the block, so a host-less next update continues from here.
        position.setTimeInSamples (expectedSampleTime);
    }
    else
    {
        // Stopped: every sample sits on the start beat and the time does not advance.
        std::fill (beatPositions.begin(), beatPositions.end(), b);
        expectedSampleTime = t;
    }

    wasPlaying = playing;
    blockStartBeat = b;

    if (playing)
    {
        blockEndBeat = wrapIntoLoop (loop, b + (double) n * beatsPerSample);
        // Stores the wrapped end beat, so a host-less next block starts where this one ended.
        position.setPpqPosition (blockEndBeat);
    }
    else
    {
        blockEndBeat = b;
    }

    // The next update compares a host's beat with this when the host gives no sample time.
    expectedBeat = blockEndBeat;
}

juce::Optional<juce::AudioPlayHead::PositionInfo> PlayHeadTransportView::getPosition() const
{
    auto info = range->transport->position;
    const auto& beats = range->transport->beatPositions;
    const auto first = (size_t) range->firstSample;

    // A range starting at or past the block's end, such as an empty range at the end, takes the
    // block's end beat.
    info.setPpqPosition (first < beats.size() ? beats[first] : range->transport->blockEndBeat);
    info.setBpm (range->transport->getBpm());
    // The stored time already points past the block while it plays: count from its start.
    const auto& t = *range->transport;
    // Playing a block of 512 samples from time 1000 leaves 1512 stored, so the block started at
    // 1000 and a range from sample 128 reports 1128.
    const int64_t blockStart = t.isPlaying() ? t.expectedSampleTime - (int64_t) beats.size() : t.expectedSampleTime;
    info.setTimeInSamples (blockStart + range->firstSample);
    return info;
}

} // namespace Kelo::Audio
