#pragma once

#include "sound/synth/NoteTracker.h"
#include "sound/voice/MPEVoiceWithADSR.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <array>
#include <memory>

namespace Kelo::Audio
{
/** Chooses the voice a new note takes when every voice sounds: a voice already playing the
    same key; else the oldest released one; else the oldest not held by its key; else the
    oldest; the lowest and the highest held notes are kept as long as possible. */
struct DefaultVoiceStealer
{
    template <typename VoiceType>
    static VoiceType* choose (VoiceType* voices, int count, const juce::MPENote& newNote) noexcept
    {
        if (count <= 0)
            return nullptr;

        auto older = [] (const VoiceType* a, const VoiceType* b) { return b == nullptr || a->noteOnTime < b->noteOnTime; };

        // The lowest and the highest held notes, among voices not yet released.
        VoiceType* low = nullptr;
        VoiceType* top = nullptr;

        for (int i = 0; i < count; ++i)
        {
            auto* v = voices + i;

            if (v->isPlayingButReleased())
                continue;

            const int note = v->getCurrentlyPlayingNote().initialNote;

            if (low == nullptr || note < low->getCurrentlyPlayingNote().initialNote)
                low = v;

            if (top == nullptr || note > top->getCurrentlyPlayingNote().initialNote)
                top = v;
        }

        if (top == low)
            top = nullptr;

        auto oldestWhere = [&] (auto&& accept)
        {
            VoiceType* best = nullptr;

            for (int i = 0; i < count; ++i)
                if (accept (voices + i) && older (voices + i, best))
                    best = voices + i;

            return best;
        };

        if (newNote.isValid())
            if (auto* same = oldestWhere ([&] (VoiceType* v) { return v->getCurrentlyPlayingNote().initialNote == newNote.initialNote; }))
                return same;

        auto unprotected = [&] (VoiceType* v) { return v != low && v != top; };

        if (auto* v = oldestWhere ([&] (VoiceType* x) { return unprotected (x) && x->isPlayingButReleased(); }))
            return v;

        if (auto* v = oldestWhere ([&] (VoiceType* x)
                                   {
                                       const auto state = x->getCurrentlyPlayingNote().keyState;
                                       return unprotected (x) && state != juce::MPENote::keyDown
                                              && state != juce::MPENote::keyDownAndSustained;
                                   }))
            return v;

        if (auto* v = oldestWhere (unprotected))
            return v;

        return top != nullptr ? top : low;
    }
};

/** A synthesizer over a fixed array of voices held by value, fed ordinary MIDI on all 16
    channels. A pitch bend on any channel bends every sounding voice; a stolen voice is cut
    before it takes its new note.

    Threads: construction and prepare on the host's thread while no block is rendered (they
    alone allocate); renderNextBlock on the audio thread: no locks, no allocation. prepare
    never overlaps a render (the host's contract), which is why no lock guards the notes. */
template <typename VoiceType, typename Stealer = DefaultVoiceStealer>
class MPESynth : public juce::MPESynthesiserBase
{
public:
    explicit MPESynth (int numVoices)
        : voiceCount (std::max (0, numVoices)), voices (voiceCount > 0 ? new VoiceType[(size_t) voiceCount] : nullptr)
    {
        instrument.enableLegacyMode (2, juce::Range<int> (1, 17));
        setMinimumRenderingSubdivisionSize (minimumSubBlock, false);
        controllerValues.fill (0.0f);
    }

    ~MPESynth() override = default;

    /** Sizes the buffers and cuts every sounding note. */
    virtual void prepare (int numChannels, double newSampleRate, int newBlockSize)
    {
        if (numChannels <= 0 || newBlockSize <= 0 || ! (newSampleRate > 0.0) || ! std::isfinite (newSampleRate))
            return;

        if (scratch.getNumChannels() != numChannels || scratch.getNumSamples() != newBlockSize)
            scratch.setSize (numChannels, newBlockSize);

        blockSize = newBlockSize;
        setCurrentPlaybackSampleRate (newSampleRate);

        for (int i = 0; i < voiceCount; ++i)
            voices[i].prepare (numChannels, newSampleRate, newBlockSize);
    }

    void setCurrentPlaybackSampleRate (double newRate) override
    {
        juce::MPESynthesiserBase::setCurrentPlaybackSampleRate (newRate);
        tracker.reset();

        for (int i = 0; i < voiceCount; ++i)
        {
            if (voices[i].isActive())
                voices[i].noteStopped (false);

            voices[i].setCurrentSampleRate (newRate);
        }
    }

    /** Replaces the buffer's content by the synthesizer's output for the MIDI events, which are
        applied at their sample positions (events closer than 32 samples to the previous split
        are applied at it). A buffer longer than the prepared block size is rendered in pieces.
        Before the first prepare the output is silent and the MIDI is dropped. Audio thread. */
    virtual void renderNextBlock (juce::AudioBuffer<float>& buffer, const juce::MidiBuffer& midi)
    {
        const int n = buffer.getNumSamples();

        if (blockSize <= 0)
        {
            buffer.clear();
            return;
        }

        int last = 0;

        for (const auto metadata : midi)
        {
            const int position = metadata.samplePosition;

            if (position < 0)
                continue;

            if (position >= n)
                break;

            const int minimum = last == 0 ? 1 : minimumSubBlock;

            if (position >= last + minimum)
            {
                renderRange (buffer, last, position);
                last = position;
            }

            handleMidiEvent (metadata.getMessage());
        }

        if (last < n)
            renderRange (buffer, last, n);
    }

