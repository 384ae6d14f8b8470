/*
 * Checks the parameter adapters behind editor controls. Connector forwards each Parameter call to
 * a target it either shares ownership of or only refers to. UpdatingConnector adds a callback
 * after writes, and Listener reports changes of a target's value between ticks. The other tests
 * pin how AtomicBool, BoolRef, IntRef, IntLike and ConnectedState convert between normalised
 * values, indices, texts and menus. Recorder logs each call by name so the order of calls reaching
 * a target can be compared, and ConnectedHost puts connectors on a registered ParamList so a
 * HostProbe counts the gestures and changes the host sees.
 */
#include "frame/parameters/AtomicBool.h"
#include "frame/parameters/AudioChoiceForwarder.h"
#include "frame/parameters/BoolRef.h"
#include "frame/parameters/ConnectedState.h"
#include "frame/parameters/Connector.h"
#include "frame/parameters/IntLike.h"
#include "frame/parameters/ParamList.h"
#include "frame/parameters/ParameterListener.h"
#include "frame/parameters/UpdatingConnector.h"
#include "frame/processor/ProcessorBase.h"
#include "tests/frame/HostProbe.h"
#include "tests/support/MessageLoop.h"

#include "core/json/Json.h"

#include <gtest/gtest.h>

#include <limits>
#include <thread>

using namespace Kelo;
using namespace Kelo::Parameters;

namespace
{
/** Records every call that reaches it, and its own destruction. */
struct Recorder : Parameter
{
    // When destroyedFlag is given, the destructor sets it, so tests can see when a shared target
    // is freed.
    explicit Recorder (std::vector<std::string>& l, bool* destroyedFlag = nullptr) : log (l), destroyed (destroyedFlag) {}
    ~Recorder() override
    {
        if (destroyed != nullptr)
            *destroyed = true;
    }

    float getValue() override { return value; }
    void setValueNotifyingHost (float v) override
    {
        log.push_back ("notify");
        value = v;
    }
    void setValue (float v) override
    {
        log.push_back ("setValue");
        value = v;
    }
    void setIndex (int32_t) override { log.push_back ("setIndex"); }
    void setBool (bool) override { log.push_back ("setBool"); }
    void setPlainValue (float) override { log.push_back ("setPlainValue"); }
    juce::String getName() override { return "Rec"; }
    juce::String getTextForValue (float v) override { return "v" + juce::String (v); }
    juce::String getCurrentText() override { return "current"; }
    juce::String getTextForIndex (int32_t i) override { return "i" + juce::String (i); }
    void setFromText (const juce::String& t) override { log.push_back ("text:" + t.toStdString()); }
    // Fixed answers that differ from one another, so each forwarded getter can be told apart.
    float getPlainValue() override { return 42.0f; }
    int32_t getIndex() override { return 7; }
    bool getBool() override { return true; }
    bool isHostParameter() override { return true; }
    bool isDiscrete() override { return true; }
    // Three steps with isDiscrete true, from which the forwarding test expects a three-choice
    // menu.
    int32_t getNumSteps() override { return 3; }
    float getDefaultValue() override { return 0.125f; }
    bool isGestureActive() override { return gesture; }
    void beginChangeGesture() override
    {
        log.push_back ("begin");
        gesture = true;
    }
    void endChangeGesture() override
    {
        log.push_back ("end");
        gesture = false;
    }

    // Held by reference, so the log can still be read after a connector has deleted the Recorder.
    std::vector<std::string>& log;
    bool* destroyed;
    float value = 0.0f;
    bool gesture = false;
};

using Log = std::vector<std::string>;

/** An integer parameter with a fixed 0..16 range and a plain field, as other integer
    parameters derive from the base. */
struct Sixteen : IntLike, DefaultGesture
{
    // Range 0 to 16 in steps of 1, so IntLike sees 16 steps and a 17-item menu.
    juce::NormalisableRange<float> getRange() override { return { 0.0f, 16.0f, 1.0f, 1.0f }; }
    int32_t get() override { return value; }
    void set (int32_t v) override { value = v; } // stored as given, no wrap
    int32_t value = 0;
};
} // namespace

