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

/** Reads the bytes as a Standard MIDI File with at least one track. */
juce::Result readMidiFile (const void* data, size_t size, juce::MidiFile& file)
{
    if (data == nullptr || size == 0)
        return juce::Result::fail ("The file is empty");

    if (size > maxFileBytes)
        return juce::Result::fail ("The file is too large for a MIDI file");

    juce::MemoryInputStream in (data, size, false);

    // Without JUCE's pairing of note-offs: pairNotes does it in one pass, where JUCE searches
    // ahead from every note-on, which a hostile file can make quadratic.
    if (! file.readFrom (in, false))
        return juce::Result::fail ("The file is not a MIDI file");

    if (file.getNumTracks() == 0)
        return juce::Result::fail ("The MIDI file has no tracks");

    return juce::Result::ok();
}

/** Beats per tick from the file's division, which must count ticks per quarter note. */
juce::Result beatsPerTick (const juce::MidiFile& file, double& beats)
{
    const int ticksPerBeat = file.getTimeFormat();

    if (ticksPerBeat < 0)
        return juce::Result::fail ("MIDI files with SMPTE time are not supported");

    // A zero division would make every time infinite.
    if (ticksPerBeat == 0)
        return juce::Result::fail ("The MIDI file has no time division");

    beats = 1.0 / (double) ticksPerBeat;
    return juce::Result::ok();
}

/** What the import will hold: the beat of the last event of any track and the number of
    note-ons. */
struct Extent
{
    double endBeat = 0.0;
    size_t notes = 0;
};

/** Measures the file before anything is kept, refusing it when a note message is damaged or the
    file exceeds the bounds that keep the note list, its render and the copies published to
    the audio thread modest. */
juce::Result measure (const juce::MidiFile& file, double beatsPerTick, Extent& extent)
{
    for (int t = 0; t < file.getNumTracks(); ++t)
    {
        const auto* track = file.getTrack (t);
        extent.endBeat = std::max (extent.endBeat, track->getEndTime() * beatsPerTick);

        for (const auto* holder : *track)
        {
            const auto& m = holder->message;
            if (m.isNoteOnOrOff() && ! dataBytesInRange (m))
                return juce::Result::fail ("The MIDI file holds a damaged note");
            if (m.isNoteOn())
                ++extent.notes;
        }
    }

    if (! (extent.endBeat <= maxBeats))
        return juce::Result::fail ("The MIDI file is too long");

    if (extent.notes > maxNotes)
        return juce::Result::fail ("The MIDI file has too many notes");

    return juce::Result::ok();
}

/** The entry of a note-on: played as written on channel 1, length 0 until its note-off. */
TimedEvent noteEntry (const juce::MidiMessage& noteOn, double start)
{
    TimedEvent e;
    e.time.start = start;
    e.time.length = 0.0;
    e.event.chance = 1.0f;
    e.event.randomVelocityMin = 0.0f;
    e.event.randomVelocityMax = 0.0f;
    e.event.noteNum = noteOn.getNoteNumber();
    e.event.velocity = (float) noteOn.getVelocity() * (1.0f / 127.0f);
    e.event.channel = 1;
    e.enabled = true;
    return e;
}

/** Appends one entry per note-on of the track, lasting until the next note-off or note-on of
    its channel and note, as JUCE pairs them; one with neither keeps length 0. Only files that
    measure() passed come here, so every channel and note indexes the table. */
void pairNotes (const juce::MidiMessageSequence& track, double beatsPerTick, TimedEvents& events)
{
    // Per channel and note, the index of the entry that waits for its end.
    std::array<std::array<int, 128>, 16> waiting;
    for (auto& row : waiting)
        row.fill (-1);

    for (const auto* holder : track)
    {
        const auto& m = holder->message;

        if (! m.isNoteOnOrOff())
            continue;

        const double when = m.getTimeStamp() * beatsPerTick;
        auto& pending = waiting[(size_t) (m.getChannel() - 1)][(size_t) m.getNoteNumber()];

        if (pending >= 0)
        {
            auto& open = events[(size_t) pending].time;
            open.length = std::max (when - open.start, 0.0);
            pending = -1;
        }

        if (m.isNoteOn())
        {
            pending = (int) events.size();
            events.push_back (noteEntry (m, when));
        }
    }
}

/** 4/4 bars up to the last event, none for a file that ends at its start. */
void fillBars (Modifiers::MusicalTime& time, double endBeat)
{
    time.bars.clear();

    if (endBeat > 0.0)
        time.bars.resize ((size_t) std::ceil (endBeat / 4.0), Modifiers::Bar { 4, 4 });
}
} // namespace

juce::Result importNotes (const void* data, size_t size, Modifiers::NoteList& list)
{
    juce::MidiFile file;
    double beats = 0.0;
    Extent extent;

    // Every refusal comes before the list is touched, so a refused file leaves it as it was.
    if (auto result = readMidiFile (data, size, file); result.failed())
        return result;
    if (auto result = beatsPerTick (file, beats); result.failed())
        return result;
    if (auto result = measure (file, beats, extent); result.failed())
        return result;

    TimedEvents events;
    events.reserve (extent.notes);
    for (int t = 0; t < file.getNumTracks(); ++t)
        pairNotes (*file.getTrack (t), beats, events);

    list.events = std::move (events);
    fillBars (list.time, extent.endBeat);
    return juce::Result::ok();
}

} // namespace Kelo::Sequencer::MidiPlayer
