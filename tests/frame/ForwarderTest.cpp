/*
 * Tests the forwarders an editor uses to read and drive a JUCE parameter, and the decibel volume
 * parameter. A fixture registers a choice, an int and a float parameter with a ProcessorBase and
 * attaches a HostProbe. Each test can then count the value changes and gesture begins and ends the
 * processor reports to its listeners. Choice tests cover index wrap-around and notification, int
 * tests cover clamping and skipping equal values, and float tests cover naming, texts, non-finite
 * input and gestures. Menu tests check item order, selection and gesture framing, and the
 * VolumeParameter tests convert between gain, the 0..1 scale and dB text.
 */
#include "frame/parameters/AudioChoiceForwarder.h"
#include "frame/parameters/AudioParamForwarderBase.h"
#include "frame/parameters/MenuChoices.h"
#include "frame/parameters/VolumeParameter.h"
#include "frame/processor/ProcessorBase.h"
#include "tests/frame/HostProbe.h"

#include <gtest/gtest.h>

#include <limits>

using namespace Kelo;
using Kelo::Parameters::AudioChoiceForwarder;
using Kelo::Parameters::AudioParamForwarderBase;

namespace
{
using Kelo::Test::asBase;

/** A processor holding one parameter of each kind, with a host probe on it. */
struct HostedParameters : testing::Test
{
    // addParameter hands each new parameter to the processor, which owns it. The raw pointers kept
    // in the fields stay valid for as long as the fixture's processor lives.
    HostedParameters()
    {
        processor.addParameter (choice = new juce::AudioParameterChoice ({ "Mode", 1 }, "Mode",
                                                                          { "A", "B", "C", "D" }, 1));
        processor.addParameter (integer = new juce::AudioParameterInt ({ "Count", 1 }, "Count", 0, 10, 5));
        // The name runs past thirty characters, so ForwarderReadsTheHostParameter can check that
        // the forwarder cuts it.
        processor.addParameter (level = new juce::AudioParameterFloat ({ "Level", 1 },
                                                                       "A level with a name past thirty characters",
                                                                       0.0f, 1.0f, 0.25f));
    }

    // Declared before host, so the probe is built after the processor and destroyed before it; the
    // probe's destructor still needs the processor to remove itself as a listener.
    Audio::ProcessorBase processor;
    juce::AudioParameterChoice* choice = nullptr;
    juce::AudioParameterInt* integer = nullptr;
    juce::AudioParameterFloat* level = nullptr;
    Kelo::Test::HostProbe host { processor };
};
} // namespace

// A choice index is taken modulo the number of choices, and every setIndex reports one change,
// even when the index is already the current one.
TEST_F (HostedParameters, ChoiceIndicesWrapAroundAndAlwaysNotifyTheHost)
{
    AudioChoiceForwarder f (*choice);
    struct Case
    {
        int32_t index;
        int expected;
    };
    // Traced with four choices: 4 wraps to 0, -1 wraps to 3, and 100 gives 100 mod 4 = 0. The
    // repeated 2 checks that setting the current index still reaches the host.
    for (auto c : { Case { 4, 0 }, Case { -1, 3 }, Case { 2, 2 }, Case { 2, 2 }, Case { 100, 0 } })
    {
        const auto before = host.numChanges();
        f.setIndex (c.index);
        EXPECT_EQ (choice->getIndex(), c.expected) << c.index;
        EXPECT_EQ (f.getIndex(), c.expected);
        EXPECT_EQ (host.numChanges(), before + 1) << "index " << c.index;
    }

    // The base forwarder follows the same rule for a choice target.
    AudioParamForwarderBase base (*choice);
    // The base forwarder wraps -1 to the last index, 3, just as the choice forwarder does.
    base.setIndex (-1);
    EXPECT_EQ (choice->getIndex(), 3);
    EXPECT_EQ (base.getIndex(), 3);
}

// Unlike setIndex, getChoiceText does not wrap: indexes 4 and -1 fall outside the four choices and
// give an empty text.
TEST_F (HostedParameters, ChoiceTextIsEmptyOutsideTheChoices)
{
    AudioChoiceForwarder f (*choice);
    EXPECT_EQ (f.getChoiceText (0), "A");
    EXPECT_EQ (f.getChoiceText (3), "D");
    EXPECT_EQ (f.getChoiceText (4), "");
    EXPECT_EQ (f.getChoiceText (-1), "");
}

