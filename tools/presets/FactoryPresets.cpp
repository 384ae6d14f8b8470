/*
 * Builds the factory arpeggiator presets from tables written in code. A PatternSpec holds notes
 * timed in steps and is made by run, stabs or melody; a PresetSpec names a file path, a factory
 * sound, a tempo, a swing and its patterns. save starts from a fresh product State, loads the
 * named sound from the factory sounds archive, writes each PatternSpec into a live pattern through
 * apply, sets the transport and dumps the state as indented JSON. makePresets saves every spec and
 * sorts the files by path, and makeArchive zips them with one stamp and one compression level.
 */
#include "tools/presets/FactoryPresets.h"

#include "core/json/Json.h"
#include "product/State.h"
#include "tools/sounds/FactorySounds.h"

#include <algorithm>
#include <functional>

namespace Kelo::Tools::FactoryPresets
{
namespace
{
using Audio::Plugins::OrvexArp::Pattern;
using Audio::Plugins::OrvexArp::State;
using Sequencer::Modifiers::Bar;

/** Rows as the player hears them over a held triad: 64, 65, 66 the chord from the bottom,
    67 to 69 the same an octave up, 63 down to 59 the chord downwards an octave lower. */
constexpr int rest = 0;

// Start and length count in steps of the pattern's grid and may be fractional; row goes straight
// into the event's note number.
struct Note
{
    double start, length; // in steps
    int row;
    float velocity;
};

/** One pattern: its bars, its step count and its notes, whose times count in those steps. */
struct PatternSpec
{
    // Defaults to one 4/4 bar; run, stabs and melody replace it with their bars argument.
    std::vector<Bar> bars { { 4, 4 } };
    int steps = 16; // over the whole pattern, not per bar: the pattern's grid
    std::vector<Note> notes;
};

/** A run of equal steps: one row per step (rest for none), each held for gate of a step,
    accents on every accentEvery-th step. */
PatternSpec run (std::vector<int> rows, double gate = 0.8, int accentEvery = 4, std::vector<Bar> bars = { { 4, 4 } })
{
    // Rests are skipped but still take a step, so the step count equals the row count. Example,
    // up16: 16 steps, with note i starting at step i for 0.8 of a step, at velocity 0.9 on steps
    // 0, 4, 8 and 12 and 0.7 elsewhere.
    PatternSpec p;
    p.bars = std::move (bars);
    p.steps = (int) rows.size();
    for (size_t i = 0; i < rows.size(); ++i)
        if (rows[i] != rest)
            p.notes.push_back ({ (double) i, gate, rows[i], i % (size_t) accentEvery == 0 ? 0.9f : 0.7f });
    return p;
}

/** Chords: each entry sounds its rows together from its step for its length. */
PatternSpec stabs (int steps, std::vector<std::pair<std::pair<double, double>, std::vector<int>>> hits,
                   std::vector<Bar> bars = { { 4, 4 } })
{
    // Each row of a hit becomes its own note with the hit's start and length at velocity 0.8.
    // Example: chordPulse's five hits of three rows make 15 notes on an 8-step grid.
    PatternSpec p;
    p.bars = std::move (bars);
    p.steps = steps;
    for (const auto& [time, rows] : hits)
        for (const int row : rows)
            p.notes.push_back ({ time.first, time.second, row, 0.8f });
    return p;
}

/** Free notes: {start, length, row} in steps. */
PatternSpec melody (int steps, std::vector<Note> notes, std::vector<Bar> bars = { { 4, 4 } })
{
    // Notes are taken as written, velocities included; steps only sets the grid they are divided
    // by.
    PatternSpec p;
    p.bars = std::move (bars);
    p.steps = steps;
    p.notes = std::move (notes);
    return p;
}

// Replaces whatever the pattern held with the spec's notes, turning steps into fractions of the
// whole pattern. Example: a note at step 6 lasting 1.5 on an 8-step grid gets time {0.75, 0.1875}.
// resolveOverlaps runs once, after every note is in.
void apply (Pattern& pattern, const PatternSpec& spec)
{
    pattern.time.bars = spec.bars;
    pattern.multiply = false;
    // The grid is the step count the editor shows and snaps to: the notes' own steps, so
    // "Steps" reads what the pattern is written on and the pencil draws on the same grid.
    pattern.sequencer.grid = spec.steps;
    pattern.sequencer.steps.clear();

    const double n = (double) spec.steps;
    for (const auto& note : spec.notes)
    {
        Sequencer::TimedEvent e;
        e.time = { note.start / n, note.length / n };
        e.event.noteNum = note.row;
        e.event.velocity = note.velocity;
        e.enabled = true;
        pattern.sequencer.steps.push_back (e);
    }

    pattern.sequencer.steps.resolveOverlaps();
}

// swingPercent and swingRef are plain parameter values that save converts to each parameter's
// normalised range. Patterns past the number of live patterns are dropped there.
struct PresetSpec
{
    juce::String path;
    /** The factory sound the preset brings ("Basics/Spacey Piano"). */
    juce::String sound;
    double bpm = 110.0;
    float swingPercent = 0.0f;
    int swingRef = 1; // "1/8", "1/4", "1/2"
    std::vector<PatternSpec> patterns;
};

/** A factory sound as its file holds it, straight from the sounds' own generator. */
nlohmann::json factorySound (const juce::String& path)
{
    // The sounds archive is generated once, on the first call, and kept; each call opens its own
    // zip reader over it. A path with no entry gives an empty JSON value.
    static const juce::MemoryBlock archive = Tools::makeFactorySoundsArchive();
    juce::MemoryInputStream stream (archive, false);
    juce::ZipFile zip (stream);

    // Entries are named by sound path plus ".json", as makeFactorySoundsArchive names them, so
    // "Basics/Spacey Piano" looks up "Basics/Spacey Piano.json".
    const auto index = zip.getIndexOfFileName (path + ".json");
    std::unique_ptr<juce::InputStream> entry (index >= 0 ? zip.createStreamForEntry (index) : nullptr);
    if (entry == nullptr)
        return {};

    juce::MemoryBlock bytes;
    entry->readIntoMemoryBlock (bytes);
    return Json::parse (static_cast<const char*> (bytes.getData()), bytes.getSize());
}

// The sound is loaded first and renamed to the part of its path after the last slash, so
// "Basics/Spacey Piano" becomes "Spacey Piano". The patterns and transport follow, and the slots
// are rebuilt only once all of them are set.
std::string save (const PresetSpec& spec)
{
    State state;
    const auto sound = factorySound (spec.sound);
    jassert (state.synthPreset.validate (sound));
    state.synthPreset.loadFromJson (sound, { 0, 0 });
    state.synthPreset.name = spec.sound.fromLastOccurrenceOf ("/", false, false);

    auto& live = state.livePatterns;
    // Stops at the shorter of the two lists; every spec in presetSpecs lists eight patterns.
    for (size_t i = 0; i < live.patterns.size() && i < spec.patterns.size(); ++i)
        apply (live[i], spec.patterns[i]);

    live.live.transport.bpm.setBpm ((float) spec.bpm);
    auto& swing = live.live.transport.swing.get();
    swing.setValueNotifyingHost (swing.convertTo0to1 (spec.swingPercent));
    auto& swingRef = live.live.transport.swingRef.get();
    swingRef.setValueNotifyingHost (swingRef.convertTo0to1 ((float) spec.swingRef));
    live.rebuildSlots();

    // The leading slash makes the archive path absolute, so the preset's name is its file name
    // without folder or extension: "Bass/Octave Pulse.json" gives "Octave Pulse".
    state.name = juce::File::createFileWithoutCheckingPath ("/" + spec.path).getFileNameWithoutExtension();

    auto text = Json::dump (state.toJson ({ 0, 0 }), 4);
    // The zero byte becomes part of the string's size, so makeArchive stores it as the last byte
    // of each entry.
    text.push_back ('\0');
    return text;
}

// The building blocks the presets share. Rows: see the comment on rest.
PatternSpec up16() { return run ({ 64, 65, 66, 67, 64, 65, 66, 67, 64, 65, 66, 67, 68, 67, 66, 65 }); }
PatternSpec down16() { return run ({ 69, 68, 67, 66, 65, 64, 63, 62, 69, 68, 67, 66, 65, 64, 63, 62 }); }
PatternSpec upDown8() { return run ({ 64, 65, 66, 67, 68, 67, 66, 65 }, 0.9, 4); }
PatternSpec brokenTriad() { return run ({ 64, 66, 65, 67, 66, 68, 67, 65, 64, 66, 65, 67, 66, 64, 65, 63 }, 0.7); }
PatternSpec pedalTop() { return run ({ 64, 67, 65, 67, 66, 67, 65, 67, 64, 67, 65, 67, 66, 68, 67, 69 }, 0.6); }
PatternSpec chordPulse()
{
    return stabs (8, { { { 0, 1.5 }, { 64, 65, 66 } }, { { 2, 0.5 }, { 64, 65, 66 } }, { { 3, 1 }, { 65, 66, 67 } },
                       { { 5, 0.5 }, { 64, 65, 66 } }, { { 6, 1.5 }, { 63, 64, 65 } } });
}
PatternSpec bassRoot()
{
    return run ({ 61, rest, 61, 64, rest, 61, rest, 64, 61, rest, 61, 64, rest, 61, 63, 64 }, 0.5);
}
PatternSpec octavePulse() { return run ({ 61, 64, 61, 64, 61, 64, 61, 64 }, 0.45, 2); }
PatternSpec walking()
{
    return melody (8, { { 0, 1.8, 61, 0.9f }, { 2, 1.8, 62, 0.7f }, { 4, 1.8, 63, 0.8f }, { 6, 1.8, 65, 0.7f } });
}
PatternSpec triplets()
{
    return run ({ 64, 65, 66, 67, 66, 65, 64, 65, 66, 67, 68, 69 }, 0.8, 3);
}
PatternSpec sustainedMelody()
{
    return melody (16, { { 0, 3.5, 64, 0.8f }, { 4, 1.5, 66, 0.7f }, { 6, 1.5, 65, 0.7f }, { 8, 3.5, 67, 0.85f },
                         { 12, 1.5, 66, 0.7f }, { 14, 1.5, 68, 0.75f } });
}
PatternSpec syncopated()
{
    return run ({ 64, rest, rest, 66, rest, rest, 65, rest, 67, rest, rest, 66, rest, 65, rest, rest }, 1.6);
}
PatternSpec staircase()
{
    return run ({ 59, 60, 61, 62, 63, 64, 65, 66, 67, 68, 69, 68, 67, 66, 65, 64 }, 0.7, 4);
}
PatternSpec zigzag() { return run ({ 59, 69, 60, 68, 61, 67, 62, 66, 63, 65, 64, 64, 63, 65, 62, 66 }, 0.5); }
// 14 steps over one 7/8 bar, accented on steps 0 and 7. Its bass partner has 7 steps, so only its
// step 0 is accented.
PatternSpec sevenEight() { return run ({ 64, 65, 66, 64, 65, 66, 67, 64, 66, 65, 67, 66, 68, 67 }, 0.8, 7, { { 7, 8 } }); }
PatternSpec sevenEightBass() { return run ({ 61, rest, 64, 61, rest, 64, rest }, 0.6, 7, { { 7, 8 } }); }
// 10 steps over one 5/4 bar, with accents on steps 0 and 5.
PatternSpec fiveFour() { return run ({ 64, 65, 66, 65, 66, 67, 66, 67, 68, 67 }, 0.85, 5, { { 5, 4 } }); }
PatternSpec fiveFourStabs()
{
    return stabs (10, { { { 0, 1 }, { 64, 65, 66 } }, { { 3, 1 }, { 64, 65, 66 } }, { { 6, 2 }, { 65, 66, 67 } } },
                  { { 5, 4 } });
}
PatternSpec threeFour() { return run ({ 64, 66, 65, 67, 66, 68 }, 0.9, 3, { { 3, 4 } }); }
// 32 steps spread over two 4/4 bars, so each bar holds 16.
PatternSpec twoBarsClimb()
{
    return run ({ 64, 65, 66, 67, 65, 66, 67, 68, 66, 67, 68, 69, 67, 66, 65, 64,
                  63, 64, 65, 66, 64, 65, 66, 67, 65, 66, 67, 68, 69, 68, 67, 66 },
                0.75, 4, { { 4, 4 }, { 4, 4 } });
}
// Row i is 64 plus (i / 4) mod 4: four steps each on 64, 65, 66 and 67, then again from 64 at step
// 16. Accents land on every eighth step.
PatternSpec gated32()
{
    std::vector<int> rows;
    for (int i = 0; i < 32; ++i)
        rows.push_back (64 + (i / 4) % 4);
    return run (rows, 0.35, 8);
}

// Each entry is {path, sound, bpm, swing percent, swing reference, patterns}. Every sound must be
// one of the factory sounds' paths, or factorySound finds nothing.
std::vector<PresetSpec> presetSpecs()
{
    return {
        { "WELCOME.json", "Basics/Spacey Piano", 112.0, 0.0f, 1,
          { upDown8(), up16(), chordPulse(), brokenTriad(), bassRoot(), syncopated(), triplets(), sustainedMelody() } },
        { "Basic/Straight Eighths.json", "Basics/Soft Square", 100.0, 0.0f, 1,
          { upDown8(), run ({ 64, 65, 66, 65, 64, 65, 66, 67 }), run ({ 66, 65, 64, 65, 66, 67, 68, 67 }),
            run ({ 64, 66, 65, 67, 66, 68, 67, 69 }), run ({ 64, 64, 65, 65, 66, 66, 67, 67 }),
            run ({ 67, 66, 65, 64, 63, 64, 65, 66 }), chordPulse(), sustainedMelody() } },
        { "Basic/Sixteenth Runs.json", "Staccato/Short Pluck", 118.0, 0.0f, 1,
          { up16(), down16(), brokenTriad(), pedalTop(), gated32(), staircase(), zigzag(), upDown8() } },
        { "Basic/Swing Eighths.json", "Basics/Organ Keys", 96.0, 33.0f, 0,
          { upDown8(), run ({ 64, 66, 65, 67, 66, 68, 67, 65 }), chordPulse(), up16(), brokenTriad(), walking(),
            syncopated(), sustainedMelody() } },
        { "Bass/Octave Pulse.json", "Bass/Buzz Bass", 124.0, 0.0f, 1,
          { octavePulse(), bassRoot(), run ({ 61, 61, 64, 61, 61, 64, 61, 63 }, 0.4),
            run ({ 61, rest, rest, 61, rest, rest, 64, rest }, 0.9), run ({ 60, 61, 64, 61, 60, 61, 64, 65 }, 0.5),
            walking(), run ({ 61, 64, 65, 64, 61, 64, 66, 64 }, 0.5), sevenEightBass() } },
        { "Bass/Walking Root.json", "Bass/Round Bass", 104.0, 20.0f, 1,
          { walking(), melody (8, { { 0, 1.8, 61, 0.9f }, { 2, 1.8, 63, 0.7f }, { 4, 1.8, 64, 0.8f }, { 6, 1.8, 62, 0.7f } }),
            bassRoot(), octavePulse(), run ({ 61, 62, 63, 64, 65, 64, 63, 62 }, 0.9), chordPulse(),
            run ({ 61, rest, 64, rest, 63, rest, 64, 65 }, 0.8), sustainedMelody() } },
        { "Get Creative/Broken Chords.json", "Staccato/Glass Stab", 108.0, 0.0f, 1,
          { brokenTriad(), pedalTop(), zigzag(), syncopated(), twoBarsClimb(), chordPulse(), triplets(), gated32() } },
        { "Graphic/Staircase.json", "Basics/Warm Saw", 120.0, 0.0f, 1,
          { staircase(), zigzag(), run ({ 69, 68, 67, 66, 65, 64, 63, 62, 61, 60, 59, 60, 61, 62, 63, 64 }, 0.7),
            run ({ 59, 61, 63, 65, 67, 69, 67, 65, 63, 61, 59, 61, 63, 65, 67, 69 }, 0.6),
            stabs (8, { { { 0, 1 }, { 59, 64, 69 } }, { { 2, 1 }, { 60, 65, 68 } }, { { 4, 1 }, { 61, 66, 67 } },
                        { { 6, 1 }, { 62, 65, 68 } } }),
            up16(), down16(), twoBarsClimb() } },
        { "Odd Meter/Seven Eight.json", "Staccato/Tight Keys", 126.0, 0.0f, 1,
          { sevenEight(), sevenEightBass(), run ({ 64, 66, 65, 67, 66, 68, 67 }, 0.8, 7, { { 7, 8 } }),
            stabs (7, { { { 0, 1.5 }, { 64, 65, 66 } }, { { 2, 1.5 }, { 64, 65, 66 } }, { { 4, 2.5 }, { 65, 66, 67 } } },
                   { { 7, 8 } }),
            run ({ 61, 64, 65, 61, 64, 65, 66 }, 0.6, 7, { { 7, 8 } }), threeFour(), fiveFour(), sevenEight() } },
        { "Odd Meter/Five Four.json", "Basics/Spacey Piano", 98.0, 0.0f, 1,
          { fiveFour(), fiveFourStabs(), run ({ 61, rest, 64, 61, rest, 64, 65, rest, 64, 63 }, 0.7, 5, { { 5, 4 } }),
            run ({ 64, 66, 65, 67, 66, 68, 67, 69, 68, 66 }, 0.75, 5, { { 5, 4 } }), threeFour(), sevenEight(),
            melody (10, { { 0, 2.5, 64, 0.8f }, { 3, 1.5, 66, 0.7f }, { 5, 2.5, 67, 0.8f }, { 8, 1.5, 65, 0.7f } },
                    { { 5, 4 } }),
            fiveFour() } },
        { "Special/Triplet Gates.json", "Mira Vantell/Dust Choir", 90.0, 0.0f, 1,
          { triplets(), run ({ 64, rest, 66, 65, rest, 67, 66, rest, 68, 67, rest, 69 }, 0.5, 3),
            run ({ 61, 64, 65, 61, 64, 65, 61, 64, 65, 61, 64, 66 }, 0.4, 3), gated32(),
            stabs (12, { { { 0, 2 }, { 64, 65, 66 } }, { { 3, 2 }, { 64, 65, 66 } }, { { 6, 2 }, { 65, 66, 67 } },
                         { { 9, 2 }, { 63, 64, 65 } } }),
            sustainedMelody(), pedalTop(), brokenTriad() } },
        { "Artists/Mira Vantell/Night Drive.json", "Mira Vantell/Night Drive", 100.0, 15.0f, 1,
          { syncopated(), bassRoot(), pedalTop(), sustainedMelody(), chordPulse(), twoBarsClimb(), gated32(),
            walking() } },
    };
}
} // namespace

// The paths listed are distinct, so sorting with juce::String's ordering fixes the entry order the
// archive is written in.
std::vector<PresetFile> makePresets()
{
    std::vector<PresetFile> files;
    for (const auto& spec : presetSpecs())
        files.emplace_back (spec.path, save (spec));

    std::sort (files.begin(), files.end(), [] (const PresetFile& a, const PresetFile& b) { return a.first < b.first; });
    return files;
}

// Each entry gets level 9 and the same stamp. The MemoryInputStream copies the text and the
// builder takes the stream, so the strings need not outlive the call.
juce::MemoryBlock makeArchive (const std::vector<PresetFile>& files)
{
    // Built from local fields and written back as local fields: the same bytes in every time zone.
    const juce::Time stamp (2026, 0, 1, 12, 0, 0, 0, true);

    juce::ZipFile::Builder builder;
    for (const auto& [path, text] : files)
        builder.addEntry (new juce::MemoryInputStream (text.data(), text.size(), true), 9, path, stamp);

    juce::MemoryOutputStream out;
    builder.writeToStream (out, nullptr);
    return out.getMemoryBlock();
}

} // namespace Kelo::Tools::FactoryPresets
