// Fuzz target of preset files: every input is a file in the user's preset folder, read as the
// preset lists and menus read it and, when it passes as a preset of the product or as a synth
// sound, loaded as choosing it loads it. How to run it: README, "Fuzzing".
#include "ProductFuzz.h"

#include "core/json/Json.h"
#include "frame/presets/Validation.h"

namespace
{
juce::File presetFile()
{
    return juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile ("Fuzzed.json");
}

/** What choosing the file in a menu or by the arrows does, without the cache of answers: one
    file name serves every input. */
void load (Kelo::Presets::Base& preset, const nlohmann::json& json)
{
    if (preset.validate (json))
        preset.loadFromJson (json, { 0, 0 });
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    const auto file = presetFile();
    Kelo::Test::Fuzz::writeInputFile (file, data, size);

    const auto json = Kelo::Presets::readPresetFile (file);
    (void) Kelo::Json::getString (json, "id"); // what the preset list shows of it

    Kelo::Audio::Plugins::OrvexArp::State state;
    load (state, json);
    load (state.synthPreset, json);

    Kelo::Test::checkState (state);
    if (! state.toJson ({ 0, 0 }).is_object())
        Kelo::Test::Fuzz::fail ("a loaded preset does not save");
    return 0;
}

namespace
{
std::string fileText (const nlohmann::json& json)
{
    return Kelo::Json::dump (json, 4) + std::string (1, '\0');
}

/** A preset and a sound as the product saves them, and the forms a preset folder can hold that
    must be refused: another kind, an older version, nesting past the cap. */
void writeSeeds (const juce::File& folder)
{
    using Kelo::Test::Fuzz::writeSeed;

    Kelo::Audio::Plugins::OrvexArp::State state;
    Kelo::Sequencer::TimedEvent step;
    step.time = { 0.5, 0.25 };
    step.event.noteNum = 64;
    step.enabled = true;
    state.livePatterns[0].sequencer.steps = { step };
    const auto preset = state.toJson ({ 0, 0 });
    writeSeed (folder, "preset.json", fileText (preset));
    writeSeed (folder, "sound.json", fileText (state.synthPreset.toJson ({ 0, 0 })));

    auto old = preset;
    old["version"] = "0.5.2";
    writeSeed (folder, "refused-version.json", fileText (old));

    auto deep = preset;
    auto* inner = &deep["Deep"];
    for (int i = 0; i < Kelo::Json::maxDepth; ++i)
        inner = &(*inner)["Deep"];
    writeSeed (folder, "nesting-past-the-cap.json", fileText (deep));

    const nlohmann::json odd = { { "version", "9.9.9" }, { "product", "Orvex-arp" },
                                 { "Patterns", { { "Patterns", { { { "Pattern", { { "Steps", { 1, "x", nullptr } } } } } } } } },
                                 { "Octave", { { "Min", -99 }, { "Max", "6" } } } };
    writeSeed (folder, "odd-values.json", fileText (odd));
}

const bool hooks = Kelo::Test::Fuzz::setHooks ({ {}, writeSeeds,
                                                 { "{", "}", "[", "]", "\"", ":", ",", "null", "true", "-1", "1e308", std::string (1, '\0'),
                                                   "\"version\": \"1.0.3\"", "\"product\": \"Orvex-arp\"", "\"Patterns\": [", "\"Steps\": [" } });
} // namespace
