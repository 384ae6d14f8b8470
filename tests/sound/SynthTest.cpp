// The preview synthesizer and its voices: which voice a note takes or steals, and what a
// rendered note sounds like (pitch, envelope, pan, filter, sub), with blocks split at MIDI
// events and host blocks longer than prepared.
#include "tests/sound/SynthTestSupport.h"

#include "core/files/Files.h"

#include <gtest/gtest.h>

#include <vector>

using namespace Kelo;
using Kelo::Test::SynthRig;
using Audio::WavetableSynth::Voice;

namespace
{
// One MIDI action for feed to send. For pedalDown, note is ignored and controller 64 is sent at
// 127.
struct Event
{
    enum Kind { on, off, pedalDown } kind;
    int note;
    // Defaults to 1, so held() and most case lists leave the channel out.
    int channel = 1;
};

// Sends each event on its own at offset 0 of a separate 32-sample render, so the synth takes the
// events one block at a time, in list order. Note-ons always use velocity 100.
void feed (SynthRig& rig, const std::vector<Event>& events)
{
    for (const auto& e : events)
    {
        juce::MidiBuffer m;
        if (e.kind == Event::on)
            m.addEvent (juce::MidiMessage::noteOn (e.channel, e.note, (juce::uint8) 100), 0);
        else if (e.kind == Event::off)
            m.addEvent (juce::MidiMessage::noteOff (e.channel, e.note), 0);
        else
            m.addEvent (juce::MidiMessage::controllerEvent (e.channel, 64, 127), 0);
        rig.render (32, m);
    }
}

// Note-ons only, all on channel 1, in the order given, so voices fill in that order.
std::vector<Event> held (std::initializer_list<int> notes)
{
    std::vector<Event> out;
    for (int n : notes)
        out.push_back ({ Event::on, n });
    return out;
}

// Takes a by value so case lists can chain held (...) with extra offs or a pedal event without
// changing their inputs.
std::vector<Event> operator+ (std::vector<Event> a, const std::vector<Event>& b)
{
    a.insert (a.end(), b.begin(), b.end());
    return a;
}
} // namespace

