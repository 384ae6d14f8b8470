#pragma once

#include "core/CallbackFunc.h"

#include <juce_core/juce_core.h>

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace Kelo::Files
{
/** The system's special locations, unless a test has pointed one at a folder of its own. */
juce::File getSpecialLocation (juce::File::SpecialLocationType type);

/** Points one special location at another folder for the life of this object (tests). */
class ScopedLocationOverride
{
public:
    ScopedLocationOverride (juce::File::SpecialLocationType type, const juce::File& folder);
    ~ScopedLocationOverride();

    ScopedLocationOverride (const ScopedLocationOverride&) = delete;
    ScopedLocationOverride& operator= (const ScopedLocationOverride&) = delete;

private:
    juce::File::SpecialLocationType type;
    bool hadPrevious = false;
    juce::File previous;
};

/** Per-user application data / "Brinlode" / "Orvex-arp". Computed on every call, not created. */
juce::File getUserAppFolder();

/** Common application data / "Brinlode" / "Orvex-arp" when that folder exists; else the
    per-user one. */
juce::File getCommonAppFolder();

/** The user's documents / "Brinlode" / "Orvex-arp". */
juce::File getDocumentsFolder();

/** Replaces the file's content with the bytes. Writes a file beside it and renames it over
    the old one, so the old content survives any failure. Creates missing parent folders.
    False when nothing was replaced. */
bool replaceFileContent (const juce::File& file, const void* data, size_t size);

/** Replaces the file's content with the text as UTF-8, without byte-order mark. */
bool writeTextFile (const juce::File& file, const juce::String& text);

/** Creates the folder and its parents when nothing exists at that path. */
void createDirectoryIfMissing (const juce::File& folder);

/** A sorted scan of a folder: files matching pattern (and filter), and sub-folders, ordered
    by full path without regard to case. A folder is scanned at most once, by its real path,
    so a folder linked into itself, or linked twice, lists its files once. */
struct Tree
{
    Tree() = default;
    Tree (const juce::File& file, const juce::String& pattern, std::function<bool (const juce::File&)> filter = {});

    std::vector<juce::File> collectFiles (bool recursive) const;

    CallbackFunc action;
    juce::File file;
    juce::String pattern;
    std::function<bool (const juce::File&)> filter;
    std::vector<Tree> children;

private:
    Tree (const juce::File& file, const juce::String& pattern, std::function<bool (const juce::File&)> filter,
          int depth, std::set<std::string>& scanned);
    void scan (int depth, std::set<std::string>& scanned);
};

/** An input stream on a local file or, for other URLs, JUCE's network stream. Null when
    nothing can be opened. */
std::unique_ptr<juce::InputStream> createInputSource (const juce::URL& url);

} // namespace Kelo::Files
