#include "frame/presets/Validation.h"

#include "core/Singleton.h"
#include "core/json/Json.h"
#include "frame/presets/Base.h"

#include <filesystem>

namespace Kelo::Presets
{
namespace
{
std::filesystem::path pathOf (const juce::File& file)
{
    return std::filesystem::path (file.getFullPathName().toStdString());
}
} // namespace

nlohmann::json readPresetFile (const juce::File& file)
{
    if (file.getFullPathName().isEmpty())
        return {};

    // Only regular files: opening a pipe or device named like a preset could block or never end.
    std::error_code ec;
    if (! std::filesystem::is_regular_file (pathOf (file), ec))
        return {};

    juce::FileInputStream in (file);
    if (! in.openedOk())
        return {};

    // Reads one byte past the cap, so a file that grew since it was looked at is caught too.
    juce::MemoryBlock block;
    if (in.readIntoMemoryBlock (block, (ssize_t) maxPresetFileBytes + 1) > (size_t) maxPresetFileBytes)
        return {};

    return Json::parse (static_cast<const char*> (block.getData()), block.getSize());
}

namespace Validation
{
Stamp stampOf (const juce::File& file)
{
    std::error_code ec;
    const auto path = pathOf (file);
    const auto size = std::filesystem::file_size (path, ec);
    if (ec)
        return {};

    const auto time = std::filesystem::last_write_time (path, ec);
    if (ec)
        return {};

    return { (int64_t) time.time_since_epoch().count(), (int64_t) size };
}

Validator& Validator::get()
{
    return *Singleton::get<Validator>();
}

bool Validator::isValid (const Base& preset, const juce::File& file)
{
    auto& entry = entries[{ file.getFullPathName(), std::type_index (typeid (preset)) }];
    const auto stamp = stampOf (file);

    if (entry.resolved && entry.stamp == stamp)
        return entry.valid;

    entry.valid = file.getFileExtension().removeCharacters (".") == preset.getExtension()
                  && preset.validate (readPresetFile (file));
    entry.resolved = true;
    entry.stamp = stamp;
    return entry.valid;
}
} // namespace Validation

} // namespace Kelo::Presets