    void handleMidiEvent (const juce::MidiMessage& m) override
    {
        if (m.isProgramChange())
            handleProgramChange (m.getChannel(), m.getProgramChangeNumber());
        else if (m.isController())
            handleController (m.getChannel(), m.getControllerNumber(), m.getControllerValue());

        tracker.processNextMidiEvent (m);
    }

    /** Stores value / 127 for controllers 0 to 127; other numbers are ignored. */
    virtual void handleController (int /*channel*/, int number, int value)
    {
        if (number >= 0 && number < (int) controllerValues.size())
            controllerValues[(size_t) number] = (float) value * 0.007874016f;
    }

    virtual void handleProgramChange (int, int) {}

    int getNumVoices() const noexcept { return voiceCount; }
    VoiceType& getVoice (int index) noexcept { return voices[index]; }

    int getNumActiveVoices() const noexcept
    {
        int active = 0;

        for (int i = 0; i < voiceCount; ++i)
            active += voices[i].isActive() ? 1 : 0;

        return active;
    }

    float getControllerValue (int number) const noexcept { return controllerValues[(size_t) number]; }

    static constexpr int minimumSubBlock = 32;

    bool perNotePitchbend = false;
    bool stopStolenVoice = true;
    bool voiceStealingEnabled = true;

protected:
    void renderNextSubBlock (juce::AudioBuffer<double>&, int, int) override {}

    void renderNextSubBlock (juce::AudioBuffer<float>& output, int start, int count) override
    {
        for (int c = 0; c < output.getNumChannels(); ++c)
            output.clear (c, start, count);

        const int channels = std::min (scratch.getNumChannels(), output.getNumChannels());

        for (int i = 0; i < voiceCount; ++i)
        {
            auto& voice = voices[i];

            if (! voice.isActive())
                continue;

            scratch.clear (0, count);
            voice.renderNextBlock (scratch, 0, count);

            for (int c = 0; c < channels; ++c)
                output.addFrom (c, start, scratch, c, 0, count);
        }
    }

    //==============================================================================
    void noteAdded (juce::MPENote note) override
    {
        VoiceType* voice = nullptr;

        for (int i = 0; i < voiceCount && voice == nullptr; ++i)
            if (! voices[i].isActive())
                voice = voices.get() + i;

        if (voice == nullptr)
        {
            if (! voiceStealingEnabled)
                return;

            voice = Stealer::choose (voices.get(), voiceCount, note);

            if (voice == nullptr)
                return;

            if (stopStolenVoice)
                voice->noteStopped (false);
        }

        voice->setCurrentlyPlayingNote (note);
        voice->noteOnTime = noteOnCounter++;
        voice->noteStarted();
    }

    void notePressureChanged (juce::MPENote note) override { forVoicesOf (note, [] (VoiceType& v) { v.notePressureChanged(); }); }
    void noteTimbreChanged (juce::MPENote note) override { forVoicesOf (note, [] (VoiceType& v) { v.noteTimbreChanged(); }); }
    void noteKeyStateChanged (juce::MPENote note) override { forVoicesOf (note, [] (VoiceType& v) { v.noteKeyStateChanged(); }); }

    void notePitchbendChanged (juce::MPENote note) override
    {
        if (perNotePitchbend)
        {
            forVoicesOf (note, [] (VoiceType& v) { v.notePitchbendChanged(); });
            return;
        }

        for (int i = 0; i < voiceCount; ++i)
        {
            auto& v = voices[i];

            if (! v.isActive())
                continue;

            auto own = v.getCurrentlyPlayingNote();
            own.totalPitchbendInSemitones = note.totalPitchbendInSemitones;
            v.setCurrentlyPlayingNote (own);
            v.notePitchbendChanged();
        }
    }

    void noteReleased (juce::MPENote note) override
    {
        for (int i = voiceCount - 1; i >= 0; --i)
        {
            auto& v = voices[i];

            if (v.isActive() && v.isCurrentlyPlayingNote (note))
            {
                v.setCurrentlyPlayingNote (note);
                v.noteStopped (true);
            }
        }
    }

    void zoneLayoutChanged() override {}

private:
    template <typename Fn>
    void forVoicesOf (const juce::MPENote& note, Fn&& fn)
    {
        for (int i = 0; i < voiceCount; ++i)
        {
            auto& v = voices[i];

            if (v.isActive() && v.isCurrentlyPlayingNote (note))
            {
                v.setCurrentlyPlayingNote (note);
                fn (v);
            }
        }
    }

    /** Renders [from, to) of the buffer in pieces no longer than the prepared block size. */
    void renderRange (juce::AudioBuffer<float>& buffer, int from, int to)
    {
        for (int start = from; start < to; start += blockSize)
            renderNextSubBlock (buffer, start, std::min (blockSize, to - start));
    }

    int voiceCount = 0;
    std::unique_ptr<VoiceType[]> voices;
    std::array<float, 128> controllerValues {};
    juce::AudioBuffer<float> scratch;
    juce::uint32 noteOnCounter = 0;
    int blockSize = 0;
    NoteTracker tracker { *this };
};

} // namespace Kelo::Audio
