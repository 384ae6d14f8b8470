/*
 * Tests what ProcessorBase gives a processor with no product code: its name, a single empty
 * program, one stereo in and out bus, MIDI input only, and no state or parameter list. Without a
 * state, saving leaves the host's block as it was and restoring does nothing. Mono or stereo
 * layouts are accepted, except stereo into mono. processBlock calls prepareBlock then process with
 * denormals flushed, then gives back the host's floating-point mode. createEditor uses a static
 * factory that can be replaced, and falls back to the generic editor when it is null.
 */
#include "frame/processor/ProcessorBase.h"
#include "frame/processor/SharedBase.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#if JUCE_USE_SSE_INTRINSICS
 #include <xmmintrin.h>
#endif

using namespace Kelo;

namespace
{
using Layout = juce::AudioProcessor::BusesLayout;

// Each channel set becomes one bus, in order; an empty list gives no bus on that side.
Layout makeLayout (std::vector<juce::AudioChannelSet> ins, std::vector<juce::AudioChannelSet> outs)
{
    Layout l;
    for (auto& s : ins)
        l.inputBuses.add (s);
    for (auto& s : outs)
        l.outputBuses.add (s);
    return l;
}

/** Records the order of the block hooks and the floating-point mode they ran in. */
struct BlockProbe : Audio::ProcessorBase
{
    // Reads MXCSR inside the hook to see the mode processBlock set before the product code runs.
    void prepareBlock (juce::AudioBuffer<float>&, juce::MidiBuffer&) override
    {
        calls += "prepare ";
#if JUCE_USE_SSE_INTRINSICS
        modeInside = _mm_getcsr();
#endif
    }

    void process (juce::AudioBuffer<float>&, juce::MidiBuffer&) override { calls += "process "; }

    std::string calls;
    unsigned modeInside = 0;
};

struct MarkerEditor : juce::AudioProcessorEditor
{
    explicit MarkerEditor (juce::AudioProcessor& p) : juce::AudioProcessorEditor (p) {}
};
} // namespace

TEST (ProcessorBase, BareProcessorHasOneEmptyProgramNoTailMidiInOnlyAndNoState)
{
    Audio::ProcessorBase p;
    EXPECT_EQ (p.getName(), "Orvex-Arp");
    EXPECT_EQ (p.getNumPrograms(), 1);
    EXPECT_EQ (p.getCurrentProgram(), 0);
    EXPECT_EQ (p.getProgramName (0), "");
    EXPECT_EQ (p.getTailLengthSeconds(), 0.0);
    EXPECT_TRUE (p.acceptsMidi());
    EXPECT_FALSE (p.producesMidi());
    EXPECT_TRUE (p.hasEditor());
    EXPECT_EQ (p.getState(), nullptr);
    EXPECT_EQ (p.getParamList(), nullptr);

    EXPECT_EQ (p.getBusCount (true), 1);
    EXPECT_EQ (p.getBusCount (false), 1);
    EXPECT_EQ (p.getBus (true, 0)->getName(), "Input");
    EXPECT_EQ (p.getBus (false, 0)->getName(), "Output");
    EXPECT_EQ (p.getChannelCountOfBus (false, 0), 2);
}

TEST (ProcessorBase, WithoutStateNothingIsSavedOrRestored)
{
    Audio::ProcessorBase bare;
    Audio::Plugin::SharedBase shared;

    for (juce::AudioProcessor* p : { (juce::AudioProcessor*) &bare, (juce::AudioProcessor*) &shared })
    {
        // The block starts non-empty, so the test can tell it was left untouched rather than
        // cleared.
        juce::MemoryBlock block ("keep", 4);
        p->getStateInformation (block);
        EXPECT_EQ (block, juce::MemoryBlock ("keep", 4));

        juce::MemoryBlock blob;
        // A valid blob restored into a stateless processor must simply be ignored; reaching the
        // end without a crash is the check.
        Audio::Plugin::copyJsonToBinary (R"({"FlatParams": {}, "version": "1.0.3"})", blob);
        p->setStateInformation (blob.getData(), (int) blob.getSize());
    }
}

