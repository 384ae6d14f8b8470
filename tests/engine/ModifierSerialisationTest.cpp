/*
 * Tests how modifier trees are stored as JSON through Json::save and Json::load. A clip stores its
 * child under a "Mod" object keyed by the child's kind, and loading creates that kind or falls
 * back to an Empty modifier. The example builders give trees with non-default fields, and round
 * trips are checked both by re-saving to identical text and by rendering the original and the
 * loaded tree to the same events. Other tests pin down key names, loads that merge into existing
 * objects, per-field refusal of bad values, tolerance of malformed trees, a bounded nesting depth,
 * references that act as their target, and slot lists.
 */
#include "RenderExpect.h"

#include "core/json/Json.h"
#include "engine/sequencer/PlaybackSlot.h"
#include "engine/sequencer/modifiers/Clip.h"
#include "engine/sequencer/modifiers/Empty.h"
#include "engine/sequencer/modifiers/LoopFitter.h"
#include "engine/sequencer/modifiers/ModRef.h"
#include "engine/sequencer/modifiers/NoteList.h"
#include "engine/sequencer/modifiers/Pattern.h"
#include "engine/sequencer/modifiers/StepPulseSequencer.h"
#include "engine/sequencer/modifiers/TimedSteps.h"

#include <gtest/gtest.h>

#include <functional>

using nlohmann::json;
using namespace Kelo;
using namespace Kelo::Sequencer;
using namespace Kelo::Sequencer::Modifiers;

namespace
{
// Channel 3 and an explicit velocity are not the defaults, so a load that fell back to defaults
// would show up in the comparisons.
TimedEvent storedNote (double start, double length, int noteNum, float velocity = 0.8f)
{
    auto e = Check::entry (start, length, noteNum);
    e.event.velocity = velocity;
    e.event.channel = 3;
    return e;
}

std::unique_ptr<StepPulseSequencer> exampleSequencer()
{
    auto s = std::make_unique<StepPulseSequencer>();
    s->name = "seq";
    s->duration.time.bars = { { 2, 4 } };
    s->duration.duration = 4.0;
    // As the older-key test shows, mode 1 makes getLength follow the duration value.
    s->duration.mode = 1;
    s->length = 1.0;
    s->grid = 16;
    s->steps = { storedNote (0.25, 0.0625, 61), storedNote (0.5, 0.125, 64, 0.5f) };
    // A disabled step with velocity 0.5 makes sure both the flag and the velocity are carried
    // through.
    s->steps[1].enabled = false;
    return s;
}

std::unique_ptr<NoteList> exampleNoteList()
{
    auto n = std::make_unique<NoteList>();
    n->name = "notes";
    // 4/4 plus 7/8 gives 4 + 3.5 = 7.5 beats, and the note at 5.25 falls in the second bar.
    n->time.bars = { { 4, 4 }, { 7, 8 } };
    n->events = { storedNote (0.0, 1.5, 48), storedNote (5.25, 0.5, 50) };
    return n;
}

std::unique_ptr<TimedSteps> exampleTimedSteps()
{
    auto t = std::make_unique<TimedSteps>();
    t->name = "steps";
    t->mute = true;
    t->solo = true;
    t->duration.time.bars = { { 3, 4 } };
    t->sequences.push_back (exampleSequencer());
    // A default-constructed sequencer sits next to the filled one, so defaults round-trip as well.
    t->sequences.push_back (std::make_unique<StepPulseSequencer>());
    return t;
}

std::unique_ptr<Pattern> examplePattern()
{
    auto p = std::make_unique<Pattern>();
    p->name = "pattern";
    p->time.bars = { { 4, 4 }, { 4, 4 } };
    TimedClip first;
    first.name = "first";
    // The outer window 0–2 differs from the inner clip's 1–3, and the second clip has length 0 at
    // beat 4.
    first.time = { 0.0, 2.0 };
    first.clip.mod = exampleNoteList();
    first.clip.time = { 1.0, 3.0 };
    TimedClip second;
    second.time = { 4.0, 0.0 };
    second.clip.mod = exampleSequencer();
    p->clips.push_back (std::move (first));
    p->clips.push_back (std::move (second));
    return p;
}

std::unique_ptr<LoopFitter> exampleLoopFitter()
{
    auto f = std::make_unique<LoopFitter>();
    f->name = "fitter";
    f->events.name = "events";
    f->events.loopTime.bars = { { 5, 4 } };
    f->events.sequences.push_back (exampleTimedSteps());
    // Clears the mute that exampleTimedSteps sets, so the cases cover both values of the flag.
    f->events.sequences.back()->mute = false;
    return f;
}

// Wraps the child in a named clip with the window 0.5–2, so the clip's own fields can be checked
// alongside the child's kind.
json saveClipOver (OwningPointer<Base> child)
{
    Clip clip;
    clip.name = "clip";
    clip.time = { 0.5, 2.0 };
    clip.mod = std::move (child);
    return Json::save (clip);
}
} // namespace