// Writes reach the target in call order, recorded by name. getValue then returns 0.25, the last
// value written through setValueNotifyingHost.
TEST (Connector, ForwardsEveryOperationToItsTarget)
{
    Log log;
    Connector c (new Recorder (log));

    c.setValue (0.5f);
    c.setValueNotifyingHost (0.25f);
    c.setIndex (2);
    c.setBool (true);
    c.setPlainValue (3.0f);
    c.setFromText ("x");
    c.beginChangeGesture();
    EXPECT_TRUE (c.isGestureActive());
    c.endChangeGesture();
    EXPECT_EQ (log, (Log { "setValue", "notify", "setIndex", "setBool", "setPlainValue", "text:x", "begin", "end" }));

    EXPECT_FLOAT_EQ (c.getValue(), 0.25f);
    EXPECT_EQ (c.getName(), "Rec");
    EXPECT_EQ (c.getTextForValue (0.5f), "v0.5");
    EXPECT_EQ (c.getCurrentText(), "current");
    EXPECT_EQ (c.getTextForIndex (4), "i4");
    EXPECT_EQ (c.getPlainValue(), 42.0f);
    EXPECT_EQ (c.getIndex(), 7);
    EXPECT_TRUE (c.getBool());
    EXPECT_TRUE (c.isHostParameter());
    EXPECT_TRUE (c.isDiscrete());
    EXPECT_EQ (c.getNumSteps(), 3);
    EXPECT_EQ (c.getDefaultValue(), 0.125f);
    EXPECT_EQ (c.getMenuChoices().children.size(), 3u); // the target's menu (discrete, 3 steps)
}

// Json saves a connector as its target's current text under the key value. Loading hands the
// stored text to setFromText.
TEST (Connector, ReflectsAsItsTargetsTextUnderValue)
{
    Log log;
    Connector c (new Recorder (log));
    EXPECT_EQ (Json::save (c), (nlohmann::json { { "value", "current" } }));
    ASSERT_TRUE (Json::load (c, nlohmann::json { { "value", "typed" } }));
    EXPECT_EQ (log.back(), "text:typed");
}

// The copy and the assigned connector share the first Recorder. Resetting first leaves it alive
// while they own it, and writes through one are read back through the other. The target is
// destroyed only when the last owning connector is overwritten by an unowned one.
TEST (Connector, CopiesShareTheTargetWhichDiesWithTheLastOwner)
{
    Log log;
    bool destroyed = false;
    auto first = std::make_unique<Connector> (new Recorder (log, &destroyed));
    Connector copy (*first);
    Connector assigned (new Recorder (log));
    assigned = copy;
    EXPECT_TRUE (copy.ownsTarget());
    EXPECT_EQ (&copy.getTarget(), &first->getTarget());

    first.reset();
    EXPECT_FALSE (destroyed);
    copy.setValueNotifyingHost (0.5f); // still works
    EXPECT_FLOAT_EQ (assigned.getValue(), 0.5f);

    auto& target = copy.getTarget();
    copy = Connector::unowned (target);
    EXPECT_FALSE (destroyed);
    assigned = Connector::unowned (target); // the last owner lets go
    EXPECT_TRUE (destroyed);
}

// An unowned connector, and every copy made from it, only refers to the target, and calls still
// reach it through a copy of a copy.
TEST (Connector, CopiesOfAnUnownedConnectorOwnNothing)
{
    Log log;
    bool destroyed = false;
    {
        Recorder target (log, &destroyed);
        auto view = Connector::unowned (target);
        Connector copy (view);
        Connector copyOfCopy (copy);
        EXPECT_FALSE (view.ownsTarget());
        EXPECT_FALSE (copy.ownsTarget());
        EXPECT_FALSE (copyOfCopy.ownsTarget());
        EXPECT_EQ (&copyOfCopy.getTarget(), &target);
        copyOfCopy.setBool (true);
        EXPECT_EQ (log.back(), "setBool");
    }
    EXPECT_TRUE (destroyed); // by its owner, once
}

