#include "sound/synth/Voice.h"

#include <cmath>

#if defined(__SSE2__)
 #include <xmmintrin.h>
 #include <emmintrin.h>
#endif

namespace Kelo::Audio::WavetableSynth
{
namespace
{
float shiftedFrequency (float f, int semitones) noexcept
{
    return 440.0f * std::pow (2.0f, (12.0f * std::log2 (f / 440.0f) + 69.0f + (float) semitones) / 12.0f - 5.75f);
}

/** A view of the first n samples of buffer; refers to its memory, allocates nothing. */
juce::AudioBuffer<float> firstSamples (juce::AudioBuffer<float>& buffer, int n) noexcept
{
    return { buffer.getArrayOfWritePointers(), buffer.getNumChannels(), n };
}
} // namespace

UnisonSettings computeUnison (const OSCParams& oscillator, float f, int unisonCount, float spread) noexcept
{
    const int shift = valueOf (oscillator.tune) + 12 * valueOf (oscillator.octave);
    const float base = shiftedFrequency (f, shift);
    UnisonSettings s;

    if (unisonCount < 2)
    {
        s.voices[0] = { base, 0.5f, 1.0f };
        s.voices[1] = s.voices[0];
        s.count = 1;
        return s;
    }

    const float d = 0.01f + 0.09f * spread;
    s.voices[0] = { base * std::pow (2.0f, -d / 12.0f), 0.5f - spread / 2.0f, 0.5f };
    s.voices[1] = { base * std::pow (2.0f, d / 12.0f), 0.5f + spread / 2.0f, 0.5f };
    s.count = 2;
    return s;
}

Voice::Voice() : library (&SampleList::get()), subTable (&SubTable::get())
{
    envelope.setParameters ({ 0.001f, 0.0f, 1.0f, 1.0f, 0.001f, false });
    envelope.recalculateRates();
}

void Voice::computeNoteFrequency() noexcept
{
    const auto note = getCurrentlyPlayingNote();
    noteFrequency = (float) (440.0 * std::pow (2.0, ((double) note.initialNote + note.totalPitchbendInSemitones) / 12.0 - 5.75));
}

void Voice::notePitchbendChanged() { computeNoteFrequency(); }

int Voice::unisonCountFor (const OSCParams& osc) const noexcept
{
    const int k = params != nullptr && params->unison != nullptr ? params->unison->get() : valueOf (osc.unison->unison);
    return std::clamp (k, 1, 2);
}

float Voice::spreadFor (const OSCParams& osc) const noexcept
{
    const float s = params != nullptr && params->unisonAmount != nullptr ? params->unisonAmount->get() : valueOf (osc.unison->spread);
    return std::clamp (s, 0.0f, 1.0f);
}

const UnisonSettings& Voice::unisonFor (Oscillator& osc, const OSCParams& p) noexcept
{
    // The same inputs give the same settings: the powers and logarithms run only on a change.
    auto& c = osc.unisonCache;
    const int shift = valueOf (p.tune) + 12 * valueOf (p.octave);
    const int count = unisonCountFor (p);
    const float spread = spreadFor (p);

    if (! (c.valid && c.frequency == noteFrequency && c.shift == shift && c.count == count && c.spread == spread))
    {
        c.settings = computeUnison (p, noteFrequency, count, spread);
        c.frequency = noteFrequency;
        c.shift = shift;
        c.count = count;
        c.spread = spread;
        c.valid = true;
    }

    return c.settings;
}

void Voice::onNoteStarted()
{
    filter.reset();
    computeNoteFrequency();

    if (params != nullptr && params->oscillators != nullptr)
    {
        for (size_t j = 0; j < oscillators.size(); ++j)
        {
            const auto& p = params->oscillators->oscillators[j];
            const auto settings = computeUnison (p, noteFrequency, unisonCountFor (p), spreadFor (p));

            for (size_t k = 0; k < 2; ++k)
            {
                oscillators[j].unison[k].phase = 0.0;
                oscillators[j].unison[k].pan.setCurrentAndTarget (settings.voices[k].pan);
            }

            oscillators[j].gain.setCurrentAndTarget (valueOf (p.volume));
        }
    }

    if (params != nullptr && params->sub != nullptr)
        subGain.setCurrentAndTarget (valueOf (params->sub->volume) * 0.1f);

    subPhase = 0.0;
    velocityGain = 0.1f + (float) getCurrentlyPlayingNote().noteOnVelocity.as14BitInt() * 0.000054934993f;
}

void Voice::runPhase (double& phase, double increment, double* phases, int n) noexcept
{
    // A subtraction instead of fmod per sample; increments of a cycle or more (notes far
    // above the rate) and non-finite ones take the general path.
    if (! (increment >= 0.0 && increment < 1.0))
    {
        for (int m = 0; m < n; ++m)
        {
            phases[m] = phase;
            phase = std::fmod (phase + increment, 1.0);
        }

        return;
    }

    for (int m = 0; m < n; ++m)
    {
        phases[m] = phase;
        phase += increment;

        if (phase >= 1.0)
            phase -= 1.0;
    }
}

void Voice::readChannels (juce::AudioBuffer<float>& destination, const juce::AudioBuffer<float>& table, const double* phases, int n) noexcept
{
    const int tableChannels = table.getNumChannels();
    const int tableLength = table.getNumSamples();

    for (int c = 0; c < destination.getNumChannels(); ++c)
    {
        float* dst = destination.getWritePointer (c);

        // A mono table is read once and copied to the other channels.
        if (c >= tableChannels && c > 0)
        {
            juce::FloatVectorOperations::copy (dst, destination.getReadPointer (c % tableChannels), n);
            continue;
        }

        const float* src = table.getReadPointer (c);

        // The phases of the block are known: fetching the table lines a few samples ahead
        // hides most of the memory latency of tables far larger than the core's caches.
        constexpr int ahead = 16;
        const double last = (double) (tableLength - 1);

        for (int m = 0; m < n; ++m)
        {
            if (m + ahead < n)
            {
                const double p = phases[m + ahead];

                if (p >= 0.0 && p < 1.0)
                    __builtin_prefetch (src + (int) (p * last));
            }

            dst[m] = readTable (src, tableLength, phases[m]);
        }
    }
}

void Voice::renderTable (double& phase, double increment, juce::AudioBuffer<float>& destination,
                         const juce::AudioBuffer<float>& table, double* phases, int n) noexcept
{
    const int tableChannels = table.getNumChannels();
    const int tableLength = table.getNumSamples();

    if (tableChannels != 1 || tableLength < 4 || destination.getNumChannels() < 1 || ! (increment >= 0.0 && increment < 1.0))
    {
        runPhase (phase, increment, phases, n);

        if (tableChannels > 0 && tableLength > 0)
            readChannels (destination, table, phases, n);

        return;
    }

    float* dst = destination.getWritePointer (0);
    readMono (phase, increment, table.getReadPointer (0), tableLength, dst, n);

    for (int c = 1; c < destination.getNumChannels(); ++c)
        juce::FloatVectorOperations::copy (destination.getWritePointer (c), dst, n);
}

namespace
{
/** The phase after one step, as runPhase steps it for increments below a cycle. */
forcedinline double nextPhase (double p, double increment) noexcept
{
    p += increment;

    if (p >= 1.0)
        p -= 1.0;

    return p;
}

/** One sample of a mono table at phase p: Catmull-Rom straight from the four neighbours when
    they lie inside the table, else readTable (the table's ends, phases outside 0 to 1). The
    same operations in the same order as readTable, so the same result to the bit. */
float readMonoSample (const float* src, int tableLength, double last, double p) noexcept
{
    if (p >= 0.0 && p < 1.0)
    {
        const double pos = p * last;
        const int i = (int) pos;

        if (i >= 1 && i + 2 < tableLength)
        {
            const float t = (float) (pos - i);
            const float p0 = src[i - 1];
            const float p1 = src[i];
            const float p2 = src[i + 1];
            const float p3 = src[i + 2];

            return 0.5f * (2.0f * p1 + (p2 - p0) * t + (2.0f * p0 - 5.0f * p1 + 4.0f * p2 - p3) * t * t
                           + (3.0f * (p1 - p2) + p3 - p0) * t * t * t);
        }
    }

    return readTable (src, tableLength, p);
}

#if defined(__SSE2__)
/** Four samples of a mono table at once: lane by lane the operations of readMonoSample in its
    order, so the results are the same to the bit. It declines (writes nothing) when a lane
    lies outside 0 to 1 or near the table's ends, which readMonoSample then reads one by one. */
class FourSampleReader
{
public:
    FourSampleReader (const float* source, int length, double last, double increment) noexcept
        : src (source), tableLength (length), lastV (_mm_set1_pd (last)),
          aheadSpan (_mm_set1_pd (increment * 16.0))
    {
    }

