/*
 * Checks the product State: its defaults, the host parameter list and how it forwards, round trips
 * through preset files, undo snapshots and host state, refusal of foreign or broken JSON, clamping
 * of bad values, and swing republishing the slots. Most tests change a State through edit or
 * setPlain, serialize it with toJson, save or getStateInformation, and load it into a fresh State
 * or ProductProcessor. They then compare trees through treeOf, which drops the save id. Each test
 * writes and reads with the same context pair, and different pairs carry different parts, such as
 * the volume and current pattern. Host-state restores go through the preset task, so those tests
 * pump the message loop until it is no longer pending for the processor.
 */
#include "product/State.h"

#include "core/files/Files.h"
#include "frame/processor/Processor.h"
#include "frame/processor/PresetTask.h"
#include "tests/product/ProductStateSupport.h"
#include "tests/support/MessageLoop.h"
#include "tests/support/MidiFileBytes.h"
#include "tests/support/NotifyCounter.h"

#include <gtest/gtest.h>

using namespace Kelo;
using namespace Kelo::Test;

namespace
{
// Maps the normalised 0..1 value back into the parameter's own range and rounds it, so a choice
// parameter reads as its index; the default quantize reads 2, whose choice name is "1/4".
int plainValue (juce::RangedAudioParameter& p)
{
    return juce::roundToInt (p.convertFrom0to1 (p.getValue()));
}

// Sets a parameter by its plain value, converting it into the 0..1 range first and notifying the
// host as a user move would.
void setPlain (juce::RangedAudioParameter& p, float plain)
{
    p.setValueNotifyingHost (p.convertTo0to1 (plain));
}

/** A state with something other than the defaults in every stored part. */
void edit (State& s)
{
    auto& live = s.livePatterns;
    live[0].sequencer.steps = { step (0.0, 0.25, 64), step (0.5, 0.125, 59, 0.4f) };
    live[3].multiply = true;
    live[3].sequencer.grid = 16;
    // Pattern 6 gets a single bar of 7/8.
    live[6].time.bars = { { 7, 8 } };
    live.live.transport.bpm.setBpm (133.5f);
    setPlain (live.live.transport.swing.get(), 40.0f);
    setPlain (live.live.transport.swingRef.get(), 0.0f);
    s.octaveRange.lowest = 1;
    s.octaveRange.highest = 4;
    s.ui.snap = false;
    s.screen->dimensions = { 640, 640 };
    // The current slot and the enable flag travel in undo snapshots but not in preset files, as
    // the round-trip tests check.
    live.getLiveSlots().current.store (5);
    live.getLiveSlots().enable.store (false);
    s.midiPlayer.playing.store (false);
    auto& sound = s.synthPreset.params;
    setPlain (sound.synth.filter.cutoff.get(), 2500.0f);
    setPlain (sound.synth.oscillators.oscillators[2].octave.get(), -2.0f);
    // The master volume at -6 dB is kept by an undo snapshot but not by a preset load, which
    // leaves it at a gain of 1.
    setPlain (sound.master.get(), Audio::VolumeParameter::decibelsToGain (-6.0f));
    s.synthPreset.name = "Lead";
    live.rebuildSlots(); // as the editor's update does after every edit
}
} // namespace

