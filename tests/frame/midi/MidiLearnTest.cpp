/*
 * Tests the MIDI-learn path. A ParamMidiCCHandler matches one controller number on any channel and
 * writes value/127 into a host parameter. A DefaultMidiLearner goes from arm to capture and, on
 * updateFlag, turns a captured controller into such a handler inside a State. The Dispatcher
 * splits each block around messages that handlers match, calling a render callback before them. A
 * Section publishes the handler list through a ring to the audio side. The last tests drive
 * learning through the message loop, one with a separate audio thread running at the same time.
 */
#include "core/realtime/GarbageCollector.h"
#include "frame/midi/learn/DefaultMidiLearner.h"
#include "frame/midi/learn/Dispatcher.h"
#include "frame/midi/learn/ParamMidiHandler.h"
#include "frame/midi/learn/Section.h"

#include "tests/frame/midi/LearnTestSupport.h"
#include "tests/frame/midi/MidiTestSupport.h"
#include "tests/support/MessageLoop.h"
#include "tests/support/NotifyCounter.h"

#include <gtest/gtest.h>

#include <atomic>
#include <sstream>
#include <thread>

using namespace Kelo;
using namespace Kelo::Test;
using Kelo::Audio::Plugin::DefaultMidiLearner;
using Kelo::Audio::Plugin::ParamMidiCCHandler;
using Kelo::Midi::Learn::Dispatcher;
using Kelo::Midi::Learn::LearnerInterface;
using Kelo::Midi::Learn::Section;
using Kelo::Midi::Learn::State;

namespace
{
// Builds a juce::MidiMessage from the raw bytes, with the event's sample position as its
// timestamp.
juce::MidiMessage message (const Ev& e)
{
    return juce::MidiMessage (e.bytes.data(), (int) e.bytes.size(), (double) e.pos);
}

// Each event is followed by a space, so the expected log strings below end with a space after the
// last event.
std::string describe (const std::vector<Ev>& events)
{
    std::ostringstream s;
    for (const auto& e : events)
        s << e << " ";
    return s.str();
}
} // namespace

// Only the controller number decides a match, not the channel. A note-on, a pitch bend carrying
// the same data byte, or a control change with no value byte never matches.
TEST (ParamMidiCCHandler, MatchesItsControllerOnAnyChannel)
{
    HostParam p;
    ParamMidiCCHandler handler (&p, 64);

    struct Case
    {
        Ev e;
        bool matches;
    };
    const Case cases[] = {
        { cc (1, 64, 0), true },       { cc (16, 64, 127), true }, { cc (1, 65, 64), false },
        { on (1, 64, 100), false },    { raw ({ 0xE0, 64, 64 }), false },
        { raw ({ 0xB0, 64 }), false }, // cut short: no value to read
    };

    for (const auto& c : cases)
        EXPECT_EQ (handler.matches (message (c.e)), c.matches) << c.e;
}

// The parameter receives value divided by 127 whatever the channel: 64/127 ≈ 0.50394, 1/127 ≈
// 0.007874, and 127 gives exactly 1.
TEST (ParamMidiCCHandler, SetsTheParameterToValueOver127)
{
    struct Case
    {
        int channel, value;
        float expected;
    };
    const Case cases[] = { { 1, 0, 0.0f }, { 5, 64, 0.5039f }, { 16, 127, 1.0f }, { 10, 1, 0.007874f } };

    for (const auto& c : cases)
    {
        // A fresh parameter and handler per case, so no earlier case's value can satisfy the
        // check.
        HostParam p;
        ParamMidiCCHandler handler (&p, 64);
        handler.handle (message (cc (c.channel, 64, c.value)));
        EXPECT_NEAR (p.value.load(), c.expected, 1e-4f) << "value " << c.value;
    }
}

