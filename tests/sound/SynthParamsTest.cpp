// The synth parameter tree as sound presets store it, the sound preset kind with its factory
// archive, and the oscillator wavetable forwarder.
#include "core/files/Files.h"
#include "core/json/Json.h"
#include "frame/parameters/Connector.h"
#include "sound/preset/SynthPreset.h"
#include "sound/wavetables/OSCForwarder.h"
#include "sound/wavetables/SampleList.h"
#include "tools/sounds/FactorySounds.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

using namespace Kelo;
using Audio::Plugins::OrvexArp::SynthPreset;
using Audio::WavetableSynth::OSCForwarder;

namespace
{
// Saving and loading sounds use presetPass. Of the two contexts, only hostPass output keeps
// Master, as the first SynthParams test checks.
const Reflector::Context presetPass { 0, 0 };
const Reflector::Context hostPass { 1, 2 };

/** Every key path below json, as "a/b/c", leaves only. */
void collectKeys (const nlohmann::json& json, const std::string& prefix, std::set<std::string>& out)
{
    for (auto it = json.begin(); it != json.end(); ++it)
    {
        // Objects are descended into and any other value is a leaf. For example,
        // {"Synth":{"Filter":{"Cutoff":1}}} yields "Synth/Filter/Cutoff".
        const auto path = prefix.empty() ? it.key() : prefix + "/" + it.key();
        if (it->is_object())
            collectKeys (*it, path, out);
        else
            out.insert (path);
    }
}

// plain maps the normalised value into the parameter's range.
float plain (juce::RangedAudioParameter& p) { return p.convertFrom0to1 (p.getValue()); }
// setPlain normalises before setting, so tests can write values in the parameter's own units.
void setPlain (juce::RangedAudioParameter& p, float v) { p.setValueNotifyingHost (p.convertTo0to1 (v)); }
} // namespace

TEST (SynthParams, AFreshSoundStoresEveryParameterButMaster)
{
    SynthPreset sound;
    const auto json = sound.toJson (presetPass);
    std::set<std::string> keys;
    collectKeys (json["Params"], "", keys);

    std::set<std::string> expected { "Unison", "UnisonAmount", "SynthEnable" };
    // Four oscillators, 0 to 3, store eight keys each.
    for (int i = 0; i < 4; ++i)
    {
        const std::string osc = "Synth/Oscillators/OSC " + std::to_string (i) + "/";
        for (auto* k : { "Enable", "Type", "Octave", "Volume", "Tune", "Unison/Unison", "Unison/UnisonDepth", "Unison/UnisonSpread" })
            expected.insert (osc + k);
    }
    expected.insert ("Synth/Oscillators/Sync");
    for (auto* k : { "Enable", "Cutoff", "Resonance", "KeyTracking" })
        expected.insert (std::string ("Synth/Filter/") + k);
    for (auto* k : { "Attack", "Decay", "Sustain", "Release" })
        expected.insert (std::string ("Synth/ADSR/") + k);
    for (auto* k : { "Mode", "Time", "TimeSync", "Feedback", "Mix", "Analog" })
        expected.insert (std::string ("Synth/Delay/") + k);
    expected.insert ("Synth/Sub/SubVolume");
    expected.insert ("Synth/Sub/SubOctave");
    // Set equality means the stored tree has neither missing nor extra leaves.
    EXPECT_EQ (keys, expected);

    EXPECT_EQ (json["product"], "Orvex-arp Sounds");
    EXPECT_TRUE (sound.toJson (hostPass)["Params"].contains ("Master")) << "the host state keeps Master";
}

TEST (SynthParams, DefaultsAndRangesAreTheSoundEnginesUnits)
{
    SynthPreset sound;
    auto& s = sound.params.synth;
    EXPECT_FLOAT_EQ (s.oscillators.oscillators[0].volume.get().get(), 1.0f);
    EXPECT_FLOAT_EQ (s.sub.volume.get().get(), 1.0f);
    EXPECT_FLOAT_EQ (sound.params.master.get().get(), 1.0f);
    EXPECT_EQ (s.sub.octave.get().get(), -2);
    EXPECT_FLOAT_EQ (s.filter.cutoff.get().get(), 8000.0f);
    EXPECT_EQ (s.delay.timeSync.get().getCurrentChoiceName(), "1/4");
    EXPECT_EQ (s.delay.mode.get().getCurrentChoiceName(), "Sync");
    // The delay feedback range ends at 0.4.
    EXPECT_FLOAT_EQ (s.delay.feedback.get().getNormalisableRange().end, 0.4f);
    EXPECT_FALSE (s.oscillators.oscillators[0].enable.get().get());

    // The oscillator choice lists every library table by its item text, in library order.
    auto& type = s.oscillators.oscillators[2].type.get();
    // There is one choice per library table, and choice texts are the library's item texts in
    // library order.
    ASSERT_EQ (type.choices.size(), Audio::WavetableSynth::SampleList::get().size());
    EXPECT_EQ (type.choices[10], "Saw");
    EXPECT_EQ (type.choices[8], "SAW 2");
}