TEST (ModifierSerialisation, EveryKindUnderAClipRoundTripsUnchangedAndComesBackAsItsKind)
{
    struct Case
    {
        const char* key;
        std::function<OwningPointer<Base>()> make;
        std::function<bool (Base*)> isKind;
    };

    const Case cases[] = {
        { "StepPulseSequencer", [] { return OwningPointer<Base> (exampleSequencer()); },
          [] (Base* b) { return dynamic_cast<StepPulseSequencer*> (b) != nullptr; } },
        { "NoteList", [] { return OwningPointer<Base> (exampleNoteList()); },
          [] (Base* b) { return dynamic_cast<NoteList*> (b) != nullptr; } },
        { "TimedSteps", [] { return OwningPointer<Base> (exampleTimedSteps()); },
          [] (Base* b) { return dynamic_cast<TimedSteps*> (b) != nullptr; } },
        { "Pattern", [] { return OwningPointer<Base> (examplePattern()); },
          [] (Base* b) { return dynamic_cast<Pattern*> (b) != nullptr; } },
        { "LoopFitter", [] { return OwningPointer<Base> (exampleLoopFitter()); },
          [] (Base* b) { return dynamic_cast<LoopFitter*> (b) != nullptr; } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.key);
        const auto original = c.make();
        // A clone is saved, so the original stays on hand to render against the loaded tree.
        const auto stored = saveClipOver (original->clone());

        ASSERT_TRUE (stored.contains ("Mod"));
        // Exactly one kind key may appear under "Mod".
        ASSERT_EQ (stored["Mod"].size(), 1u);
        ASSERT_TRUE (stored["Mod"].contains (c.key));

        Clip loaded;
        ASSERT_TRUE (Json::load (loaded, stored));
        EXPECT_TRUE (c.isKind (loaded.mod.get()));
        EXPECT_EQ (loaded.name, "clip");
        EXPECT_EQ (loaded.time, (Ranges::Span<double> { 0.5, 2.0 }));
        // Re-saving the loaded tree must give the same text as the first save, dumped without
        // indentation.
        EXPECT_EQ (Json::dump (Json::save (loaded), 0), Json::dump (stored, 0));

        // The loaded tree renders what the original renders.
        RenderOutput a;
        RenderOutput b;
        original->render (a);
        loaded.mod->render (b);
        EXPECT_DOUBLE_EQ (a.length, b.length);
        ASSERT_EQ (a.events.size(), b.events.size());
        for (size_t i = 0; i < a.events.size(); ++i)
        {
            EXPECT_DOUBLE_EQ (a.events[i].time.start, b.events[i].time.start);
            EXPECT_DOUBLE_EQ (a.events[i].time.length, b.events[i].time.length);
            EXPECT_EQ (a.events[i].event.noteNum, b.events[i].event.noteNum);
            EXPECT_EQ (a.events[i].event.channel, b.events[i].event.channel);
            EXPECT_FLOAT_EQ (a.events[i].event.velocity, b.events[i].event.velocity);
        }
        // Segments are compared only by count.
        EXPECT_EQ (a.segments.size(), b.segments.size());
    }
}

TEST (ModifierSerialisation, StepSequencerIsStoredWithTheDocumentedKeys)
{
    auto s = exampleSequencer();
    const auto stored = Json::save (*s);

    EXPECT_EQ (stored["name"], "seq");
    // Bars are stored as an array of objects with "num" and "denum".
    EXPECT_EQ (stored["Duration"]["Time"]["Bars"], json::parse (R"([{"num":2,"denum":4}])"));
    EXPECT_EQ (stored["Duration"]["duration"], 4.0);
    EXPECT_EQ (stored["Duration"]["mode"], 1);
    EXPECT_EQ (stored["length"], 1.0);
    EXPECT_EQ (stored["grid"], 16);
    EXPECT_FALSE (stored.contains ("duration")); // the older key is read, never written
    ASSERT_EQ (stored["Steps"].size(), 2u);

    const auto& step = stored["Steps"][0];
    EXPECT_EQ (step["enabled"], true);
    EXPECT_EQ (step["Time"], json::parse (R"({"start":0.25,"length":0.0625})"));
    EXPECT_EQ (step["Event"]["noteNum"], 61);
    EXPECT_EQ (step["Event"]["channel"], 3);
    EXPECT_NEAR (step["Event"]["velocity"].get<double>(), 0.8, 1e-6);
    // Chance is not stored, and a step has exactly three keys: "enabled", "Time" and "Event".
    EXPECT_FALSE (step["Event"].contains ("chance"));
    EXPECT_EQ (step.size(), 3u);
}

