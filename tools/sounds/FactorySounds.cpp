/*
 * Generates the factory synth sounds and packs them into a zip archive. Each Sound recipe in
 * sounds() gives plain values, and soundFile writes them into a fresh SynthPreset's parameters
 * through setPlain and returns the preset's file text. makeFactorySoundsArchive saves every recipe
 * under its path plus ".json" in path order, and factorySoundPaths lists the same names.
 */
#include "tools/sounds/FactorySounds.h"

#include "sound/preset/SynthPreset.h"
#include "sound/wavetables/SampleList.h"

#include <map>
#include <vector>

namespace Kelo::Tools
{
namespace
{
using Audio::Plugins::OrvexArp::SynthPreset;
using Audio::WavetableSynth::SampleList;

// table must match a name in SampleList exactly. octave and tune are plain values, and volumeDb is
// turned into gain before it is set.
struct Osc
{
    const char* table;
    int octave = 0;
    float volumeDb = 0.0f;
    int tune = 0;
};

// Recipes in sounds() fill these fields positionally in declaration order, and fields a recipe
// stops short of keep the defaults here. Example: "Basics/Warm Saw" ends at subDb -15, so its sub
// octave is -2 and its delay mix is 0.
struct Sound
{
    const char* path; // folder / name, without extension
    std::vector<Osc> oscillators; // the enabled ones, from OSC 0
    int unison = 1;
    float unisonAmount = 0.5f;
    float cutoff = 8000.0f, resonance = 1.0f, keyTracking = 1.0f;
    bool filter = true;
    float attack = 0.005f, decay = 1.0f, sustain = 1.0f, release = 0.01f;
    float subDb = 0.0f;
    int subOctave = -2;
    int delayMode = 0; // 0 Sync, 1 Free
    int timeSync = 2;
    float time = 0.1f, feedback = 0.1f, mix = 0.0f, analog = 0.5f;
};

// The shipped sounds. Tables are named as embedded; the default sound is Basics/Spacey Piano.
const std::vector<Sound>& sounds()
{
    // Built once, on first use, and shared by factorySoundPaths and makeFactorySoundsArchive.
    static const std::vector<Sound> list {
        { "Clean Sine", { { "Basics - Sine.wav" } }, 1, 0.5f, 8000.0f, 1.0f, 1.0f, true, 0.005f, 1.0f, 1.0f, 0.05f, -100.0f },
        { "Wide Pad", { { "Smooth - Soothing.wav" }, { "Classics - Another Saw.wav", 0, -9.0f, 7 } }, 2, 0.8f,
          2500.0f, 0.8f, 0.5f, true, 0.4f, 1.0f, 0.8f, 0.8f, -12.0f, -1, 0, 1, 0.1f, 0.3f, 0.35f, 0.6f },
        { "Basics/Spacey Piano", { { "Basics - Fair Square.wav", 0, -3.0f }, { "Smooth - Floot.wav", 1, -12.0f } }, 2, 0.4f,
          3500.0f, 1.0f, 1.0f, true, 0.005f, 0.9f, 0.25f, 0.45f, -18.0f, -1, 0, 3, 0.1f, 0.3f, 0.3f, 0.55f },
        { "Basics/Warm Saw", { { "Basics - Saw.wav" }, { "Basics - SAW 2.wav", 0, -6.0f } }, 2, 0.3f,
          4000.0f, 0.9f, 1.0f, true, 0.01f, 0.6f, 0.7f, 0.15f, -15.0f },
        { "Basics/Soft Square", { { "Basics - Square.wav", 0, -4.0f } }, 1, 0.5f,
          2200.0f, 0.7f, 1.0f, true, 0.02f, 0.5f, 0.6f, 0.2f, -100.0f },
        { "Basics/Organ Keys", { { "Organ - Church.wav" }, { "Hammond - Hammond 8.wav", 1, -10.0f } }, 1, 0.5f,
          12000.0f, 1.0f, 0.0f, false, 0.005f, 1.0f, 1.0f, 0.05f, -20.0f },
        { "Bass/Sub Bass", { { "Basics - Sine.wav", -1, -6.0f } }, 1, 0.5f,
          600.0f, 0.7f, 0.5f, true, 0.005f, 0.4f, 0.8f, 0.08f, 0.0f, -1 },
        { "Bass/Buzz Bass", { { "Buzzy - Buzz.wav", -1 }, { "Basics - SQR.wav", -1, -8.0f, 12 } }, 1, 0.5f,
          900.0f, 2.2f, 0.6f, true, 0.005f, 0.25f, 0.4f, 0.06f, -6.0f, -1 },
        { "Bass/Round Bass", { { "Classics - Bass Boy.wav", -1, -2.0f } }, 1, 0.5f,
          1200.0f, 1.2f, 0.8f, true, 0.005f, 0.3f, 0.6f, 0.1f, -4.0f, -1 },
        { "Staccato/Short Pluck", { { "Middy - Knife.wav" }, { "Basics - TRI.wav", 1, -10.0f } }, 1, 0.5f,
          1800.0f, 1.4f, 1.0f, true, 0.005f, 0.18f, 0.005f, 0.08f, -100.0f, -2, 0, 4, 0.1f, 0.25f, 0.2f, 0.4f },
        { "Staccato/Glass Stab", { { "Special - Sharp.wav", 1, -6.0f }, { "Smooth - Thin and Clean.wav", 2, -12.0f } }, 2, 0.6f,
          5000.0f, 1.8f, 1.0f, true, 0.005f, 0.12f, 0.1f, 0.12f, -100.0f, -2, 0, 6, 0.1f, 0.3f, 0.25f, 0.3f },
        { "Staccato/Tight Keys", { { "Classics - Rich.wav", 0, -3.0f } }, 1, 0.5f,
          3000.0f, 1.0f, 1.0f, true, 0.005f, 0.22f, 0.15f, 0.05f, -18.0f },
        { "Mira Vantell/Night Drive", { { "Classics - Its a Prophet.wav" }, { "Classics - Super Mooj.wav", 0, -6.0f, -12 } }, 2, 0.7f,
          1600.0f, 1.6f, 0.7f, true, 0.01f, 0.5f, 0.5f, 0.25f, -10.0f, -1, 0, 3, 0.1f, 0.35f, 0.3f, 0.7f },
        { "Mira Vantell/Dust Choir", { { "Middy - Intimate.wav" }, { "Middy - Mellow.wav", 0, -6.0f, 5 }, { "Organ - Harmonium.wav", 1, -14.0f } }, 2, 0.9f,
          2800.0f, 0.9f, 0.4f, true, 0.25f, 1.0f, 0.7f, 0.6f, -100.0f, -2, 1, 2, 0.42f, 0.3f, 0.4f, 0.8f },
    };
    return list;
}

// Recipes hold plain values; the parameter's own range turns each one into the normalised value
// that is set.
void setPlain (juce::RangedAudioParameter& p, float plain)
{
    p.setValueNotifyingHost (p.convertTo0to1 (plain));
}

// Searches the library linearly by exact name. A name that is not found asserts where jassert is
// active and falls back to table 0.
int tableIndex (const char* name)
{
    const auto& library = SampleList::get();

    for (int i = 0; i < library.size(); ++i)
        if (library[i].name == name)
            return i;

    jassertfalse; // a recipe names a table the library does not hold
    return 0;
}

std::string soundFile (const Sound& s)
{
    SynthPreset preset;
    auto& p = preset.params;
    auto& synth = p.synth;

    setPlain (p.unison.get(), (float) s.unison);
    setPlain (p.unisonAmount.get(), s.unisonAmount);

    for (size_t i = 0; i < synth.oscillators.oscillators.size(); ++i)
    {
        auto& osc = synth.oscillators.oscillators[i];
        // Oscillator slots are enabled from index 0 for as many oscillators as the recipe lists,
        // and the rest are disabled. The loop runs over the synth's slots, so a recipe listing
        // more oscillators than there are slots loses the extras.
        const bool on = i < s.oscillators.size();
        setPlain (osc.enable.get(), on ? 1.0f : 0.0f);

        if (on)
        {
            const auto& o = s.oscillators[i];
            setPlain (osc.type.get(), (float) tableIndex (o.table));
            setPlain (osc.octave.get(), (float) o.octave);
            setPlain (osc.volume.get(), Audio::VolumeParameter::decibelsToGain (o.volumeDb));
            setPlain (osc.tune.get(), (float) o.tune);
        }

        // The output chain keeps these equal to the product-level unison values.
        setPlain (osc.unison->unison.get(), (float) s.unison);
        // Depth and spread both take the recipe's unison amount, since a recipe has no separate
        // spread.
        setPlain (osc.unison->depth.get(), s.unisonAmount);
        setPlain (osc.unison->spread.get(), s.unisonAmount);
    }

    setPlain (synth.filter.enable.get(), s.filter ? 1.0f : 0.0f);
    setPlain (synth.filter.cutoff.get(), s.cutoff);
    setPlain (synth.filter.resonance.get(), s.resonance);
    setPlain (synth.filter.keyTracking.get(), s.keyTracking);
    setPlain (synth.adsr.attack.get(), s.attack);
    setPlain (synth.adsr.decay.get(), s.decay);
    setPlain (synth.adsr.sustain.get(), s.sustain);
    setPlain (synth.adsr.release.get(), s.release);
    setPlain (synth.sub.volume.get(), Audio::VolumeParameter::decibelsToGain (s.subDb));
    setPlain (synth.sub.octave.get(), (float) s.subOctave);
    setPlain (synth.delay.mode.get(), (float) s.delayMode);
    setPlain (synth.delay.timeSync.get(), (float) s.timeSync);
    setPlain (synth.delay.time.get(), s.time);
    setPlain (synth.delay.feedback.get(), s.feedback);
    setPlain (synth.delay.mix.get(), s.mix);
    setPlain (synth.delay.analog.get(), s.analog);

    // The preset's name drops the folder, so "Bass/Round Bass" becomes "Round Bass".
    preset.name = juce::String (s.path).fromLastOccurrenceOf ("/", false, false);
    // A fixed id keeps the file text the same on every run.
    preset.id = "1 Jan 2026 0:00:00";
    return preset.toFileText();
}
} // namespace

// These names match the archive's entries, and sort(false) compares them case-sensitively.
juce::StringArray factorySoundPaths()
{
    juce::StringArray paths;

    for (const auto& s : sounds())
        paths.add (juce::String (s.path) + ".json");

    paths.sort (false);
    return paths;
}

juce::MemoryBlock makeFactorySoundsArchive()
{
    // The map keeps entries in path order and holds one file per path.
    std::map<juce::String, std::string> files;

    for (const auto& s : sounds())
        files[juce::String (s.path) + ".json"] = soundFile (s);

    juce::ZipFile::Builder builder;
    // One stamp and level 9 are used for every entry, so reruns do not vary with the time they are
    // made.
    const juce::Time stamp (2026, 0, 1, 0, 0, 0, 0, false);

    for (const auto& [path, text] : files)
        builder.addEntry (new juce::MemoryInputStream (text.data(), text.size(), true), 9, path, stamp);

    juce::MemoryOutputStream out;
    builder.writeToStream (out, nullptr);
    return out.getMemoryBlock();
}

} // namespace Kelo::Tools
