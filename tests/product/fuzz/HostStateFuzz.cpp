// Fuzz target of the host state: every input is a block a host hands back to the plug-in on
// restore (the envelope with its JSON, a user's MIDI file and flat values inside). The restore
// runs whole, tree load included, and the state it leaves must save again into a block that
// reads back. How to run it: README, "Fuzzing".
#include "ProductFuzz.h"

#include "core/json/Json.h"
#include "frame/processor/SharedBase.h"
#include "tests/support/MidiFileBytes.h"

#include <algorithm>
#include <limits>

namespace
{
using Kelo::Test::ProductProcessor;
using Kelo::Test::Fuzz::fail;

nlohmann::json readBack (ProductProcessor& processor)
{
    juce::MemoryBlock saved;
    processor.getStateInformation (saved);
    return Kelo::Audio::Plugin::readJsonFromBinary (saved.getData(), saved.getSize());
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    // A fresh instance per input, as a host restores a project into new instances; on the
    // message thread, so the tree load runs before setStateInformation returns.
    ProductProcessor processor;
    processor.setStateInformation (data, (int) std::min<size_t> (size, (size_t) std::numeric_limits<int>::max()));

    Kelo::Test::checkState (processor.getTypedState());
    if (! readBack (processor).is_object())
        fail ("a restored state does not save into a block that reads back");
    return 0;
}

namespace
{
juce::MemoryBlock envelope (const nlohmann::json& json)
{
    juce::MemoryBlock block;
    Kelo::Audio::Plugin::copyJsonToBinary (Kelo::Json::dump (json, 0), block);
    return block;
}

/** A saved state, one whose player holds a user's file, and the damaged forms a project file can
    take: a file with a note above 127, nesting past the cap, a refused version. */
void writeSeeds (const juce::File& folder)
{
    using Kelo::Test::Fuzz::writeSeed;

    ProductProcessor processor;
    auto state = readBack (processor);
    writeSeed (folder, "saved.bin", envelope (state));

    auto withFile = [&state] (const juce::MemoryBlock& file) {
        auto json = state;
        json["MidiPlayer"] = { { "Resource", { { "name", "/projects/Song.mid" }, { "type", "SharedBinary" },
                                               { "data", file.toBase64Encoding().toStdString() } } },
                               { "active", true },
                               { "playing", false } };
        return envelope (json);
    };
    writeSeed (folder, "user-midi-file.bin", withFile (Kelo::Test::midiFileOfEvents (Kelo::Test::chordEvents())));
    writeSeed (folder, "midi-note-above-127.bin", withFile (Kelo::Test::chordWithDamagedNoteFile()));

    auto deep = state;
    deep["Deep"] = nlohmann::json::array();
    auto* inner = &deep["Deep"];
    for (int i = 0; i < Kelo::Json::maxDepth; ++i)
    {
        inner->push_back (nlohmann::json::array());
        inner = &inner->back();
    }
    writeSeed (folder, "nesting-past-the-cap.bin", envelope (deep));

    auto old = state;
    old["version"] = "0.5.2";
    writeSeed (folder, "refused-version.bin", envelope (old));

    const nlohmann::json small = { { "version", "1.0.3" }, { "Octave", { { "Min", 4 }, { "Max", 2 } } },
                                   { "Patterns", { { "active", 3 }, { "Patterns", nlohmann::json::array() } } },
                                   { "FlatParams", { { "Transpose", true }, { "Quantize", "x" } } } };
    writeSeed (folder, "small.bin", envelope (small));
}

const std::vector<std::string> jsonTokens { "{", "}", "[", "]", "\"", ":", ",", "null", "true", "-1", "1e308", "\"version\": \"1.0.3\"",
                                           "\"FlatParams\": {", "\"Patterns\": [", "\"data\": \"", "\"MidiPlayer\": {" };

/** Half the time the envelope's text is edited and its length word made to match, so edits
    reach the JSON reader instead of stopping at the envelope; else the bytes as they are. */
void mutate (Kelo::Test::Fuzz::Input& input, juce::Random& random)
{
    constexpr size_t header = 8;
    if (input.size() <= header || std::string (input.begin(), input.begin() + 4) != "VC2!" || random.nextBool())
    {
        Kelo::Test::Fuzz::mutateBytes (input, random, jsonTokens);
        return;
    }

    Kelo::Test::Fuzz::Input text (input.begin() + header, input.end());
    if (! text.empty() && text.back() == 0)
        text.pop_back();
    Kelo::Test::Fuzz::mutateBytes (text, random, jsonTokens);

    juce::MemoryBlock block;
    Kelo::Audio::Plugin::copyJsonToBinary (std::string (text.begin(), text.end()), block);
    const auto* p = static_cast<const uint8_t*> (block.getData());
    input.assign (p, p + block.getSize());
}

const bool hooks = Kelo::Test::Fuzz::setHooks ({ mutate, writeSeeds, {} });
} // namespace
