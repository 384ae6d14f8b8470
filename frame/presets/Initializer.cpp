#include "frame/presets/Initializer.h"

#include "core/Singleton.h"

#include <filesystem>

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

bool unpackInto (juce::ZipFile& zip, const juce::File& folder)
{
    for (int i = 0; i < zip.getNumEntries(); ++i)
    {
        const auto* entry = zip.getEntry (i);
        const auto path = entry->filename.replaceCharacter ('\\', '/');
        if (path.isEmpty())
            continue;

        // Refused: links (they could point anywhere) and paths that climb out or are absolute.
        const auto target = folder.getChildFile (path);
        if (entry->isSymbolicLink || ! target.isAChildOf (folder))
            continue;

        const bool written = path.endsWithChar ('/') ? target.createDirectory().wasOk()
                                                     : unpackEntry (zip, i, target);
        if (! written)
            return false;
    }

    for (const auto& sub : folder.findChildFiles (juce::File::findDirectories, false, "*"))
        if (sub.getFileName().containsIgnoreCase ("MACOS"))
            sub.deleteRecursively();

    return true;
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
