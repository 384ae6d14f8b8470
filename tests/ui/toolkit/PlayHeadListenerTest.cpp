#include "ToolkitTestSupport.h"

#include "tests/engine/RenderExpect.h"
#include "ui/toolkit/sequencer/NotePlayHeadListener.h"

#include <gtest/gtest.h>

#include <limits>

using namespace Kelo;
using namespace Kelo::GUI::Sequencer;
using Kelo::Sequencer::Modifiers::StepPulseSequencer;

namespace
{
class NoteBox : public juce::Component
{
public:
    void paint (juce::Graphics&) override {}
};

using Kelo::Check::step;

/** Two touching notes, [0.25, 0.5) and [0.5, 0.75), and a note of zero length at 0.8. */
class PlayHeadTest : public testing::Test
{
protected:
    PlayHeadTest()
    {
        sequencer.steps = { step (0.25, 0.25, 64), step (0.5, 0.25, 64), step (0.8, 0.0, 64) };
        for (size_t i = 0; i < 3; ++i)
            listeners.push_back (std::make_unique<NotePlayHeadIndexListener> (sequencer, i, boxes[i]));
    }

    /** Moves the play head as the audio thread would and runs the poll. */
    void play (int state, double position)
    {
        sequencer.playHead->state.store (state);
        sequencer.playHead->position.store (position);
        TK::pollListenersNow();
    }

    std::vector<bool> lit() const
    {
        std::vector<bool> out;
        for (auto& l : listeners)
            out.push_back (l->isPlaying);
        return out;
    }

    StepPulseSequencer sequencer;
    NoteBox boxes[3];
    std::vector<std::unique_ptr<NotePlayHeadIndexListener>> listeners;
};
} // namespace

TEST_F (PlayHeadTest, NotesLightWhileThePlayHeadIsInsideThem)
{
    struct Case
    {
        const char* name;
        int state;
        double position;
        std::vector<bool> expected;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    const Case cases[] = {
        { "inside the first", 0, 0.3, { true, false, false } },
        // At the common boundary only the later note sounds.
        { "exactly at the boundary", 0, 0.5, { false, true, false } },
        { "exactly at the first's start", 0, 0.25, { true, false, false } },
        { "exactly at the second's end", 0, 0.75, { false, false, false } },
        { "on the zero-length note", 0, 0.8, { false, false, false } },
        { "stopped, position inside", 1, 0.3, { false, false, false } },
        { "inside the second again", 0, 0.6, { false, true, false } },
        // The poll takes a NaN for no change at all.
        { "NaN position", 0, nan, { false, true, false } },
        // An infinite position reads as 0: before every note.
        { "infinite position", 0, inf, { false, false, false } },
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        play (c.state, c.position);
        EXPECT_EQ (lit(), c.expected);
    }
}

TEST_F (PlayHeadTest, ALitNoteGoesDarkWhenTheTransportStops)
{
    play (0, 0.3);
    ASSERT_TRUE (listeners[0]->isPlaying);
    play (1, 0.3);
    EXPECT_FALSE (listeners[0]->isPlaying);
}

TEST_F (PlayHeadTest, AnIndexBeyondTheListIsNeverLit)
{
    NoteBox box;
    NotePlayHeadIndexListener stale (sequencer, 3, box);
    sequencer.steps.clear(); // the notes changed before the boxes were rebuilt
    play (0, 0.3);
    EXPECT_FALSE (stale.isPlaying);
    EXPECT_FALSE (listeners[0]->isPlaying);
}