TEST (ProductState, ANewStateHasTheDocumentedDefaults)
{
    State s;
    auto& p = s.params;
    EXPECT_EQ (plainValue (p.quantize.get()), 2);
    EXPECT_EQ (p.quantize.get().getCurrentChoiceName(), "1/4");
    EXPECT_FALSE (p.retrigger.get().get());
    EXPECT_EQ (p.transpose.get().get(), 0);
    EXPECT_EQ (p.octave.get().get(), 0);
    EXPECT_EQ (p.key.get().getCurrentChoiceName(), "C");
    EXPECT_EQ (p.arpActive.get().getCurrentChoiceName(), "On");
    EXPECT_TRUE (s.ui.snap);
    EXPECT_EQ (s.ui.brush, 0);
    EXPECT_EQ (s.octaveRange.getPublished(), (std::pair<int32_t, int32_t> { 1, 8 }));
    EXPECT_EQ (s.screen->getDefaultSize().width, 500);
    EXPECT_EQ (s.livePatterns.live.slots.size(), 8u);
    EXPECT_EQ (s.getVersion().toString(), "0.5.3");
    for (const auto& osc : s.synthPreset.params.synth.oscillators.oscillators)
        EXPECT_EQ (osc.enable.get().get(), &osc - s.synthPreset.params.synth.oscillators.oscillators.data() < 2);
    EXPECT_EQ (s.getDefaultPresetName().getFileName(), "WELCOME.json");

    // The first file of the embedded library is chosen, with its notes.
    const auto& library = Binaries::getGroup ("MidiFiles");
    ASSERT_FALSE (library.empty());
    // The group's first entry in its own order is the one the player picks.
    EXPECT_EQ (s.midiPlayer.resource.name, library.begin()->first);
    EXPECT_FALSE (s.midiPlayer.slot.cache.events.empty());
}

TEST (ProductState, TheEditorsSnapAndToolParametersReadAndWriteTheUiState)
{
    State s;
    // No key is held in a test process: the stored values read through.
    EXPECT_EQ (s.ui.snapConnector.getValue(), 1.0f);
    // Writing through the connector changes ui.snap, so the parameter and the UI field stay one
    // value.
    s.ui.snapConnector.setValueNotifyingHost (0.0f);
    EXPECT_FALSE (s.ui.snap);
    EXPECT_EQ (s.ui.snapConnector.getValue(), 0.0f);

    // The brush parameter works on ui.brush by reference: set writes the field, and get and
    // getIndex read it back.
    Audio::Plugins::OrvexArp::BrushParam brush (s.ui.brush);
    brush.set (1);
    EXPECT_EQ (s.ui.brush, 1);
    EXPECT_EQ (brush.get(), 1);
    brush.set (2);
    EXPECT_EQ (brush.getIndex(), 2);
}

TEST (ProductState, TheHostSeesThirtyFourParametersInTheirOrderNamedAfterTheirIds)
{
    State s;
    std::vector<std::string> ids, names;
    for (const auto& f : s.params.getForwarders())
    {
        auto& p = f->get();
        ids.push_back (p.getParameterID().toStdString());
        names.push_back (p.getName (100).toStdString());
    }

    const std::vector<std::string> expected {
        "Transpose", "Octave", "Key", "Quantize", "Retrigger", "Swing", "Swing-Ref", "Enable-Synth", "Synth-Volume",
        "Unison-Voices", "Unison-Amount", "OSC-1-Enable", "OSC-1-Octave", "OSC-1-Volume", "OSC-2-Enable",
        "OSC-2-Octave", "OSC-2-Volume", "Sub-Octave", "Sub-Volume", "ADSR-Attack", "ADSR-Decay", "ADSR-Sustain",
        "ADSR-Release", "Filter-Enable", "Filter-Cutoff", "Filter-Reso", "Filter-Key-Tracking", "Delay-Analog",
        "Delay-Time-Free", "Delay-Time-Sync", "Delay-Mode", "Delay-Feedback", "Delay-Mix", "Arp-Active"
    };
    // Ties the expected list to the state's declared count, so a parameter added without updating
    // this list fails here first.
    ASSERT_EQ ((int) expected.size(), State::numHostParameters);
    EXPECT_EQ (ids, expected);
    for (size_t i = 0; i < expected.size(); ++i)
        EXPECT_EQ (names[i], juce::String (expected[i]).replaceCharacter ('-', ' ').toStdString());

    // Each forwards to its own parameter: moving one moves exactly its target.
    auto& forwarders = s.params.getForwarders();
    // Forwarder 12 is OSC-1-Octave, which drives oscillator index 0; the normalised maximum 1.0
    // reads back as octave 3, while oscillator 1 stays at 0.
    forwarders[12]->get().setValueNotifyingHost (1.0f); // OSC-1-Octave
    EXPECT_EQ (s.synthPreset.params.synth.oscillators.oscillators[0].octave.get().get(), 3);
    EXPECT_EQ (s.synthPreset.params.synth.oscillators.oscillators[1].octave.get().get(), 0);
    // Forwarder 33, Arp-Active, at 0 selects its first choice, index 0.
    forwarders[33]->get().setValueNotifyingHost (0.0f); // Arp-Active
    EXPECT_EQ (s.params.arpActive.get().getIndex(), 0);
    EXPECT_TRUE (s.params.getEntries().empty());
}