TEST (SynthVoices, ANoteTakesAFreeVoiceOrStealsInTheStealersOrder)
{
    // Voices are filled in array order; a long release keeps released voices active.
    struct Case
    {
        const char* what;
        int voices;
        std::vector<Event> before;
        int newNote;
        // Index of the voice in the synth's voice array that must end up playing newNote.
        int expectedVoice;
    };
    // Every case builds a fresh rig, feeds before, then newNote. In "free voice first", 60 and 64
    // take v0 and v1, so 50 lands on v2. With two voices held by 60 and 72, both are protected and
    // the higher one goes. With one voice, the note on it is the lowest and it goes.
    const std::vector<Case> cases {
        { "free voice first", 4, held ({ 60, 64 }), 50, 2 },
        // low 60 (v0) and top 72 (v3) are protected; the oldest other is v1.
        { "all held: oldest that is neither lowest nor highest", 4, held ({ 60, 64, 67, 72 }), 50, 1 },
        { "same key takes its voice, even the lowest", 4, held ({ 60, 64, 67, 72 }), 60, 0 },
        { "same key takes its voice, even the highest", 4, held ({ 60, 64, 67, 72 }), 72, 3 },
        { "released before held", 4, held ({ 60, 64, 67, 72 }) + std::vector<Event> { { Event::off, 67 } }, 50, 2 },
        { "oldest released of two", 4, held ({ 60, 64, 67, 72 }) + std::vector<Event> { { Event::off, 67 }, { Event::off, 64 } }, 50, 1 },
        // Released 60 leaves the protection to 64 (low) and 72 (top).
        { "a released lowest note loses its protection", 4, held ({ 60, 64, 67, 72 }) + std::vector<Event> { { Event::off, 60 } }, 50, 0 },
        // Pedal down, key 64 up: sustained, not held by its key, not released.
        { "sustained before held", 4, std::vector<Event> { { Event::pedalDown, 0 } } + held ({ 60, 64, 67, 72 }) + std::vector<Event> { { Event::off, 64 } }, 50, 1 },
        { "only the two protected: the highest goes", 2, held ({ 60, 72 }), 65, 1 },
        { "one voice: it is the lowest and goes", 1, held ({ 60 }), 65, 0 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        SynthRig rig (c.voices);
        rig.envelope.release = 1.0f;
        feed (rig, c.before);
        feed (rig, held ({ c.newNote }));
        EXPECT_EQ (rig.synth.getVoice (c.expectedVoice).getCurrentlyPlayingNote().initialNote, c.newNote);
        // The expected stamp is the number of note-ons in before: the event count, minus one when
        // the list opens with the pedal, minus every off. For "sustained before held" that is 6 -
        // 1 - 1 = 4. This only holds if stamps start at 0 and only note-ons move them.
        EXPECT_EQ (rig.synth.getVoice (c.expectedVoice).noteOnTime, (juce::uint32) (c.before.size() - (c.before.size() && c.before[0].kind == Event::pedalDown ? 1 : 0)
                                                                                    - std::count_if (c.before.begin(), c.before.end(), [] (const Event& e) { return e.kind == Event::off; })))
            << "the new note carries the next stamp";
    }
}

TEST (SynthVoices, The65thNoteOn64VoicesTakesTheOldestInnerNote)
{
    SynthRig rig (64);
    std::vector<Event> notes;
    // Notes 30 to 93 inclusive: 64 note-ons, which fill voices 0 to 63 in order and leave no voice
    // free.
    for (int n = 30; n < 94; ++n)
        notes.push_back ({ Event::on, n });
    feed (rig, notes);
    EXPECT_EQ (rig.synth.getNumActiveVoices(), 64);
    // Note 20 has to steal. 30 on v0 is the lowest and 93 on v63 the highest, so the oldest
    // remaining note is 31 on v1.
    feed (rig, held ({ 20 }));
    EXPECT_EQ (rig.synth.getVoice (1).getCurrentlyPlayingNote().initialNote, 20) << "31 was the oldest inner note";
    EXPECT_EQ (rig.synth.getVoice (0).getCurrentlyPlayingNote().initialNote, 30);
    EXPECT_EQ (rig.synth.getVoice (63).getCurrentlyPlayingNote().initialNote, 93);
}

TEST (SynthRender, ANoteSoundsAtItsPitchForEveryOctaveAndTuning)
{
    // The case 81, -3, 24 expects 440 Hz. That needs octave to move 12 semitones and tune 1
    // semitone per unit: 81 - 36 + 24 = 69.
    struct Case { int note; int octave; int tune; double hz; };
    const Case cases[] { { 69, 0, 0, 440.0 }, { 57, 0, 0, 220.0 }, { 69, 1, 0, 880.0 }, { 81, -3, 24, 440.0 }, { 60, 0, 0, 261.6256 } };
    for (const auto& c : cases)
    {
        SynthRig rig (4);
        auto& osc = rig.params.synth.oscillators.oscillators[0];
        SynthRig::set (osc.octave.get(), (float) c.octave);
        SynthRig::set (osc.tune.get(), (float) c.tune);
        juce::MidiBuffer m;
        m.addEvent (juce::MidiMessage::noteOn (1, c.note, (juce::uint8) 127), 0);
        // 52800 samples: the first 4800 (0.1 s at 48 kHz) cover the attack and are skipped, then
        // exactly one second is counted. The tolerance of 3 crossings is about 1.5 Hz.
        const auto out = rig.render (48000 + 4800, m);
        // One second after the attack: two zero crossings per cycle.
        EXPECT_NEAR (Kelo::Test::zeroCrossings (out, 0, 4800, 4800 + 48000), 2.0 * c.hz, 3.0) << "note " << c.note;
    }
}

TEST (SynthRender, EnvelopeRisesAndReleasesOnTimeAndFreesTheVoice)
{
    SynthRig rig (4);
    // By the expectations below, the first value acts as a 0.1 s rise and the fifth as a 0.05 s
    // release.
    rig.envelope = { 0.1f, 0.0f, 1.0f, 1.0f, 0.05f, false };
    juce::MidiBuffer m;
    m.addEvent (juce::MidiMessage::noteOn (1, 69, (juce::uint8) 127), 0);
    // Key up at sample 24000, which is 0.5 s in. The render runs to 30000, so there are 6000
    // samples after the release starts.
    m.addEvent (juce::MidiMessage::noteOff (1, 69), 24000);
    const auto out = rig.render (30000, m);

    // The reference level comes from 12000 to 24000, after the rise ends and before the key goes
    // up.
    const float full = Kelo::Test::rms (out, 0, 12000, 24000);
    // A 480-sample window centred on sample 2400, which is 0.05 s at 48 kHz, or half of the 0.1 s
    // rise.
    EXPECT_NEAR (Kelo::Test::rms (out, 0, 2400 - 240, 2400 + 240) / full, 0.5f, 0.05f) << "half way up after 0.05 s";
    EXPECT_NEAR (Kelo::Test::rms (out, 0, 24000 + 1200 - 120, 24000 + 1200 + 120) / full, 0.5f, 0.06f) << "half way down 0.025 s after the key";
    // Starts at 26440, 40 samples past the end of the 0.05 s release (2400 samples), and runs 3560
    // samples to the end of the buffer.
    EXPECT_EQ (out.getMagnitude (0, 24000 + 2400 + 40, 30000 - 24000 - 2440), 0.0f) << "silent after 0.05 s of release";
    EXPECT_EQ (rig.synth.getNumActiveVoices(), 0) << "the voice is free again";
}

TEST (SynthRender, PanLawIsEqualPowerAndUnisonSpreadsAndDetunes)
{
    // Unison 1: one centred voice at gain 1, each channel 0.7071 of the unpanned mono output.
    SynthRig stereo (2);
    // One output channel: the unpanned reference the stereo levels are compared against.
    SynthRig mono (2, 1);
    juce::MidiBuffer m;
    m.addEvent (juce::MidiMessage::noteOn (1, 69, (juce::uint8) 127), 0);
    const auto s = stereo.render (9600, m);
    const auto o = mono.render (9600, m);
    EXPECT_NEAR (Kelo::Test::rms (s, 0, 4800, 9600), Kelo::Test::rms (s, 1, 4800, 9600), 1e-6f);
    // 0.70710677 is 1/sqrt(2). Equal-power panning gives each side of a centred voice that share
    // of the mono level.
    EXPECT_NEAR (Kelo::Test::rms (s, 0, 4800, 9600) / Kelo::Test::rms (o, 0, 4800, 9600), 0.70710677f, 1e-4f);

    // Unison 2 at full spread: 0.1 semitone down fully left, 0.1 up fully right, gain 0.5.
    SynthRig wide (2);
    SynthRig::set (wide.params.unison.get(), 2.0f);
    SynthRig::set (wide.params.unisonAmount.get(), 1.0f);
    // 4800 samples skipped, then two seconds counted, so each channel should cross zero 4 × its
    // frequency.
    const auto w = wide.render (96000 + 4800, m);
    // 440 × 2^(-0.1/12) ≈ 437.47 Hz gives about 1749.9 crossings. The right side, at about 442.55
    // Hz, gives about 1770.2. The 20-crossing gap is far wider than the tolerance of 3, so a
    // swapped or undetuned side fails.
    EXPECT_NEAR (Kelo::Test::zeroCrossings (w, 0, 4800, 4800 + 96000), 4.0 * 440.0 * std::pow (2.0, -0.1 / 12.0), 3.0);
    EXPECT_NEAR (Kelo::Test::zeroCrossings (w, 1, 4800, 4800 + 96000), 4.0 * 440.0 * std::pow (2.0, 0.1 / 12.0), 3.0);
    // At full spread each side holds one voice fully panned at gain 0.5, so that side is half the
    // mono level.
    EXPECT_NEAR (Kelo::Test::rms (w, 0, 4800, 9600) / Kelo::Test::rms (o, 0, 4800, 9600), 0.5f, 0.01f);

    // Spread 0: both detuned voices centred.
    SynthRig narrow (2);
    SynthRig::set (narrow.params.unison.get(), 2.0f);
    SynthRig::set (narrow.params.unisonAmount.get(), 0.0f);
    const auto n = narrow.render (9600, m);
    EXPECT_NEAR (Kelo::Test::rms (n, 0, 4800, 9600), Kelo::Test::rms (n, 1, 4800, 9600), 1e-5f);
}

TEST (SynthRender, FilterDampsAndKeyTrackedCutoffsPastNyquistStayStable)
{
    // Renders a saw at one setting and returns the RMS of channel 0 over the second half of the
    // 0.2 s render. Every sample of both channels must also be finite, which catches a filter that
    // blows up to infinity or NaN.
    auto sawRms = [] (bool filterOn, float cutoff, float tracking, double rate, int note, float resonance = 0.7f)
    {
        SynthRig rig (2, 2, rate);
        auto& osc = rig.params.synth.oscillators.oscillators[0];
        SynthRig::set (osc.type.get(), (float) SynthRig::tableIndex ("Basics - Saw.wav"));
        SynthRig::set (rig.params.synth.filter.enable.get(), filterOn ? 1.0f : 0.0f);
        SynthRig::set (rig.params.synth.filter.cutoff.get(), cutoff);
        SynthRig::set (rig.params.synth.filter.keyTracking.get(), tracking);
        SynthRig::set (rig.params.synth.filter.resonance.get(), resonance);
        juce::MidiBuffer m;
        m.addEvent (juce::MidiMessage::noteOn (1, note, (juce::uint8) 127), 0);
        const auto out = rig.render (9600, m);
        for (int c = 0; c < 2; ++c)
            for (int i = 0; i < 9600; ++i)
                EXPECT_TRUE (std::isfinite (out.getSample (c, i)));
        return Kelo::Test::rms (out, 0, 4800, 9600);
    };

    // A 440 Hz saw through a 150 Hz two-stage low-pass keeps little of its level.
    const float open = sawRms (false, 8000.0f, 1.0f, 48000.0, 69);
    EXPECT_LT (sawRms (true, 150.0f, 0.0f, 48000.0, 69), 0.2f * open) << "a low cutoff takes the harmonics";
    EXPECT_GT (sawRms (true, 6000.0f, 0.0f, 48000.0, 69), 0.8f * open) << "a high cutoff keeps most of them";
    // A tolerance of 1e-6 means the top cutoff has to skip the filter entirely, not just come
    // close to the open level.
    EXPECT_NEAR (sawRms (true, 12000.0f, 0.0f, 48000.0, 69), open, 1e-6f) << "cutoff at its top bypasses the filter";

    // Note 127 (12.5 kHz) tracked onto 11 kHz: 23.5 kHz, past half of 22050 Hz and of 44100 Hz.
    for (double rate : { 22050.0, 44100.0 })
    {
        // Resonance 3.0 pushes the filter towards its least stable setting. The tracked cutoff
        // lies above Nyquist at both rates: 11025 Hz and 22050 Hz.
        const float r = sawRms (true, 11000.0f, 1.0f, rate, 127, 3.0f);
        // The finiteness checks inside sawRms already cover NaN. This bound catches output that
        // stays finite but grows.
        EXPECT_LT (r, 2.0f) << rate;
    }
}

TEST (SynthRender, StereoShortcutsMatchTheGeneralPathToTheBit)
{
    // On two channels the voices take their one-pass paths and run their filters in pairs;
    // with a third channel every voice takes the general path alone. Channels 0 and 1 must not
    // differ by a bit, through odd voice counts, releases, bends, ramps and short blocks.
    auto setUp = [] (SynthRig& rig)
    {
        auto& p = rig.params;
        for (int i = 0; i < 2; ++i)
        {
            auto& osc = p.synth.oscillators.oscillators[(size_t) i];
            SynthRig::set (osc.enable.get(), 1.0f);
            SynthRig::set (osc.type.get(), (float) SynthRig::tableIndex (i == 0 ? "Basics - Saw.wav" : "Basics - Square.wav"));
            SynthRig::set (osc.octave.get(), (float) i);
            SynthRig::set (osc.volume.get(), i == 0 ? 0.7f : 0.25f); // linear gains
        }
        SynthRig::set (p.unison.get(), 2.0f);
        SynthRig::set (p.unisonAmount.get(), 0.4f);
        SynthRig::set (p.synth.sub.volume.get(), 0.125f);
        SynthRig::set (p.synth.sub.octave.get(), -1.0f);
        SynthRig::set (p.synth.filter.enable.get(), 1.0f);
        SynthRig::set (p.synth.filter.cutoff.get(), 2500.0f);
        SynthRig::set (p.synth.filter.resonance.get(), 1.7f);
        rig.envelope = { 0.005f, 0.0f, 0.2f, 0.5f, 0.05f, false };
    };

    // 61 does not divide 6000, so blocks end at odd positions, the last one of each render is 22
    // samples long, and events fall inside blocks.
    for (int block : { 512, 61 })
    {
        // Same voice count and block size. Only the channel count differs, which picks the path
        // being compared.
        SynthRig stereo (8, 2, 48000.0, block);
        SynthRig wide (8, 3, 48000.0, block);
        setUp (stereo);
        setUp (wide);

        juce::MidiBuffer first;
        for (int k = 0; k < 5; ++k)
            first.addEvent (juce::MidiMessage::noteOn (1, 40 + 7 * k, (juce::uint8) (60 + 10 * k)), 37 * k);
        first.addEvent (juce::MidiMessage::noteOff (1, 47), 3000);
        // 9000 is above the wheel centre of 8192, so every voice bends upwards from sample 4000 to
        // the end.
        first.addEvent (juce::MidiMessage::pitchWheel (1, 9000), 4000);

        juce::MidiBuffer second;
        second.addEvent (juce::MidiMessage::noteOn (1, 90, (juce::uint8) 127), 100);
        second.addEvent (juce::MidiMessage::noteOff (1, 54), 2000);

        std::vector<juce::AudioBuffer<float>> outs;
        // Both rigs get the same calls in the same order, so any difference in channels 0 and 1
        // comes from the path that the channel count chose.
        for (auto* rig : { &stereo, &wide })
        {
            auto a = rig->render (6000, first, block);
            // Moves the pans and the volumes: ramps run through the next block.
            SynthRig::set (rig->params.unisonAmount.get(), 0.9f);
            SynthRig::set (rig->params.synth.oscillators.oscillators[0].volume.get(), 0.5f);
            SynthRig::set (rig->params.synth.sub.volume.get(), 0.35f);
            auto b = rig->render (6000, second, block);
            // The third channel of the wide rig is dropped. Only the two channels both rigs share
            // are compared.
            juce::AudioBuffer<float> both (2, 12000);
            for (int c = 0; c < 2; ++c)
            {
                both.copyFrom (c, 0, a, c, 0, 6000);
                both.copyFrom (c, 6000, b, c, 0, 6000);
            }
            outs.push_back (both);
        }

        // Guards against silence: two silent outputs would also differ in no sample.
        EXPECT_GT (Kelo::Test::rms (outs[0], 0, 0, 12000), 0.01f) << block;
        int differing = 0;
        for (int c = 0; c < 2; ++c)
            for (int i = 0; i < 12000; ++i)
                differing += outs[0].getSample (c, i) != outs[1].getSample (c, i) ? 1 : 0;
        EXPECT_EQ (differing, 0) << block;
    }
}

TEST (SynthRender, WithEveryOscillatorOffTheSubStillSoundsAtATenthOfItsVolume)
{
    SynthRig rig (2);
    // Oscillator 0 is the only one the rig enables, so turning it off leaves the sub alone.
    SynthRig::set (rig.params.synth.oscillators.oscillators[0].enable.get(), 0.0f);
    SynthRig::set (rig.params.synth.sub.volume.get(), 1.0f);
    SynthRig::set (rig.params.synth.sub.octave.get(), 0.0f);
    juce::MidiBuffer m;
    m.addEvent (juce::MidiMessage::noteOn (1, 69, (juce::uint8) 127), 0);
    const auto out = rig.render (9600, m);
    // A tenth of the sub's full volume, centred by the equal-power pan: 0.1 × 0.7071 ≈ 0.0707.
    EXPECT_NEAR (Kelo::Test::rms (out, 0, 4800, 9600), 0.1f * 0.70710677f, 1e-3f);
    // At octave 0 the sub sounds at the note's pitch: 2 × 440 × 0.2 s = 176 crossings on channel
    // 1.
    EXPECT_NEAR (Kelo::Test::zeroCrossings (out, 1, 0, 9600), 2.0 * 440.0 * 0.2, 2.0);
}

TEST (SynthRender, VelocityScalesFromATenthToUnity)
{
    auto level = [] (int velocity)
    {
        SynthRig rig (2);
        juce::MidiBuffer m;
        m.addEvent (juce::MidiMessage::noteOn (1, 69, (juce::uint8) velocity), 0);
        return Kelo::Test::rms (rig.render (9600, m), 0, 4800, 9600);
    };
    const float top = level (127);
    // The expected ratios are about 0.1071 for velocity 1 and 0.5500 for velocity 64, measured
    // against velocity 127.
    EXPECT_NEAR (level (1) / top, 0.1f + 129.0f * 0.9f / 16383.0f, 1e-3f);
    EXPECT_NEAR (level (64) / top, 0.1f + 8192.0f * 0.9f / 16383.0f, 1e-3f);
}

TEST (SynthBlocks, EventsSplitTheBlockButNotCloserThan32Samples)
{
    // Note-ons at 5 and 15: the block splits at 5 and both start there.
    SynthRig apart (4), together (4);
    juce::MidiBuffer a, t;
    a.addEvent (juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100), 5);
    a.addEvent (juce::MidiMessage::noteOn (1, 67, (juce::uint8) 100), 15);
    t.addEvent (juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100), 5);
    t.addEvent (juce::MidiMessage::noteOn (1, 67, (juce::uint8) 100), 5);
    const auto x = apart.render (512, a);
    const auto y = together.render (512, t);
    // No sound before sample 5, where the first event splits the block.
    EXPECT_EQ (x.getMagnitude (0, 0, 5), 0.0f);
    EXPECT_GT (x.getMagnitude (0, 5, 10), 0.0f);
    // Note 67 at 15 is closer than 32 samples to the split at 5, so it must start at 5 as well.
    // This makes every sample match the rig that starts both notes at 5.
    for (int i = 0; i < 512; ++i)
        ASSERT_FLOAT_EQ (x.getSample (0, i), y.getSample (0, i)) << i;
}