// The int starts at its default 5, so setIndex (5) reports nothing; unlike a choice, an unchanged
// int value is not sent to the host.
TEST_F (HostedParameters, IntegerIndexSetsOnlyADifferentValueAndClamps)
{
    AudioParamForwarderBase f (*integer);
    f.setIndex (5);
    EXPECT_EQ (host.numChanges(), 0u);

    f.setIndex (7);
    EXPECT_EQ (integer->get(), 7);
    EXPECT_EQ (f.getIndex(), 7);
    ASSERT_EQ (host.numChanges(), 1u);
    // The reported change carries the parameter's index within the processor, which is how a host
    // tells which parameter moved.
    EXPECT_EQ (host.changes[0].index, integer->getParameterIndex());

    // Out-of-range indexes are clamped to the range 0..10 rather than wrapped: 50 becomes 10 and
    // -50 becomes 0.
    f.setIndex (50);
    EXPECT_EQ (integer->get(), 10);
    f.setIndex (-50);
    EXPECT_EQ (integer->get(), 0);
}

TEST_F (HostedParameters, ForwarderReadsTheHostParameter)
{
    AudioParamForwarderBase f (*level);
    EXPECT_TRUE (f.isHostParameter());
    EXPECT_FALSE (f.isDiscrete());
    // The forwarder's getName keeps the first 30 characters of the parameter's name.
    EXPECT_EQ (f.getName(), "A level with a name past thirt"); // 30 characters
    EXPECT_FLOAT_EQ (f.getDefaultValue(), 0.25f);
    EXPECT_EQ (f.getNumSteps(), asBase (*level).getNumSteps());
    // A continuous parameter has no text for each index, so getTextForIndex gives an empty string.
    EXPECT_EQ (f.getTextForIndex (1), ""); // not discrete

    f.setValue (0.5f);
    EXPECT_FLOAT_EQ (level->get(), 0.5f);
    EXPECT_EQ (host.numChanges(), 0u); // setValue does not tell the host
    EXPECT_EQ (f.getCurrentText(), level->getCurrentValueAsText());
    // getTextForValue asks the parameter for its text with a maximum length of 30.
    EXPECT_EQ (f.getTextForValue (0.75f), asBase (*level).getText (0.75f, 30));

    f.setValueNotifyingHost (0.6f);
    EXPECT_EQ (host.numChanges(), 1u);
    // setFromText parses the text through the parameter and, like setValueNotifyingHost, reports
    // one change, which brings the count to 2.
    f.setFromText ("0.3");
    EXPECT_NEAR (level->get(), 0.3f, 1e-6f);
    EXPECT_EQ (host.numChanges(), 2u);
}

// NaN and both infinities are dropped by setValue and by setValueNotifyingHost alike: the value
// stays at 0.5 and the host hears nothing.
TEST_F (HostedParameters, NonFiniteWritesNeverReachTheHostParameter)
{
    AudioParamForwarderBase f (*level);
    f.setValue (0.5f);
    for (float bad : { std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                       -std::numeric_limits<float>::infinity() })
    {
        f.setValue (bad);
        f.setValueNotifyingHost (bad);
        EXPECT_FLOAT_EQ (level->get(), 0.5f);
    }
    EXPECT_EQ (host.numChanges(), 0u);

    // A bool keeps what it is given, so the forwarder brings values into 0..1 itself.
    juce::AudioParameterBool flag ({ "Flag", 1 }, "Flag", false);
    // Traced: 3.0 is brought down to 1.0, and index -2 gives 0.0 instead of wrapping as a choice
    // index would.
    AudioParamForwarderBase b (flag);
    b.setValue (3.0f);
    EXPECT_EQ (asBase (flag).getValue(), 1.0f);
    b.setIndex (-2);
    EXPECT_EQ (asBase (flag).getValue(), 0.0f);
}

// Two begins followed by two ends reach the host as one begin and one end. The gesture reads as
// active between them and closed after the last end.
TEST_F (HostedParameters, GesturesReachTheHostOncePerOpenGesture)
{
    AudioParamForwarderBase f (*level);
    f.beginChangeGesture();
    f.beginChangeGesture();
    EXPECT_TRUE (f.isGestureActive());
    f.endChangeGesture();
    f.endChangeGesture();
    EXPECT_FALSE (f.isGestureActive());
    EXPECT_EQ (host.begins, 1);
    EXPECT_EQ (host.ends, 1);
}

