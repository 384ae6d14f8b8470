#include "frame/presets/Initializer.h"

#include "core/Singleton.h"

#include <cstring>
#include <filesystem>
#include <map>
#include <set>

namespace Kelo::Presets::Initializer
{
Registry& Registry::get()
{
    return *Singleton::get<Registry>();
}

SingleInitializer* Registry::find (std::type_index kind)
{
    auto it = entries.find (kind);
    return it == entries.end() ? nullptr : &it->second;
}

SingleInitializer& Registry::insert (std::type_index kind, SingleInitializer entry)
{
    return entries.emplace (kind, std::move (entry)).first->second;
}

namespace
{
bool renameFolder (const juce::File& from, const juce::File& to)
{
    std::error_code ec;
    std::filesystem::rename (from.getFullPathName().toStdString(), to.getFullPathName().toStdString(), ec);
    return ! ec;
}

/** Writes one entry below folder; false when it could not be written completely. */
bool unpackEntry (juce::ZipFile& zip, int index, const juce::File& target)
{
    const auto* entry = zip.getEntry (index);
    std::unique_ptr<juce::InputStream> in (zip.createStreamForEntry (index));
    if (in == nullptr || ! target.getParentDirectory().createDirectory())
        return false;

    // The whole entry first: a damaged one reads short, and nothing of it is written then.
    juce::MemoryOutputStream content;
    content.writeFromInputStream (*in, -1);
    if ((juce::int64) content.getDataSize() != entry->uncompressedSize)
        return false;

    juce::FileOutputStream out (target);
    if (! out.openedOk() || ! out.write (content.getData(), content.getDataSize()))
        return false;

    out.flush();
    return ! out.getStatus().failed();
}

/** One entry that unpacking writes, with its place below the folder. */
struct Planned
{
    int index;
    juce::File target;
    bool isFolder;
};

/** The entries unpacking writes into folder, in archive order. Refused: links (they could point
    anywhere) and paths that climb out or are absolute. */
std::vector<Planned> plan (juce::ZipFile& zip, const juce::File& folder)
{
    std::vector<Planned> planned;

    for (int i = 0; i < zip.getNumEntries(); ++i)
    {
        const auto* entry = zip.getEntry (i);
        const auto path = entry->filename.replaceCharacter ('\\', '/');
        if (path.isEmpty())
            continue;

        const auto target = folder.getChildFile (path);
        if (entry->isSymbolicLink || ! target.isAChildOf (folder))
            continue;

        planned.push_back ({ i, target, path.endsWithChar ('/') });
    }

    return planned;
}

/** Archives made on another system carry a "__MACOSX" folder: direct sub-folders whose names
    contain "MACOS" are not kept. */
bool isForeignSystemFolder (const juce::String& name)
{
    return name.containsIgnoreCase ("MACOS");
}

bool unpackInto (juce::ZipFile& zip, const juce::File& folder)
{
    for (const auto& p : plan (zip, folder))
    {
        const bool written = p.isFolder ? p.target.createDirectory().wasOk() : unpackEntry (zip, p.index, p.target);
        if (! written)
            return false;
    }

    for (const auto& sub : folder.findChildFiles (juce::File::findDirectories, false, "*"))
        if (isForeignSystemFolder (sub.getFileName()))
            sub.deleteRecursively();

    return true;
}

bool sameContent (juce::ZipFile& zip, int index, const juce::File& file)
{
    if (file.getSize() != zip.getEntry (index)->uncompressedSize)
        return false;

    std::unique_ptr<juce::InputStream> packed (zip.createStreamForEntry (index));
    juce::FileInputStream onDisk (file);
    if (packed == nullptr || ! onDisk.openedOk())
        return false;

    juce::MemoryBlock a (8192), b (8192);
    for (;;)
    {
        const auto n = packed->read (a.getData(), (int) a.getSize());
        if (n <= 0)
            return onDisk.isExhausted();
        if (onDisk.read (b.getData(), n) != n || memcmp (a.getData(), b.getData(), (size_t) n) != 0)
            return false;
    }
}

/** Whether folder holds exactly what unpacking the archive into it leaves: every file with the
    same bytes, every folder, and nothing else (hidden files and links count as something
    else). Reading is far cheaper than writing: every file written is flushed to the disk. */
bool holdsUnpacked (juce::ZipFile& zip, const juce::File& folder)
{
    if (! folder.isDirectory() || folder.isSymbolicLink())
        return false;

    std::map<juce::String, int> files;
    std::set<juce::String> folders;

    for (const auto& p : plan (zip, folder))
    {
        const auto relative = p.target.getRelativePathFrom (folder);
        const auto top = relative.upToFirstOccurrenceOf ("/", false, false);
        if ((p.isFolder || relative.containsChar ('/')) && isForeignSystemFolder (top))
            continue;

        if (p.isFolder)
            folders.insert (relative);
        else
            files[relative] = p.index;

        for (auto parent = p.target.getParentDirectory(); parent != folder && parent.isAChildOf (folder);
             parent = parent.getParentDirectory())
            folders.insert (parent.getRelativePathFrom (folder));
    }

    size_t filesSeen = 0, foldersSeen = 0;

    for (const auto& item : juce::RangedDirectoryIterator (folder, true, "*", juce::File::findFilesAndDirectories, juce::File::FollowSymlinks::no))
    {
        const auto& file = item.getFile();
        const auto relative = file.getRelativePathFrom (folder);

        if (file.isSymbolicLink())
            return false;

        if (item.isDirectory())
        {
            if (folders.count (relative) == 0)
                return false;
            ++foldersSeen;
            continue;
        }

        const auto found = files.find (relative);
        if (found == files.end() || ! sameContent (zip, found->second, file))
            return false;
        ++filesSeen;
    }

    return filesSeen == files.size() && foldersSeen == folders.size();
}
} // namespace

bool unpackArchive (const void* data, size_t size, const juce::File& target)
{
    if (data == nullptr || size == 0 || target.getFullPathName().isEmpty())
        return false;

    juce::MemoryInputStream stream (data, size, false);
    juce::ZipFile zip (stream);
    if (zip.getNumEntries() == 0)
        return false; // not an archive, or a damaged one

    // Already in place (the common case: every process installs again): nothing is written.
    if (holdsUnpacked (zip, target))
        return true;

    const auto parent = target.getParentDirectory();
    if (! parent.createDirectory())
        return false;

    const auto staging = parent.getNonexistentChildFile (target.getFileName() + ".unpacking", "", false);
    if (! staging.createDirectory() || ! unpackInto (zip, staging))
    {
        staging.deleteRecursively();
        return false;
    }

    // Swap: the old folder moves aside, the new one takes its name, and only then is the
    // old one removed; a failed step puts the old one back.
    juce::File aside;
    if (target.exists())
    {
        aside = parent.getNonexistentChildFile (target.getFileName() + ".replaced", "", false);
        if (! renameFolder (target, aside))
        {
            staging.deleteRecursively();
            return false;
        }
    }

    if (! renameFolder (staging, target))
    {
        if (aside != juce::File())
            renameFolder (aside, target);
        staging.deleteRecursively();
        return false;
    }

    if (aside != juce::File())
        aside.deleteRecursively();

    return true;
}

} // namespace Kelo::Presets::Initializer