// After each step the test checks the learn state, the capture count and the number of handlers.
// The states 0, 1 and 2 follow idle, armed and captured as the later tests name them.
TEST (MidiLearner, StateTransitions)
{
    enum class Step
    {
        arm,
        capture,
        update
    };
    struct Action
    {
        Step step;
        Ev e;
        // count is the learner's captureCount, which arming does not reset: in the last scenario
        // it stays 1 across the second arm.
        int32_t state, count;
        size_t handlers;
    };
    struct Scenario
    {
        const char* name;
        std::vector<Action> actions;
    };
    // A note capture is counted but makes no handler, and updateFlag returns the learner to armed.
    // A second capture while already captured is ignored. A capture while idle does nothing.
    const Scenario scenarios[] = {
        { "armed, captured controller, learnt and idle",
          { { Step::arm, {}, 1, 0, 0 }, { Step::capture, cc (3, 20, 5), 2, 1, 0 }, { Step::update, {}, 0, 1, 1 } } },
        { "captured note re-arms; the following controller is learnt",
          { { Step::arm, {}, 1, 0, 0 },
            { Step::capture, on (1, 60, 100), 2, 1, 0 },
            { Step::update, {}, 1, 1, 0 },
            { Step::capture, cc (1, 21, 9), 2, 2, 0 },
            { Step::update, {}, 0, 2, 1 } } },
        { "idle learner captures nothing",
          { { Step::capture, cc (1, 20, 5), 0, 0, 0 }, { Step::update, {}, 0, 0, 0 } } },
        { "a captured message is not replaced by the next one",
          { { Step::arm, {}, 1, 0, 0 }, { Step::capture, cc (1, 30, 1), 2, 1, 0 }, { Step::capture, cc (1, 31, 1), 2, 1, 0 },
            { Step::update, {}, 0, 1, 1 } } },
        { "learning twice gives a second handler",
          { { Step::arm, {}, 1, 0, 0 }, { Step::capture, cc (1, 7, 1), 2, 1, 0 }, { Step::update, {}, 0, 1, 1 },
            { Step::arm, {}, 1, 1, 1 }, { Step::capture, cc (2, 7, 1), 2, 2, 1 }, { Step::update, {}, 0, 2, 2 } } },
    };

    for (const auto& s : scenarios)
    {
        SCOPED_TRACE (s.name);
        State state;
        DefaultMidiLearner learner (state);
        HostParam target;

        for (size_t i = 0; i < s.actions.size(); ++i)
        {
            const auto& a = s.actions[i];
            switch (a.step)
            {
                // Asserting here ends the scenario if arming fails, since every later expectation
                // assumes an armed learner.
                case Step::arm: ASSERT_TRUE (learner.arm (target)); break;
                case Step::capture: learner.capture (message (a.e)); break;
                case Step::update: learner.updateFlag(); break;
            }
            EXPECT_EQ (learner.learnState.load(), a.state) << "step " << i;
            EXPECT_EQ (learner.captureCount.load(), a.count) << "step " << i;
            EXPECT_EQ (state.handlers.size(), a.handlers) << "step " << i;
        }

        // Every learnt handler must be a controller handler bound to the one parameter that was
        // armed.
        for (const auto& h : state.handlers)
        {
            auto* ccHandler = dynamic_cast<ParamMidiCCHandler*> (h.get());
            ASSERT_NE (ccHandler, nullptr);
            EXPECT_EQ (ccHandler->target, &target);
        }
    }
}

TEST (MidiLearner, LearntHandlerKeepsTheControllerNumber)
{
    State state;
    DefaultMidiLearner learner (state);
    HostParam target;
    learner.arm (target);
    learner.capture (message (cc (12, 74, 3)));
    learner.updateFlag();

    ASSERT_EQ (state.handlers.size(), 1u);
    // The handler keeps controller 74 from the captured message; the channel (12) plays no part.
    EXPECT_EQ (dynamic_cast<ParamMidiCCHandler&> (*state.handlers[0]).ccNumber, 74);
}

TEST (MidiLearner, RefusesTargetsThatAreNotHostParameters)
{
    State state;
    DefaultMidiLearner learner (state);
    EditorParam editorOnly;

    // A target that is not a host parameter is refused outright: the state stays idle and no
    // target is stored.
    EXPECT_FALSE (learner.arm (editorOnly));
    EXPECT_EQ (learner.learnState.load(), LearnerInterface::idle);
    EXPECT_EQ (learner.target, nullptr);

    // Even forced into the captured state, it makes no handler without a usable target.
    learner.lastMessage = message (cc (1, 10, 10));
    // Forcing the state past arm reaches learn() directly, which must refuse first with a null
    // target and then with the editor-only one.
    learner.learnState = LearnerInterface::captured;
    EXPECT_FALSE (learner.learn());
    learner.target = &editorOnly;
    EXPECT_FALSE (learner.learn());
    EXPECT_TRUE (state.handlers.empty());
}

TEST (LearnState, AddRegistersWithTheCollectorAndNotifies)
{
    State state;
    Kelo::Test::NotifyCounter notified (state.broadcaster);

    // The collector is shared through get(), so holders are counted relative to the number before
    // the test rather than as an absolute value.
    const auto holdersBefore = Events::GarbageCollector::get().getNumHolders();
    state.add (std::make_shared<NoteHandler> (24));
    // A null handler is ignored: no entry, no notification and no extra holder, as the counts
    // below show.
    state.add (nullptr);

    EXPECT_EQ (state.handlers.size(), 1u);
    EXPECT_EQ (notified.count, 1);
    EXPECT_EQ (Events::GarbageCollector::get().getNumHolders(), holdersBefore + 1);
    EXPECT_EQ (state.handlers[0].use_count(), 2); // the state and the collector's holder
}

