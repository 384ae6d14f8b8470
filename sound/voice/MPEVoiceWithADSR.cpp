/*
 * Couples an ExtendedADSR to the MPE note callbacks. A note start retriggers the envelope and a
 * note stop releases it. Each rendered block is the subclass's renderVoice signal multiplied by
 * the envelope. The voice then clears its note once the envelope is idle or disabled and
 * isSoundFinished agrees.
 */
#include "sound/voice/MPEVoiceWithADSR.h"

namespace Kelo::Audio
{
void MPESynthVoice::prepare (int, double, int) {}

MPEVoiceWithADSR::MPEVoiceWithADSR()
{
    // Fields in declaration order: 0.01 s attack, no minimum length, 1 s decay, sustain level 1,
    // 0.1 s release, no hold.
    envelope.setParameters ({ 0.01f, 0.0f, 1.0f, 1.0f, 0.1f, false });
    envelope.recalculateRates();
}

void MPEVoiceWithADSR::setCurrentSampleRate (double newRate)
{
    envelope.setSampleRate (newRate);
}

void MPEVoiceWithADSR::noteStarted()
{
    envelope.noteOff(); // keeps the release rate of a retriggered note, and a 0 level
    envelope.noteOn();
    onNoteStarted();
}

void MPEVoiceWithADSR::noteStopped (bool allowTailOff)
{
    envelope.noteOff();
    // Cleared even when noteOff did not act (hold set, or no sounding note), so isHoldingSustain
    // turns false and applyEnvelope takes the per-sample path from the next block.
    envelope.keyDown = false;
    onNoteStopped();

    if (! allowTailOff)
        clearCurrentNote();
}

void MPEVoiceWithADSR::renderNextBlock (juce::AudioBuffer<float>& buffer, int startSample, int numSamples)
{
    if (startSample < 0 || numSamples <= 0 || startSample + numSamples > buffer.getNumSamples())
        return;

    // A view over the caller's channel memory starting at startSample, so the envelope scales
    // those samples in place.
    juce::AudioBuffer<float> range (buffer.getArrayOfWritePointers(), buffer.getNumChannels(), startSample, numSamples);
    renderEnveloped (range);
}

void MPEVoiceWithADSR::renderEnveloped (juce::AudioBuffer<float>& buffer)
{
    renderVoice (buffer);
    applyEnvelope (buffer);
}

void MPEVoiceWithADSR::applyEnvelope (juce::AudioBuffer<float>& buffer)
{
    if (isEnvelopeEnabled())
    {
        if (envelope.isHoldingSustain() && buffer.getNumSamples() > 0)
        {
            // A held note at the sustain level: one gain for the block, none at all at 1.
            const float e = envelope.skipHeldSustain (buffer.getNumSamples());

            if (e != 1.0f)
                for (int c = 0; c < buffer.getNumChannels(); ++c)
                    juce::FloatVectorOperations::multiply (buffer.getWritePointer (c), e, buffer.getNumSamples());
        }
        else if (! envelope.isIdle())
        {
            const int numChannels = buffer.getNumChannels();
            auto* const* channels = buffer.getArrayOfWritePointers();

            for (int i = 0; i < buffer.getNumSamples(); ++i)
            {
                const float e = envelope.nextSample();

                for (int c = 0; c < numChannels; ++c)
                    channels[c][i] *= e;
            }
        }
        else
        {
            buffer.clear();
        }
    }

    // With the envelope disabled and the default isSoundFinished, this clears the note after every
    // block.
    if ((! isEnvelopeEnabled() || envelope.isIdle()) && isSoundFinished())
        clearCurrentNote();
}

} // namespace Kelo::Audio
