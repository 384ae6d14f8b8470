// The editor's keyswitch queue between the message thread and the audio thread: its bound, its
// order, and an audio thread that never waits for a post.
#include "engine/sequencer/MessageQueue.h"

#include <gtest/gtest.h>

#include <future>
#include <thread>
#include <vector>

using Kelo::Sequencer::MessageQueue;

namespace
{
juce::MidiMessage key (int note)
{
    return juce::MidiMessage::noteOn (1, note, (juce::uint8) 64);
}

std::vector<int> drainNotes (MessageQueue& queue)
{
    std::vector<int> notes;
    queue.drain ([&notes] (const juce::MidiMessage& m) { notes.push_back (m.getNoteNumber()); });
    return notes;
}
} // namespace

TEST (MessageQueue, HoldsTwoHundredShortMessagesInOrderAndRefusesTheRest)
{
    MessageQueue queue;

    // Twice round, so the second pass reuses places the first one freed.
    for (int pass = 0; pass < 2; ++pass)
    {
        for (int i = 0; i < 201; ++i)
            EXPECT_EQ (queue.post (key ((i + pass) % 128)), i < 200) << i;
        EXPECT_FALSE (queue.post (juce::MidiMessage::createSysExMessage ("\x01\x02", 2)));
        EXPECT_EQ (queue.size(), 200);

        const auto notes = drainNotes (queue);
        ASSERT_EQ (notes.size(), 200u);
        EXPECT_EQ (notes.front(), pass);
        EXPECT_EQ (notes[199], (199 + pass) % 128);
        EXPECT_EQ (queue.size(), 0);
    }

    // Posts and drains that interleave keep their order across the end of the storage.
    std::vector<int> posted, drained;
    for (int i = 0; i < 500; ++i)
    {
        queue.post (key (i % 128));
        posted.push_back (i % 128);
        if (i % 7 == 0)
            for (int n : drainNotes (queue))
                drained.push_back (n);
    }
    for (int n : drainNotes (queue))
        drained.push_back (n);
    EXPECT_EQ (drained, posted);
}

TEST (MessageQueue, TheAudioThreadNeverWaitsForAPostUnderWay)
{
    MessageQueue queue;
    ASSERT_TRUE (queue.post (key (24)));

    // The message thread is held inside its post, after writing and before publishing.
    std::promise<void> midway, release;
    auto released = release.get_future().share();
    std::thread messageThread ([&] {
        queue.post (key (26), [&] {
            midway.set_value();
            released.wait();
        });
    });
    midway.get_future().wait();

    // The audio thread takes what was published and returns at once; the message under way
    // waits for the next block. (A queue guarded by a flag the poster holds never returns.)
    EXPECT_EQ (drainNotes (queue), std::vector<int> { 24 });

    release.set_value();
    messageThread.join();
    EXPECT_EQ (drainNotes (queue), std::vector<int> { 26 });
}