// Each constructor picks an adapter by argument type. A plain bool gets a BoolRef, an atomic bool
// an AtomicBool, and a choice parameter an AudioChoiceForwarder. A float parameter and a
// ParamHolder get forwarders derived from AudioParamForwarderBase. Each connector owns its
// adapter, which writes through to the original value.
TEST (Connector, MakesTheRightAdapterForEachKindOfValue)
{
    bool flag = false;
    std::atomic<bool> atomicFlag { false };
    juce::AudioParameterFloat level ({ "Level", 1 }, "Level", 0.0f, 1.0f, 0.0f);
    juce::AudioParameterChoice choice ({ "Mode", 1 }, "Mode", { "A", "B" }, 0);
    Audio::ParamHolder<juce::AudioParameterInt> holder { "Count", "Count", 0, 8, 2 };

    Connector fromBool (flag), fromAtomic (atomicFlag), fromHost (level), fromChoice (choice), fromHolder (holder);
    EXPECT_NE (dynamic_cast<BoolRef*> (&fromBool.getTarget()), nullptr);
    EXPECT_NE (dynamic_cast<AtomicBool*> (&fromAtomic.getTarget()), nullptr);
    EXPECT_NE (dynamic_cast<AudioParamForwarderBase*> (&fromHost.getTarget()), nullptr);
    EXPECT_NE (dynamic_cast<AudioChoiceForwarder*> (&fromChoice.getTarget()), nullptr);
    EXPECT_NE (dynamic_cast<AudioParamForwarderBase*> (&fromHolder.getTarget()), nullptr);
    for (auto* c : { &fromBool, &fromAtomic, &fromHost, &fromChoice, &fromHolder })
        EXPECT_TRUE (c->ownsTarget());

    fromBool.setBool (true);
    EXPECT_TRUE (flag);
    fromAtomic.setValueNotifyingHost (1.0f);
    EXPECT_TRUE (atomicFlag.load());
    // The holder's default of 2 reads back as the index.
    EXPECT_EQ (fromHolder.getIndex(), 2);
    fromHolder.setIndex (5);
    EXPECT_EQ (holder.get().get(), 5);
    EXPECT_TRUE (fromHolder.isHostParameter());
    EXPECT_FALSE (fromBool.isHostParameter());
}

// Each of the six writes, even one repeating a value, triggers one update, and setFromText
// triggers a seventh.
TEST (UpdatingConnector, RunsItsUpdateOnceAfterEveryWriteAndMenuChoice)
{
    bool flag = false;
    int updates = 0;
    UpdatingConnector c (Connector (flag), CallbackFunc ([&updates] { ++updates; }));

    c.setValue (1.0f);
    c.setValue (1.0f); // the same value still counts
    c.setIndex (0);
    c.setBool (true);
    c.setPlainValue (0.0f);
    c.setValueNotifyingHost (1.0f);
    EXPECT_EQ (updates, 6);
    EXPECT_TRUE (flag);

    // Texts are written the same way, and so is a stored value being loaded.
    c.setFromText ("0");
    EXPECT_EQ (updates, 7);
    EXPECT_FALSE (flag);
    c.setValueNotifyingHost (1.0f);
    // Resetting the count lets the menu choice below be checked on its own: choosing the first
    // item, Off, brings the count to 7 and clears the flag.
    updates = 6;

    auto menu = c.getMenuChoices();
    ASSERT_EQ (menu.children.size(), 2u);
    menu.children[0].action();
    EXPECT_EQ (updates, 7);
    EXPECT_FALSE (flag);

    // Reads do not update, and a plain connector copied from it keeps only the target.
    (void) c.getValue();
    // A plain Connector copied from it shares the target but not the callback, so a write through
    // it leaves updates at 7.
    Connector plain (c);
    plain.setBool (true);
    EXPECT_EQ (updates, 7);
    EXPECT_TRUE (flag);
}

// Two writes between ticks give one callback, a NaN is skipped, and a destroyed listener calls
// nothing. The third constructor argument asks for one call at construction; with false, none is
// made.
TEST (ParameterListener, CallsBackOnceForEveryChangeSeenBetweenTicks)
{
    float value = 0.0f;
    struct Watched : Parameter
    {
        explicit Watched (float& v) : ref (v) {}
        float getValue() override { return ref; }
        void setValueNotifyingHost (float v) override { ref = v; }
        float& ref;
    };

    int calls = 0;
    auto listener = std::make_unique<Listener> (Connector (new Watched (value)),
                                                CallbackFunc ([&calls] { ++calls; }), true);
    EXPECT_EQ (calls, 1); // callNow

    value = 0.3f;
    value = 0.6f; // two changes before the next tick: one call
    ASSERT_TRUE (Kelo::Test::runMessageLoopUntil ([&] { return calls == 2; }));
    // Polling again with the value unchanged must not call back.
    Kelo::Test::pollListenersNow();
    EXPECT_EQ (calls, 2);

    value = std::numeric_limits<float>::quiet_NaN(); // never reported
    Kelo::Test::pollListenersNow();
    EXPECT_EQ (calls, 2);

    value = 0.9f;
    ASSERT_TRUE (Kelo::Test::runMessageLoopUntil ([&] { return calls == 3; }));

    listener.reset();
    value = 0.1f;
    Kelo::Test::pollListenersNow();
    EXPECT_EQ (calls, 3);

    Listener quiet (Connector (new Watched (value)), CallbackFunc ([&calls] { ++calls; }), false);
    EXPECT_EQ (calls, 3);
}