// A gesture opened directly on the parameter is visible through the forwarder. The forwarder's
// begin then adds nothing, and its end closes the gesture that was opened elsewhere.
TEST_F (HostedParameters, HostGestureIsSeenAndCanBeEndedFromTheEditor)
{
    AudioParamForwarderBase f (*level);
    level->beginChangeGesture(); // opened elsewhere (the host or JUCE)
    EXPECT_TRUE (f.isGestureActive());

    f.beginChangeGesture(); // already open: not opened again
    EXPECT_EQ (host.begins, 1);

    f.endChangeGesture();
    EXPECT_FALSE (f.isGestureActive());
    EXPECT_EQ (host.ends, 1);
}

// The menu lists the four choices in reverse order. Choosing an entry sets the value inside one
// begin/end pair; choosing the selected entry again still opens and closes a gesture but reports
// no change.
TEST_F (HostedParameters, ChoiceMenuListsTheChoicesLastFirstAndRecordsUndoSteps)
{
    AudioChoiceForwarder f (*choice);
    auto menu = f.getMenuChoices();
    EXPECT_EQ (menu.type, MenuItems::Item::subMenu);
    ASSERT_EQ (menu.children.size(), 4u);

    const char* texts[] = { "D", "C", "B", "A" };
    for (size_t i = 0; i < 4; ++i)
    {
        EXPECT_EQ (menu.children[i].text, texts[i]);
        EXPECT_EQ (menu.children[i].type, MenuItems::Item::entry);
        EXPECT_TRUE (menu.children[i].undoable);
        // The current index 1 ("B") sits at position 2 because the list is reversed: 4 - 1 - 1 =
        // 2.
        EXPECT_EQ (menu.children[i].isSelected(), i == 2); // "B" is current
    }

    menu.children[0].action(); // "D"
    EXPECT_EQ (choice->getIndex(), 3);
    EXPECT_TRUE (menu.children[0].isSelected());
    EXPECT_EQ (host.numChanges(), 1u);
    EXPECT_EQ (host.begins, 1);
    EXPECT_EQ (host.ends, 1);
    EXPECT_FALSE (f.isGestureActive());

    menu.children[0].action(); // already selected: a gesture, no change
    EXPECT_EQ (host.numChanges(), 1u);
    // begins rises to 2 and numChanges stays at 1, so the second action was framed by a gesture
    // but changed nothing.
    EXPECT_EQ (host.begins, 2);

    // The base forwarder builds the same menu for a choice target.
    AudioParamForwarderBase base (*choice);
    EXPECT_EQ (base.getMenuChoices().children.size(), 4u);
}

TEST_F (HostedParameters, IntegerMenuListsTheRangeTopDownAndSetsInsideAGesture)
{
    AudioParamForwarderBase f (*integer);
    auto menu = f.getMenuChoices();
    // The range 0..10 includes both ends, which gives 11 entries. Listed top down, position i
    // holds 10 - i, so position 3 is 7.
    ASSERT_EQ (menu.children.size(), 11u);
    EXPECT_EQ (menu.children.front().text, "10");
    EXPECT_EQ (menu.children.back().text, "0");
    for (auto& e : menu.children)
    {
        EXPECT_TRUE (e.undoable);
        EXPECT_EQ (e.isSelected(), e.text == "5");
    }

    menu.children[3].action(); // "7"
    EXPECT_EQ (integer->get(), 7);
    EXPECT_EQ (host.numChanges(), 1u);
    EXPECT_EQ (host.begins, 1);
    EXPECT_EQ (host.ends, 1);

    menu.children[3].action();
    EXPECT_EQ (host.numChanges(), 1u); // the current value is not set again
}

// A float has no discrete steps to list, so its menu is a submenu with no children.
TEST_F (HostedParameters, MenuOfAContinuousParameterIsEmpty)
{
    AudioParamForwarderBase f (*level);
    const auto menu = f.getMenuChoices();
    EXPECT_EQ (menu.type, MenuItems::Item::subMenu);
    EXPECT_TRUE (menu.children.empty());
}

