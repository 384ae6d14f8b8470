#include "product/Processor.h"

#include "frame/midi/BufferWriter.h"
#include "frame/midi/MidiBytes.h"
#include "frame/midi/MidiFunctions.h"
#include "frame/midi/MidiProcessor.h"

#include <algorithm>
#include <array>

namespace Kelo::Audio::Plugins::OrvexArp
{
namespace
{
bool isNoteOrSustain (const juce::MidiMessageMetadata& m) noexcept
{
    const auto status = m.data[0];
    return (status >= 0x80 && status <= 0x9F) || ((status & 0xF0) == 0xB0 && m.data[1] == 64);
}

/** The product uses complete 3-byte channel messages only: notes, controllers, pitch bend and
    poly aftertouch. */
bool isUsed (const juce::MidiMessageMetadata& m) noexcept
{
    return m.numBytes == 3 && Midi::isChannelStatus (m.data[0]) && Midi::isWellFormed (m);
}

/** When a block brings more than the reserve holds, what losing a message costs decides: a
    lost note-off or pedal release leaves a note hanging, a lost note-on a key unplayed, a lost
    controller step only a coarser sweep. */
enum Rank
{
    endsNotes, // note-offs and the sustain pedal
    startsNotes,
    other,
    numRanks
};

Rank rankOf (const juce::MidiMessageMetadata& m) noexcept
{
    if (Midi::isNoteOff (m.data) || (Midi::isController (m.data) && m.data[1] == 64))
        return endsNotes;

    return Midi::isNoteOn (m.data) ? startsNotes : other;
}

/** Copies the messages of host that the product uses into kept, in time order, at most
    capacity bytes of them, so kept never grows. Whole ranks are kept in order of their cost;
    of the first rank that does not fit whole, the latest messages stay, so a controller ends
    the block at the host's last value. The rest is dropped. Audio thread: two passes over the
    host's buffer, no allocation. */
void copyUsedMessages (const juce::MidiBuffer& host, juce::MidiBuffer& kept, size_t capacity)
{
    std::array<int, numRanks> count {};
    for (const auto m : host)
        if (isUsed (m))
            ++count[(size_t) rankOf (m)];

    // How many of each rank's earliest messages are dropped.
    std::array<int, numRanks> skip {};
    int room = (int) (capacity / Midi::bytesForShortEvents (1));
    for (size_t r = 0; r < numRanks; ++r)
    {
        const int taken = std::min (count[r], room);
        skip[r] = count[r] - taken;
        room -= taken;
    }

    kept.clear();
    Midi::BufferWriter writer (kept);
    for (const auto m : host)
    {
        if (! isUsed (m))
            continue;

        if (auto& s = skip[(size_t) rankOf (m)]; s > 0)
        {
            --s;
            continue;
        }

        writer.add (m);
    }
}
} // namespace

juce::AudioProcessor::BusesProperties Processor::busesFor (WrapperType wrapper)
{
    // The input is never read (a block starts by clearing the buffer), and JUCE 7.0.5's VST 3
    // wrapper copies the channel map of every input bus on every block, a heap allocation on
    // the audio thread.
    auto buses = getDefaultBuses();
    if (wrapper == wrapperType_VST3)
        buses.inputLayouts.clear();
    return buses;
}

Processor::Processor()
    : Plugin::Processor<State> (busesFor (juce::PluginHostType::getPluginLoadedAs())),
      state (getTypedState()),
      publisher (state.livePatterns.live.slots, state.livePatterns.live.broadcaster,
                 CallbackFunc ([this] { updateHostDisplay (ChangeDetails().withNonParameterStateChanged (true)); })),
      preview (state.synthPreset.params, state.outputLevel)
{
    reserveMidi (0);

    // Message thread: the learn state publishes the handlers to the audio thread.
    switching.addKeyswitches (learnSection.state);
}

Processor::~Processor()
{
    stopHostAnnouncements();
    cancelPendingRestore();
}

void Processor::prepareToPlay (double sampleRate, int maximumBlockSize)
{
    if (sampleRate <= 0.0 || ! std::isfinite (sampleRate) || maximumBlockSize <= 0)
        return;

    if (! isMidiEffect())
        preview.prepare (std::max (2, getTotalNumOutputChannels()), sampleRate, maximumBlockSize);

    transport.prepare (sampleRate, maximumBlockSize);
    state.livePatterns.live.transport.playing.store (true);
    arpeggiator.prepare (sampleRate, maximumBlockSize);
    switching.prepare (sampleRate, maximumBlockSize);

    reserveMidi (maximumBlockSize);

    preparedSampleRate = sampleRate;
    preparedBlockSize = maximumBlockSize;
}

void Processor::reserveMidi (int maximumBlockSize)
{
    // The host's share of a piece is bounded by the copy; the editor's keyswitch queue adds at
    // most its capacity at the piece's first sample. The arpeggiator's chain takes the sum.
    hostMidiBytes = Midi::bytesForBlock (maximumBlockSize);
    const auto pieceBytes = hostMidiBytes + Midi::bytesForShortEvents ((size_t) Sequencer::MessageQueue::queueCapacity);

    incoming.ensureSize (hostMidiBytes);
    for (auto* b : { &work, &notesIn, &othersIn })
        b->ensureSize (pieceBytes);

    arpeggiator.reserve (pieceBytes);
}

bool Processor::isBusesLayoutSupported (const BusesLayout& layouts) const
{
    if (isMidiEffect())
        return true;

    if (layouts.outputBuses.size() != 1 || layouts.outputBuses[0].size() != 2)
        return false;

    if (layouts.inputBuses.isEmpty())
        return true;

    // A host that turns the input bus off (an instrument track) gives no input.
    const auto& input = layouts.inputBuses[0];
    return layouts.inputBuses.size() == 1 && (input.isDisabled() || input.size() == 2);
}

void Processor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi)
{
    const juce::ScopedNoDenormals noDenormals;

    buffer.clear();

    if (buffer.getNumChannels() < 2 || preparedBlockSize <= 0)
        return;

    const int n = buffer.getNumSamples();
    copyUsedMessages (midi, incoming, hostMidiBytes);
    midi.clear();

    // A host may hand over more than it prepared for: the engine plays it in pieces of the
    // prepared size, each with the host's position moved on to the piece.
    for (int start = 0; start < n; start += preparedBlockSize)
        processRange (buffer, start, std::min (preparedBlockSize, n - start), midi);
}

