/*
 * Note-mapping processors. At the start of each block, process moves the sounding notes if
 * mappingChanged is set. It then walks the input: non-note events pass through, and each note
 * message first releases whatever its input key started. activeNotes holds the shared state, at
 * most one record per input note with channel, mapped note and velocity, in start order.
 * isSounding reads that order to decide which key owns a merged note. Subclasses supply mapNote
 * and set mappingChanged from their setters.
 */
#include "frame/midi/NoteMapper.h"

#include "frame/midi/MidiBytes.h"
#include "frame/midi/MidiProcessor.h"

#include <algorithm>

namespace Kelo::Midi::Mapper
{
namespace
{
constexpr size_t maxActiveNotes = 128;

int32_t toNoteRange (int64_t note) noexcept
{
    // Clamping in 64 bits lets a note plus a large offset reach the limit without overflowing
    // int32.
    return (int32_t) std::clamp<int64_t> (note, 0, 127);
}

uint8_t velocityByte (float velocity) noexcept
{
    // A stored velocity of 100/127 rounds back to 100.
    return (uint8_t) juce::jlimit (0, 127, juce::roundToInt (velocity * 127.0f));
}

uint8_t statusFor (uint8_t kind, int32_t channel) noexcept
{
    // channel is 1-based here: kind 0x90 with channel 1 gives 0x90, with channel 16 gives 0x9F,
    // and channels outside 1..16 are clamped.
    return (uint8_t) (kind | (juce::jlimit (1, 16, (int) channel) - 1));
}
} // namespace

NoteModifierProcessor::NoteModifierProcessor()
{
    // The list never holds more than maxActiveNotes entries, so push_back stays within this
    // capacity.
    activeNotes.reserve (maxActiveNotes);
    reserve (defaultReserveBytes);
}

size_t NoteModifierProcessor::reserve (size_t inputBytes)
{
    // A note-on can come out as a note-off and a note-on; a change of mapping ends and
    // restarts every sounding note.
    const auto bytes = 2 * inputBytes + 2 * noteOffPerNoteBytes;
    output.ensureSize (bytes);
    return bytes;
}

int32_t NoteModifierProcessor::mapAndLimit (int32_t note)
{
    return toNoteRange (mapNote (note));
}

bool NoteModifierProcessor::isSounding (int32_t channel, int32_t mappedNote, size_t before) const noexcept
{
    // Limiting the search to earlier entries answers whether an earlier key already owns the note.
    const auto end = activeNotes.begin() + (std::ptrdiff_t) std::min (before, activeNotes.size());
    return std::any_of (activeNotes.begin(), end, [&] (const ActiveNote& n) {
        return n.channel == channel && n.mappedNote == mappedNote;
    });
}

void NoteModifierProcessor::release (int32_t k, int p)
{
    const auto first = std::find_if (activeNotes.begin(), activeNotes.end(),
                                     [k] (const ActiveNote& n) { return n.inputNote == k; });
    if (first == activeNotes.end())
        return;

    // Copied before the erase, which invalidates first.
    const auto ended = *first;
    activeNotes.erase (std::remove_if (first, activeNotes.end(),
                                       [k] (const ActiveNote& n) { return n.inputNote == k; }),
                       activeNotes.end());

    // Two keys the mapping merged onto one note share it: it ends with the last of them.
    if (isSounding (ended.channel, ended.mappedNote, activeNotes.size()))
        return;

    // The note-off carries the note-on's velocity, not the incoming note-off's.
    writer.add (statusFor (0x80, ended.channel), (uint8_t) ended.mappedNote, velocityByte (ended.velocity), p);
}

void NoteModifierProcessor::process (juce::MidiBuffer& buffer)
{
    output.clear();
    writer.reset();

    if (mappingChanged)
    {
        mappingChanged = false;

        // One note-off and one note-on per sounding note, also where keys share one.
        for (size_t i = 0; i < activeNotes.size(); ++i)
        {
            const auto& n = activeNotes[i];
            if (! isSounding (n.channel, n.mappedNote, i))
                writer.add (statusFor (0x80, n.channel), (uint8_t) n.mappedNote, velocityByte (n.velocity), 0);
        }

        // Earlier entries are already remapped when isSounding looks at them. For example, if the
        // limit's high moves to 60 while keys 62 and 64 sound, both map to 60 and only one note-on
        // is written.
        for (size_t i = 0; i < activeNotes.size(); ++i)
        {
            auto& n = activeNotes[i];
            n.mappedNote = mapAndLimit (n.inputNote);
            if (! isSounding (n.channel, n.mappedNote, i))
                writer.add (statusFor (0x90, n.channel), (uint8_t) n.mappedNote, velocityByte (n.velocity), 0);
        }
    }

    for (const auto event : buffer)
    {
        if (isMalformedChannelMessage (event))
            continue;

        const auto* d = event.data;

        if (! isWellFormed (event) || ! isNoteMessage (d))
        {
            writer.add (event);
            continue;
        }

        const int32_t k = d[1];

        if (isNoteOn (d))
        {
            const auto mapped = mapAndLimit (k);
            // Releasing first ends this key's previous note, so a retriggered key is not counted
            // as already sounding below.
            release (k, event.samplePosition);

            const int32_t channel = (d[0] & 0x0F) + 1;
            const bool alreadySounding = isSounding (channel, mapped, activeNotes.size());

            if (activeNotes.size() < maxActiveNotes)
                activeNotes.push_back ({ k, mapped, d[2] / 127.0f, channel });

            // A second key on a note that sounds already joins it rather than restarting it.
            if (! alreadySounding)
                writer.add (statusFor (0x90, channel), (uint8_t) mapped, d[2], event.samplePosition);
        }
        else
        {
            // Releases by input note number alone; the note-off's channel is not compared.
            release (k, event.samplePosition);
        }
    }

    copyInto (output, buffer);
}

int32_t TransposeProcessor::mapNote (int32_t note)
{
    return toNoteRange ((int64_t) note + offset);
}

void TransposeProcessor::setOffset (int32_t newOffset) noexcept
{
    // An unchanged offset leaves mappingChanged clear, so sounding notes are not restarted.
    if (newOffset == offset)
        return;

    offset = newOffset;
    mappingChanged = true;
}

int32_t NoteLimitProcessor::mapNote (int32_t note)
{
    // When low is above high, low wins: with low 70 and high 60, note 50 gives min 50, then max
    // 70.
    return std::max (low, std::min (high, note));
}

void NoteLimitProcessor::setRange (int32_t newLow, int32_t newHigh) noexcept
{
    if (newLow == low && newHigh == high)
        return;

    low = newLow;
    high = newHigh;
    mappingChanged = true;
}

} // namespace Kelo::Midi::Mapper
