#pragma once

#include "core/events/Broadcaster.h"
#include "engine/midiplayer/Resource.h"
#include "engine/sequencer/PlaybackSlot.h"

#include <juce_core/juce_core.h>

#include <atomic>

namespace Kelo::Sequencer::MidiPlayer
{
/** The MIDI-file player's persistent state: the file it plays (a library file or a user's
    file held in memory), its notes as a looping playback slot, and its two switches. The
    broadcaster is notified after every import; the audio side listens and publishes a copy of
    the slot, the editor's player panel listens too.

    Message thread, apart from active and playing, which the audio thread reads. The audio
    thread never reads the resource, the note list or the file's bytes. */
struct State : Events::HasBroadcaster
{
    /** The resource group of the embedded library. */
    static const juce::String libraryGroup;
    /** The group recorded for a user's file. */
    static const juce::String externalGroup;

    /** An empty, looping slot of 4 beats and no file. */
    State();

    /** Plays the user's file at path (absolute): only ".mid" and ".midi" files (any letter
        case) that read as MIDI files are taken. Anything else is refused with the reason,
        and the current file, notes and slot stay as they were. */
    juce::Result loadExternalFile (const juce::String& path);

    /** Plays the library file name of group: records it and imports its notes (a name the
        group does not hold gives no notes, but the choice is kept). */
    void chooseLibraryFile (const juce::String& name, const juce::String& group = libraryGroup);

    /** Takes the resource a stored state names: its name and type, and the user file's bytes
        when the state carried them. A stored state keeps no group, so a library file takes
        the library's group back (and holds no bytes); bytes make a user's file of the external
        group; without bytes a user's file keeps the ones it has. reloadNotes follows. */
    void restoreResource (const juce::String& name, Resources::Type type, std::shared_ptr<juce::MemoryBlock> bytes);

    /** Imports the notes of the current resource into the slot and notifies. Data that does
        not read as a MIDI file gives an empty note list; the resource is kept. Called after
        every change of the resource and after loading the state. */
    void reloadNotes();

    /** The player is switched on: its notes replace the keys the user holds. */
    std::atomic<bool> active { false };
    /** The player's play state. */
    std::atomic<bool> playing { true };
    PlaybackSlot slot;
    Resources::Resource resource;

private:
    void install (OwningPointer<Modifiers::Base> notes);
};

} // namespace Kelo::Sequencer::MidiPlayer
