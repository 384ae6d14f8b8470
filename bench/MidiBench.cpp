// Cost per block of the MIDI processors and of the learn dispatch on a dense stream:
// 1000 messages in a 512-sample block. Each iteration restores the block first (a copy of
// about 9 kB, included in every figure; copyOnly times the copy alone).
#include "frame/midi/BufferWriter.h"
#include "frame/midi/HeldNotes.h"
#include "frame/midi/MidiFunctions.h"
#include "frame/midi/NoteMapper.h"
#include "frame/midi/SustainPedal.h"
#include "frame/midi/learn/Dispatcher.h"
#include "frame/midi/learn/ParamMidiHandler.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <memory>
#include <vector>

namespace
{
constexpr int blockSize = 512;
constexpr int eventsPerBlock = 1000;
// Reserved so the buffers do not grow inside timing loops.
constexpr size_t roomyBytes = 64 * 1024;

// Raw three-byte messages with their sample position, sorted before they enter the buffer.
struct Event
{
    int pos;
    uint8_t bytes[3];
};

/** Notes on all channels, pedal, controllers and a few keyswitches, in time order. */
juce::MidiBuffer denseBlock()
{
    // Fixed seed, so every call builds the same block.
    uint32_t state = 12345;
    const auto next = [&state] (uint32_t range) {
        // A 32-bit linear congruential step, wrapping modulo 2^32; the result takes bits above 8
        // modulo range.
        state = state * 1664525u + 1013904223u;
        return (uint8_t) ((state >> 8) % range);
    };

    std::vector<Event> events;
    for (int i = 0; i < eventsPerBlock; ++i)
    {
        // Drawn from the state left by the previous event, before this event's own draws.
        const int pos = (int) ((state >> 4) % blockSize);
        const auto ch = next (16);
        // Three in eight are note-ons, two note-offs, one sustain (CC 64), one CC 74, and one a
        // keyswitch note-on.
        switch (next (8))
        {
            // Velocity 1 + next(127) is never zero, so no note-on reads as a note-off.
            case 0: case 1: case 2: events.push_back ({ pos, { (uint8_t) (0x90 | ch), next (128), (uint8_t) (1 + next (127)) } }); break;
            case 3: case 4: events.push_back ({ pos, { (uint8_t) (0x80 | ch), next (128), 0 } }); break;
            case 5: events.push_back ({ pos, { (uint8_t) (0xB0 | ch), 64, next (128) } }); break;
            case 6: events.push_back ({ pos, { (uint8_t) (0xB0 | ch), 74, next (128) } }); break;
            // Keyswitch notes 24 + 2 × 0..6: the even notes 24 to 36.
            default: events.push_back ({ pos, { (uint8_t) (0x90 | ch), (uint8_t) (24 + 2 * next (7)), 64 } }); break;
        }
        next (2);
    }
    // Stable, so events at the same position keep their order of generation.
    std::stable_sort (events.begin(), events.end(), [] (const Event& a, const Event& b) { return a.pos < b.pos; });

    juce::MidiBuffer buffer;
    for (const auto& e : events)
        buffer.addEvent (e.bytes, 3, e.pos);
    return buffer;
}

juce::MidiBuffer roomyBuffer()
{
    juce::MidiBuffer b;
    b.ensureSize (roomyBytes);
    return b;
}

// The restore copy alone, to set against every other figure.
void copyOnly (benchmark::State& state)
{
    const auto input = denseBlock();
    auto work = roomyBuffer();
    for (auto _ : state)
    {
        // Processors change work in place, so each iteration restores it from input.
        Kelo::Midi::copyInto (input, work);
        benchmark::DoNotOptimize (work.data.getRawDataPointer());
    }
}
BENCHMARK (copyOnly);

void sustainPedal (benchmark::State& state)
{
    const auto input = denseBlock();
    auto work = roomyBuffer();
    Kelo::Midi::SustainPedal::SimpleProcessor sustain;
    sustain.reserve (roomyBytes);

    for (auto _ : state)
    {
        Kelo::Midi::copyInto (input, work);
        sustain.process (work);
    }
}
BENCHMARK (sustainPedal);

void transposeWithMappingChange (benchmark::State& state)
{
    const auto input = denseBlock();
    auto work = roomyBuffer();
    Kelo::Midi::Mapper::TransposeProcessor transpose;
    transpose.reserve (roomyBytes);
    int32_t offset = 0;

    for (auto _ : state)
    {
        Kelo::Midi::copyInto (input, work);
        // The offset changes every iteration, cycling 1 to 11 then 0, so each block runs with a
        // new mapping.
        transpose.setOffset (offset = (offset + 1) % 12);
        transpose.process (work);
    }
}
BENCHMARK (transposeWithMappingChange);

void heldNotes (benchmark::State& state)
{
    const auto input = denseBlock();
    auto work = roomyBuffer();
    Kelo::Midi::HeldNotes tracker;
    tracker.reserve (roomyBytes);

    for (auto _ : state)
    {
        Kelo::Midi::copyInto (input, work);
        tracker.process (work, true, false);
    }
}
BENCHMARK (heldNotes);

void channelFolding (benchmark::State& state)
{
    const auto input = denseBlock();
    auto work = roomyBuffer();

    for (auto _ : state)
    {
        Kelo::Midi::copyInto (input, work);
        Kelo::Midi::toChannelOne (work);
    }
}
BENCHMARK (channelFolding);

struct BenchParam : Kelo::Parameters::Parameter
{
    // All three setters write the same atomic value.
    float getValue() override { return value.load(); }
    void setValue (float v) override { value.store (v); }
    void setValueNotifyingHost (float v) override { value.store (v); }
    bool isHostParameter() override { return true; }
    std::atomic<float> value { 0.0f };
};

struct Keyswitch : Kelo::Midi::Learn::Handler
{
    explicit Keyswitch (int n) : note (n) {}
    // Matches note-on and note-off of its own note; handle counts only note-ons.
    bool matches (const juce::MidiMessage& m) override { return m.isNoteOnOrOff() && m.getNoteNumber() == note; }
    void handle (const juce::MidiMessage& m) override { selected += m.isNoteOn() ? 1 : 0; }
    int note;
    int selected = 0;
};

/** Eight keyswitch handlers and two learnt controllers; the render callback consumes what
    passed on, as the arpeggiator does. */
void learnDispatch (benchmark::State& state)
{
    const auto input = denseBlock();
    auto passedOn = roomyBuffer();
    BenchParam a, b;

    Kelo::Midi::Learn::State learnState;
    for (int note : { 24, 26, 28, 29, 31, 33, 35, 36 })
        learnState.handlers.push_back (std::make_shared<Keyswitch> (note));
    // Both learnt controllers listen on CC 74, the controller denseBlock emits.
    learnState.handlers.push_back (std::make_shared<Kelo::Audio::Plugin::ParamMidiCCHandler> (&a, 74));
    learnState.handlers.push_back (std::make_shared<Kelo::Audio::Plugin::ParamMidiCCHandler> (&b, 74));

    Kelo::Midi::Learn::Dispatcher dispatcher;
    int64_t renders = 0;

    for (auto _ : state)
        dispatcher.process (learnState, input, passedOn, [&] (int) {
            ++renders;
            passedOn.clear();
        });

    benchmark::DoNotOptimize (renders);
}
BENCHMARK (learnDispatch);
} // namespace