TEST (ModifierSerialisation, SlotWithAReferenceStoresNoKindAndLoadingKeepsTheCurrentChild)
{
    StepPulseSequencer target;
    PlaybackSlot slot;
    slot.clip.mod = std::make_unique<ModRef> (&target);
    slot.clip.time = { 0.0, 4.0 };
    slot.looping = false;

    const auto stored = Json::save (slot);
    EXPECT_TRUE (stored["Clip"]["Mod"].empty()); // no kind key: a reference is none of them
    EXPECT_EQ (stored["Clip"]["Time"], json::parse (R"({"start":0.0,"length":4.0})"));
    // "playing" is written even at its value true, while the slot's length is not written at all.
    EXPECT_EQ (stored["playing"], true);
    EXPECT_EQ (stored["looping"], false);
    EXPECT_FALSE (stored.contains ("length"));

    PlaybackSlot other;
    auto* keep = other.clip.mod.get();
    // With no kind key stored, loading keeps the other slot's existing child object, which the
    // test checks by address.
    ASSERT_TRUE (Json::load (other, stored));
    EXPECT_EQ (other.clip.mod.get(), keep);
    EXPECT_FALSE (other.looping);
    EXPECT_EQ (other.clip.time, slot.clip.time);
}

TEST (ModifierSerialisation, LastKindInTheFixedOrderWinsWhenSeveralAreStored)
{
    // nlohmann's default object keeps its keys sorted, so the text's order cannot decide this;
    // NoteList wins by the loader's own order.
    const auto stored = json::parse (R"({"Mod": {"NoteList": {"name": "n"}, "StepPulseSequencer": {"name": "s"}}})");
    Clip clip;
    ASSERT_TRUE (Json::load (clip, stored));
    ASSERT_NE (dynamic_cast<NoteList*> (clip.mod.get()), nullptr);
    EXPECT_EQ (clip.mod->name, "n");
}

TEST (ModifierSerialisation, OlderTopLevelDurationWinsOverTheDurationObject)
{
    StepPulseSequencer s;
    s.duration.mode = 0;
    // The older top-level value 2 overrides the object's 8 and sets mode 1, so the length comes
    // out at 2.
    ASSERT_TRUE (Json::load (s, json::parse (R"({"duration": 2.0, "Duration": {"duration": 8.0, "mode": 0}})")));
    EXPECT_DOUBLE_EQ (s.duration.duration, 2.0);
    EXPECT_EQ (s.duration.mode, 1);
    EXPECT_DOUBLE_EQ (s.getLength(), 2.0);

    TimedSteps t;
    // An older value of -1 does not take over, and the object's 8 stands.
    ASSERT_TRUE (Json::load (t, json::parse (R"({"duration": -1, "Duration": {"duration": 8.0, "mode": 1}})")));
    EXPECT_DOUBLE_EQ (t.duration.getLength(), 8.0);
}

TEST (ModifierSerialisation, StoredStepsResizeTheListAndOverwriteKeyByKey)
{
    // Three partial steps, each giving only one key.
    const auto stored = json::parse (R"({"Steps": [
        {"Event": {"noteNum": 60}},
        {"enabled": true},
        {"Time": {"start": 0.5}}
    ]})");

    StepPulseSequencer five;
    five.steps.resize (5);
    for (auto& st : five.steps)
    {
        st.event.noteNum = 66;
        st.time = { 0.1, 0.2 };
    }
    // The five steps are cut to three. Each loaded step keeps the fields the JSON leaves out:
    // start 0.1, note 66 and length 0.2.
    ASSERT_TRUE (Json::load (five, stored));
    ASSERT_EQ (five.steps.size(), 3u);
    EXPECT_EQ (five.steps[0].event.noteNum, 60);
    EXPECT_DOUBLE_EQ (five.steps[0].time.start, 0.1);
    EXPECT_TRUE (five.steps[1].enabled);
    EXPECT_EQ (five.steps[1].event.noteNum, 66);
    EXPECT_DOUBLE_EQ (five.steps[2].time.start, 0.5);
    EXPECT_DOUBLE_EQ (five.steps[2].time.length, 0.2);

    StepPulseSequencer one; // one step: 0 to 0.98 at note 36
    ASSERT_TRUE (Json::load (one, stored));
    ASSERT_EQ (one.steps.size(), 3u);
    // Step 0 already existed and keeps its 0.98 length. Steps 1 and 2 are new and start with note
    // 36, length 0 and disabled, unless the JSON sets a field.
    EXPECT_DOUBLE_EQ (one.steps[0].time.length, 0.98);
    EXPECT_EQ (one.steps[1].event.noteNum, 36);
    EXPECT_DOUBLE_EQ (one.steps[1].time.length, 0.0);
    EXPECT_FALSE (one.steps[2].enabled);
}

