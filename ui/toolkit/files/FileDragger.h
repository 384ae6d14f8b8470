#pragma once

#include "core/CallbackFunc.h"
#include "ui/toolkit/Ref.h"

#include <juce_gui_basics/juce_gui_basics.h>

// Message thread only: JUCE delivers drag-and-drop events there.

namespace Kelo::GUI
{
/** Mixed into a panel that takes files dragged from the desktop. Every drag is accepted; the
    owner's onDrop decides what to do with the files (see FileDragHelpers::readFile). */
class FileDragger : public juce::FileDragAndDropTarget
{
public:
    bool isInterestedInFileDrag (const juce::StringArray& files) override;
    void fileDragEnter (const juce::StringArray& files, int x, int y) override;
    void fileDragMove (const juce::StringArray& files, int x, int y) override;
    void fileDragExit (const juce::StringArray& files) override;
    /** Runs onDrop with the files stored, then ends the drag as an exit does. */
    void filesDropped (const juce::StringArray& files, int x, int y) override;

    juce::Point<int> lastPosition;
    /** Full paths of the current drag; empty outside a drag. */
    juce::StringArray files;
    CallbackFunc onDrop;
    CallbackFunc onEnter;
    CallbackFunc onExit;
    CallbackFunc onMove;
    bool isDragging = false;
    bool isInterested = true;
};

namespace FileDragHelpers
{
/** Makes the component (which must also be a FileDragger) repaint on enter and exit, so it can
    draw a highlight while isDragging is set, and run onDrop on a drop. */
void initDefault (Ref component, const CallbackFunc& onDrop);

/** The first stored file, or the empty file when there is none. */
juce::File getFirstFile (const juce::StringArray& files);

/** The files a drop target reads: their extensions (without the dot, any letter case) and the
    largest size it reads whole. */
struct FileFilter
{
    juce::StringArray extensions;
    juce::int64 maxBytes = 0;
};

/** Whether a dropped file may be read: its extension is checked first, by name alone, so a
    file of another type is never opened or even looked at; then it must be an existing file
    of at most maxBytes. */
bool isAcceptable (const juce::File& file, const FileFilter& filter);

/** Reads an acceptable file whole into out. False, with out untouched, when the file is
    refused, cannot be read, or grew past the limit while it was read. */
bool readFile (const juce::File& file, const FileFilter& filter, juce::MemoryBlock& out);
} // namespace FileDragHelpers

} // namespace Kelo::GUI