TEST (SynthBlocks, HostBlocksLongerThanPreparedAreRenderedInPieces)
{
    juce::MidiBuffer m;
    m.addEvent (juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100), 5);
    m.addEvent (juce::MidiMessage::noteOn (1, 64, (juce::uint8) 90), 700);
    m.addEvent (juce::MidiMessage::noteOff (1, 60), 1500);

    SynthRig small (8, 2, 48000.0, 64);
    SynthRig large (8, 2, 48000.0, 2048);
    SynthRig::set (small.params.unison.get(), 2.0f);
    SynthRig::set (large.params.unison.get(), 2.0f);
    for (auto* rig : { &small, &large })
        SynthRig::set (rig->params.synth.filter.enable.get(), 1.0f);

    // Each 2000-sample host block is longer than the 64 the small synth was prepared for. The
    // large synth takes it in one pass, so any error at the piece boundaries shows up as a
    // difference.
    const auto x = small.render (2000, m, 2000); // 2000-sample host blocks on a 64-sample synth
    const auto y = large.render (2000, m, 2000);
    EXPECT_GT (x.getMagnitude (0, 0, 2000), 0.0f);
    for (int c = 0; c < 2; ++c)
        for (int i = 0; i < 2000; ++i)
            ASSERT_NEAR (x.getSample (c, i), y.getSample (c, i), 1e-6f) << c << " " << i;
}