TEST (ProductState, APresetFileRoundTripsPatternsTransportOctaveAndUiButNotTheArpParameters)
{
    // The file's name without its extension becomes the loaded state's name, "Round Trip".
    const auto file = Files::getDocumentsFolder().getChildFile ("Presets").getChildFile ("Round Trip.json");
    Files::createDirectoryIfMissing (file.getParentDirectory());

    State a;
    edit (a);
    // Quantize is set to 4 before saving so the load can show it is not stored: the fresh state
    // reads its default 2.
    setPlain (a.params.quantize.get(), 4.0f);
    ASSERT_TRUE (a.save (juce::URL (file)));

    const auto stored = Json::readFile (file);
    // The preset leaves out the arp parameters, the MIDI player, the active pattern, the slots and
    // the screen size.
    EXPECT_TRUE (stored["Params"].is_null());
    EXPECT_FALSE (stored.contains ("MidiPlayer"));
    EXPECT_FALSE (stored["Patterns"].contains ("active"));
    EXPECT_FALSE (stored["Patterns"]["Sequencer"].contains ("Slots"));
    EXPECT_FALSE (stored.contains ("Screen"));
    EXPECT_EQ (stored["product"], "Orvex-arp");
    EXPECT_EQ (stored["Synth"]["product"], "Orvex-arp Sounds");
    EXPECT_EQ (stored["Octave"], nlohmann::json::parse (R"({"Min": 1, "Max": 4})"));
    EXPECT_EQ (stored["UI"], nlohmann::json::parse (R"({"snap": false})"));

    State b;
    ASSERT_FALSE (b.loadFromFile (file).is_null());
    // With the save id dropped, everything the preset context carries compares equal after the
    // load.
    EXPECT_EQ (treeOf (b, { 0, 0 }), treeOf (a, { 0, 0 }));
    EXPECT_EQ (b.name, "Round Trip");
    EXPECT_EQ (b.livePatterns[0].sequencer.steps.size(), 2u);
    EXPECT_EQ (b.synthPreset.name, "Lead");
    EXPECT_NEAR (b.synthPreset.params.synth.filter.cutoff.get().get(), 2500.0f, 0.01f);
    EXPECT_NEAR (b.synthPreset.params.master.get().get(), 1.0f, 0.001f); // the volume stays with the instance
    // The published range is the stored octaves plus two: the edited lowest 1 and highest 4
    // publish as 3 and 6.
    EXPECT_EQ (b.octaveRange.getPublished(), (std::pair<int32_t, int32_t> { 3, 6 }));
    EXPECT_EQ (plainValue (b.params.quantize.get()), 2);   // not in presets
    EXPECT_EQ (b.livePatterns.getLiveSlots().current.load(), 0); // nor the current pattern
    // A load from file leaves no entries waiting in the editor's queue.
    EXPECT_EQ (b.livePatterns.editorQueue.size(), 0);
}