TEST (VolumeParameter, ShowsAndReadsDecibels)
{
    // The tests below show the constructor's numbers as lowest dB, highest dB, the dB placed at
    // mid-scale and the default dB. The value itself is a linear gain.
    Audio::VolumeParameter master ({ "Master", 1 }, "Master", -100.0f, 3.0f, 0.0f, 0.0f);

    struct GainText
    {
        float gain;
        const char* text;
    };
    // Traced: gain 0.5 gives 20·log10(0.5) ≈ -6.02 dB. Gain 1e-6 (-120 dB) and gain 0 both show
    // the -100 floor, and 1.4125376 = 10^(3/20) shows 3.00 dB.
    for (auto c : { GainText { 1.0f, "0.00 dB" }, GainText { 0.0f, "-100.00 dB" }, GainText { 0.5f, "-6.02 dB" },
                    GainText { 1.0e-6f, "-100.00 dB" }, GainText { 1.4125376f, "3.00 dB" } })
        EXPECT_EQ (asBase (master).getText (master.convertTo0to1 (c.gain), 0), c.text) << c.gain;

    struct TextGain
    {
        const char* text;
        float gain;
    };
    // "-6 dB" gives 10^(-6/20) ≈ 0.501187. "-120 dB" is below the floor and gives gain 0, "+20 dB"
    // is clamped to the 3 dB top, and "" or "loud" come back as gain 1, the same as 0 dB.
    for (auto c : { TextGain { "-100", 0.0f }, TextGain { "-120 dB", 0.0f }, TextGain { "-6 dB", 0.501187f },
                    TextGain { "0 dB", 1.0f }, TextGain { "3", 1.4125376f }, TextGain { "+20 dB", 1.4125376f },
                    TextGain { "", 1.0f }, TextGain { "loud", 1.0f } })
        EXPECT_NEAR (master.convertFrom0to1 (asBase (master).getValueForText (c.text)), c.gain, 1e-4f) << c.text;
}

TEST (VolumeParameter, PutsTheCentreLevelInTheMiddleOfTheScale)
{
    Audio::VolumeParameter master ({ "Master", 1 }, "Master", -100.0f, 3.0f, 0.0f, 0.0f);
    // The scale runs in gain from 0 up to 10^(3/20) ≈ 1.4125, and its skew places gain 1 (0 dB) at
    // 0.5.
    EXPECT_FLOAT_EQ (master.getNormalisableRange().start, 0.0f);
    EXPECT_NEAR (master.getNormalisableRange().end, 1.4125376f, 1e-5f);
    EXPECT_NEAR (master.convertTo0to1 (1.0f), 0.5f, 1e-5f);
    EXPECT_FLOAT_EQ (master.get(), 1.0f); // default 0 dB

    // With -15 dB as the mid-scale level, 10^(-15/20) ≈ 0.178 maps to 0.5, while the default of 0
    // dB still gives gain 1.
    Audio::VolumeParameter osc ({ "Volume", 1 }, "Volume", -100.0f, 6.0f, -15.0f, 0.0f);
    EXPECT_NEAR (osc.convertTo0to1 (Audio::VolumeParameter::decibelsToGain (-15.0f)), 0.5f, 1e-5f);
    EXPECT_FLOAT_EQ (osc.get(), 1.0f);

    // A centre at an end of the range gives no usable skew; the scale stays linear.
    Audio::VolumeParameter edge ({ "Edge", 1 }, "Edge", -100.0f, 0.0f, 0.0f, 0.0f);
    // The mid-scale level of 0 dB equals the top of the range, so no skew can place it at 0.5; the
    // skew stays 1 and the stored 0..1 value stays finite.
    EXPECT_FLOAT_EQ (edge.getNormalisableRange().skew, 1.0f);
    EXPECT_TRUE (std::isfinite (asBase (edge).getValue()));
}

TEST (VolumeParameter, ForwarderShowsItsDecibelTexts)
{
    Audio::ProcessorBase processor;
    auto* volume = new Audio::VolumeParameter ({ "Master", 1 }, "Master", -100.0f, 3.0f, 0.0f, 0.0f);
    processor.addParameter (volume);

    // A forwarder shows the parameter's own texts: "-6 dB" sets gain 0.501187, which then reads
    // back as "-6.00 dB".
    AudioParamForwarderBase f (*volume);
    EXPECT_EQ (f.getCurrentText(), "0.00 dB");
    f.setFromText ("-6 dB");
    EXPECT_NEAR (volume->get(), 0.501187f, 1e-4f);
    EXPECT_EQ (f.getCurrentText(), "-6.00 dB");
}
