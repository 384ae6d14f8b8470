/*
 * Tests the behaviour a Parameter subclass inherits when it overrides only getValue and
 * setValueNotifyingHost. Every write path (setValue, setPlainValue, setIndex, setBool,
 * setFromText) must end in setValueNotifyingHost. getBool and getIndex are derived from the float
 * value. Reflection saves and loads the value as text under "value". Menus list the discrete
 * steps. Minimal records each notified value in `sent`, and TwoSteps logs setIndex and gesture
 * calls as strings so the tests can check their order.
 */
#include "frame/parameters/Parameter.h"

#include "core/json/Json.h"

#include <gtest/gtest.h>

#include <limits>
#include <vector>

using namespace Kelo;
using Kelo::Parameters::Parameter;

namespace
{
/** Overrides only what every parameter must: everything else takes the defaults. */
struct Minimal : Parameter
{
    float getValue() override { return value; }
    void setValueNotifyingHost (float v) override
    {
        // Recording before storing keeps the full sequence of host writes, including repeats of
        // the same value.
        sent.push_back (v);
        value = v;
    }

    float value = 0.0f;
    std::vector<float> sent;
};

/** Two discrete positions with texts, counting gestures. */
struct TwoSteps : Minimal
{
    bool isDiscrete() override { return true; }
    int32_t getNumSteps() override { return 2; }
    juce::String getTextForIndex (int32_t i) override { return i == 0 ? "Zero" : "One"; }
    float getPlainValue() override { return value; }
    void setIndex (int32_t i) override
    {
        // Logged as "set" plus the index, so a menu action's log can be compared with the expected
        // begin, set, end order.
        log.push_back ("set" + std::to_string (i));
        value = (float) i;
    }
    void beginChangeGesture() override { log.push_back ("begin"); }
    void endChangeGesture() override { log.push_back ("end"); }

    std::vector<std::string> log;
};
} // namespace

TEST (Parameter, WritesEndInSetValueNotifyingHost)
{
    Minimal p;
    p.setValue (0.3f);
    p.setPlainValue (0.3f);
    p.setIndex (0);
    p.setBool (true);
    // The writes end as 0.3, 0.3, then 0 for index 0 and 1 for true.
    EXPECT_EQ (p.sent, (std::vector<float> { 0.3f, 0.3f, 0.0f, 1.0f }));
}

TEST (Parameter, DefaultReads)
{
    Minimal p;
    struct Case
    {
        float value;
        bool boolean;
        int index;
    };
    // getBool is true only above 0.5: 0.5 gives false and 0.51 gives true. NaN gives false.
    // getIndex becomes 1 only at 1.0, so 0.99 still reads 0. The huge value 3e9 reads true, with
    // index 0.
    for (auto c : { Case { 0.5f, false, 0 }, Case { 0.51f, true, 0 }, Case { 0.99f, true, 0 }, Case { 1.0f, true, 1 },
                    Case { std::numeric_limits<float>::quiet_NaN(), false, 0 }, Case { 3e9f, true, 0 } })
    {
        p.value = c.value;
        EXPECT_EQ (p.getBool(), c.boolean) << c.value;
        EXPECT_EQ (p.getIndex(), c.index) << c.value;
    }

    p.value = 0.75f;
    // getTextForValue formats the current value and ignores its argument, so 0.25 in yields the
    // text of 0.75.
    EXPECT_EQ (p.getTextForValue (0.25f), juce::String (0.75)); // the current value, not the argument
    // By default the step count is the largest int32 value and the parameter is not discrete,
    // which is why the menu test below gets no children.
    EXPECT_EQ (p.getNumSteps(), 2147483647);
    EXPECT_FALSE (p.isDiscrete());
    EXPECT_EQ (p.getTextForIndex (1), "");
    EXPECT_FALSE (p.isHostParameter());
    EXPECT_EQ (p.getDefaultValue(), 0.0f);
}

TEST (Parameter, SetFromTextReadsTheLeadingNumber)
{
    Minimal p;
    // Only the leading number is parsed, so "0.25 dB" writes 0.25. Text with no number, such as
    // "none", writes 0.
    p.setFromText ("0.25 dB");
    p.setFromText ("none");
    EXPECT_EQ (p.sent, (std::vector<float> { 0.25f, 0.0f }));
}

TEST (Parameter, ReflectsAsTextUnderValueAndLoadsEmptyTextWhenMissing)
{
    Minimal p;
    p.value = 0.5f;
    // The value is saved as juce::String text, not as a JSON number.
    EXPECT_EQ (Json::save (p), (nlohmann::json { { "value", juce::String (0.5).toStdString() } }));

    Minimal q;
    q.value = 0.8f;
    ASSERT_TRUE (Json::load (q, nlohmann::json { { "value", "0.25" } }));
    EXPECT_EQ (q.value, 0.25f);
    // A missing "value" key still loads successfully and resets 0.8 to 0, the same result as
    // parsing empty text.
    ASSERT_TRUE (Json::load (q, nlohmann::json::object()));
    EXPECT_EQ (q.value, 0.0f);
}

TEST (Parameter, MenuOfANonDiscreteParameterIsAnEmptySubMenu)
{
    Minimal p;
    const auto menu = p.getMenuChoices();
    // A non-discrete parameter still returns a submenu item, with no entries.
    EXPECT_EQ (menu.type, MenuItems::Item::subMenu);
    EXPECT_TRUE (menu.children.empty());
}

TEST (Parameter, DiscreteMenuTicksTheCurrentEntryAndBracketsTheChoiceInAGesture)
{
    TwoSteps p;
    p.value = 1.0f;
    // With value 1.0, the entry for index 1 is the ticked one. The entries are not marked
    // undoable.
    auto menu = p.getMenuChoices();
    ASSERT_EQ (menu.children.size(), 2u);
    EXPECT_EQ (menu.children[0].text, "Zero");
    EXPECT_EQ (menu.children[1].text, "One");
    EXPECT_FALSE (menu.children[0].isSelected());
    EXPECT_TRUE (menu.children[1].isSelected());
    EXPECT_FALSE (menu.children[0].undoable);

    // Choosing an entry wraps setIndex in a change gesture, so the host sees begin, set0, end in
    // that order.
    menu.children[0].action();
    EXPECT_EQ (p.log, (std::vector<std::string> { "begin", "set0", "end" }));
    // The selection is computed again from the current value each time it is asked, not fixed when
    // the menu was built.
    EXPECT_TRUE (menu.children[0].isSelected()); // asked again when shown
}

TEST (Parameter, RecursiveFuncRunsAfterEveryActionOfTheTree)
{
    std::vector<std::string> log;
    MenuItems::Item root;
    root.type = MenuItems::Item::subMenu;
    for (auto name : { "a", "b" })
    {
        MenuItems::Item e;
        e.action = CallbackFunc ([&log, name] { log.push_back (name); });
        root.children.push_back (e);
    }

    // The function is appended to the root and to every child. The root had no action, so running
    // it logs only "update", while child b logs "b" and then "update".
    Parameters::setRecursiveFunc (root, CallbackFunc ([&log] { log.push_back ("update"); }));
    root.action();
    root.children[1].action();
    EXPECT_EQ (log, (std::vector<std::string> { "update", "b", "update" }));
}