TEST (SynthParams, EveryOscillatorChoiceHasItsTableMadeBeforeTheVoicesSeeIt)
{
    using Audio::WavetableSynth::SampleList;
    const auto& library = SampleList::get();

    // The voices read getTableIndex, and the table at that index without making it.
    const auto playable = [&library] (const Audio::WavetableSynth::OscillatorParam& p, int index) {
        // A choice counts as playable only when its index, its table index and an existing table
        // all agree.
        return p.getIndex() == index && p.getTableIndex() == index && library.tableAt (index) != nullptr;
    };

    SynthPreset a;
    auto& oscillators = a.params.synth.oscillators.oscillators;
    EXPECT_TRUE (playable (oscillators[0].type.get(), 0)) << "the default choice";

    // 57 is set through the normalised value, the path a host takes.
    setPlain (oscillators[1].type.get(), 57.0f);
    EXPECT_TRUE (playable (oscillators[1].type.get(), 57)) << "a choice set as a parameter";

    setPlain (oscillators[2].type.get(), 63.0f);
    SynthPreset b;
    // The choice travels through a saved sound into a new preset object.
    b.loadFromJson (a.toJson (presetPass), presetPass);
    EXPECT_TRUE (playable (b.params.synth.oscillators.oscillators[2].type.get(), 63)) << "a choice loaded with a sound";
}

TEST (SynthParams, ASoundRoundTripsThroughItsTextsWithoutMaster)
{
    SynthPreset a;
    auto& s = a.params.synth;
    setPlain (s.oscillators.oscillators[3].type.get(), 42.0f);
    setPlain (s.oscillators.oscillators[1].tune.get(), -7.0f);
    setPlain (s.adsr.attack.get(), 0.0123f);
    setPlain (s.filter.cutoff.get(), 1234.5f);
    setPlain (s.delay.timeSync.get(), 6.0f);
    // Master is set to 0.5 before saving.
    setPlain (a.params.master.get(), 0.5f);
    const auto saved = a.toJson (presetPass);

    SynthPreset b;
    // b's master starts at 0.25, and loading must leave it there.
    setPlain (b.params.master.get(), 0.25f);
    b.loadFromJson (saved, presetPass);
    auto& t = b.params.synth;
    EXPECT_EQ (t.oscillators.oscillators[3].type.get().getIndex(), 42);
    EXPECT_EQ (t.oscillators.oscillators[1].tune.get().get(), -7);
    EXPECT_NEAR (t.adsr.attack.get().get(), 0.0123f, 1e-6f);
    EXPECT_NEAR (t.filter.cutoff.get().get(), 1234.5f, 1e-3f);
    EXPECT_EQ (t.delay.timeSync.get().getIndex(), 6);
    EXPECT_NEAR (plain (b.params.master.get()), 0.25f, 1e-4f) << "a sound never sets the master volume";
}

TEST (SoundPresets, KindHasItsOwnProductFoldersAndDefault)
{
    SynthPreset sound;
    EXPECT_EQ (sound.getProductName(), "Orvex-arp Sounds");
    EXPECT_EQ (sound.getUserFolder(), Files::getDocumentsFolder().getChildFile ("Sounds"));
    EXPECT_EQ (sound.getFactoryFolder(), Files::getCommonAppFolder().getChildFile ("Sounds"));
    EXPECT_EQ (sound.getDefaultPresetName(), sound.getFactoryFolder().getChildFile ("Basics/Spacey Piano.json"));
    EXPECT_EQ (sound.getFactorySource().name, "FactorySounds.zip");
    EXPECT_EQ (sound.getFactorySource().group, "BinaryData");
}

TEST (SoundPresets, AcceptAnyVersionAndRefuseOtherProductsUntouched)
{
    SynthPreset sound;
    auto json = sound.toJson (presetPass);
    json["version"] = "0.0.1";
    // A sound whose version reads 0.0.1 is still accepted.
    EXPECT_TRUE (sound.validate (json));

    json["product"] = "Orvex-arp";
    EXPECT_FALSE (sound.validate (json)) << "an arpeggiator preset is not a sound";

    const juce::File file = juce::File::createTempFile (".json");
    // The cutoff is changed in the refused file so that any partial load would show in the
    // comparison below.
    json["Params"]["Synth"]["Filter"]["Cutoff"] = "50";
    file.replaceWithText (Json::dump (json, 4));
    const auto before = sound.toJson (presetPass);
    // The refused file yields null JSON and leaves the preset's state exactly as before.
    EXPECT_TRUE (sound.loadFromFile (file).is_null());
    EXPECT_EQ (sound.toJson (presetPass), before);
    file.deleteFile();
}

