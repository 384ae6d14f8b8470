/*
 * Finds the product's data folders, writes files by replacing them whole, and scans folder trees.
 * Every special-location lookup first checks a mutex-guarded override map that
 * ScopedLocationOverride fills and restores, and the folder getters build on that lookup. Tree's
 * public constructor seeds a set of real paths that the private recursive constructor and scan
 * share. Each folder is entered once by its real path, and children are sorted case-insensitively
 * after each scan.
 */
#include "core/files/Files.h"

#include <algorithm>
#include <filesystem>
#include <map>
#include <mutex>

namespace Kelo::Files
{
namespace
{
constexpr const char* makerFolder = "Brinlode";
constexpr const char* productFolder = "Orvex-arp";

// Every read and write of the map returned by overrides() holds this mutex.
std::mutex overrideLock;
std::map<int, juce::File>& overrides()
{
    static std::map<int, juce::File> map;
    return map;
}

juce::File productChild (const juce::File& root)
{
    return root.getChildFile (makerFolder).getChildFile (productFolder);
}
} // namespace

juce::File getSpecialLocation (juce::File::SpecialLocationType type)
{
    {
        const std::lock_guard<std::mutex> guard (overrideLock);
        auto& map = overrides();
        auto it = map.find ((int) type);
        if (it != map.end())
            return it->second;
    }

    return juce::File::getSpecialLocation (type);
}

ScopedLocationOverride::ScopedLocationOverride (juce::File::SpecialLocationType t, const juce::File& folder) : type (t)
{
    const std::lock_guard<std::mutex> guard (overrideLock);
    auto& map = overrides();
    auto it = map.find ((int) type);
    // The previous value is kept so that nested overrides of one type unwind in reverse order:
    // with A set and then B, destroying B brings back A, and destroying A removes the entry.
    hadPrevious = it != map.end();
    if (hadPrevious)
        previous = it->second;
    map[(int) type] = folder;
}

ScopedLocationOverride::~ScopedLocationOverride()
{
    const std::lock_guard<std::mutex> guard (overrideLock);
    if (hadPrevious)
        overrides()[(int) type] = previous;
    else
        overrides().erase ((int) type);
}

juce::File getUserAppFolder()
{
    return productChild (getSpecialLocation (juce::File::userApplicationDataDirectory));
}

juce::File getCommonAppFolder()
{
    const auto common = productChild (getSpecialLocation (juce::File::commonApplicationDataDirectory));

    // The common folder is never created here, so it is used only if it already exists; otherwise
    // the per-user folder is returned.
    if (common.getFullPathName().isNotEmpty() && common.isDirectory())
        return common;

    return getUserAppFolder();
}

juce::File getDocumentsFolder()
{
    return productChild (getSpecialLocation (juce::File::userDocumentsDirectory));
}

bool replaceFileContent (const juce::File& file, const void* data, size_t size)
{
    // An empty path or an existing directory cannot be replaced by a file, so it is refused before
    // any folder is created.
    if (file.getFullPathName().isEmpty() || file.isDirectory())
        return false;

    if (! file.getParentDirectory().createDirectory())
        return false;

    // JUCE puts the temporary file beside the target, so the final step is a rename within one
    // folder. The temporary is deleted when this object goes out of scope.
    juce::TemporaryFile temp (file, juce::TemporaryFile::useHiddenFile);

    {
        juce::FileOutputStream out (temp.getFile(), 32768);
        if (! out.openedOk())
            return false;

        // A size of 0 skips the write, so an empty buffer, whose pointer may be null, gives an
        // empty file.
        if (size > 0 && ! out.write (data, size))
            return false;

        // The block ends here so the stream is closed before the temporary is moved over the
        // target.
        out.flush();
        if (out.getStatus().failed())
            return false;
    }

    return temp.overwriteTargetFileWithTemporary();
}

bool writeTextFile (const juce::File& file, const juce::String& text)
{
    const char* utf8 = text.toRawUTF8();
    // The byte count excludes the terminator, so no trailing zero byte is written.
    return replaceFileContent (file, utf8, text.getNumBytesAsUTF8());
}

void createDirectoryIfMissing (const juce::File& folder)
{
    if (! folder.exists())
        folder.createDirectory();
}

namespace
{
/** The folder's path with every link resolved; the plain path when that fails. */
std::string realPathOf (const juce::File& folder)
{
    std::error_code ec;
    auto real = std::filesystem::canonical (folder.getFullPathName().toStdString(), ec);
    // canonical fails for a missing or unreadable path; the plain path is still a usable key for
    // the set of scanned folders.
    return ec ? folder.getFullPathName().toStdString() : real.string();
}
} // namespace

Tree::Tree (const juce::File& f, const juce::String& p, std::function<bool (const juce::File&)> fil)
    : file (f), pattern (p), filter (std::move (fil))
{
    if (file.getFullPathName().isEmpty() || ! file.isDirectory())
        return;

    // The root's real path is seeded so that a link inside pointing back to the root is not
    // scanned a second time.
    std::set<std::string> scanned { realPathOf (file) };
    scan (0, scanned);
}

Tree::Tree (const juce::File& f, const juce::String& p, std::function<bool (const juce::File&)> fil,
            int depth, std::set<std::string>& scanned)
    : file (f), pattern (p), filter (std::move (fil))
{
    if (file.isDirectory())
        scan (depth, scanned);
}

void Tree::scan (int depth, std::set<std::string>& scanned)
{
    // Links are followed once by their real path; the bound is a last guard for trees
    // deeper than any preset folder.
    constexpr int maxDepth = 32;

    // The root is depth 0, so folders down to depth 32 are scanned; a folder at depth 33 still
    // appears as a node but gets no children.
    if (depth > maxDepth)
        return;

    // File children never enter the scanned set; their Tree constructor does nothing because they
    // are not directories.
    for (const auto& child : file.findChildFiles (juce::File::findFiles, false, pattern))
        if (! filter || filter (child))
            children.push_back (Tree (child, pattern, filter, depth + 1, scanned));

    // Sorted before descending, so which of two paths to one folder lists it does not
    // depend on the order the system returns them in.
    auto folders = file.findChildFiles (juce::File::findDirectories, false, "*");
    std::sort (folders.begin(), folders.end(), [] (const juce::File& a, const juce::File& b) {
        return a.getFullPathName().compareIgnoreCase (b.getFullPathName()) < 0;
    });

    for (const auto& child : folders)
        if (scanned.insert (realPathOf (child)).second)
            children.push_back (Tree (child, pattern, filter, depth + 1, scanned));

    // Files and folders are merged into one order here; names equal apart from case keep their
    // insertion order, files before folders.
    std::stable_sort (children.begin(), children.end(), [] (const Tree& a, const Tree& b) {
        return a.file.getFullPathName().compareIgnoreCase (b.file.getFullPathName()) < 0;
    });
}

std::vector<juce::File> Tree::collectFiles (bool recursive) const
{
    std::vector<juce::File> result;

    for (const auto& c : children)
    {
        // Whether a child is a directory is asked of the disk at collection time. With recursive
        // false, folders add nothing.
        if (! c.file.isDirectory())
        {
            result.push_back (c.file);
        }
        else if (recursive)
        {
            auto sub = c.collectFiles (true);
            result.insert (result.end(), sub.begin(), sub.end());
        }
    }

    return result;
}

std::unique_ptr<juce::InputStream> createInputSource (const juce::URL& url)
{
    if (url.isLocalFile())
        return url.getLocalFile().createInputStream();

    // Non-local URLs open JUCE's network stream, with any parameters kept in the address.
    return url.createInputStream (juce::URL::InputStreamOptions (juce::URL::ParameterHandling::inAddress));
}

} // namespace Kelo::Files