// Writes above 0.5 store true, while exactly 0.5 and NaN store false. Reads return only 0 or 1,
// and a store made on another thread is seen by getBool.
TEST (AtomicBool, ReadsAndWritesTheFlagAtomically)
{
    std::atomic<bool> flag { false };
    AtomicBool p (flag);
    EXPECT_EQ (p.getValue(), 0.0f);

    struct Case
    {
        float written;
        bool stored;
    };
    for (auto c : { Case { 0.51f, true }, Case { 0.5f, false }, Case { 1.0f, true },
                    Case { std::numeric_limits<float>::quiet_NaN(), false } })
    {
        p.setValueNotifyingHost (c.written);
        EXPECT_EQ (flag.load(), c.stored) << c.written;
        EXPECT_EQ (p.getValue(), c.stored ? 1.0f : 0.0f);
    }

    std::thread audio ([&flag] { flag.store (true); });
    audio.join();
    EXPECT_TRUE (p.getBool());

    // Neither a host parameter nor discrete, yet it tracks its own gesture state.
    EXPECT_FALSE (p.isHostParameter());
    EXPECT_FALSE (p.isDiscrete());
    p.beginChangeGesture();
    EXPECT_TRUE (p.isGestureActive());
    p.endChangeGesture();
    EXPECT_FALSE (p.isGestureActive());
}

// Indices at or below 0 read Off, and any positive index reads On. Values read On only above 0.5,
// and NaN reads Off. setFromText with 0 clears the flag.
TEST (BoolRef, TextsStepsAndMenu)
{
    bool flag = false;
    BoolRef p (flag);

    struct IndexText
    {
        int32_t index;
        const char* text;
    };
    for (auto c : { IndexText { 0, "Off" }, IndexText { -3, "Off" }, IndexText { 1, "On" }, IndexText { 7, "On" } })
        EXPECT_EQ (p.getTextForIndex (c.index), c.text) << c.index;

    struct ValueText
    {
        float value;
        const char* text;
    };
    for (auto c : { ValueText { 0.5f, "Off" }, ValueText { std::numeric_limits<float>::quiet_NaN(), "Off" },
                    ValueText { 0.51f, "On" }, ValueText { 0.0f, "Off" }, ValueText { 1.0f, "On" } })
        EXPECT_EQ (p.getTextForValue (c.value), c.text) << c.value;

    EXPECT_TRUE (p.isDiscrete());
    EXPECT_EQ (p.getNumSteps(), 2);
    EXPECT_EQ (p.getCurrentText(), "Off");
    p.setValueNotifyingHost (0.7f);
    EXPECT_TRUE (flag);
    EXPECT_EQ (p.getCurrentText(), "On");
    p.setFromText ("0");
    EXPECT_FALSE (flag);

    // The two-item menu marks the current choice, and its action sets the flag inside a gesture
    // that is closed again.
    auto menu = p.getMenuChoices();
    ASSERT_EQ (menu.children.size(), 2u);
    EXPECT_EQ (menu.children[0].text, "Off");
    EXPECT_EQ (menu.children[1].text, "On");
    EXPECT_TRUE (menu.children[0].isSelected());
    menu.children[1].action();
    EXPECT_TRUE (flag);
    EXPECT_TRUE (menu.children[1].isSelected());
    EXPECT_FALSE (p.isGestureActive()); // the choice was bracketed and closed
}