    /** The phases come as values, not an array: kept in registers, with no store and reload
        to stall on the forwarding. */
    forcedinline bool read (double d0, double d1, double d2, double d3, float* dst) const noexcept
    {
        const __m128d c01 = _mm_set_pd (d1, d0);
        const __m128d c23 = _mm_set_pd (d3, d2);

        if (! insideCycle (c01, c23))
            return false;

        prefetchAhead (c01, c23);

        const __m128d pos01 = _mm_mul_pd (c01, lastV);
        const __m128d pos23 = _mm_mul_pd (c23, lastV);
        const __m128i i01 = _mm_cvttpd_epi32 (pos01);
        const __m128i i23 = _mm_cvttpd_epi32 (pos23);
        const int index[4] = { _mm_cvtsi128_si32 (i01), _mm_cvtsi128_si32 (_mm_srli_si128 (i01, 4)),
                               _mm_cvtsi128_si32 (i23), _mm_cvtsi128_si32 (_mm_srli_si128 (i23, 4)) };

        // Every lane's four neighbours inside the table.
        if (std::min (std::min (index[0], index[1]), std::min (index[2], index[3])) < 1
            || std::max (std::max (index[0], index[1]), std::max (index[2], index[3])) + 2 >= tableLength)
            return false;

        const __m128 t = _mm_movelh_ps (_mm_cvtpd_ps (_mm_sub_pd (pos01, _mm_cvtepi32_pd (i01))),
                                        _mm_cvtpd_ps (_mm_sub_pd (pos23, _mm_cvtepi32_pd (i23))));
        _mm_storeu_ps (dst, interpolate (index, t));
        return true;
    }

private:
    /** All four lanes in 0 to 1. */
    forcedinline bool insideCycle (__m128d c01, __m128d c23) const noexcept
    {
        return (_mm_movemask_pd (_mm_and_pd (_mm_cmpge_pd (c01, zeroD), _mm_cmplt_pd (c01, oneD)))
                & _mm_movemask_pd (_mm_and_pd (_mm_cmpge_pd (c23, zeroD), _mm_cmplt_pd (c23, oneD))))
               == 3;
    }

