#include "engine/midiplayer/MidiImport.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <array>
#include <cmath>

namespace Kelo::Sequencer::MidiPlayer
{
namespace
{
/** JUCE copies whatever bytes follow a status byte, so a damaged file can carry a note
    number or velocity above 127. */
bool dataBytesInRange (const juce::MidiMessage& m)
{
    const auto* raw = m.getRawData();
    for (int i = 1; i < m.getRawDataSize(); ++i)
        if (raw[i] > 127)
            return false;
    return true;
}
} // namespace

juce::Result importNotes (const void* data, size_t size, Modifiers::NoteList& list)
{
    if (data == nullptr || size == 0)
        return juce::Result::fail ("The file is empty");

    if (size > maxFileBytes)
        return juce::Result::fail ("The file is too large for a MIDI file");

    juce::MemoryInputStream in (data, size, false);
    juce::MidiFile file;

    // Notes are paired below in one pass; JUCE's own pairing searches ahead from every
    // note-on, which a hostile file can make quadratic.
    if (! file.readFrom (in, false))
        return juce::Result::fail ("The file is not a MIDI file");

    if (file.getNumTracks() == 0)
        return juce::Result::fail ("The MIDI file has no tracks");

    const int ticksPerBeat = file.getTimeFormat();

    if (ticksPerBeat < 0)
        return juce::Result::fail ("MIDI files with SMPTE time are not supported");

    // A zero division would make every time infinite.
    if (ticksPerBeat == 0)
        return juce::Result::fail ("The MIDI file has no time division");

    const double r = 1.0 / (double) ticksPerBeat;
    double end = 0.0;
    size_t numNotes = 0;

    for (int t = 0; t < file.getNumTracks(); ++t)
    {
        const auto* track = file.getTrack (t);
        end = std::max (end, track->getEndTime() * r);

        for (const auto* holder : *track)
        {
            const auto& m = holder->message;
            if (m.isNoteOnOrOff() && ! dataBytesInRange (m))
                return juce::Result::fail ("The MIDI file holds a damaged note");
            if (m.isNoteOn())
                ++numNotes;
        }
    }

    if (! (end <= maxBeats))
        return juce::Result::fail ("The MIDI file is too long");

    if (numNotes > maxNotes)
        return juce::Result::fail ("The MIDI file has too many notes");

    TimedEvents events;
    events.reserve (numNotes);

    for (int t = 0; t < file.getNumTracks(); ++t)
    {
        // The entry of the note-on that waits for its note-off, per channel and note. A
        // note-on is ended by the next note-off or note-on of its channel and note, as JUCE
        // pairs them; one without either keeps length 0.
        std::array<std::array<int, 128>, 16> waiting;
        for (auto& row : waiting)
            row.fill (-1);

        for (const auto* holder : *file.getTrack (t))
        {
            const auto& m = holder->message;

            if (! m.isNoteOnOrOff())
                continue;

            const double when = m.getTimeStamp() * r;
            auto& pending = waiting[(size_t) (m.getChannel() - 1)][(size_t) m.getNoteNumber()];

            if (pending >= 0)
            {
                auto& open = events[(size_t) pending].time;
                open.length = std::max (when - open.start, 0.0);
                pending = -1;
            }

            if (! m.isNoteOn())
                continue;

            TimedEvent e;
            e.time.start = when;
            e.time.length = 0.0;
            e.event.chance = 1.0f;
            e.event.randomVelocityMin = 0.0f;
            e.event.randomVelocityMax = 0.0f;
            e.event.noteNum = m.getNoteNumber();
            e.event.velocity = (float) m.getVelocity() * (1.0f / 127.0f);
            e.event.channel = 1;
            e.enabled = true;
            pending = (int) events.size();
            events.push_back (e);
        }
    }

    list.events = std::move (events);
    list.time.bars.clear();

    if (end > 0.0)
        list.time.bars.resize ((size_t) std::ceil (end / 4.0), Modifiers::Bar { 4, 4 });

    return juce::Result::ok();
}

} // namespace Kelo::Sequencer::MidiPlayer