namespace
{
// One row of the dispatch table: the learner state to start in, the input block, and the expected
// log and leftover events.
struct DispatchCase
{
    const char* name;
    int32_t learnerState;
    std::vector<Ev> in;
    std::vector<std::string> log;  // handler calls and renders, in order
    std::vector<Ev> passedAtEnd;   // what the caller renders after the last handler
};

/** Dispatches with two handlers on note 24 (A then B) and one on 26 (C). The render callback
    logs and consumes what passed on so far, as the arpeggiator does. */
std::vector<std::string> dispatch (const DispatchCase& c, std::vector<Ev>& passedAtEnd, juce::MidiMessage* captured)
{
    std::vector<std::string> log;
    State state;
    DefaultMidiLearner learner (state);
    // Links the learner so that process() sees its state. Without a learner (see
    // WithoutLearnerHandlersStillAct) the handlers still run.
    state.learner = &learner;
    // The state is forced directly instead of through arm(), so the armed and captured rows need
    // no target.
    learner.learnState = c.learnerState;
    state.handlers = { std::make_shared<NoteHandler> (24, &log, "A"), std::make_shared<NoteHandler> (24, &log, "B"),
                       std::make_shared<NoteHandler> (26, &log, "C") };

    Dispatcher dispatcher;
    juce::MidiBuffer passedOn;
    // process() calls the callback with a sample position before matched messages. The callback
    // logs what has passed on since the previous render and then clears it, so each log entry
    // holds only that stretch.
    dispatcher.process (state, makeBuffer (c.in), passedOn, [&] (int p) {
        log.push_back ("render@" + std::to_string (p) + " " + describe (eventsOf (passedOn)));
        passedOn.clear();
    });

    // Whatever passed on after the last render is left for the caller to render.
    passedAtEnd = eventsOf (passedOn);
    if (captured != nullptr)
        *captured = learner.lastMessage;
    return log;
}
} // namespace

