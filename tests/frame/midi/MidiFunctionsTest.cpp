/*
 * Tests the MIDI helper functions. toChannelOne folds channel messages to channel 1.
 * withNoteNumber replaces note numbers, and addNoteOffFor builds a note-off from any event.
 * isWellFormed checks length and 7-bit data bytes. BufferWriter must produce exactly the order
 * juce::MidiBuffer::addEvent does, even when positions go backwards or other code adds to the same
 * buffer. copyInto must reuse the target's existing storage.
 */
#include "frame/midi/BufferWriter.h"
#include "frame/midi/MidiBytes.h"
#include "frame/midi/MidiFunctions.h"

#include "tests/frame/midi/MidiTestSupport.h"

#include <gtest/gtest.h>

#include <random>

using namespace Kelo::Test;
namespace Midi = Kelo::Midi;

TEST (MidiFunctions, ToChannelOneFoldsChannelMessagesOnly)
{
    const std::vector<Ev> sysex { raw ({ 0xF0, 0x43, 0x12, 0x00, 0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0xF7 }, 4) };
    // The low four bits of each status byte from 0x80 to 0xEF are cleared, even on the one-byte
    // 0x95. System messages (0xF8, 0xF2 and the system exclusive message) stay as they are.
    auto buffer = makeBuffer ({ on (10, 36, 100, 0), raw ({ 0xF8 }, 1), cc (16, 64, 127, 2), raw ({ 0xC5, 3 }, 3),
                                sysex[0], raw ({ 0x95 }, 5), raw ({ 0xEF, 0x7F, 0x7F }, 6), raw ({ 0xF2, 1, 2 }, 7) });
    Midi::toChannelOne (buffer);

    EXPECT_EQ (eventsOf (buffer), (std::vector<Ev> { on (1, 36, 100, 0), raw ({ 0xF8 }, 1), cc (1, 64, 127, 2),
                                                     raw ({ 0xC0, 3 }, 3), sysex[0], raw ({ 0x90 }, 5),
                                                     raw ({ 0xE0, 0x7F, 0x7F }, 6), raw ({ 0xF2, 1, 2 }, 7) }));
}

TEST (MidiFunctions, WithNoteNumberReplacesOnlyNoteNumbers)
{
    struct Case
    {
        Ev in;
        int note;
        Ev expected;
    };
    // Note numbers are masked to 7 bits: 200 & 0x7F gives 72. Non-note and truncated messages are
    // copied unchanged.
    const Case cases[] = {
        { on (3, 60, 90, 7), 72, on (3, 72, 90, 7) },
        { off (3, 60, 12, 7), 200, off (3, 200 & 0x7F, 12, 7) },
        { cc (1, 7, 100, 2), 10, cc (1, 7, 100, 2) },
        { raw ({ 0x90, 60 }, 1), 10, raw ({ 0x90, 60 }, 1) }, // cut short: copied unchanged
    };

    for (const auto& c : cases)
    {
        const juce::MidiMessageMetadata event (c.in.bytes.data(), (int) c.in.bytes.size(), c.in.pos);
        const auto result = Midi::withNoteNumber (event, c.note);
        const auto* d = result.message.getRawData();
        EXPECT_EQ ((Ev { result.samplePosition, std::vector<uint8_t> (d, d + result.message.getRawDataSize()) }), c.expected);
    }
}

TEST (MidiFunctions, AddNoteOffForUsesChannelNoteAndVelocity)
{
    struct Case
    {
        Ev in;
        Ev expected;
    };
    // Channel and note come from the event, with note and velocity masked to 7 bits, so 0xFF
    // becomes 127. Velocity is kept only from note messages: a controller's note-off uses its
    // first data byte with velocity 0. A status-only or system event gives channel 1, note 0,
    // velocity 0.
    const Case cases[] = {
        { on (5, 60, 90, 3), off (5, 60, 90, 3) },
        { off (2, 61, 20, 1), off (2, 61, 20, 1) },
        { raw ({ 0x93, 0xC8, 0xFF }, 2), off (4, 0xC8 & 0x7F, 127, 2) },
        { cc (7, 64, 100, 4), off (7, 64, 0, 4) },
        { raw ({ 0xF8 }, 5), off (1, 0, 0, 5) },
        { raw ({ 0x90 }, 6), off (1, 0, 0, 6) },
    };

    for (const auto& c : cases)
    {
        juce::MidiBuffer buffer;
        Midi::addNoteOffFor (juce::MidiMessageMetadata (c.in.bytes.data(), (int) c.in.bytes.size(), c.in.pos), buffer);
        EXPECT_EQ (eventsOf (buffer), (std::vector<Ev> { c.expected })) << c.in;
    }
}

TEST (MidiFunctions, WellFormedMeansCompleteWithSevenBitData)
{
    struct Case
    {
        Ev e;
        bool wellFormed;
    };
    // A message is well-formed only at its status's exact length with every data byte below 0x80.
    // A missing or extra byte, a leading data byte, system exclusive, and 0xFF with trailing bytes
    // all fail.
    const Case cases[] = {
        { on (1, 60, 100), true },          { raw ({ 0x90, 60 }), false },   { raw ({ 0x90, 0x80, 1 }), false },
        { raw ({ 0xC0, 5 }), true },        { raw ({ 0xC0, 5, 6 }), false }, { raw ({ 0xF8 }), true },
        { raw ({ 0xF2, 1, 2 }), true },     { raw ({ 0xF0, 1, 0xF7 }), false }, { raw ({ 0x3C, 0x40, 0x40 }), false },
        { raw ({ 0xFF, 0x2F, 0x00 }), false },
    };

    for (const auto& c : cases)
        EXPECT_EQ (Midi::isWellFormed (c.e.bytes.data(), (int) c.e.bytes.size()), c.wellFormed) << c.e;
}

TEST (BufferWriter, KeepsTheSameOrderAsJuceForAnySequence)
{
    // The fixed seed makes every round repeat the same sequence, so a failure names a reproducible
    // round.
    std::mt19937 rng (1234);

    for (int round = 0; round < 50; ++round)
    {
        juce::MidiBuffer expected, written;
        Midi::BufferWriter writer (written);

        for (int i = 0; i < 60; ++i)
        {
            // Mostly rising positions, sometimes earlier ones, with repeats.
            const int pos = (int) (rng() % 8 == 0 ? rng() % 40 : i + rng() % 3);
            const uint8_t bytes[] = { 0x90, (uint8_t) i, (uint8_t) (1 + rng() % 127) };
            expected.addEvent (bytes, 3, pos);
            writer.add (bytes, 3, pos);

            // The event is added directly to the buffer behind the writer's back. The writer's
            // later adds must still land where addEvent would put them.
            if (i == 30) // someone else adds in between: the writer notices
            {
                const uint8_t other[] = { 0xF8 };
                expected.addEvent (other, 1, 5);
                written.addEvent (other, 1, 5);
            }
        }

        ASSERT_EQ (eventsOf (written), eventsOf (expected)) << "round " << round;
    }
}

TEST (BufferWriter, CopyIntoKeepsEachBuffersStorage)
{
    auto source = makeBuffer ({ on (1, 60, 1, 0), on (1, 61, 1, 1) });
    juce::MidiBuffer target;
    target.ensureSize (4096);
    const auto* storage = target.data.begin();

    // The target already has room for 4096 bytes, so the two events fit without reallocating.
    Midi::copyInto (source, target);
    EXPECT_EQ (eventsOf (target), eventsOf (source));
    EXPECT_EQ (target.data.begin(), storage);
}