TEST (ProductState, AnUndoSnapshotRoundTripsEverythingItCarries)
{
    State a;
    edit (a);
    const auto snapshot = a.toJson ({ 1, 3 });

    State b;
    // Counts the slot broadcaster's notifications, so the test can see how often the load
    // publishes slots.
    NotifyCounter slotPublications (b.livePatterns.live.broadcaster);

    b.loadFromJson (snapshot, { 1, 3 });
    EXPECT_EQ (treeOf (b, { 1, 3 }), treeOf (a, { 1, 3 }));
    EXPECT_EQ (b.screen->dimensions.width, 640);
    EXPECT_NEAR (b.synthPreset.params.master.get().get(), Audio::VolumeParameter::decibelsToGain (-6.0f), 0.001f);
    EXPECT_EQ (b.synthPreset.params.synth.oscillators.oscillators[2].octave.get().get(), -2);
    EXPECT_FALSE (b.livePatterns.getLiveSlots().enable.load());
    EXPECT_EQ (b.livePatterns.getLiveSlots().current.load(), 5);
    EXPECT_EQ (slotPublications.count, 1); // once, after the whole load
    EXPECT_EQ (b.livePatterns.live.slots.size(), 8u);
}

TEST (ProductState, AUsersMidiFileSurvivesTheHostStateWithoutTheFileOnDisk)
{
    // The helper writes a three-note chord, which is why the restored player holds three events.
    const auto file = writeChordFile (Files::getDocumentsFolder().getChildFile ("Song.mid"));
    juce::MemoryBlock bytes;
    ASSERT_TRUE (file.loadFileAsData (bytes));

    State a;
    ASSERT_TRUE (a.midiPlayer.loadExternalFile (file.getFullPathName()).wasOk());
    a.midiPlayer.active.store (true);
    const auto host = a.toJson ({ 1, 2 });
    // With the file gone, only the bytes embedded in the host state can bring the song back.
    ASSERT_TRUE (file.deleteFile());

    State b;
    b.loadFromJson (host, { 1, 2 });
    const auto& r = b.midiPlayer.resource;
    EXPECT_EQ (r.name, file.getFullPathName());
    // The restored resource is a shared binary in the "External File" group, still named by the
    // path it once had.
    EXPECT_EQ (r.type, Resources::Type::SharedBinary);
    EXPECT_EQ (r.group, "External File");
    ASSERT_NE (r.data, nullptr);
    EXPECT_EQ (*r.data, bytes);
    EXPECT_TRUE (b.midiPlayer.active.load());
    EXPECT_EQ (b.midiPlayer.slot.cache.events.size(), 3u);
    EXPECT_EQ (treeOf (b, { 1, 2 }), treeOf (a, { 1, 2 }));
}