TEST (SynthBlocks, BeforePrepareTheOutputIsSilentAndPrepareCutsSoundingNotes)
{
    Audio::WavetableSynth::Synth unprepared (4);
    juce::AudioBuffer<float> b (2, 64);
    // A non-zero sample in the input, so the check shows the output was cleared and not just left
    // alone.
    b.setSample (0, 3, 1.0f);
    juce::MidiBuffer m;
    m.addEvent (juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100), 0);
    unprepared.renderNextBlock (b, m);
    // getMagnitude with no channel argument checks both channels over all 64 samples.
    EXPECT_EQ (b.getMagnitude (0, 64), 0.0f);

    SynthRig rig (4);
    // A one-second release keeps the voices active after their keys, so prepare is what must free
    // them.
    rig.envelope.release = 1.0f;
    feed (rig, held ({ 60, 64 }));
    EXPECT_EQ (rig.synth.getNumActiveVoices(), 2);
    rig.synth.prepare (2, 48000.0, 512);
    EXPECT_EQ (rig.synth.getNumActiveVoices(), 0);
}

TEST (SynthMidi, PitchBendOnAnyChannelBendsEverySoundingVoice)
{
    SynthRig rig (4);
    // The two notes are on channels 1 and 5, and they land on voices 0 and 1.
    feed (rig, { { Event::on, 69, 1 }, { Event::on, 60, 5 } });
    juce::MidiBuffer m;
    m.addEvent (juce::MidiMessage::pitchWheel (5, 16383), 0);
    rig.render (32, m);
    // Full wheel at 16383 is 8191/8192 of the way up from centre. With the two-semitone range
    // these expectations assume, 440 Hz becomes about 493.87 Hz. The bend arrives on channel 5
    // only, yet voice 0 plays on channel 1.
    EXPECT_NEAR (rig.synth.getVoice (0).getNoteFrequency(), 440.0f * std::pow (2.0f, 2.0f * 8191.0f / 8192.0f / 12.0f), 0.05f);
    EXPECT_NEAR (rig.synth.getVoice (1).getNoteFrequency(), 261.6256f * std::pow (2.0f, 2.0f * 8191.0f / 8192.0f / 12.0f), 0.05f);
}

