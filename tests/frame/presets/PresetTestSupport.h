#pragma once

#include "core/files/Files.h"
#include "core/json/Json.h"
#include "core/resources/BinaryRegistry.h"
#include "frame/presets/Base.h"

#include <gtest/gtest.h>

#include <deque>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

namespace Kelo::TestPresets
{
/** A preset kind like the product state: oldest accepted version 0.5.3, a small body and a
    host-only key, and an archive that each test chooses. */
struct ArpPreset : Presets::Base
{
    Version getVersion() const override { return { 0, 5, 3 }; }
    Binaries::Resource getFactorySource() const override { return source; }
    juce::File getDefaultPresetName() const override { return getFactoryFolder().getChildFile ("WELCOME.json"); }

    void reflect (Reflector& r) override
    {
        r.addProperty ("Tempo", tempo);
        r.addProperty ("Pattern", pattern);
        if (r.context.scope == 1)
            r.addProperty ("Current", current);
    }

    Binaries::Resource source { "none.zip", "NoGroup" };
    int tempo = 120;
    juce::String pattern { "x..x" };
    int current = 0;
};

/** A second kind with its own product string, folders and no version limit, like the sounds. */
struct SoundPreset : Presets::Base
{
    juce::String getProductName() const override { return "Orvex-arp Sounds"; }
    juce::File getUserFolder() const override { return Files::getDocumentsFolder().getChildFile ("Sounds"); }
    juce::File getFactoryFolder() const override { return Files::getCommonAppFolder().getChildFile ("Sounds"); }
    Binaries::Resource getFactorySource() const override { return source; }

    void reflect (Reflector& r) override { r.addProperty ("Cutoff", cutoff); }

    Binaries::Resource source { "none.zip", "NoGroup" };
    double cutoff = 0.5;
};

/** Every test kind of its own type: the first initialisation is once per type and process. */
template <int N>
struct FreshArp : ArpPreset {};

/** A file tree entry of a fixture archive: path inside the archive and content. */
using ArchiveEntry = std::pair<juce::String, std::string>;

/** A zip archive of the entries, made in memory. */
inline juce::MemoryBlock makeArchive (const std::vector<ArchiveEntry>& entries)
{
    juce::ZipFile::Builder builder;
    for (const auto& [path, content] : entries)
        builder.addEntry (new juce::MemoryInputStream (content.data(), content.size(), true), 9, path,
                          juce::Time::getCurrentTime());

    juce::MemoryOutputStream out;
    builder.writeToStream (out, nullptr);
    return out.getMemoryBlock();
}

/** Registers bytes as an embedded file of a test group; they live for the process. */
inline Binaries::Resource registerArchive (const juce::String& name, juce::MemoryBlock bytes)
{
    static std::deque<juce::MemoryBlock> storage;
    storage.push_back (std::move (bytes));
    const auto& block = storage.back();

    const auto identifier = name.toStdString();
    const char* ids[] = { identifier.c_str() };
    const char* names[] = { identifier.c_str() };
    Binaries::registerGroup (ids, names, 1, [&block] (const char*, int& size) {
        size = (int) block.getSize();
        return static_cast<const char*> (block.getData());
    }, "PresetTests");

    return { name, "PresetTests" };
}

/** A preset file's text as this program writes it. */
inline std::string presetText (const juce::String& product, const juce::String& version, const juce::String& extra = {})
{
    return "{\"product\": \"" + product.toStdString() + "\", \"version\": \"" + version.toStdString() + "\", \"id\": \"1 Jan 2024 9:00:00\""
           + extra.toStdString() + "}";
}

/** Private documents, application-data and desktop folders for one test. */
class PresetFolders : public testing::Test
{
protected:
    void SetUp() override
    {
        root = juce::File::getSpecialLocation (juce::File::tempDirectory).getNonexistentChildFile ("orvex-presets", "", false);
        ASSERT_TRUE (root.createDirectory());
        docs = std::make_unique<Files::ScopedLocationOverride> (juce::File::userDocumentsDirectory, root.getChildFile ("Docs"));
        common = std::make_unique<Files::ScopedLocationOverride> (juce::File::commonApplicationDataDirectory, root.getChildFile ("Common"));
        user = std::make_unique<Files::ScopedLocationOverride> (juce::File::userApplicationDataDirectory, root.getChildFile ("UserApp"));
        desktop = std::make_unique<Files::ScopedLocationOverride> (juce::File::userDesktopDirectory, root.getChildFile ("Desktop"));
    }

    void TearDown() override
    {
        docs.reset();
        common.reset();
        user.reset();
        desktop.reset();
        root.deleteRecursively();
    }

    /** Writes in place (no temporary file beside it), so names near the system's limit work. */
    static juce::File write (const juce::File& f, const std::string& text)
    {
        f.getParentDirectory().createDirectory();
        std::ofstream out (f.getFullPathName().toStdString(), std::ios::binary | std::ios::trunc);
        out.write (text.data(), (std::streamsize) text.size());
        return f;
    }

    juce::File root;
    std::unique_ptr<Files::ScopedLocationOverride> docs, common, user, desktop;
};

} // namespace Kelo::TestPresets
