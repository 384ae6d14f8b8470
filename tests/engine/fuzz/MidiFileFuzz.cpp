// Fuzz target of the MIDI-file import: every input is a user's MIDI file as the player holds it
// (chosen, dropped, or restored from a host state), imported into the player's looping slot.
// Whatever the bytes, the notes that result are MIDI notes at finite times within the import's
// bounds. How to run it: README, "Fuzzing".
#include "engine/midiplayer/MidiImport.h"
#include "engine/midiplayer/MidiPlayerState.h"
#include "tests/support/MidiFileBytes.h"
#include "tests/support/fuzz/Fuzz.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <cmath>

namespace
{
using Kelo::Test::Fuzz::fail;

void checkNotes (const std::vector<Kelo::Sequencer::TimedEvent>& events)
{
    for (const auto& e : events)
    {
        if (e.event.noteNum < 0 || e.event.noteNum > 127)
            fail ("a note outside 0 to 127 was imported");
        if (! (e.event.velocity >= 0.0f && e.event.velocity <= 1.0f))
            fail ("a velocity outside 0 to 1 was imported");
        if (! std::isfinite (e.time.start) || ! std::isfinite (e.time.length) || e.time.length < 0.0)
            fail ("a note has no finite place");
        if (e.time.start > Kelo::Sequencer::MidiPlayer::maxBeats)
            fail ("a note lies beyond the longest file taken");
    }
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    using namespace Kelo::Sequencer::MidiPlayer;

    State player;
    player.resource.type = Kelo::Resources::Type::SharedBinary;
    player.resource.group = State::externalGroup;
    player.resource.data = std::make_shared<juce::MemoryBlock> (data, size);
    player.reloadNotes();

    const auto* list = dynamic_cast<const Kelo::Sequencer::Modifiers::NoteList*> (player.slot.clip.mod.get());
    if (list == nullptr)
        fail ("the player holds no note list after an import");

    checkNotes (list->events);
    checkNotes (player.slot.cache.events);
    if (list->events.size() > maxNotes)
        fail ("more notes than the import takes");
    if (list->time.getLength() > maxBeats + 4.0)
        fail ("a note list longer than the import takes");
    return 0;
}

namespace
{
juce::MemoryBlock bytesOf (const juce::MidiFile& file)
{
    juce::MemoryOutputStream out;
    file.writeTo (out);
    return out.getMemoryBlock();
}

/** Files as MIDI writers make them, and the damaged ones the import must refuse. */
void writeSeeds (const juce::File& folder)
{
    using Kelo::Test::Fuzz::writeSeed;
    using namespace Kelo::Test;

    // Two tracks of a progression: notes on several channels, an unended note, controllers.
    juce::MidiFile song;
    song.setTicksPerQuarterNote (480);
    for (int t = 0; t < 2; ++t)
    {
        juce::MidiMessageSequence track;
        for (int bar = 0; bar < 4; ++bar)
            for (int n : { 0, 4, 7 })
            {
                track.addEvent (juce::MidiMessage::noteOn (1 + t * 4, 48 + 12 * t + n + bar, (juce::uint8) (60 + 10 * bar)), bar * 1920.0);
                track.addEvent (juce::MidiMessage::noteOff (1 + t * 4, 48 + 12 * t + n + bar), bar * 1920.0 + 1800.0);
            }
        track.addEvent (juce::MidiMessage::noteOn (2, 90, (juce::uint8) 127), 100.0);
        track.addEvent (juce::MidiMessage::controllerEvent (1, 7, 100), 7680.0);
        track.addEvent (juce::MidiMessage::tempoMetaEvent (500000), 0.0);
        track.updateMatchedPairs();
        song.addTrack (track);
    }
    writeSeed (folder, "progression.mid", bytesOf (song));
    writeSeed (folder, "chord.mid", midiFileOfEvents (chordEvents()));

    // Running status, and a note-on of velocity 0 that ends a note.
    writeSeed (folder, "running-status.mid", midiFileOfEvents ({ 0x00, 0x90, 60, 100, 0x10, 62, 100, 0x10, 60, 0, 0x10, 62, 0 }));
    writeSeed (folder, "note-above-127.mid", noteAbove127File());
    writeSeed (folder, "chord-with-damaged-note.mid", chordWithDamagedNoteFile());
    writeSeed (folder, "velocity-above-127.mid", midiFileOfEvents ({ 0x00, 0x90, 60, 0x80 }));

    auto smpte = midiFileOfEvents (chordEvents());
    static_cast<uint8_t*> (smpte.getData())[12] = 0xE7; // -25 frames of 40 ticks
    static_cast<uint8_t*> (smpte.getData())[13] = 40;
    writeSeed (folder, "smpte-time.mid", smpte);

    auto noDivision = midiFileOfEvents (chordEvents());
    static_cast<uint8_t*> (noDivision.getData())[13] = 0;
    writeSeed (folder, "zero-division.mid", noDivision);

    auto cut = midiFileOfEvents (chordEvents());
    cut.setSize (cut.getSize() - 9);
    writeSeed (folder, "cut-short.mid", cut);
}

const bool hooks = Kelo::Test::Fuzz::setHooks ({ {}, writeSeeds,
                                                 { std::string ("MThd\0\0\0\x06", 8), std::string ("MTrk", 4), "\x90", "\x80", "\x9f",
                                                   "\xff\x2f", "\xff\x51\x03", "\xf0", "\x7f", std::string ("\x80\x00", 2) } });
} // namespace
