/*
 * Loads the MIDI player's notes from a library file or a file on disk. The resource fields record
 * where notes came from; reloadNotes reads them back through importNotes, and install puts the
 * list into the slot, renders it and notifies. External files keep their bytes in the resource, so
 * reloading needs no disk access.
 */
#include "engine/midiplayer/MidiPlayerState.h"

#include "core/resources/BinaryRegistry.h"
#include "engine/midiplayer/MidiImport.h"
#include "engine/sequencer/modifiers/NoteList.h"

namespace Kelo::Sequencer::MidiPlayer
{
const juce::String State::libraryGroup { "MidiFiles" };
const juce::String State::externalGroup { "External File" };

namespace
{
bool isMidiFileName (const juce::String& path)
{
    const auto ext = juce::File::createFileWithoutCheckingPath (path).getFileExtension();
    return ext.equalsIgnoreCase (".mid") || ext.equalsIgnoreCase (".midi");
}
} // namespace

State::State()
{
    slot.playing = true;
    slot.looping = true;
    slot.length = 4.0;
}

juce::Result State::loadExternalFile (const juce::String& path)
{
    if (! isMidiFileName (path))
        return juce::Result::fail ("Only .mid and .midi files can be played");

    // Relative paths are refused before the disk is touched.
    if (! juce::File::isAbsolutePath (path))
        return juce::Result::fail ("The file could not be found");

    const juce::File file (path);

    if (! file.existsAsFile())
        return juce::Result::fail ("The file could not be opened");

    // Checked before reading, so a huge file is never loaded into memory.
    if (file.getSize() > (juce::int64) maxFileBytes)
        return juce::Result::fail ("The file is too large for a MIDI file");

    // Shared, so the resource can keep the very bytes that were imported.
    auto bytes = std::make_shared<juce::MemoryBlock>();

    if (! file.loadFileAsData (*bytes))
        return juce::Result::fail ("The file could not be read");

    auto notes = std::make_unique<Modifiers::NoteList>();
    const auto result = importNotes (bytes->getData(), bytes->getSize(), *notes);

    // A refused file returns before the resource changes, so the previous choice and notes stay.
    if (result.failed())
        return result;

    resource.name = path;
    resource.group = externalGroup;
    resource.type = Resources::Type::SharedBinary;
    resource.data = std::move (bytes);

    install (std::move (notes));
    return juce::Result::ok();
}

void State::chooseLibraryFile (const juce::String& name, const juce::String& group)
{
    resource.name = name;
    resource.group = group;
    resource.type = Resources::Type::Binary;
    // Library files are fetched by name, so no bytes are kept.
    resource.data.reset();
    reloadNotes();
}

void State::restoreResource (const juce::String& name, Resources::Type type, std::shared_ptr<juce::MemoryBlock> bytes)
{
    resource.name = name;
    resource.type = type;

    // Sets fields without importing; reloadNotes must follow for notes to appear. Missing or empty
    // external bytes change name and type but leave group and data as they were.
    if (type == Resources::Type::Binary)
    {
        resource.group = libraryGroup;
        resource.data.reset();
    }
    else if (bytes != nullptr && bytes->getSize() > 0)
    {
        resource.group = externalGroup;
        resource.data = std::move (bytes);
    }
}

void State::reloadNotes()
{
    auto notes = std::make_unique<Modifiers::NoteList>();
    const void* bytes = nullptr;
    size_t size = 0;

    if (resource.type == Resources::Type::SharedBinary && resource.data != nullptr)
    {
        bytes = resource.data->getData();
        size = resource.data->getSize();
    }
    else if (resource.type == Resources::Type::Binary)
    {
        const auto info = Binaries::getResource (resource.name, resource.group);
        bytes = info.data;
        // A negative size from the registry becomes 0, which importNotes refuses.
        size = (size_t) juce::jmax (0, info.size);
    }

    // Stored or embedded data that does not read leaves the fresh, empty list.
    importNotes (bytes, size, *notes);

    // Only library lists take the resource name; an external file's list keeps the name a fresh
    // list has.
    if (resource.type == Resources::Type::Binary)
        notes->name = resource.name;

    install (std::move (notes));
}

void State::install (OwningPointer<Modifiers::Base> notes)
{
    slot.clip.mod = std::move (notes);
    slot.render (SwingWarp { 0.5, 1.0 });
    broadcaster.notify();
}

} // namespace Kelo::Sequencer::MidiPlayer