// Values past either end wrap to the opposite end instead of being clamped: 129 and 1000 become 1,
// while 0 and -5 become 128. setIndex on a -1 to 5 range does the same, turning 6 into -1 and -2
// into 5.
TEST (IntRef, WritesOutsideTheRangeWrapToTheOtherEnd)
{
    int value = 1;
    IntRef<int> p (value, 1.0f, 128.0f);
    struct Case
    {
        int32_t written;
        int stored;
    };
    for (auto c : { Case { 129, 1 }, Case { 0, 128 }, Case { 64, 64 }, Case { 128, 128 }, Case { 1, 1 },
                    Case { 1000, 1 }, Case { -5, 128 } })
    {
        p.set (c.written);
        EXPECT_EQ (value, c.stored) << c.written;
    }

    int octave = 0;
    IntRef<int> low (octave, -1.0f, 5.0f);
    low.setIndex (6);
    EXPECT_EQ (octave, -1);
    low.setIndex (-2);
    EXPECT_EQ (octave, 5);
}

// Range 1 to 128 has 127 steps, with 1 at 0.0 and 128 at 1.0. Each value read as a normalised
// number and written back lands on itself, and its text is that integer.
TEST (IntRef, MapsTheNormalisedScaleOverItsRange)
{
    int value = 1;
    IntRef<int> p (value, 1.0f, 128.0f);
    EXPECT_EQ (p.getNumSteps(), 127);
    EXPECT_TRUE (p.isDiscrete());
    EXPECT_EQ (p.getValue(), 0.0f);
    value = 128;
    EXPECT_EQ (p.getValue(), 1.0f);

    // Every value survives the way to the normalised scale and back.
    for (int v = 1; v <= 128; ++v)
    {
        value = v;
        const float normalised = p.getValue();
        value = 50;
        p.setValueNotifyingHost (normalised);
        EXPECT_EQ (value, v);
        EXPECT_EQ (p.getTextForValue (normalised), juce::String (v));
    }

    p.setValueNotifyingHost (2.0f); // limited to the top
    EXPECT_EQ (value, 128);
    p.setValueNotifyingHost (std::numeric_limits<float>::quiet_NaN()); // ignored
    EXPECT_EQ (value, 128);
    // Plain values are cut toward zero, so 5.9 becomes 5, and index, plain value and text all read
    // that integer.
    p.setPlainValue (5.9f);
    EXPECT_EQ (value, 5);
    EXPECT_EQ (p.getPlainValue(), 5.0f);
    EXPECT_EQ (p.getIndex(), 5);
    EXPECT_EQ (p.getCurrentText(), "5");
    EXPECT_EQ (p.getTextForIndex (77), "77");
    // The leading number of the text is used: "12 steps" gives 12.
    p.setFromText ("12 steps");
    EXPECT_EQ (value, 12);
    p.setFromText ("none"); // reads as 0, which wraps to the top
    EXPECT_EQ (value, 128);
}

TEST (IntRef, EveryValueOfAnyRangeSurvivesTheNormalisedRoundTrip)
{
    // A control that writes back the normalised value it read must not move the value: the
    // division and the way back lose a little, which must not cost a whole step.
    struct Range
    {
        float low, high;
    };
    // Ranges that start below zero, span zero, or are wide, each checked on every integer.
    for (auto r : { Range { 0.0f, 100.0f }, Range { -200.0f, -65.0f }, Range { -12.0f, 12.0f }, Range { 1.0f, 128.0f },
                    Range { 0.0f, 1000.0f }, Range { -500.0f, 500.0f } })
    {
        int value = 0;
        IntRef<int> p (value, r.low, r.high);
        int moved = 0;

        // Each value is read as normalised, overwritten, then written back from that number. moved
        // counts the values that came back different.
        for (int v = (int) r.low; v <= (int) r.high; ++v)
        {
            value = v;
            const float normalised = p.getValue();
            value = (int) r.low + 1;
            p.setValueNotifyingHost (normalised);
            moved += value != v ? 1 : 0;
            EXPECT_EQ (p.getTextForValue (normalised), juce::String (v));
        }
        EXPECT_EQ (moved, 0) << r.low << ".." << r.high;
    }

    // Positions between two values still cut toward zero.
    int value = 0;
    // 0.535 of 0 to 100 is 53.5, which stores 53.
    IntRef<int> p (value, 0.0f, 100.0f);
    p.setValueNotifyingHost (0.535f);
    EXPECT_EQ (value, 53);
    IntRef<int> n (value, 1.0f, 32.0f);
    n.setValueNotifyingHost (0.5f); // 16.5
    EXPECT_EQ (value, 16);
    IntRef<int> negative (value, -10.0f, 0.0f);
    negative.setValueNotifyingHost (0.45f); // -5.5
    EXPECT_EQ (value, -5);
}