TEST (ModifierSerialisation, VelocityIsReadAsDecimalAndChanceIsNotStored)
{
    NoteList list;
    // The string "0.5" reads as 0.5, "loud" reads as 0, and the integer 1 reads as 1.0.
    ASSERT_TRUE (Json::load (list, json::parse (R"({"Events": [
        {"Event": {"velocity": "0.5"}}, {"Event": {"velocity": "loud"}}, {"Event": {"velocity": 1}}
    ]})")));
    ASSERT_EQ (list.events.size(), 3u);
    EXPECT_FLOAT_EQ (list.events[0].event.velocity, 0.5f);
    EXPECT_FLOAT_EQ (list.events[1].event.velocity, 0.0f);
    EXPECT_FLOAT_EQ (list.events[2].event.velocity, 1.0f);

    StepPulseSequencer s;
    // Neither chance nor randomVelocityMax is saved, so the loaded step has the defaults 1 and 0.
    s.steps[0].event.chance = 0.5f;
    s.steps[0].event.randomVelocityMax = 0.3f;
    StepPulseSequencer loaded;
    ASSERT_TRUE (Json::load (loaded, Json::save (s)));
    EXPECT_FLOAT_EQ (loaded.steps[0].event.chance, 1.0f);
    EXPECT_FLOAT_EQ (loaded.steps[0].event.randomVelocityMax, 0.0f);
}

TEST (ModifierSerialisation, LoadingNotifiesTheNodesThatSayTheyChanged)
{
    int sequencerNotes = 0;
    int timeNotes = 0;
    StepPulseSequencer s;
    Events::Listener l1;
    Events::Listener l2;
    l1.callback = [&sequencerNotes] { ++sequencerNotes; };
    l2.callback = [&timeNotes] { ++timeNotes; };
    s.broadcaster.add (l1);
    s.duration.time.changedBroadcaster.add (l2);

    // An empty "Time" object still notifies the time once and the sequencer once, and leaves the
    // default single bar in place.
    ASSERT_TRUE (Json::load (s, json::parse (R"({"Duration": {"Time": {}}})")));
    EXPECT_EQ (sequencerNotes, 1);
    EXPECT_EQ (timeNotes, 1); // the time's object was there, even without "Bars"
    EXPECT_EQ (s.duration.time.bars.size(), 1u);

    // A change to length alone reaches the sequencer's listener only.
    ASSERT_TRUE (Json::load (s, json::parse (R"({"length": 0.5})")));
    EXPECT_EQ (sequencerNotes, 2);
    EXPECT_EQ (timeNotes, 1);
}

TEST (ModifierSerialisation, BadBarsAndGridsAreRefusedFieldByField)
{
    MusicalTime time;
    time.bars = { { 3, 4 }, { 6, 8 } };
    // Each field is refused on its own. 0/0 leaves 3/4 unchanged, while 7/-8 takes the 7 but keeps
    // the old 8. "12abc" reads its leading 12, and the new third bar supplies the default
    // denominator.
    ASSERT_TRUE (Json::load (time, json::parse (R"({"Bars": [
        {"num": 0, "denum": 0}, {"num": 7, "denum": -8}, {"num": "12abc", "denum": 16}
    ]})")));
    ASSERT_EQ (time.bars.size(), 3u);
    EXPECT_EQ (time.bars[0], (Bar { 3, 4 }));
    EXPECT_EQ (time.bars[1], (Bar { 7, 8 }));
    EXPECT_EQ (time.bars[2], (Bar { 12, 16 })); // a new bar starts as 4/4
    // 3/4, 7/8 and 12/16 give 3 + 3.5 + 3 beats.
    EXPECT_DOUBLE_EQ (time.getLength(), 3.0 + 3.5 + 3.0);

    StepPulseSequencer s;
    s.grid = 8;
    // A zero or negative grid is refused, and the previous 8 stays.
    ASSERT_TRUE (Json::load (s, json::parse (R"({"grid": 0})")));
    EXPECT_EQ (s.grid, 8);
    ASSERT_TRUE (Json::load (s, json::parse (R"({"grid": -4})")));
    EXPECT_EQ (s.grid, 8);
    ASSERT_TRUE (Json::load (s, json::parse (R"({"grid": 12})")));
    EXPECT_EQ (s.grid, 12);
}

