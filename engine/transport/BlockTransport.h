#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <cstdint>
#include <vector>

namespace Kelo::Audio
{
class BlockTransport;

/** A play head that reports the stored position of its transport record. Audio thread. */
class InternalPlayHead : public juce::AudioPlayHead
{
public:
    explicit InternalPlayHead (BlockTransport& owner) noexcept : transport (&owner) {}

    /** Always a value: a copy of the record's position. */
    juce::Optional<PositionInfo> getPosition() const override;

private:
    BlockTransport* transport;
};

/** The timeline of one audio block: the beat (in quarter notes) of every sample, whether the
    transport plays and whether it jumped since the previous block. Owned by the processor
    (the block's timeline) and by each slot player (its own shifted timeline). Audio thread
    only, apart from prepare, which the host thread calls while no block runs. */
class BlockTransport
{
public:
    /** Samples a host's time may differ from the expected one before it counts as a jump. */
    static constexpr int64_t jumpTolerance = 30;
    /** Tempo used while a position carries none. */
    static constexpr double defaultBpm = 100.0;

    BlockTransport();

    /** Not copyable: the play head points at its own record. */
    BlockTransport (const BlockTransport&) = delete;
    BlockTransport& operator= (const BlockTransport&) = delete;

    /** Reserves the beat positions for blocks of up to maxBlockSize samples, so update never
        allocates for them. Host thread, while no block is processed. */
    void prepare (double newSampleRate, int maxBlockSize);

    /** Brings the record to a block of numSamples: asks host for its position (keeping the
        stored one when it gives none); without a host the stored position goes on. Audio
        thread: no locks; no allocation for blocks up to the prepared size. */
    void update (juce::AudioPlayHead* host, int numSamples);

    /** The same with a position already asked of the host (null: none given). */
    void update (const juce::AudioPlayHead::PositionInfo* hostPosition, bool hasHost, int numSamples);

    /** Sets the position's tempo and the beats per sample that follow from it. */
    void setTempo (double bpm) noexcept;

    /** The position's tempo, or 100 when it carries none. */
    double getBpm() const noexcept;
    bool isPlaying() const noexcept { return position.getIsPlaying(); }

    bool jumped = false;
    bool playStateChanged = false;
    bool wasPlaying = false;
    double blockStartBeat = 0.0;
    /** One sample past the block's last, loop-wrapped; the start beat while stopped. */
    double blockEndBeat = 0.0;
    double sampleRate = 0.0;
    double beatsPerSample = 0.0;
    int64_t expectedSampleTime = 0;
    /** Set to make the next update report a jump. */
    bool forceJump = false;
    std::vector<double> beatPositions;
    juce::AudioPlayHead::PositionInfo position;
    InternalPlayHead playHead { *this };

private:
    struct Loop
    {
        bool active = false;
        double start = 0.0;
        double end = 0.0;
    };

    void recomputeBeatsPerSample() noexcept;
    Loop getLoop() const noexcept;
    static double wrapIntoLoop (const Loop& loop, double beat) noexcept;
    bool detectJump (bool hostGaveTime, int64_t t) const noexcept;

    /** Where the next block's first beat is expected; judges jumps for hosts that give a
        beat position but no time in samples. Negative infinity before the first block. */
    double expectedBeat;
};

/** A slice of the block handed down the engine. A block cut into several ranges reports a
    jump or a play-state change only on the range that starts at the block's first sample.
    Made on the stack of the audio thread. */
struct BlockRange
{
    BlockRange (const BlockTransport& blockTransport, int first, int count) noexcept
        : playStateChanged (first == 0 && blockTransport.playStateChanged),
          jumped (first == 0 && blockTransport.jumped),
          transport (&blockTransport),
          firstSample (first),
          numSamples (count)
    {
    }

    /** The same block's range [first, first + count), flags by the same rule. */
    BlockRange sub (int first, int count) const noexcept { return { *transport, first, count }; }

    /** The block's beat at the range's sample i (0 <= i < numSamples). */
    double beatAt (int i) const noexcept { return transport->beatPositions[(size_t) (firstSample + i)]; }

    bool playStateChanged;
    bool jumped;
    const BlockTransport* transport;
    int32_t firstSample;
    int32_t numSamples;
};

/** A play head over a range: the block's position moved to the range's first sample.
    Lives on the stack of the audio-thread function that made it. */
class PlayHeadTransportView : public juce::AudioPlayHead
{
public:
    explicit PlayHeadTransportView (const BlockRange& r) noexcept : range (&r) {}

    juce::Optional<PositionInfo> getPosition() const override;

private:
    const BlockRange* range;
};

} // namespace Kelo::Audio