    /** Fetches the table lines 16 samples ahead: hides most of the memory latency of tables
        larger than the core's nearest caches. */
    forcedinline void prefetchAhead (__m128d c01, __m128d c23) const noexcept
    {
        const __m128d q01 = _mm_add_pd (c01, aheadSpan);
        const __m128d q23 = _mm_add_pd (c23, aheadSpan);
        const __m128i a01 = _mm_cvttpd_epi32 (_mm_mul_pd (_mm_sub_pd (q01, _mm_cvtepi32_pd (_mm_cvttpd_epi32 (q01))), lastV));
        const __m128i a23 = _mm_cvttpd_epi32 (_mm_mul_pd (_mm_sub_pd (q23, _mm_cvtepi32_pd (_mm_cvttpd_epi32 (q23))), lastV));
        __builtin_prefetch (src + _mm_cvtsi128_si32 (a01));
        __builtin_prefetch (src + _mm_cvtsi128_si32 (_mm_srli_si128 (a01, 4)));
        __builtin_prefetch (src + _mm_cvtsi128_si32 (a23));
        __builtin_prefetch (src + _mm_cvtsi128_si32 (_mm_srli_si128 (a23, 4)));
    }

    /** The Catmull-Rom sum of readMonoSample, four lanes at once: each lane's neighbours are
        loaded as one row and transposed into columns p0 to p3. */
    forcedinline __m128 interpolate (const int (&index)[4], __m128 t) const noexcept
    {
        __m128 p0 = _mm_loadu_ps (src + index[0] - 1);
        __m128 p1 = _mm_loadu_ps (src + index[1] - 1);
        __m128 p2 = _mm_loadu_ps (src + index[2] - 1);
        __m128 p3 = _mm_loadu_ps (src + index[3] - 1);
        _MM_TRANSPOSE4_PS (p0, p1, p2, p3);

        const __m128 a = _mm_add_ps (_mm_mul_ps (two, p1), _mm_mul_ps (_mm_sub_ps (p2, p0), t));
        const __m128 b = _mm_sub_ps (_mm_add_ps (_mm_sub_ps (_mm_mul_ps (two, p0), _mm_mul_ps (five, p1)), _mm_mul_ps (four, p2)), p3);
        const __m128 c = _mm_sub_ps (_mm_add_ps (_mm_mul_ps (three, _mm_sub_ps (p1, p2)), p3), p0);
        const __m128 sum = _mm_add_ps (_mm_add_ps (a, _mm_mul_ps (_mm_mul_ps (b, t), t)),
                                       _mm_mul_ps (_mm_mul_ps (_mm_mul_ps (c, t), t), t));
        return _mm_mul_ps (half, sum);
    }