TEST (ProcessorBase, MonoOrStereoLayoutsAreSupportedButNotStereoIntoMono)
{
    const auto mono = juce::AudioChannelSet::mono();
    const auto stereo = juce::AudioChannelSet::stereo();
    const auto off = juce::AudioChannelSet::disabled();

    struct Case
    {
        const char* name;
        Layout layout;
        bool supported;
    };

    // Only a single mono or stereo bus on each side is accepted, and stereo in with mono out is
    // refused, as is a missing or disabled bus.
    const Case cases[] = {
        { "mono to mono", makeLayout ({ mono }, { mono }), true },
        { "mono to stereo", makeLayout ({ mono }, { stereo }), true },
        { "stereo to stereo", makeLayout ({ stereo }, { stereo }), true },
        { "stereo to mono", makeLayout ({ stereo }, { mono }), false },
        { "no input bus", makeLayout ({}, { stereo }), false },
        { "disabled input", makeLayout ({ off }, { stereo }), false },
        { "no output bus", makeLayout ({ stereo }, {}), false },
        { "5.1 output", makeLayout ({ stereo }, { juce::AudioChannelSet::create5point1() }), false },
        { "quad input", makeLayout ({ juce::AudioChannelSet::quadraphonic() }, { stereo }), false },
    };

    Audio::ProcessorBase p;
    for (const auto& c : cases)
        EXPECT_EQ (p.isBusesLayoutSupported (c.layout), c.supported) << c.name;
}

#if JUCE_USE_SSE_INTRINSICS
TEST (ProcessorBase, BlockRunsPrepareThenProcessWithoutDenormalsAndRestoresTheHostsMode)
{
    constexpr unsigned noDenormals = 0x8040; // flush-to-zero and denormals-are-zero
    // These flags may change during processing, so the mode comparison masks them out.
    constexpr unsigned statusFlags = 0x3f;   // sticky exception flags, set by any float code

    const unsigned saved = _mm_getcsr();
    // Three entry modes: both bits clear, both set, and only the lower of the two set.
    const unsigned entryModes[] = { saved & ~noDenormals, saved | noDenormals, (saved & ~noDenormals) | 0x40 };

    for (const auto entry : entryModes)
    {
        BlockProbe p;
        juce::AudioBuffer<float> buffer (2, 64);
        juce::MidiBuffer midi;

        _mm_setcsr (entry);
        p.processBlock (buffer, midi);
        const unsigned after = _mm_getcsr();
        // The test's own mode comes back before any EXPECT, so the test framework runs under it.
        _mm_setcsr (saved);

        EXPECT_EQ (p.calls, "prepare process ");
        EXPECT_EQ (p.modeInside & noDenormals, noDenormals) << std::hex << entry;
        // Whatever the host had, the mode after the block matches it, status flags aside.
        EXPECT_EQ (after & ~statusFlags, entry & ~statusFlags) << std::hex << entry;
    }
}
#endif

TEST (ProcessorBase, EditorComesFromTheReplaceableFactoryAndDefaultsToTheGenericEditor)
{
    Audio::ProcessorBase p;

    std::unique_ptr<juce::AudioProcessorEditor> generic (p.createEditor());
    EXPECT_NE (dynamic_cast<juce::GenericAudioProcessorEditor*> (generic.get()), nullptr);
    generic.reset();

    // Static because a lambda converted with + to a plain function pointer cannot capture.
    static Audio::ProcessorBase* madeFor = nullptr;
    Audio::ProcessorBase::setEditorFactory (+[] (Audio::ProcessorBase& owner) -> juce::AudioProcessorEditor* {
        madeFor = &owner;
        return new MarkerEditor (owner);
    });

    std::unique_ptr<juce::AudioProcessorEditor> replaced (p.createEditor());
    EXPECT_NE (dynamic_cast<MarkerEditor*> (replaced.get()), nullptr);
    EXPECT_EQ (madeFor, &p);
    replaced.reset();

    // Null brings back the generic editor, and keeps this factory from reaching other tests.
    Audio::ProcessorBase::setEditorFactory (nullptr);
    std::unique_ptr<juce::AudioProcessorEditor> back (p.createEditor());
    EXPECT_NE (dynamic_cast<juce::GenericAudioProcessorEditor*> (back.get()), nullptr);
}