TEST (SynthMidi, ControllersAreStoredAndProgramChangesIgnored)
{
    SynthRig rig (2);
    juce::MidiBuffer m;
    m.addEvent (juce::MidiMessage::controllerEvent (3, 7, 127), 0);
    m.addEvent (juce::MidiMessage::controllerEvent (3, 1, 0), 0);
    m.addEvent (juce::MidiMessage::programChange (1, 5), 0);
    rig.render (32, m);
    // Controller values are stored scaled from 0..127 to 0..1.
    EXPECT_FLOAT_EQ (rig.synth.getControllerValue (7), 1.0f);
    EXPECT_FLOAT_EQ (rig.synth.getControllerValue (1), 0.0f);
    rig.synth.handleController (1, 200, 64); // a malformed controller number is ignored
    rig.synth.handleController (1, -1, 64);
    // Neither malformed controller call starts a voice.
    EXPECT_EQ (rig.synth.getNumActiveVoices(), 0);

    // Sustain holds a released key until the pedal goes up.
    feed (rig, { { Event::pedalDown, 0 }, { Event::on, 60 }, { Event::off, 60 } });
    // 4800 samples, far longer than the rig's default 0.005 s release (240 samples at 48 kHz). A
    // voice that was only released would be free by now, so the voice still active is the
    // sustained one.
    rig.render (4800);
    EXPECT_EQ (rig.synth.getNumActiveVoices(), 1);
    juce::MidiBuffer up;
    // Controller 64 at 0 lifts the pedal. The release then runs out within the 4800 samples.
    up.addEvent (juce::MidiMessage::controllerEvent (1, 64, 0), 0);
    rig.render (4800, up);
    EXPECT_EQ (rig.synth.getNumActiveVoices(), 0);
}

