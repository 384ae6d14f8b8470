#pragma once

#include "sound/voice/ExtendedADSR.h"

#include <juce_audio_basics/juce_audio_basics.h>

namespace Kelo::Audio
{
/** The voice base of the engine's synthesizers. */
class MPESynthVoice : public juce::MPESynthesiserVoice
{
public:
    /** Sizes the voice's buffers. Host thread (prepareToPlay), while no block is rendered.
        Does nothing here. */
    virtual void prepare (int numChannels, double sampleRate, int blockSize);

    /** The synthesizer's hand-over of a note: JUCE keeps the voice's note protected and lets
        only its own synthesiser set it. Audio thread, inside the synthesizer's render. */
    void setCurrentlyPlayingNote (const juce::MPENote& note) noexcept { currentlyPlayingNote = note; }
};

/** A voice whose raw signal (renderVoice) is shaped by an ExtendedADSR, sample by sample; the
    voice frees itself (clears its note) once the envelope has ended.

    The render and note callbacks run on the audio thread inside the synthesizer's lock: no
    allocation. The synthesizer renders each voice into a buffer of its own, which the
    envelope multiplies as a whole. */
class MPEVoiceWithADSR : public MPESynthVoice
{
public:
    MPEVoiceWithADSR();

    void noteStarted() override;
    void noteStopped (bool allowTailOff) override;
    void notePressureChanged() override {}
    void notePitchbendChanged() override {}
    void noteTimbreChanged() override {}
    void noteKeyStateChanged() override {}
    void renderNextBlock (juce::AudioBuffer<double>&, int, int) override {}

    /** Renders samples [startSample, startSample + numSamples) of the buffer through
        renderEnveloped. */
    void renderNextBlock (juce::AudioBuffer<float>& buffer, int startSample, int numSamples) override;

    /** Stores the rate in the envelope; the next recalculateRates uses it. */
    void setCurrentSampleRate (double newRate) override;

    /** renderVoice, then the envelope over every sample; clears the note once the envelope is
        idle and isSoundFinished agrees. */
    virtual void renderEnveloped (juce::AudioBuffer<float>& buffer);

    /** The second half of renderEnveloped: the envelope over the rendered buffer, then the
        end-of-note check. */
    void applyEnvelope (juce::AudioBuffer<float>& buffer);

    /** Adds the voice's raw signal into the buffer (cleared by the caller). */
    virtual void renderVoice (juce::AudioBuffer<float>& buffer) = 0;

    virtual bool isSoundFinished() { return true; }
    virtual void onNoteStarted() {}
    virtual void onNoteStopped() {}
    virtual bool isEnvelopeEnabled() { return true; }

    ExtendedADSR envelope;
};

} // namespace Kelo::Audio