TEST (ModifierSerialisation, MalformedTreesLoadWhatTheyCanAndNeverCrash)
{
    struct Case
    {
        const char* what;
        const char* text;
        std::function<void (const Clip&)> check;
    };

    // A clip whose "Mod" gave no known kind holds an Empty modifier.
    auto isEmpty = [] (const Clip& c) { EXPECT_NE (dynamic_cast<const Empty*> (c.mod.get()), nullptr); };

    const Case cases[] = {
        { "not an object", R"(42)", isEmpty },
        { "unknown kind", R"({"Mod": {"Sampler": {"name": "x"}}, "Time": {"start": 1.0, "length": 2.0}})",
          [&] (const Clip& c) { isEmpty (c); EXPECT_EQ (c.time, (Ranges::Span<double> { 1.0, 2.0 })); } },
        { "Mod of the wrong type", R"({"Mod": [1, 2, 3]})", isEmpty },
        { "kind of the wrong type", R"({"Mod": {"NoteList": "text"}})",
          [] (const Clip& c) { EXPECT_NE (dynamic_cast<const NoteList*> (c.mod.get()), nullptr); } },
        { "window of the wrong type", R"({"Time": "soon"})",
          [] (const Clip& c) { EXPECT_EQ (c.time, (Ranges::Span<double> { 0.0, 0.0 })); } },
        { "fields of the wrong types",
          R"({"Mod": {"StepPulseSequencer": {"name": 5, "length": "half", "grid": true, "Duration": [1],
               "Steps": [{"enabled": "1", "Time": {"start": "0.5x", "length": null}, "Event": {"noteNum": 61.9}}]}}})",
          [] (const Clip& c) {
              // Per the expectations: the number 5 becomes the name "5", "half" reads 0, true
              // reads 1, "1" counts as enabled, "0.5x" reads 0.5, and 61.9 is truncated to 61.
              auto* s = dynamic_cast<const StepPulseSequencer*> (c.mod.get());
              ASSERT_NE (s, nullptr);
              EXPECT_EQ (s->name, "5");
              EXPECT_DOUBLE_EQ (s->length, 0.0);
              EXPECT_EQ (s->grid, 1);
              EXPECT_DOUBLE_EQ (s->getLength(), 1.0);
              ASSERT_EQ (s->steps.size(), 1u);
              EXPECT_TRUE (s->steps[0].enabled);
              EXPECT_DOUBLE_EQ (s->steps[0].time.start, 0.5);
              EXPECT_EQ (s->steps[0].event.noteNum, 61);
          } },
        { "empty Sequences places and a zero loop",
          R"({"Mod": {"LoopFitter": {"Events": {"Sequences": [null, {"Sequences": [null, 7]}], "LoopTime": {"Bars": []}}}}})",
          [] (const Clip& c) {
              auto* f = dynamic_cast<const LoopFitter*> (c.mod.get());
              ASSERT_NE (f, nullptr);
              // The null and 7 entries still take a place each and come back as non-null children.
              ASSERT_EQ (f->events.sequences.size(), 2u);
              ASSERT_NE (f->events.sequences[0], nullptr);
              ASSERT_EQ (f->events.sequences[1]->sequences.size(), 2u);
              EXPECT_NE (f->events.sequences[1]->sequences[0], nullptr);
              // An empty "Bars" array gives a loop of length 0, and rendering it yields no events.
              EXPECT_DOUBLE_EQ (f->events.loopTime.getLength(), 0.0);
              RenderOutput out;
              c.render (out);
              EXPECT_TRUE (out.events.empty());
          } },
        { "pattern with odd clips",
          R"({"Mod": {"Pattern": {"Clips": [{}, {"Clip": {"Mod": {"Pattern": {}}}}, 3], "Time": {"Bars": [{"denum": 0}]}}}})",
          [] (const Clip& c) {
              auto* p = dynamic_cast<const Pattern*> (c.mod.get());
              ASSERT_NE (p, nullptr);
              // All three odd entries are kept as clips. The bar with denum 0 still leaves 4
              // beats, so the bad denominator was refused in favour of 4/4.
              EXPECT_EQ (p->clips.size(), 3u);
              EXPECT_DOUBLE_EQ (p->time.getLength(), 4.0);
              RenderOutput out;
              c.render (out);
          } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        Clip clip;
        // Load reports success in every case, even for a top-level 42.
        EXPECT_TRUE (Json::load (clip, json::parse (c.text)));
        c.check (clip);
    }
}

