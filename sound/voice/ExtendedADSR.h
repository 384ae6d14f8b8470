#pragma once

#include <limits>

namespace Kelo::Audio
{
/** A linear attack-decay-sustain-release envelope, stepped once per sample, with a minimum note
    length (a released key keeps the note at the sustain level until it has sounded that long)
    and a hold flag (the key release is ignored; every note releases once the minimum length
    has passed).

    Owned by one voice. setParameters and recalculateRates run on the audio thread before each
    block, the rest per sample inside the voice's render: no locks, no allocation. */
struct ExtendedADSR
{
    enum State : int { idle = 0, attack = 1, decay = 2, sustain = 3, release = 4 };

    struct Parameters
    {
        float attack = 0.01f;        // seconds
        float minNoteLength = 0.0f;  // seconds
        float decay = 1.0f;          // seconds
        float sustain = 1.0f;        // level 0..1
        float release = 0.1f;        // seconds
        bool hold = false;
    };

    void setParameters (const Parameters& p) noexcept { parameters = p; }

    /** Rates per sample from the times and the rate; then moves a state whose time has become
        0 on. A release keeps the length the user set: its rate is worked out from the level
        the release started at, not from the sustain level. */
    void recalculateRates() noexcept;

    /** Stores the rate for the next recalculateRates. A rate that is not above 0 and finite
        is ignored. */
    void setSampleRate (double newRate) noexcept;

    /** Key down: attack from the present level, or decay / sustain when their times are 0. */
    void noteOn() noexcept;

    /** Key up (also the first half of a retrigger): release, or sustain until the minimum
        length has passed. Acts only on a sounding note whose key is down, without hold. */
    void noteOff() noexcept;

    /** One sample: advances the state and returns the envelope value. */
    float nextSample() noexcept;

    bool isIdle() const noexcept { return state == idle; }

    /** True while every coming sample is the sustain level: sustaining with the key down and
        no hold, until a note-off. */
    bool isHoldingSustain() const noexcept { return state == sustain && keyDown && ! parameters.hold; }

    /** What n calls of nextSample do while isHoldingSustain: returns the level they return. */
    float skipHeldSustain (int n) noexcept
    {
        counter = counter > std::numeric_limits<int>::max() - n ? std::numeric_limits<int>::max() : counter + n;
        level = parameters.sustain;
        return level;
    }

    int state = idle;
    Parameters parameters;
    bool keyDown = false;
    double sampleRate = 44100.0;
    int minSamples = 0;
    int counter = 0;
    float level = 0.0f;
    float attackRate = -1.0f;
    float decayRate = -1.0f;
    float releaseRate = -1.0f;

    /** The level the present release started from; the release rate is recomputed from it. */
    float releaseStartLevel = 0.0f;

private:
    void startRelease() noexcept;
    void goIdle() noexcept;
    float rateFor (double span, float seconds) const noexcept;
};

} // namespace Kelo::Audio