// getValueTexts and the menu list each integer from low to high, one item per value. Items are not
// undoable, mark the current value, and set it on action with no gesture left open.
TEST (IntRef, MenuAndTextsShowTheValuesItSets)
{
    int value = 64;
    IntRef<int> p (value, 1.0f, 128.0f);

    const auto texts = p.getValueTexts();
    ASSERT_EQ (texts.size(), 128u);
    EXPECT_EQ (texts.front(), "1");
    EXPECT_EQ (texts.back(), "128");

    auto menu = p.getMenuChoices();
    EXPECT_EQ (menu.type, MenuItems::Item::subMenu);
    ASSERT_EQ (menu.children.size(), 128u);
    for (size_t i = 0; i < menu.children.size(); ++i)
    {
        EXPECT_EQ (menu.children[i].text, juce::String ((int) i + 1));
        EXPECT_EQ (menu.children[i].isSelected(), i + 1 == 64);
        EXPECT_FALSE (menu.children[i].undoable);
    }

    menu.children.front().action();
    EXPECT_EQ (value, 1);
    EXPECT_TRUE (menu.children.front().isSelected());
    menu.children.back().action();
    EXPECT_EQ (value, 128);
    EXPECT_FALSE (p.isGestureActive());

    // A range starting below zero gives 7 items, from -1 to 5.
    int octave = 2;
    IntRef<int> low (octave, -1.0f, 5.0f);
    auto lowMenu = low.getMenuChoices();
    ASSERT_EQ (lowMenu.children.size(), 7u);
    EXPECT_EQ (lowMenu.children.front().text, "-1");
    EXPECT_EQ (lowMenu.children.back().text, "5");
    lowMenu.children.front().action();
    EXPECT_EQ (octave, -1);
}

// Through an UpdatingConnector, a menu choice runs as begin, set, end, then one update. Item 4 of
// the 1 to 8 range sets 5.
TEST (IntRef, MenuChoiceIsOneGestureAndRunsAnUpdatingConnectorsUpdate)
{
    int value = 3;
    struct Logged : IntRef<int>
    {
        using IntRef::IntRef;
        void beginChangeGesture() override
        {
            log.push_back ("begin");
            IntRef::beginChangeGesture();
        }
        void endChangeGesture() override
        {
            log.push_back ("end");
            IntRef::endChangeGesture();
        }
        void set (int32_t v) override
        {
            log.push_back ("set" + std::to_string (v));
            IntRef::set (v);
        }
        Log log;
    };
    // The Connector owns p once built, and the raw pointer is kept only to read its log.
    auto* p = new Logged (value, 1.0f, 8.0f);
    UpdatingConnector c (Connector (p), CallbackFunc ([p] { p->log.push_back ("update"); }));

    auto menu = c.getMenuChoices();
    ASSERT_EQ (menu.children.size(), 8u);
    menu.children[4].action();
    EXPECT_EQ (p->log, (Log { "begin", "set5", "end", "update" }));
    EXPECT_EQ (value, 5);
}

// IntLike's defaults use the subclass's range: wrapToRange sends 17 to 0 and -1 to 16, and
// normalised 0.5 becomes 8. A stored 40, outside the range, reads as 1.0.
TEST (IntLike, DefaultsWorkThroughTheRangeOfTheSubclass)
{
    Sixteen p;
    EXPECT_EQ (p.wrapToRange (17), 0);
    EXPECT_EQ (p.wrapToRange (-1), 16);
    EXPECT_EQ (p.wrapToRange (9), 9);
    p.setValueNotifyingHost (0.5f);
    EXPECT_EQ (p.value, 8);
    EXPECT_EQ (p.getValue(), 0.5f);
    p.set (40); // this subclass stores as given; reads are limited to the scale
    EXPECT_EQ (p.getValue(), 1.0f);
    EXPECT_EQ (p.getNumSteps(), 16);
    EXPECT_EQ (p.getMenuChoices().children.size(), 17u);
}

