/*
 * Keeps the files and last position of a drag from the desktop and runs the owner's callbacks at
 * each stage of it. The helpers hook repaints to enter and exit. They also decide whether a
 * dropped file is readable by extension and size, and read it with a hard size limit.
 */
#include "ui/toolkit/files/FileDragger.h"

namespace Kelo::GUI
{
bool FileDragger::isInterestedInFileDrag (const juce::StringArray&)
{
    // The offered file list is ignored; the isInterested flag alone decides.
    return isInterested;
}

void FileDragger::fileDragEnter (const juce::StringArray& newFiles, int x, int y)
{
    lastPosition = { x, y };
    isDragging = true;
    files = newFiles;
    // Runs after the files and isDragging are stored, so onEnter can read them.
    onEnter();
}

void FileDragger::fileDragMove (const juce::StringArray&, int x, int y)
{
    lastPosition = { x, y };
    onMove();
}

void FileDragger::fileDragExit (const juce::StringArray&)
{
    isDragging = false;
    // onExit still sees the files; they are cleared only after it returns.
    onExit();
    files.clear();
}

void FileDragger::filesDropped (const juce::StringArray& newFiles, int x, int y)
{
    lastPosition = { x, y };
    files = newFiles;
    onDrop();
    // The drop handler may have replaced or removed the files: the exit gets what it stored.
    fileDragExit (newFiles);
}

namespace FileDragHelpers
{
void initDefault (Ref component, const CallbackFunc& onDrop)
{
    auto* dragger = dynamic_cast<FileDragger*> (component.get());
    jassert (dragger != nullptr);
    if (dragger == nullptr)
        return;

    // The component is looked up at each call, and the repaint is skipped when get() gives null.
    const CallbackFunc repaint ([component] {
        if (auto* c = component.get())
            c->repaint();
    });
    dragger->onEnter = repaint;
    dragger->onExit = repaint;
    dragger->onDrop = onDrop;
}

juce::File getFirstFile (const juce::StringArray& files)
{
    return files.isEmpty() ? juce::File() : juce::File (files[0]);
}

bool isAcceptable (const juce::File& file, const FileFilter& filter)
{
    // Example: "song.WAV" gives "WAV", which matches "wav" in the list, since the comparison
    // ignores case. A name with no extension gives an empty string and is refused.
    const auto extension = file.getFileExtension().fromFirstOccurrenceOf (".", false, false);
    if (extension.isEmpty() || ! filter.extensions.contains (extension, true))
        return false;

    return file.existsAsFile() && file.getSize() <= filter.maxBytes;
}

bool readFile (const juce::File& file, const FileFilter& filter, juce::MemoryBlock& out)
{
    if (! isAcceptable (file, filter))
        return false;

    juce::FileInputStream in (file);
    if (! in.openedOk())
        return false;

    // At most one byte past the limit: a file that grew since the check is refused, however
    // large it has become.
    juce::MemoryBlock data;
    // Example: with maxBytes 1000, up to 1001 bytes are read, and reading 1001 bytes means
    // refusal.
    const auto read = in.readIntoMemoryBlock (data, (ssize_t) filter.maxBytes + 1);
    if ((juce::int64) read > filter.maxBytes || in.getStatus().failed())
        return false;

    // out changes only here, after every check has passed.
    out = std::move (data);
    return true;
}
} // namespace FileDragHelpers

} // namespace Kelo::GUI