void Processor::processRange (juce::AudioBuffer<float>& buffer, int start, int count, juce::MidiBuffer& out)
{
    const auto& slots = publisher.read();

    juce::AudioPlayHead* position = getPlayHead();
    if (start > 0 && position != nullptr)
    {
        offsetPlayHead.host = position;
        offsetPlayHead.offset = start;
        offsetPlayHead.sampleRate = preparedSampleRate;
        position = &offsetPlayHead;
    }

    state.livePatterns.live.transport.runBlock (transport, position, state.midiPlayer.active.load(), count);

    // This piece's share of the host's messages, then the editor's keyswitch notes at its
    // first sample (after the host's own messages there).
    work.clear();
    {
        Midi::BufferWriter writer (work);
        for (const auto m : incoming)
        {
            if (m.samplePosition >= start + count)
                break;
            if (m.samplePosition >= start)
                writer.add (m.data, m.numBytes, m.samplePosition - start);
        }

        state.livePatterns.editorQueue.drain ([&writer] (const juce::MidiMessage& message) {
            if (message.getRawDataSize() == 3)
                writer.add (message.getRawData(), 3, 0);
        });
    }

    Midi::toChannelOne (work);

    notesIn.clear();
    othersIn.clear();
    {
        Midi::BufferWriter notes (notesIn), others (othersIn);
        for (const auto m : work)
            (isNoteOrSustain (m) ? notes : others).add (m);
    }

    // Note and sustain messages: the handlers (keyswitches) cut the piece at the messages they
    // take; the arpeggiator renders every stretch before them and gets the rest.
    arpeggiator.blockOutput.clear();
    int done = 0;
    learnSection.process (notesIn, arpeggiator.remaining, [&] (int sample) {
        if (sample > done)
            done += arpeggiator.processArpRange (done, sample, transport, slots);
    });
    arpeggiator.processArpRange (done, count, transport, slots);

    // Controllers, pitch bend and aftertouch leave unchanged.
    {
        Midi::BufferWriter output (arpeggiator.blockOutput);
        for (const auto m : othersIn)
            output.add (m);
    }

    Midi::toChannelOne (arpeggiator.blockOutput);

    {
        Midi::BufferWriter writer (out);
        for (const auto m : arpeggiator.blockOutput)
            writer.add (m.data, m.numBytes, m.samplePosition + start);
    }

    if (! isMidiEffect())
    {
        juce::AudioBuffer<float> audio (buffer.getArrayOfWritePointers(), buffer.getNumChannels(), start, count);
        renderPreview (audio, arpeggiator.blockOutput);
    }
}

void Processor::renderPreview (juce::AudioBuffer<float>& audio, const juce::MidiBuffer& midi)
{
    preview.render (audio, midi, transport.getBpm());
}

juce::Optional<juce::AudioPlayHead::PositionInfo> Processor::OffsetPlayHead::getPosition() const
{
    auto position = host->getPosition();
    if (! position.hasValue())
        return position;

    if (const auto samples = position->getTimeInSamples())
        position->setTimeInSamples (*samples + offset);

    if (sampleRate > 0.0)
    {
        const double seconds = offset / sampleRate;
        if (const auto t = position->getTimeInSeconds())
            position->setTimeInSeconds (*t + seconds);

        if (const auto bpm = position->getBpm())
            if (const auto ppq = position->getPpqPosition())
                position->setPpqPosition (*ppq + seconds * *bpm / 60.0);
    }

    return position;
}

} // namespace Kelo::Audio::Plugins::OrvexArp
