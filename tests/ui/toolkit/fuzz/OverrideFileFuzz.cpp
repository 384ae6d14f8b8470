// Fuzz target of the developer override files: every input is a layout, colour and constant
// file in the developer folder at once, read into an editor's scheme as opening the editor reads
// them, and every entry looked up as widgets look them up. How to run it: README, "Fuzzing".
#include "core/resources/DevMode.h"
#include "tests/support/fuzz/Fuzz.h"
#include "ui/toolkit/scheme/AssetScheme.h"

#include <cmath>

namespace
{
using Kelo::Test::Fuzz::fail;

const char* const layoutFile = "Main.json";
const char* const colourFile = "Colors.json";
const char* const constantFile = "Constants.json";
} // namespace

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    const auto folder = Kelo::DevMode::getFolder();
    folder.createDirectory();
    for (const auto* name : { layoutFile, colourFile, constantFile })
        Kelo::Test::Fuzz::writeInputFile (folder.getChildFile (name), data, size);

    Kelo::GUI::AssetScheme::Base scheme;
    scheme.colors.addFile (colourFile);
    scheme.dims.addFile (layoutFile);
    scheme.constants.addFile (constantFile);

    auto& dims = scheme.dims.table;
    if (dims.resolve() > 2 * dims.size())
        fail ("layout entries were resolved more than once");

    for (const auto& [name, entry] : dims)
        for (const auto* v : { &entry.relX, &entry.relY, &entry.relWidth, &entry.relHeight })
            if (! std::isfinite (v->getFraction()))
                fail ("a layout entry has no finite place");

    for (const auto& [name, colour] : scheme.colors.table)
        (void) scheme.getColour (name);
    for (const auto& c : scheme.constants.table)
        (void) scheme.getConstant (c.name);
    return 0;
}

namespace
{
/** A few entries of each kind as the real files hold them, and the forms a hand-edited file can
    take: chains and loops of parents, values of other types, nesting past the cap. */
void writeSeeds (const juce::File& folder)
{
    using Kelo::Test::Fuzz::writeSeed;

    writeSeed (folder, "layout.json", std::string (R"({
    "Plugin": { "width": 1000, "height": 1000 },
    "ArpEditing": { "parent": "Plugin", "x": 0, "y": 243, "width": 1000, "height": 427 },
    "PianoRoll": { "parent": "ArpEditing", "x": 47, "y": 0, "width": 953, "height": 427, "placement": "stretch" },
    "GalaxyBack": { "parent": "Plugin", "x": -300, "y": 80, "width": 1800, "height": 1000 }
})"));
    writeSeed (folder, "colours.json", std::string (R"({
    "GridColor": { "r": 120, "g": 80, "b": 120, "a": 255 },
    "Odd": { "r": 256, "g": -1, "b": "12", "a": true }
})"));
    writeSeed (folder, "constants.json", std::string (R"({ "PreviewBoxCorner": { "value": 12.3 }, "ThinStroke": { "value": "0.002" } })"));

    std::string chain = "{\n";
    for (int i = 0; i < 200; ++i)
        chain += "\"E" + std::to_string (i) + "\": { \"parent\": \"E" + std::to_string (i == 0 ? 199 : i - 1)
                 + "\", \"width\": " + std::to_string (i) + ", \"height\": 0 },\n";
    chain += "\"Self\": { \"parent\": \"Self\" }, \"Orphan\": { \"parent\": \"Nowhere\" }, \"Flat\": 7\n}";
    writeSeed (folder, "parent-chains.json", chain);

    writeSeed (folder, "nesting-past-the-cap.json", "{\"Deep\": " + std::string (200, '[') + std::string (200, ']') + "}");
}

const bool hooks = Kelo::Test::Fuzz::setHooks ({ {}, writeSeeds,
                                                 { "{", "}", "[", "]", "\"", ":", ",", "null", "true", "-1", "2147483648", "1e308",
                                                   "\"parent\": \"", "\"width\": ", "\"height\": 0", "\"value\": ", "\"r\": 300" } });
} // namespace