    const float* src;
    int tableLength;
    __m128d lastV;
    __m128d aheadSpan;
    const __m128d zeroD = _mm_setzero_pd();
    const __m128d oneD = _mm_set1_pd (1.0);
    const __m128 half = _mm_set1_ps (0.5f);
    const __m128 two = _mm_set1_ps (2.0f);
    const __m128 three = _mm_set1_ps (3.0f);
    const __m128 four = _mm_set1_ps (4.0f);
    const __m128 five = _mm_set1_ps (5.0f);
};
#endif
} // namespace

void Voice::readMono (double& phase, double increment, const float* src, int tableLength, float* dst, int n) noexcept
{
    // A mono table: the phase steps inside the read loop, so its serial chain overlaps the
    // reads instead of running as a pass of its own. Same phases, same reads as the two passes.
    const double last = (double) (tableLength - 1);
    double p = phase;
    int m = 0;

#if defined(__SSE2__)
    // Four samples at a time where the four phases allow it.
    const FourSampleReader reader (src, tableLength, last, increment);

    for (; m + 4 <= n; m += 4)
    {
        const double d0 = p;
        p = nextPhase (p, increment);
        const double d1 = p;
        p = nextPhase (p, increment);
        const double d2 = p;
        p = nextPhase (p, increment);
        const double d3 = p;
        p = nextPhase (p, increment);

        if (reader.read (d0, d1, d2, d3, dst + m))
            continue;

        dst[m] = readMonoSample (src, tableLength, last, d0);
        dst[m + 1] = readMonoSample (src, tableLength, last, d1);
        dst[m + 2] = readMonoSample (src, tableLength, last, d2);
        dst[m + 3] = readMonoSample (src, tableLength, last, d3);
    }
#endif

    for (; m < n; ++m)
    {
        const double current = p;
        p = nextPhase (p, increment);
        dst[m] = readMonoSample (src, tableLength, last, current);
    }

    phase = p;
}

void Voice::renderVoice (juce::AudioBuffer<float>& output)
{
    if (! renderSource (output))
        return;

    if (setUpFilter())
        filterAlone (output);

    output.applyGain (velocityGain);
}

bool Voice::renderSource (juce::AudioBuffer<float>& output)
{
    // The synthesizer never asks for more than it prepared; a longer buffer is a caller's
    // fault and gets silence rather than a write past the voice's buffers.
    const int n = output.getNumSamples();

    if (n > blockSize || params == nullptr)
        return false;

    // One view of the scratch buffer serves the oscillators and the sub in turn; each stage
    // clears it before use.
    auto mix = firstSamples (scratch, n);

    if (params->oscillators != nullptr)
        for (size_t j = 0; j < oscillators.size(); ++j)
            renderOscillator (oscillators[j], params->oscillators->oscillators[j], mix, output);

    if (params->sub != nullptr)
        renderSub (mix, output);

    return true;
}

void Voice::renderOscillator (Oscillator& osc, const OSCParams& p, juce::AudioBuffer<float>& mix, juce::AudioBuffer<float>& output)
{
    if (! valueOf (p.enable))
        return;

    const int n = mix.getNumSamples();
    const auto& settings = unisonFor (osc, p);
    const auto* table = library->tableAt (indexOf (p.type.get()));

    if (addOscillatorDirect (osc, settings, table, valueOf (p.volume), output, n))
        return;

    // The general path: every unison voice into the oscillator's buffer, panned, and summed
    // into the mix, which then takes the oscillator's volume ramp.
    mix.clear();
    auto voiceBuffer = firstSamples (osc.buffer, n);

    for (int k = 0; k < settings.count; ++k)
        renderUnisonVoice (osc.unison[(size_t) k], settings.voices[(size_t) k], table, voiceBuffer, mix);

    osc.gain.process (mix, valueOf (p.volume));
    addMix (mix, output);
}

void Voice::renderUnisonVoice (UnisonVoice& u, const UnisonSettings::One& settings, const SubTable* table,
                               juce::AudioBuffer<float>& voiceBuffer, juce::AudioBuffer<float>& mix)
{
    const int n = voiceBuffer.getNumSamples();
    const double increment = settings.frequency * u.inverseSampleRate;

    // The table read writes every channel; only a missing table leaves them to clear.
    if (table != nullptr && table->buffer.getNumChannels() > 0 && table->buffer.getNumSamples() > 0)
    {
        renderTable (u.phase, increment, voiceBuffer, table->buffer, u.phases.data(), n);
    }
    else
    {
        voiceBuffer.clear();
        runPhase (u.phase, increment, u.phases.data(), n);
    }

    u.pan.setTarget (settings.pan);
    splitWhileRamping (
        n, [&u] { return u.pan.isRamping(); },
        [&voiceBuffer, &u] (int from, int to) { applyPan (voiceBuffer, u.pan, from, to); });
    addWithGain (voiceBuffer, mix, settings.gain);
}

void Voice::renderSub (juce::AudioBuffer<float>& mix, juce::AudioBuffer<float>& output)
{
    const int n = mix.getNumSamples();
    updateSubFrequency();

    if (addSubDirect (output, n))
        return;

    mix.clear();
    renderTable (subPhase, subFrequency * inverseSampleRate, mix, subTable->buffer, subPhases.data(), n);
    subGain.process (mix, valueOf (params->sub->volume) * 0.1f);
    addMix (mix, output);
}

void Voice::updateSubFrequency() noexcept
{
    // The power and logarithm run only when the note or the sub's octave moved.
    const int subShift = 12 * valueOf (params->sub->octave);

    if (! (subShift == subFrequencyShift && noteFrequency == subFrequencyNote))
    {
        subFrequencyShift = subShift;
        subFrequencyNote = noteFrequency;
        subFrequency = shiftedFrequency (noteFrequency, subShift);
    }
}

void Voice::addMix (const juce::AudioBuffer<float>& mix, juce::AudioBuffer<float>& output) noexcept
{
    const int channels = std::min (mix.getNumChannels(), output.getNumChannels());

    for (int c = 0; c < channels; ++c)
        output.addFrom (c, 0, mix, c, 0, mix.getNumSamples());
}

namespace
{
constexpr float halfPi = 1.5707964f;

bool isDirectIncrement (double increment) noexcept { return increment >= 0.0 && increment < 1.0; }
} // namespace

void Voice::UnisonVoice::panGains (float p, float& left, float& right) noexcept
{
    // applyPan's gains, worked out again only when the pan moves.
    if (! (p == cachedPan))
    {
        cachedPan = p;
        cachedLeft = std::cos (p * halfPi);
        cachedRight = std::sin (p * halfPi);
    }

    left = cachedLeft;
    right = cachedRight;
}

bool Voice::addOscillatorDirect (Oscillator& osc, const UnisonSettings& settings, const SubTable* table, float volume,
                                 juce::AudioBuffer<float>& output, int n) noexcept
{
    // The common case in one pass, with the general path's operations in its order per sample:
    // a mono table, two channels everywhere, no ramp running, gains above 0. Anything else
    // takes the general path (the targets set here are set again there, which changes nothing).
    if (table == nullptr || table->buffer.getNumChannels() != 1 || table->buffer.getNumSamples() < 4
        || output.getNumChannels() != 2 || scratch.getNumChannels() != 2 || osc.buffer.getNumChannels() != 2
        || settings.count < 1 || settings.count > 2)
        return false;

    float left[2] {}, right[2] {}, gain[2] {};
    double increment[2] {};

    for (int k = 0; k < settings.count; ++k)
    {
        auto& u = osc.unison[(size_t) k];
        const auto& v = settings.voices[(size_t) k];
        increment[k] = v.frequency * u.inverseSampleRate;
        gain[k] = v.gain;
        u.pan.setTarget (v.pan);

        if (! isDirectIncrement (increment[k]) || ! (gain[k] > 0.0f) || ! std::isfinite (gain[k]) || u.pan.isRamping())
            return false;
    }

    osc.gain.setTarget (volume);

    if (osc.gain.isRamping())
        return false;

    const float level = osc.gain.next();

    if (level == 0.0f || ! std::isfinite (level))
        return false;

    const float* src = table->buffer.getReadPointer (0);
    const int tableLength = table->buffer.getNumSamples();
    float* x0 = osc.buffer.getWritePointer (0);
    float* x1 = osc.buffer.getWritePointer (1);
    float* outL = output.getWritePointer (0);
    float* outR = output.getWritePointer (1);

    osc.unison[0].panGains (osc.unison[0].pan.next(), left[0], right[0]);
    readMono (osc.unison[0].phase, increment[0], src, tableLength, x0, n);

    if (settings.count == 2)
    {
        osc.unison[1].panGains (osc.unison[1].pan.next(), left[1], right[1]);
        readMono (osc.unison[1].phase, increment[1], src, tableLength, x1, n);

        for (int m = 0; m < n; ++m)
        {
            outL[m] += (x0[m] * left[0] * gain[0] + x1[m] * left[1] * gain[1]) * level;
            outR[m] += (x0[m] * right[0] * gain[0] + x1[m] * right[1] * gain[1]) * level;
        }
    }
    else
    {
        for (int m = 0; m < n; ++m)
        {
            outL[m] += x0[m] * left[0] * gain[0] * level;
            outR[m] += x0[m] * right[0] * gain[0] * level;
        }
    }

    return true;
}

bool Voice::addSubDirect (juce::AudioBuffer<float>& output, int n) noexcept
{
    const double increment = subFrequency * inverseSampleRate;
    const auto& table = subTable->buffer;

    if (table.getNumChannels() != 1 || table.getNumSamples() < 4 || output.getNumChannels() != 2
        || scratch.getNumChannels() != 2 || ! isDirectIncrement (increment))
        return false;

    subGain.setTarget (valueOf (params->sub->volume) * 0.1f);

    if (subGain.isRamping())
        return false;

    const float level = subGain.next();

    if (level == 0.0f || ! std::isfinite (level))
        return false;

    float* x = scratch.getWritePointer (0);
    readMono (subPhase, increment, table.getReadPointer (0), table.getNumSamples(), x, n);

    float* outL = output.getWritePointer (0);
    float* outR = output.getWritePointer (1);

    for (int m = 0; m < n; ++m)
    {
        const float y = x[m] * level;
        outL[m] += y;
        outR[m] += y;
    }

    return true;
}

bool Voice::setUpFilter() noexcept
{
    if (params == nullptr || params->filter == nullptr || ! valueOf (params->filter->enable)
        || ! (static_cast<const juce::AudioProcessorParameter&> (params->filter->cutoff.get()).getValue() < 0.999f))
        return false;

    // The filter keeps the cutoff below half the rate, however far key tracking pushes it.
    const float cutoff = valueOf (params->filter->keyTracking) * noteFrequency + valueOf (params->filter->cutoff);
    filter.setCutoffAndResonance (cutoff, valueOf (params->filter->resonance));
    return true;
}

void Voice::filterAlone (juce::AudioBuffer<float>& output) noexcept
{
    const int n = output.getNumSamples();
    const int numChannels = output.getNumChannels();

    if (numChannels >= 2)
    {
        // Both channels in one loop: their filter chains are independent, so the two
        // recursions overlap instead of waiting on each other's latency.
        filter.processStereo (output.getWritePointer (0), output.getWritePointer (1), n);
    }

    for (int c = numChannels >= 2 ? 2 : 0; c < numChannels; ++c)
    {
        float* data = output.getWritePointer (c);

        for (int m = 0; m < n; ++m)
            data[m] = filter.processSample (c, data[m]);
    }
}

void Voice::renderPair (Voice* a, Voice* b, int n) noexcept
{
    Voice* const pair[2] = { a, b };
    bool filtered[2] = { false, false };
    juce::AudioBuffer<float> views[2];

    for (int k = 0; k < 2; ++k)
    {
        auto* v = pair[k];

        if (v == nullptr)
            continue;

        // What the synthesizer's render of one voice does, into the voice's own buffer.
        v->rendered.clear (0, n);
        views[k] = juce::AudioBuffer<float> (v->rendered.getArrayOfWritePointers(), v->rendered.getNumChannels(), 0, n);
        v->sourceRendered = v->renderSource (views[k]);
        filtered[k] = v->sourceRendered && v->setUpFilter();
    }

    // Two stereo voices' filters side by side: four independent recursions per sample.
    if (filtered[0] && filtered[1] && views[0].getNumChannels() == 2 && views[1].getNumChannels() == 2)
    {
        Filters::StateVariableFilter<2>::processTwoStereo (a->filter, views[0].getWritePointer (0), views[0].getWritePointer (1),
                                                          b->filter, views[1].getWritePointer (0), views[1].getWritePointer (1), n);
    }
    else
    {
        for (int k = 0; k < 2; ++k)
            if (filtered[k])
                pair[k]->filterAlone (views[k]);
    }

    for (int k = 0; k < 2; ++k)
    {
        auto* v = pair[k];

        if (v == nullptr)
            continue;

        if (v->sourceRendered)
            views[k].applyGain (v->velocityGain);

        v->applyEnvelope (views[k]);
    }
}

void Voice::prepare (int numChannels, double sampleRate, int newBlockSize)
{
    if (numChannels <= 0 || newBlockSize <= 0 || ! (sampleRate > 0.0) || ! std::isfinite (sampleRate))
        return;

    blockSize = newBlockSize;

    if (rendered.getNumChannels() != numChannels || rendered.getNumSamples() != newBlockSize)
        rendered.setSize (numChannels, newBlockSize);

    subPhases.resize ((size_t) newBlockSize);
    inverseSampleRate = 1.0 / sampleRate;
    subGain.prepare (sampleRate);

    if (scratch.getNumChannels() != numChannels || scratch.getNumSamples() != newBlockSize)
        scratch.setSize (numChannels, newBlockSize);

    for (auto& osc : oscillators)
    {
        if (osc.buffer.getNumChannels() != numChannels || osc.buffer.getNumSamples() != newBlockSize)
            osc.buffer.setSize (numChannels, newBlockSize);

        osc.gain.prepare (sampleRate);

        for (auto& u : osc.unison)
        {
            u.phases.resize ((size_t) newBlockSize);
            u.inverseSampleRate = inverseSampleRate;
            u.pan.prepare (sampleRate);
        }
    }

    filter.prepare (sampleRate);
}

} // namespace Kelo::Audio::WavetableSynth