TEST (SynthVoiceCount, DeveloperFileIsReadAsALeadingNumberWithinBounds)
{
    struct Case { const char* text; int voices; };
    // Leading spaces and a plus sign are accepted and trailing text is ignored. Text without a
    // number, an empty string and negative values give 0, and large values are clamped to 256.
    const Case cases[] { { "8", 8 }, { "  12 voices", 12 }, { "+3", 3 }, { "abc", 0 }, { "", 0 }, { "-5", 0 },
                         { "256", 256 }, { "257", 256 }, { "99999999999999999999", 256 } };
    for (const auto& c : cases)
        EXPECT_EQ (Audio::WavetableSynth::Synth::parseVoiceCount (c.text), c.voices) << c.text;

    const auto file = Files::getSpecialLocation (juce::File::userDesktopDirectory).getChildFile ("Voices.txt");
    // Before the test writes the file, the voice count read is 64.
    EXPECT_EQ (Audio::WavetableSynth::Synth::readVoiceCount(), 64);
    file.getParentDirectory().createDirectory();
    file.replaceWithText ("8");
    // The default constructor reads the file, so writing "8" yields a synth with 8 voices.
    EXPECT_EQ (Audio::WavetableSynth::Synth().getNumVoices(), 8);
    // Removed so later runs, and the 64 expected above, are not affected by this file.
    file.deleteFile();
}

TEST (WavetableRead, EmptyTablesAndPhasesOutsideTheCycleReadSafely)
{
    const float table[] { 0.0f, 1.0f, 0.0f, -1.0f };
    // A null table of size 0 reads as 0.
    EXPECT_EQ (Audio::WavetableSynth::readTable (nullptr, 0, 0.5), 0.0f);
    EXPECT_EQ (Audio::WavetableSynth::readTable (table, 4, 1.6), 0.0f);
    // Phases of 1 or more have fixed expected results, and NaN reads as 0.
    EXPECT_EQ (Audio::WavetableSynth::readTable (table, 4, 1.2), -1.0f);
    EXPECT_FLOAT_EQ (Audio::WavetableSynth::readTable (table, 4, 1.0 / 3.0), 1.0f);
    EXPECT_EQ (Audio::WavetableSynth::readTable (table, 4, std::nan ("")), 0.0f);
}