// The state is on while the target holds the on value. Here on and off are both 2, so switching
// off also writes 2 and the state stays on.
TEST (ConnectedState, IsOnWhileTheTargetHoldsItsValue)
{
    int tool = 3;
    ConnectedState state (Connector (new IntRef<int> (tool, 0.0f, 5.0f)), 2, 2);
    EXPECT_EQ (state.getValue(), 0.0f);

    state.setBool (true);
    EXPECT_EQ (tool, 2);
    EXPECT_EQ (state.getValue(), 1.0f);

    tool = 4;
    state.setValue (0.0f); // switching off writes the off value, here the same
    EXPECT_EQ (tool, 2);
    EXPECT_TRUE (state.getBool());

    EXPECT_FALSE (state.isHostParameter());
    EXPECT_FALSE (state.isDiscrete());
    EXPECT_TRUE (state.getMenuChoices().children.empty());
    // Gestures are passed through to the target.
    state.beginChangeGesture();
    EXPECT_TRUE (state.isGestureActive());
    EXPECT_TRUE (state.target.isGestureActive());
    state.endChangeGesture();
    EXPECT_FALSE (state.target.isGestureActive());

    // On value 1 and off value 0: 0.9 writes 1 and 0.1 writes 0.
    ConnectedState radio (Connector (new IntRef<int> (tool, 0.0f, 5.0f)), 1, 0);
    radio.setValueNotifyingHost (0.9f);
    EXPECT_EQ (tool, 1);
    radio.setValueNotifyingHost (0.1f);
    EXPECT_EQ (tool, 0);
}

// Wrapping a host parameter makes the state a host parameter too, and switching on writes 1 into
// it.
TEST (ConnectedState, OverAHostParameterIsAHostParameter)
{
    juce::AudioParameterInt brush ({ "Brush", 1 }, "Brush", 0, 2, 0);
    ConnectedState pencil (Connector (brush), 1, 1);
    EXPECT_TRUE (pencil.isHostParameter());
    pencil.setBool (true);
    EXPECT_EQ (brush.get(), 1);
    EXPECT_EQ (pencil.getValue(), 1.0f);
}

namespace
{
/** A host processor with a registered list and a connector on one of its parameters, as an
    editor control holds it. */
struct ConnectedHost : testing::Test
{
    // The list is added in the constructor body, after all three members, the probe included, have
    // been built.
    ConnectedHost() { list.addToProcessor (&processor); }

    struct Params : Audio::ParamList
    {
        Params()
        {
            add (mode);
            add (count);
        }
        // In the menus below, the first item picks the top entry: C for mode and 4 for count.
        Audio::ParamHolder<juce::AudioParameterChoice> mode { "Mode", "Mode", juce::StringArray { "A", "B", "C" }, 0 };
        Audio::ParamHolder<juce::AudioParameterInt> count { "Count", "Count", 1, 4, 1 };
    };

    Audio::ProcessorBase processor;
    Params list;
    Kelo::Test::HostProbe host { processor };
};
} // namespace

// Two connectors on one parameter open and close nested gestures, yet the host sees one begin and
// one end with both changes inside. The changes are reported under the host's index 0 for Mode,
// and the last write, 2, is what remains.
TEST_F (ConnectedHost, ADragThroughConnectorCopiesIsOneHostGesture)
{
    Connector control (list.mode);
    Connector copy (control); // a second control bound to the same parameter

    control.beginChangeGesture();
    copy.beginChangeGesture();
    control.setIndex (1);
    copy.setIndex (2);
    copy.endChangeGesture();
    control.endChangeGesture();

    EXPECT_EQ (host.begins, 1);
    EXPECT_EQ (host.ends, 1);
    ASSERT_EQ (host.numChanges(), 2u);
    EXPECT_EQ (host.changes[0].index, 0); // the host's own index for "Mode"
    EXPECT_EQ (list.mode.get().getIndex(), 2);
}

// Each menu action is bracketed in its own gesture, so two choices give two begins, two ends and
// two changes.
TEST_F (ConnectedHost, EveryMenuChoiceIsOneHostGesture)
{
    Connector mode (list.mode), count (list.count);

    auto modeMenu = mode.getMenuChoices();
    modeMenu.children[0].action(); // "C"
    auto countMenu = count.getMenuChoices();
    countMenu.children[0].action(); // "4"

    EXPECT_EQ (list.mode.get().getIndex(), 2);
    EXPECT_EQ (list.count.get().get(), 4);
    EXPECT_EQ (host.begins, 2);
    EXPECT_EQ (host.ends, 2);
    EXPECT_EQ (host.numChanges(), 2u);
}
