// The embedded MIDI library: the names the player's menu lists, and files the player can loop
// (it reads ticks as beats and sizes its loop from the latest event of a file).
#include "core/resources/BinaryRegistry.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <memory>
#include <vector>

namespace
{
// In the registry's order: ascending by character code, so "Hijaz Kar" precedes "Hijaz" and the
// odd "Modern - 4Chord- Mars Ascending" closes its set.
const std::array<const char*, 127> expectedMidiNames {
    "Basics - 2Chord - Bridge.mid", "Basics - 2Chord - Crickets.mid", "Basics - 2Chord - Drama Queen.mid",
    "Basics - 2Chord - Elephant Egg.mid", "Basics - 2Chord - Galactic Pool.mid", "Basics - 2Chord - Gameshow.mid",
    "Basics - 2Chord - Heart.mid", "Basics - 2Chord - Motor Oil.mid", "Basics - 2Chord - NOICE.mid",
    "Basics - 2Chord - NightTime Beach.mid", "Basics - 2Chord - Olive Oil.mid", "Basics - 2Chord - Optimist.mid",
    "Basics - 2Chord - Realistic.mid", "Basics - 2Chord - Sitonit.mid", "Basics - 2Chord - Snake Oil.mid",
    "Basics - 2Chord - Sunset Beach.mid", "Basics - 2Chord - You Know It.mid", "Basics - 3Chord - Campfire.mid",
    "Basics - 4Chord - DoublePoppy.mid", "Basics - 4Chord - Gravitas.mid", "Basics - 4Chord - Herbs Merbs.mid",
    "Basics - 4Chord - Heroine.mid", "Basics - 4Chord - Limes.mid", "Basics - 4Chord - Long Beach.mid",
    "Basics - 4Chord - Poppy.mid", "Basics - 4Chord - Settle In.mid", "Basics - 4Chord - Smokey.mid",
    "Basics - 4Chord - Wholesome.mid", "Basics - 4Chord - Wonder Hit.mid",
    "Chords - 3 Notes - Augmented.mid", "Chords - 3 Notes - Diminished.mid", "Chords - 3 Notes - Major.mid",
    "Chords - 3 Notes - Minor.mid", "Chords - 3 Notes - Sus 2.mid", "Chords - 3 Notes - Sus 4.mid",
    "Chords - 4 Notes -  Dim 7.mid", "Chords - 4 Notes - Aug 7.mid", "Chords - 4 Notes - H Dim 7.mid",
    "Chords - 4 Notes - Maj Min 7.mid", "Chords - 4 Notes - Major 7.mid", "Chords - 4 Notes - Minor 7.mid",
    "Classical - 4Chord - Chorale.mid", "Classical - 4Chord - Deus.mid", "Classical - 4Chord - Lament.mid",
    "Classical - 4Chord - Ode.mid", "Classical - 4Chord - The Furnace.mid", "Classical - 8Chord - Acceptance.mid",
    "Classical - 8Chord - Circle.mid", "Classical - 8Chord - Procession.mid",
    "Jazzy - 2Chord - Diftung.mid", "Jazzy - 2Chord - Growing Pains.mid", "Jazzy - 2Chord - Hafder.mid",
    "Jazzy - 2Chord - In 10s.mid", "Jazzy - 2Chord - Kar Le Urban.mid", "Jazzy - 2Chord - Kinda Thing.mid",
    "Jazzy - 2Chord - Modula.mid", "Jazzy - 2Chord - Resolving.mid", "Jazzy - 2Chord - Revolving.mid",
    "Jazzy - 2Chord - The Thing.mid", "Jazzy - 2Chord - Velvet.mid", "Jazzy - 3Chord - Afternoon Vibe.mid",
    "Jazzy - 3Chord - Androids.mid", "Jazzy - 3Chord - Late Lounge.mid", "Jazzy - 3Chord - Pool Vibers.mid",
    "Jazzy - 3Chord - Shalom.mid", "Jazzy - 3Chord - Weirdo.mid", "Jazzy - 4Chord - 3625.mid",
    "Jazzy - 4Chord - Hazi.mid", "Jazzy - 4Chord - Our Next Guest.mid", "Jazzy - 4Chord - Rooftop.mid",
    "Jazzy - 4Chord - SideSteppin.mid", "Jazzy - 4Chord - Sun Bun.mid", "Jazzy - 4Chord - Syncopinco.mid",
    "Modern - 2Chord - Down the Hill.mid", "Modern - 2Chord - Further Down.mid", "Modern - 2Chord - Going Away.mid",
    "Modern - 2Chord - I Feel Sick.mid", "Modern - 2Chord - Jump is the Way.mid",
    "Modern - 2Chord - Love You Bye.mid", "Modern - 2Chord - No Why.mid", "Modern - 2Chord - Opulent Reserves.mid",
    "Modern - 2Chord - Please Stop.mid", "Modern - 2Chord - Pool Divers.mid", "Modern - 2Chord - Seriously.mid",
    "Modern - 2Chord - This is Better.mid", "Modern - 2Chord - Up is the Way.mid",
    "Modern - 3Chord - Peaceful Resolution.mid", "Modern - 3Chord - Smile.mid", "Modern - 3Chord - The Sun.mid",
    "Modern - 4Chord - Back and Forth.mid", "Modern - 4Chord - Discovery.mid", "Modern - 4Chord - Double Gun.mid",
    "Modern - 4Chord - Giving Up.mid", "Modern - 4Chord - Golden.mid", "Modern - 4Chord - Herbs Verbs.mid",
    "Modern - 4Chord - Killer Vamp.mid", "Modern - 4Chord - Late Bloomer.mid", "Modern - 4Chord - Moony.mid",
    "Modern - 4Chord - Peaceful Dissolution.mid", "Modern - 4Chord - Quirky.mid", "Modern - 4Chord - Rise Up.mid",
    "Modern - 4Chord - Sci Fi.mid", "Modern - 4Chord - Showoff.mid", "Modern - 4Chord - So Close.mid",
    "Modern - 4Chord - Spiders.mid", "Modern - 4Chord - Time Capsule.mid", "Modern - 4Chord - Unexpected.mid",
    "Modern - 4Chord- Mars Ascending.mid", "Modern - 5Chord - Omni.mid", "Modern - 5Chord - Open Up.mid",
    "Modern - 5Chord - Please Stay.mid",
    "Scales - Basics - Dorian.mid", "Scales - Basics - Locrian.mid", "Scales - Basics - Lydian.mid",
    "Scales - Basics - Major.mid", "Scales - Basics - Minor.mid", "Scales - Basics - Mixolydian.mid",
    "Scales - Basics - Phrygian.mid", "Scales - Pentatonic - Major.mid", "Scales - Pentatonic - Minor.mid",
    "Scales - Special - Augmented.mid", "Scales - Special - Diminished.mid", "Scales - Special - Harmonic Min.mid",
    "Scales - Special - Hijaz Kar.mid", "Scales - Special - Hijaz.mid", "Scales - Special - Melodic Min.mid",
    "Scales - Special - Whole Tone.mid",
};

// Inclusive bounds on the pitch of every paired note; the loop test checks each note against both.
constexpr int lowestNote = 36;
constexpr int highestNote = 96;

// Start and end are raw tick timestamps from the track. End equals start until a note-off closes
// the note.
struct Note
{
    double start, end;
    int pitch, velocity;
};

/** A library file as the player sees it: parsed without JUCE inventing note-offs, so a missing
    or doubled note-off shows up here instead of being papered over. */
struct ParsedFile
{
    // False when readFrom fails or the file has no tracks; every other field then keeps its
    // default.
    bool parsed = false;
    // Stays -1 unless readFrom writes the header's format through the pointer passed to it.
    int fileType = -1;
    // The raw time format: a positive value counts ticks per quarter note, while a non-positive
    // one means SMPTE timing, which the loop test rejects.
    int ticksPerQuarter = 0;
    double end = 0.0; // latest event of any track, in ticks
    std::vector<Note> notes;
    // One line of text per problem found; the loop test turns each into a separate failure, so
    // every problem in a file is reported.
    std::vector<juce::String> faults;
};

// Reads one embedded file and pairs each note-on with the next note-off of the same channel and
// pitch in the same track. It collects the paired notes, the latest timestamp of any event, and a
// fault for each doubled start, orphan note-off, unended note or time signature other than 4/4.
ParsedFile parse (const Kelo::Binaries::BinaryInfo& info)
{
    ParsedFile result;
    juce::MidiFile file;
    juce::MemoryInputStream in (info.data, (size_t) info.size, false);
    // Passing false stops JUCE from inventing note-offs for unmatched note-ons. The track count is
    // only read after a successful read, because && short-circuits.
    result.parsed = file.readFrom (in, false, &result.fileType) && file.getNumTracks() > 0;
    if (! result.parsed)
        return result;

    result.ticksPerQuarter = file.getTimeFormat();

    for (int t = 0; t < file.getNumTracks(); ++t)
    {
        const auto& track = *file.getTrack (t);
        // Reset for each track, so a note-on in one track is never ended by a note-off in another.
        // For example, channel 2 and pitch 60 give key 2 * 128 + 60 = 316; pitches stay below 128,
        // so each channel and pitch pair has its own key.
        std::map<int, Note> held; // by channel * 128 + pitch

        for (const auto* holder : track)
        {
            const auto& m = holder->message;
            const auto time = m.getTimeStamp();
            // Every event counts here, not only notes, so a late meta event also moves the end.
            result.end = juce::jmax (result.end, time);

            if (m.isTimeSignatureMetaEvent())
            {
                int numerator = 0, denominator = 0;
                m.getTimeSignatureInfo (numerator, denominator);
                // Any signature other than 4/4 is a fault. A file with no time-signature event
                // adds no fault.
                if (numerator != 4 || denominator != 4)
                    result.faults.push_back ("time signature " + juce::String (numerator) + "/" + juce::String (denominator));
            }

            if (! m.isNoteOnOrOff())
                continue;

            const int key = m.getChannel() * 128 + m.getNoteNumber();
            // JUCE's isNoteOn is false for a note-on of velocity zero, and isNoteOnOrOff still
            // accepts it, so such an event takes the note-off branch.
            if (m.isNoteOn())
            {
                // The new start overwrites the held note, so the earlier start is dropped without
                // reaching notes.
                if (held.count (key) != 0)
                    result.faults.push_back ("note " + juce::String (m.getNoteNumber()) + " starts again while it sounds");
                held[key] = Note { time, time, m.getNoteNumber(), m.getVelocity() };
            }
            else
            {
                auto it = held.find (key);
                // A note-off with nothing held under its key is a fault and adds no note.
                if (it == held.end())
                {
                    result.faults.push_back ("note-off without a note: " + juce::String (m.getNoteNumber()));
                    continue;
                }
                it->second.end = time;
                result.notes.push_back (it->second);
                held.erase (it);
            }
        }

        // Notes still held when the track ends never reach notes and are reported as faults
        // instead.
        for (const auto& [key, note] : held)
            result.faults.push_back ("note " + juce::String (note.pitch) + " never ends");
    }
    return result;
}

const Kelo::Binaries::Group& library()
{
    return Kelo::Binaries::getGroup ("MidiFiles");
}

// Compares the group's iteration order with the array. The size check comes first so the index
// loop stays inside both containers.
TEST (MidiLibrary, HoldsExactlyTheMenuNamesInRegistryOrder)
{
    std::vector<juce::String> names;
    for (const auto& [name, info] : library())
        names.push_back (name);

    ASSERT_EQ (names.size(), expectedMidiNames.size());
    for (size_t i = 0; i < names.size(); ++i)
        EXPECT_EQ (names[i], juce::String (expectedMidiNames[i])) << "position " << i;
}

TEST (MidiLibrary, EveryFileLoopsInWholeFourFourBarsWithEveryNoteEndedInside)
{
    // An empty group would otherwise pass every check below without testing anything.
    ASSERT_FALSE (library().empty());

    for (const auto& [name, info] : library())
    {
        SCOPED_TRACE (name.toStdString());
        ASSERT_NE (info.data, nullptr);

        const auto file = parse (info);
        ASSERT_TRUE (file.parsed);
        EXPECT_TRUE (file.fileType == 0 || file.fileType == 1) << file.fileType;
        // Positive: ticks per quarter note, never SMPTE frames.
        ASSERT_GT (file.ticksPerQuarter, 0);

        // The latest event, a note-off included, sets the loop: it must fall on a bar line.
        const double bar = 4.0 * file.ticksPerQuarter;
        // A zero end would pass the fmod check, so an empty file is ruled out separately.
        EXPECT_GT (file.end, 0.0);
        // Timestamps are whole ticks, so fmod is exact. With 480 ticks per quarter a bar is 1920
        // ticks: an end at 7680 passes as four bars, and 7700 fails with 20 left over.
        EXPECT_EQ (std::fmod (file.end, bar), 0.0) << "ends at tick " << file.end;

        // Faults are reported without stopping, so the note checks below still run for this file.
        for (const auto& fault : file.faults)
            ADD_FAILURE() << fault;

        ASSERT_FALSE (file.notes.empty());
        for (const auto& note : file.notes)
        {
            EXPECT_GE (note.start, 0.0);
            // Strictly greater: a note-off at the same tick as its note-on makes a note of zero
            // length, which fails.
            EXPECT_GT (note.end, note.start) << "note " << note.pitch << " has no length";
            EXPECT_GE (note.pitch, lowestNote);
            EXPECT_LE (note.pitch, highestNote);
            EXPECT_GE (note.velocity, 1);
        }
    }
}

// The default readFrom lets JUCE pair notes itself and add note-offs where they are missing. If
// JUCE invents or matches differently, the count of its pairs will differ from the notes found by
// parse.
TEST (MidiLibrary, FilesParseTheSameWithJuceNotePairing)
{
    // The player imports with JUCE's own pairing; every note-on must find its own note-off there.
    for (const auto& [name, info] : library())
    {
        SCOPED_TRACE (name.toStdString());
        juce::MidiFile file;
        juce::MemoryInputStream in (info.data, (size_t) info.size, false);
        // The default arguments here let JUCE create matching note-offs, unlike the call inside
        // parse.
        ASSERT_TRUE (file.readFrom (in));

        const auto mine = parse (info);
        size_t paired = 0;
        for (int t = 0; t < file.getNumTracks(); ++t)
            for (const auto* holder : *file.getTrack (t))
                if (holder->message.isNoteOn())
                {
                    ASSERT_NE (holder->noteOffObject, nullptr);
                    // The note-off JUCE pairs with a note-on must come strictly later; a note of
                    // zero length fails.
                    EXPECT_GT (holder->noteOffObject->message.getTimeStamp(), holder->message.getTimeStamp());
                    ++paired;
                }
        // Equal only when every note-on that JUCE pairs was also paired by parse with a note-off
        // from the file.
        EXPECT_EQ (paired, mine.notes.size());
    }
}

// Every note of a chord file must start at tick 0. Pitches are counted once each, so a C E G file
// with a second G still counts 3.
TEST (MidiLibrary, ChordFilesHoldTheNumberOfNotesTheirSetNames)
{
    const std::vector<std::pair<juce::String, size_t>> sets { { "Chords - 3 Notes - ", 3 }, { "Chords - 4 Notes - ", 4 } };

    for (const auto& [prefix, count] : sets)
    {
        int files = 0;
        for (const auto& [name, info] : library())
        {
            // The prefix check also matches "Chords - 4 Notes -  Dim 7", because its extra space
            // comes after the prefix.
            if (! name.startsWith (prefix))
                continue;
            SCOPED_TRACE (name.toStdString());
            ++files;

            const auto file = parse (info);
            std::vector<int> pitches;
            for (const auto& note : file.notes)
            {
                EXPECT_EQ (note.start, 0.0);
                pitches.push_back (note.pitch);
            }
            std::sort (pitches.begin(), pitches.end());
            // unique only removes adjacent duplicates, so the sort must come first.
            pitches.erase (std::unique (pitches.begin(), pitches.end()), pitches.end());
            EXPECT_EQ (pitches.size(), count);
        }
        // Six files per set; the list of expected names holds six under each prefix.
        EXPECT_EQ (files, 6);
    }
}

} // namespace