TEST (SoundPresets, FactoryInstallLoadsSpaceyPianoAndEverySoundLoads)
{
    SynthPreset sound;
    // initialise installs the factory sounds and loads the default, Spacey Piano.
    sound.initialise();
    EXPECT_EQ (sound.name, "Spacey Piano");
    EXPECT_TRUE (sound.params.synth.oscillators.oscillators[1].enable.get().get());

    const auto paths = Tools::factorySoundPaths();
    EXPECT_TRUE (paths.contains ("Basics/Spacey Piano.json"));
    // Each of the three category folders must hold at least one sound.
    for (const auto* folder : { "Basics/", "Bass/", "Staccato/" })
        EXPECT_TRUE (std::any_of (paths.begin(), paths.end(), [&] (const juce::String& p) { return p.startsWith (folder); })) << folder;

    for (const auto& path : paths)
    {
        SCOPED_TRACE (path.toStdString());
        const auto file = sound.getFactoryFolder().getChildFile (path);
        ASSERT_TRUE (file.existsAsFile());
        SynthPreset loaded;
        // Every factory sound loads, takes its name from its file name and writes back Params
        // equal to the file's.
        EXPECT_FALSE (loaded.loadFromFile (file).is_null());
        EXPECT_EQ (loaded.name, file.getFileNameWithoutExtension());
        // Every stored text reads back as it was written.
        EXPECT_EQ (loaded.toJson (presetPass)["Params"], Json::readFile (file)["Params"]);
    }
}

TEST (SoundPresets, EmbeddedArchiveIsWhatTheGeneratorMakes)
{
    const auto embedded = Binaries::getResource ("FactorySounds.zip", "BinaryData");
    ASSERT_NE (embedded.data, nullptr);
    const auto made = Tools::makeFactorySoundsArchive();
    // Two runs of the generator must give identical bytes, and those bytes must match the embedded
    // resource.
    EXPECT_EQ (made, Tools::makeFactorySoundsArchive()) << "the archive is reproducible";
    EXPECT_TRUE (made.matches (embedded.data, (size_t) embedded.size))
        << "regenerate with orvex_make_factory_sounds resources/BinaryData/FactorySounds.zip";
}

TEST (OscillatorForwarder, MenuGroupsTablesByCategoryInOrderOfFirstAppearance)
{
    juce::AudioParameterChoice choice ({ "Type", 1 }, "Type", { "Saw", "", "Sine" }, 0);
    // The middle choice text is empty. Table names with a " - " prefix group under that prefix,
    // while the others fall under General. The entry text drops the prefix and the extension,
    // whatever its case.
    OSCForwarder forwarder (choice, { "Basics - Saw.wav", "Pad.WAV", "Basics - Sine.wav" });
    const auto menu = forwarder.getMenuChoices();
    ASSERT_EQ (menu.children.size(), 2u);
    EXPECT_EQ (menu.children[0].text, "Basics");
    ASSERT_EQ (menu.children[0].children.size(), 2u);
    EXPECT_EQ (menu.children[0].children[0].text, "Saw");
    EXPECT_EQ (menu.children[0].children[1].text, "Sine");
    EXPECT_EQ (menu.children[1].text, "General");
    ASSERT_EQ (menu.children[1].children.size(), 1u);
    EXPECT_EQ (menu.children[1].children[0].text, "Pad");

    // The action of Basics' second entry, Sine, selects choice index 2, skipping the empty entry
    // at index 1.
    menu.children[0].children[1].action();
    EXPECT_EQ (choice.getIndex(), 2) << "an entry selects its table by index";

    // Choice text returns the full file name, and an index outside the list gives an empty string.
    EXPECT_EQ (forwarder.getChoiceText (1), "Pad.WAV");
    EXPECT_EQ (forwarder.getChoiceText (3), "");
    EXPECT_EQ (forwarder.getChoiceText (-1), "");
}

TEST (OscillatorForwarder, ConnectorsOverTheWavetableChoiceNameTablesInFull)
{
    SynthPreset sound;
    auto& type = sound.params.synth.oscillators.oscillators[0].type;
    // The connector is built from the parameter, from its holder and from the plain choice base,
    // and each one must reach the same forwarder.
    for (auto connector : { Parameters::Connector (type.get()), Parameters::Connector (type),
                            Parameters::Connector (static_cast<juce::AudioParameterChoice&> (type.get())) })
    {
        auto* forwarder = dynamic_cast<OSCForwarder*> (&connector.getTarget());
        ASSERT_NE (forwarder, nullptr);
        // Index 10, whose choice text is "Saw", names its full table file here, and the library's
        // tables fall into eight categories.
        EXPECT_EQ (forwarder->getChoiceText (10), "Basics - Saw.wav");
        EXPECT_EQ (forwarder->getMenuChoices().children.size(), 8u);
    }
}