TEST (ProductState, AHostStateWhosePlayerFileHoldsANoteAbove127RestoresNoneOfItsNotes)
{
    const auto song = writeChordFile (Files::getDocumentsFolder().getChildFile ("Song.mid"));
    ProductProcessor a;
    ASSERT_TRUE (a.getTypedState().midiPlayer.loadExternalFile (song.getFullPathName()).wasOk());
    juce::MemoryBlock saved;
    // The saved host state is a binary envelope; each case opens it as JSON, swaps in its own file
    // and wraps it again.
    a.getStateInformation (saved);

    struct Case
    {
        const char* name;
        juce::MemoryBlock file;
        size_t notes;
    };
    const Case cases[] = {
        { "the chord as written", midiFileOfEvents (chordEvents()), 3 },
        { "the chord with a note-on of note 0xFF", chordWithDamagedNoteFile(), 0 },
        { "one note-on of note 0xFF on channel 16", noteAbove127File(), 0 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // The file travels in the host state; a host restores it with no user action.
        auto json = Audio::Plugin::readJsonFromBinary (saved.getData(), saved.getSize());
        // The player's file is stored as base-64 text inside the resource.
        json["MidiPlayer"]["Resource"]["data"] = c.file.toBase64Encoding().toStdString();
        juce::MemoryBlock blob;
        ASSERT_TRUE (Audio::Plugin::copyJsonToBinary (Json::dump (json, 0), blob));

        ProductProcessor b;
        b.setStateInformation (blob.getData(), (int) blob.getSize());
        // setStateInformation finishes on the preset task, so the state is read only once the task
        // is no longer pending.
        ASSERT_TRUE (runMessageLoopUntil ([&] { return ! Audio::Plugin::PresetTask::get().isPending (&b); }));

        const auto& player = b.getTypedState().midiPlayer;
        ASSERT_NE (player.resource.data, nullptr);
        EXPECT_EQ (*player.resource.data, c.file); // the choice is kept, as for any file that no longer reads
        // A damaged file restores no notes at all, not just the ones at or below 127.
        EXPECT_EQ (player.slot.cache.events.size(), c.notes);
        for (const auto& e : player.slot.cache.events)
            EXPECT_LE (e.event.noteNum, 127);
    }
}

TEST (ProductState, TheHostStateEnvelopeRestoresTreeAndArpParametersInAnotherInstance)
{
    ProductProcessor a;
    auto& sa = a.getTypedState();
    edit (sa);
    // Quantize, transpose and arp-active are absent from preset files, but the host envelope
    // carries them, as the checks below show.
    setPlain (sa.params.quantize.get(), 5.0f);
    setPlain (sa.params.transpose.get(), -7.0f);
    setPlain (sa.params.arpActive.get(), 0.0f);

    juce::MemoryBlock blob;
    a.getStateInformation (blob);

    ProductProcessor b;
    b.setStateInformation (blob.getData(), (int) blob.getSize());
    ASSERT_TRUE (runMessageLoopUntil ([&] { return ! Audio::Plugin::PresetTask::get().isPending (&b); }));

    auto& sb = b.getTypedState();
    EXPECT_EQ (plainValue (sb.params.quantize.get()), 5);
    EXPECT_EQ (plainValue (sb.params.transpose.get()), -7);
    EXPECT_EQ (plainValue (sb.params.arpActive.get()), 0);
    EXPECT_EQ (treeOf (sb, { 1, 2 }), treeOf (sa, { 1, 2 }));
}

TEST (ProductState, ForeignOrBrokenStatesAreRefusedAndLeaveTheStateAsItWas)
{
    State probe;
    edit (probe);
    const auto good = probe.toJson ({ 1, 2 });

    // Builds each malformed case from a copy of the good snapshot with one change applied.
    auto with = [&good] (const std::function<void (nlohmann::json&)>& change) {
        auto j = good;
        change (j);
        return j;
    };

    struct Case
    {
        const char* name;
        nlohmann::json json;
    };
    const Case cases[] = {
        { "null", nullptr },
        { "an array", nlohmann::json::array ({ 1, 2 }) },
        { "an empty object", nlohmann::json::object() },
        { "text cut short parses to nothing", Json::parse (good.dump().substr (0, good.dump().size() / 2)) },
        { "another product", with ([] (auto& j) { j["product"] = "Orvex-arp Sounds"; }) },
        { "no product", with ([] (auto& j) { j.erase ("product"); }) },
        { "a version older than 0.5.3", with ([] (auto& j) { j["version"] = "0.5.2"; }) },
        { "a version that is not text", with ([] (auto& j) { j["version"] = 7; }) },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        State s;
        edit (s);
        const auto before = s.toJson ({ 1, 2 });
        s.loadFromJson (c.json, { 1, 2 });
        // Comparing the whole tree before and after shows the refused load changed no field.
        EXPECT_EQ (s.toJson ({ 1, 2 }), before);
        EXPECT_EQ (s.livePatterns.live.slots.size(), 8u);
    }
}

TEST (ProductState, OutOfRangeAndMalformedValuesAreClampedOrIgnored)
{
    State probe;
    // A default state's tree is the base that each case changes in one place.
    const auto good = probe.toJson ({ 1, 2 });

    struct Case
    {
        const char* name;
        std::function<void (nlohmann::json&)> change;
        std::function<void (State&)> check;
    };
    const Case cases[] = {
        { "active far past the end plays the last pattern",
          [] (auto& j) { j["Patterns"]["active"] = 1000000; },
          [] (State& s) { EXPECT_EQ (s.livePatterns.getLiveSlots().current.load(), 7); } },
        { "a negative active plays the first",
          [] (auto& j) { j["Patterns"]["active"] = -3; },
          [] (State& s) { EXPECT_EQ (s.livePatterns.getLiveSlots().current.load(), 0); } },
        { "octaves beyond the parameters are clamped",
          [] (auto& j) { j["Octave"] = { { "Min", -50 }, { "Max", 99 } }; },
          [] (State& s) {
              // Octaves are clamped to -1..6, which publish as 1..8 with the offset of two.
              EXPECT_EQ (s.octaveRange.lowest, -1);
              EXPECT_EQ (s.octaveRange.highest, 6);
              EXPECT_EQ (s.octaveRange.getPublished(), (std::pair<int32_t, int32_t> { 1, 8 }));
          } },
        { "an empty pattern list keeps the eight patterns and slots",
          [] (auto& j) { j["Patterns"]["Patterns"] = nlohmann::json::array(); },
          [] (State& s) {
              EXPECT_EQ (s.livePatterns.patterns.size(), 8u);
              EXPECT_EQ (s.livePatterns.live.slots.size(), 8u);
          } },
        { "an empty slot list is never published",
          [] (auto& j) { j["Patterns"]["Sequencer"]["Slots"]["Slots"] = nullptr; },
          [] (State& s) { EXPECT_EQ (s.livePatterns.live.slots.size(), 8u); } },
        { "a quantize grid of zero is refused",
          [] (auto& j) { j["Patterns"]["Sequencer"]["Slots"]["Live"]["quantize"] = 0; },
          [] (State& s) { EXPECT_GT (s.livePatterns.getLiveSlots().quantize.load(), 0.0); } },
        { "values of the wrong type leave their fields",
          [] (auto& j) {
              j["UI"] = { { "snap", nlohmann::json::array() } };
              j["Patterns"]["Patterns"][0]["Time"] = "long";
          },
          [] (State& s) {
              // The wrong-typed snap leaves the default true, and the string Time leaves pattern 0
              // at its default of four beats.
              EXPECT_TRUE (s.ui.snap);
              EXPECT_DOUBLE_EQ (s.livePatterns[0].getBeats(), 4.0);
          } },
        { "a player resource of unknown type keeps the type; bad base-64 keeps the data",
          [] (auto& j) { j["MidiPlayer"]["Resource"] = { { "type", "Other" }, { "data", "***" } }; },
          [] (State& s) {
              // The type "Other" is read as a plain binary, and "***" is not base-64, so no data
              // is loaded.
              EXPECT_EQ (s.midiPlayer.resource.type, Resources::Type::Binary);
              EXPECT_EQ (s.midiPlayer.resource.data, nullptr);
          } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        auto json = good;
        c.change (json);
        State s;
        s.loadFromJson (json, { 1, 2 });
        c.check (s);
    }
}

TEST (ProductState, ChangingTheSwingReRendersThePlaybackSlots)
{
    State s;
    auto& transport = s.livePatterns.live.transport;

    // Swing and its reference are both checked, each with a fresh counter.
    for (auto* p : { static_cast<juce::RangedAudioParameter*> (&transport.swing.get()),
                     static_cast<juce::RangedAudioParameter*> (&transport.swingRef.get()) })
    {
        NotifyCounter published (s.livePatterns.live.broadcaster);

        // Jumps the normalised value to the opposite end, so it always changes: above 0.5 goes to
        // 0, otherwise to 1.
        p->setValueNotifyingHost (p->getValue() > 0.5f ? 0.0f : 1.0f);
        // The slots are republished on the message loop, so the loop is pumped until the
        // broadcaster has notified at least once.
        EXPECT_TRUE (runMessageLoopUntil ([&] { return published.count > 0; }));
    }
}