TEST (ModifierSerialisation, DeeplyNestedStoredTreesStopAtABoundedDepth)
{
    json tree = json::object();
    // Builds 5000 levels of a clip holding a pattern holding a clip, nested from the inside out.
    for (int i = 0; i < 5000; ++i)
    {
        json clip = json::object();
        clip["Clip"] = std::move (tree);
        json pattern = json::object();
        pattern["Clips"] = json::array ({ std::move (clip) });
        tree = json::object();
        tree["Mod"]["Pattern"] = std::move (pattern);
    }

    Clip root;
    ASSERT_TRUE (Json::load (root, tree));

    int depth = 0;
    const Clip* c = &root;
    // Walks down first clips, counting each Pattern until the chain ends.
    while (auto* p = dynamic_cast<const Pattern*> (c->mod.get()))
    {
        ASSERT_FALSE (p->clips.empty());
        c = &p->clips[0].clip;
        ++depth;
    }
    // Loading must stop somewhere between 5 and 16 levels rather than follow all 5000.
    EXPECT_GT (depth, 4);
    EXPECT_LE (depth, 16);

    RenderOutput out;
    root.render (out);
    EXPECT_DOUBLE_EQ (out.length, 4.0); // every level is a 4/4 pattern
}

TEST (ModifierSerialisation, ReferenceReachedDirectlyLooksExactlyLikeItsTarget)
{
    auto target = exampleSequencer();
    ModRef ref (target.get());
    // A reference saves as exactly its target's JSON.
    EXPECT_EQ (Json::dump (Json::save (ref), 0), Json::dump (Json::save (*target), 0));

    // Loading into the reference writes into the target object.
    ASSERT_TRUE (Json::load (ref, json::parse (R"({"name": "renamed", "grid": 8})")));
    EXPECT_EQ (target->name, "renamed");
    EXPECT_EQ (target->grid, 8);
}

TEST (ModifierSerialisation, SlotListRoundTripsWithItsFlagsAndSources)
{
    std::vector<PlaybackSlot> slots (3);
    slots[0].clip.mod = exampleNoteList();
    slots[0].playing = false;
    slots[1].clip.mod = exampleSequencer();
    slots[1].clip.time = { 0.0, 2.0 };
    slots[2].looping = false;

    struct Holder
    {
        std::vector<PlaybackSlot>& slots;
        void reflect (Reflector& r)
        {
            // The vector is exposed under "Slots", with each element named "Slot".
            ChildContainerSerializer<std::vector<PlaybackSlot>> list (slots, "Slot");
            r.addChild ("Slots", list);
        }
    };

    Holder saved { slots };
    const auto stored = Json::save (saved);
    ASSERT_EQ (stored["Slots"].size(), 3u);

    // Loading into an empty vector grows it to three slots.
    std::vector<PlaybackSlot> loadedSlots;
    Holder loaded { loadedSlots };
    ASSERT_TRUE (Json::load (loaded, stored));
    ASSERT_EQ (loadedSlots.size(), 3u);
    EXPECT_FALSE (loadedSlots[0].playing);
    EXPECT_NE (dynamic_cast<NoteList*> (loadedSlots[0].clip.mod.get()), nullptr);
    EXPECT_NE (dynamic_cast<StepPulseSequencer*> (loadedSlots[1].clip.mod.get()), nullptr);
    EXPECT_FALSE (loadedSlots[2].looping);
    // Slot 2 had no child set, and it loads back as Empty.
    EXPECT_NE (dynamic_cast<Empty*> (loadedSlots[2].clip.mod.get()), nullptr);
    // Re-saving the loaded slots gives the same text as the first save.
    EXPECT_EQ (Json::dump (Json::save (loaded), 0), Json::dump (stored, 0));
}