TEST (LearnDispatch, TableOfCases)
{
    const std::vector<Ev> sysex { raw ({ 0xF0, 0x7E, 0x00, 0x06, 0x01, 0x02, 0x03, 0x04, 0x05, 0xF7 }, 3) };
    // Trace of the first row: the note-on for 24 at 10 matches A and B, so the note at 0 renders
    // first ("render@10 0:[90 3c 64]"), then A and B run. Note 62 at 15 passes on until the off
    // for 26 at 20 renders it and reaches C. The note at 30 is left over. Matched messages never
    // appear in the passed-on buffer.
    const DispatchCase cases[] = {
        { "matched messages cut the block and are consumed; handlers run in list order",
          LearnerInterface::idle,
          { on (1, 60, 100, 0), on (5, 24, 64, 10), on (1, 62, 100, 15), off (1, 26, 0, 20), on (1, 61, 90, 30) },
          { "render@10 0:[90 3c 64] ", "A:on@10", "B:on@10", "render@20 15:[90 3e 64] ", "C:off@20" },
          { on (1, 61, 90, 30) } },
        { "nothing matches: everything passes, nothing renders",
          LearnerInterface::idle,
          { on (1, 25, 100, 0), cc (1, 64, 127, 4) },
          {},
          { on (1, 25, 100, 0), cc (1, 64, 127, 4) } },
        { "armed: the keyswitch passes on to the arpeggiator",
          LearnerInterface::armed,
          { on (1, 24, 100, 5), on (1, 26, 100, 6) },
          {},
          { on (1, 24, 100, 5), on (1, 26, 100, 6) } },
        { "captured: no handler is asked",
          LearnerInterface::captured,
          { on (1, 24, 100, 5) },
          {},
          { on (1, 24, 100, 5) } },
        { "malformed messages and SysEx are never offered",
          LearnerInterface::idle,
          { raw ({ 0x90, 24 }, 1), raw ({ 0x90, 24, 0x80 }, 2), sysex[0], raw ({ 0x90, 0x98, 0x40 }, 4) },
          {},
          { raw ({ 0x90, 24 }, 1), raw ({ 0x90, 24, 0x80 }, 2), sysex[0], raw ({ 0x90, 0x98, 0x40 }, 4) } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        std::vector<Ev> passed;
        EXPECT_EQ (dispatch (c, passed, nullptr), c.log);
        EXPECT_EQ (passed, c.passedAtEnd);
    }
}

// While armed, the SysEx and the two-byte controller are passed over, the note-on at 3 is
// captured, and the later controller is not. Every event is still passed on, so handler A and B do
// not consume note 24.
TEST (LearnDispatch, ArmedLearnerCapturesTheFirstCompleteMessageOnly)
{
    const DispatchCase c { "", LearnerInterface::armed,
                           { raw ({ 0xF0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 0xF7 }, 0), raw ({ 0xB0, 7 }, 1), on (2, 24, 99, 3),
                             cc (1, 7, 1, 4) },
                           {}, {} };
    std::vector<Ev> passed;
    juce::MidiMessage captured;
    dispatch (c, passed, &captured);

    EXPECT_EQ (passed.size(), 4u);
    ASSERT_EQ (captured.getRawDataSize(), 3);
    EXPECT_TRUE (captured.isNoteOn());
    EXPECT_EQ (captured.getNoteNumber(), 24);
}

// No learner is linked here. The matched note still reaches the handler, one render happens before
// it, and nothing is left over because the only message was consumed.
TEST (LearnDispatch, WithoutLearnerHandlersStillAct)
{
    std::vector<std::string> log;
    State state;
    state.handlers = { std::make_shared<NoteHandler> (24, &log, "A") };
    Dispatcher dispatcher;
    juce::MidiBuffer passedOn;
    int renders = 0;
    dispatcher.process (state, makeBuffer ({ on (1, 24, 1, 7) }), passedOn, [&renders] (int) { ++renders; });

    EXPECT_EQ (log, (std::vector<std::string> { "A:on@7" }));
    EXPECT_EQ (renders, 1);
    EXPECT_TRUE (passedOn.isEmpty());
}

// Each of these handlers matches the single note, so one message yields more matches than
// matchedCapacity. Every one must still run in list order, with only one render before them.
TEST (LearnDispatch, MoreMatchesThanTheReservedListAreAllHandledInOrder)
{
    std::vector<std::string> log;
    State state;
    const int count = (int) Dispatcher::matchedCapacity + 50;
    for (int i = 0; i < count; ++i)
        state.handlers.push_back (std::make_shared<NoteHandler> (24, &log, std::to_string (i)));

    Dispatcher dispatcher;
    juce::MidiBuffer passedOn;
    int renders = 0;
    dispatcher.process (state, makeBuffer ({ on (1, 24, 1, 2) }), passedOn, [&renders] (int) { ++renders; });

    ASSERT_EQ ((int) log.size(), count);
    for (int i = 0; i < count; ++i)
        EXPECT_EQ (log[(size_t) i], std::to_string (i) + ":on@2");
    EXPECT_EQ (renders, 1);
}

// Learning the same controller for two parameters gives two handlers. One message on another
// channel (8) with value 127 sets both to 127/127 = 1 and is consumed.
TEST (LearnDispatch, TwoLearntHandlersForOneControllerBothAct)
{
    State state;
    DefaultMidiLearner learner (state);
    state.learner = &learner;
    HostParam first, second;

    for (auto* p : { &first, &second })
    {
        learner.arm (*p);
        learner.capture (message (cc (1, 11, 0)));
        learner.updateFlag();
    }
    ASSERT_EQ (state.handlers.size(), 2u);

    Dispatcher dispatcher;
    juce::MidiBuffer passedOn;
    dispatcher.process (state, makeBuffer ({ cc (8, 11, 127, 3) }), passedOn, [] (int) {});
    EXPECT_FLOAT_EQ (first.value.load(), 1.0f);
    EXPECT_FLOAT_EQ (second.value.load(), 1.0f);
    EXPECT_TRUE (passedOn.isEmpty());
}

TEST (LearnPublishing, AudioSideSeesTheNewHandlerListAfterAPush)
{
    Section section;
    // read() yields a reference into the ring. The initial slot already carries the learner
    // pointer but no handlers.
    const auto& initial = section.ring.read();
    EXPECT_EQ (initial.learner, &section.learner);
    EXPECT_TRUE (initial.handlers.empty());

    auto handler = std::make_shared<NoteHandler> (24);
    section.state.add (handler);

    const auto& published = section.ring.read();
    ASSERT_EQ (published.handlers.size(), 1u);
    EXPECT_EQ (published.handlers[0], handler);
    EXPECT_EQ (published.learner, &section.learner);
    // The published copy shows a broadcaster with no entries, unlike the message-side state that
    // has listeners.
    EXPECT_EQ (published.broadcaster.getNumEntries(), 0u); // copies take no listeners

    // The slot the audio side holds stays as it was while further pushes go elsewhere.
    for (int i = 0; i < 6; ++i)
        section.state.add (std::make_shared<NoteHandler> (26));
    // The reference read earlier still shows one handler after six more pushes, while a new read()
    // shows all seven.
    EXPECT_EQ (published.handlers.size(), 1u);
    EXPECT_EQ (section.ring.read().handlers.size(), 7u);
}

// Learning runs fully through Section: capture on the audio side, then the learner's update on the
// message loop, then publication to the ring.
TEST (LearnPublishing, LearningThroughTheMessageLoopDrivesTheParameter)
{
    Section section;
    HostParam cutoff;
    ASSERT_TRUE (section.learner.arm (cutoff));

    juce::MidiBuffer passedOn;
    std::vector<int> renders;
    const auto render = [&renders] (int p) { renders.push_back (p); };

    // A note is captured, is of no use, and the learner arms again.
    section.process (makeBuffer ({ on (1, 60, 100, 0) }), passedOn, render);
    // The captured note is not consumed, and the loop is run until the learner has armed itself
    // again, with a limit of 5000.
    EXPECT_EQ (eventsOf (passedOn), (std::vector<Ev> { on (1, 60, 100, 0) }));
    ASSERT_TRUE (runMessageLoopUntil ([&] { return section.learner.learnState.load() == LearnerInterface::armed; }, 5000));

    section.process (makeBuffer ({ cc (3, 74, 64, 2) }), passedOn, render);
    // The controller 74 on channel 3 is captured. Once the loop returns the learner to idle, the
    // ring holds exactly one handler.
    ASSERT_TRUE (runMessageLoopUntil ([&] { return section.learner.learnState.load() == LearnerInterface::idle; }, 5000));
    ASSERT_EQ (section.ring.read().handlers.size(), 1u);

    // The learnt handler matches controller 74 on channel 9 as well, and 127 sets the cutoff to 1.
    section.process (makeBuffer ({ cc (9, 74, 127, 40), on (1, 60, 90, 50) }), passedOn, render);
    EXPECT_FLOAT_EQ (cutoff.value.load(), 1.0f);
    // renders collects all three blocks, so the two earlier blocks rendered nothing. The only
    // render is at 40, before the matched controller.
    EXPECT_EQ (renders, (std::vector<int> { 40 }));
    // The same passedOn is reused across blocks, yet only this block's note remains in it after
    // process().
    EXPECT_EQ (eventsOf (passedOn), (std::vector<Ev> { on (1, 60, 90, 50) }));
}

// The audio thread repeats one block until stopped, while this thread adds handlers and arms the
// learner.
TEST (LearnPublishing, AudioThreadDispatchesWhileTheMessageThreadAddsAndLearns)
{
    // The two threads meet only in the ring and the learner's atomics; run under
    // ThreadSanitizer this shows any other contact.
    Section section;
    HostParam cutoff;
    std::atomic<bool> stop { false };
    std::atomic<int> blocks { 0 };

    std::thread audio ([&] {
        const auto input = makeBuffer ({ on (1, 24, 100, 0), cc (1, 74, 127, 10), on (1, 60, 90, 20) });
        juce::MidiBuffer passedOn;
        // The buffer is sized once before the loop, so appending events during process() has room
        // from the start.
        passedOn.ensureSize (4096);
        while (! stop.load())
        {
            section.process (input, passedOn, [] (int) {});
            ++blocks;
        }
    });

    // The test keeps its own references so that each handler's handled count can be read after the
    // thread ends.
    std::vector<std::shared_ptr<NoteHandler>> added;
    for (int i = 0; i < 20; ++i)
    {
        added.push_back (std::make_shared<NoteHandler> (24));
        section.state.add (added.back());
    }

    ASSERT_TRUE (section.learner.arm (cutoff));
    // Waits until the learner is idle again and the cutoff reads 1, with a limit of 10000.
    const bool learnt = runMessageLoopUntil (
        [&] { return section.learner.learnState.load() == LearnerInterface::idle && cutoff.value.load() == 1.0f; },
        10000);

    // Requiring more than ten further blocks after learning shows the audio thread kept running on
    // the published state.
    const int seen = blocks.load();
    const bool ranOn = runMessageLoopUntil ([&] { return blocks.load() > seen + 10; }, 10000);
    stop = true;
    audio.join();

    EXPECT_TRUE (learnt);
    EXPECT_TRUE (ranOn);
    // The 20 added handlers plus the one learnt for the cutoff.
    EXPECT_EQ (section.state.handlers.size(), added.size() + 1);
    for (const auto& h : added)
        EXPECT_GT (h->handled, 0); // every handler reached the audio side
}
