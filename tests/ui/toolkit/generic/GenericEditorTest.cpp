/*
 * Checks the generic editor that lists a processor's parameters: which control each kind of
 * parameter gets, how the cells are laid out in columns, and which gestures and values the host
 * hears. ShapesProcessor holds six parameters and logs every host notification into HostLog, keyed
 * by the processor's parameter index. The fixture builds one visible Editor over that processor,
 * and display<T>(i) casts cell i's control to the kind a test expects. The displays follow
 * parameter values only when the shared timer polls, so tests call poll() instead of waiting for
 * it. Parameter-info changes rebuild cells at once on the message thread, and are posted when they
 * come from another thread.
 */
#include "tests/ui/toolkit/ToolkitTestSupport.h"

#include "frame/processor/ProcessorBase.h"
#include "ui/toolkit/generic/Displays.h"
#include "ui/toolkit/generic/GenericEditor.h"

#include <gtest/gtest.h>

#include <atomic>
#include <map>
#include <thread>

using namespace Kelo;
using namespace Kelo::GUI::GenericEditor;

namespace
{
// Step count the tests give a continuous parameter; the value comes from ParamInfo and is not
// assumed here.
constexpr int continuous = ParamInfo::continuousSteps;

/** A parameter whose kind (steps, boolean, value strings, automatable) the test sets. Its text
    is the value string of the nearest step when it has strings, else the value in percent. */
class ShapeParam : public juce::AudioProcessorParameter
{
public:
    ShapeParam (juce::String n, int numSteps, juce::StringArray texts = {}, bool boolean = false, float defaultVal = 0.0f)
        : name (std::move (n)), steps (numSteps), strings (std::move (texts)), isBool (boolean), def (defaultVal), value (defaultVal)
    {
    }

    float getValue() const override { return value.load(); }
    void setValue (float v) override { value.store (v); }
    float getDefaultValue() const override { return def; }
    juce::String getName (int maxLength) const override { return name.substring (0, maxLength); }
    juce::String getLabel() const override { return {}; }
    int getNumSteps() const override { return steps; }
    bool isBoolean() const override { return isBool; }
    bool isAutomatable() const override { return automatable; }
    juce::StringArray getAllValueStrings() const override { return strings; }

    // With strings and more than one step, the value is rounded to a step index. For example, 5
    // steps and v = 0.6 give 0.6 * 4 = 2.4, which rounds to strings[2]. Without strings the value
    // shows as a percentage, so 0.75 becomes "75 %".
    juce::String getText (float v, int) const override
    {
        if (! strings.isEmpty() && steps > 1)
            return strings[juce::roundToInt (v * (float) (steps - 1))];
        return juce::String (juce::roundToInt (v * 100.0f)) + " %";
    }

    // Inverse of getText: with 5 steps, the string at index i gives i / 4. Any other text is read
    // as a percentage, so "25" becomes 0.25, which is how a typed entry sets the gain.
    float getValueForText (const juce::String& text) const override
    {
        if (strings.contains (text) && steps > 1)
            return (float) strings.indexOf (text) / (float) (steps - 1);
        return text.getFloatValue() / 100.0f;
    }

    juce::String name;
    int steps;
    juce::StringArray strings;
    bool isBool;
    // Tests clear this to keep a parameter out of the panel.
    bool automatable = true;
    float def;
    std::atomic<float> value;
};

/** What the host hears of the processor: gestures and value changes per parameter index. */
struct HostLog : juce::AudioProcessorListener
{
    // Records every value the host is told, in order, so a test can see both how many changes
    // there were and their exact values.
    void audioProcessorParameterChanged (juce::AudioProcessor*, int index, float v) override
    {
        changes[index].push_back (v);
    }
    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}
    void audioProcessorParameterChangeGestureBegin (juce::AudioProcessor*, int index) override
    {
        ++begins[index];
        ++open[index];
    }
    void audioProcessorParameterChangeGestureEnd (juce::AudioProcessor*, int index) override
    {
        ++ends[index];
        --open[index];
    }

    // open is begins minus ends for each index, so a nonzero entry means a gesture left
    // unfinished. operator[] on an index never seen yields 0.
    std::map<int, int> begins, ends, open;
    std::map<int, std::vector<float>> changes;
};

/** A bare processor with one parameter of each kind the editor tells apart. */
class ShapesProcessor : public Audio::ProcessorBase
{
public:
    // The order of the addParameter calls fixes the processor indices that Index mirrors. Gain
    // defaults to 0.75, Hidden is not automatable, and Lonely has one step but two strings.
    ShapesProcessor()
    {
        addParameter (gain = new ShapeParam ("Gain", continuous, {}, false, 0.75f));
        addParameter (power = new juce::AudioParameterBool ({ "Power", 1 }, "Power", true));
        addParameter (hidden = new ShapeParam ("Hidden", continuous));
        hidden->automatable = false;
        addParameter (mode = new juce::AudioParameterChoice ({ "Mode", 1 }, "Mode", { "Up", "Down", "Random" }, 0));
        addParameter (octave = new juce::AudioParameterInt ({ "Octave", 1 }, "Octave", -2, 2, 0));
        addParameter (lonely = new ShapeParam ("Lonely", 1, { "Only", "Other" }));
        addListener (&log);
    }
    // The log member is destroyed before the base class, so the processor must stop calling it
    // first.
    ~ShapesProcessor() override { removeListener (&log); }

    // Owned by the processor through addParameter; these members are only handles for tests.
    ShapeParam* gain;
    juce::AudioParameterBool* power;
    ShapeParam* hidden;
    juce::AudioParameterChoice* mode;
    juce::AudioParameterInt* octave;
    ShapeParam* lonely;
    HostLog log;
};

// Processor indices, the keys HostLog uses. hiddenIndex still takes a slot even though no cell
// shows that parameter.
enum Index
{
    gainIndex,
    powerIndex,
    hiddenIndex,
    modeIndex,
    octaveIndex,
    lonelyIndex
};

/** The shared timer's poll of the parameters, run now rather than waited for. */
void poll() { TK::pollListenersNow(); }

// Builds an event on c at (x, y), pressed with the left button unless mods say otherwise, with
// (50, 40) passed along as the point the tests press at.
juce::MouseEvent mouse (juce::Component& c, float x, float y, juce::ModifierKeys mods = juce::ModifierKeys::leftButtonModifier, int clicks = 1)
{
    return TK::makeMouseEvent (c, { x, y }, mods, { 50.0f, 40.0f }, clicks);
}

class GenericEditorTest : public testing::Test
{
protected:
    GenericEditorTest() { editor.setVisible (true); }

    ParametersPanel& panel() { return editor.parameters.getPanel(); }
    // Rows count only the shown cells, so cell numbers differ from processor indices once Hidden
    // is skipped. at() throws when i is out of range.
    Parameter& cell (int i) { return *panel().rows.at ((size_t) i); }

    template <typename Display>
    Display* display (int i)
    {
        // Yields nullptr when cell i holds a different kind of control.
        return dynamic_cast<Display*> (cell (i).displayHolder.comp.get());
    }

    // Declared before the editor, so the processor is built first and destroyed last, outliving
    // the editor that listens to it.
    ShapesProcessor processor;
    Editor editor { processor };
};
} // namespace

// The choice of control by kind, and the step interval a slider snaps to. One step or fewer is
// continuous: an interval of 1 / (steps - 1) would divide by zero or go negative.
TEST (GenericEditorDisplays, KindOfParameterChoosesItsControl)
{
    enum Kind
    {
        switchKind,
        choiceKind,
        sliderKind
    };
    const juce::StringArray five { "a", "b", "c", "d", "e" };
    struct Case
    {
        const char* what;
        int steps;
        juce::StringArray strings;
        bool boolean;
        Kind kind;
        double interval; // sliders only
    };
    // The rules these cases pin down: a boolean always gets a switch, and so do two steps with
    // strings. Strings within one of the step count give a choice. Otherwise a slider is used,
    // snapping to 1 / (steps - 1), so 5 steps give 0.25; fewer than two steps give an interval of
    // 0.
    const Case cases[] = {
        { "continuous", continuous, {}, false, sliderKind, 0.0 },
        { "boolean", 2, {}, true, switchKind, 0.0 },
        { "two steps with strings", 2, { "Off", "On" }, false, switchKind, 0.0 },
        { "boolean whatever its steps", 5, five, true, switchKind, 0.0 },
        { "strings match steps", 5, five, false, choiceKind, 0.0 },
        { "one string short", 5, { "a", "b", "c", "d" }, false, choiceKind, 0.0 },
        { "one string over", 5, { "a", "b", "c", "d", "e", "f" }, false, choiceKind, 0.0 },
        { "two strings short", 5, { "a", "b", "c" }, false, sliderKind, 0.25 },
        { "steps without strings", 5, {}, false, sliderKind, 0.25 },
        { "one step with a string", 1, { "Only" }, false, sliderKind, 0.0 },
        { "one step, two strings", 1, { "a", "b" }, false, sliderKind, 0.0 },
        { "no steps", 0, {}, false, sliderKind, 0.0 },
        { "negative steps", -3, { "a" }, false, sliderKind, 0.0 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        ShapeParam parameter ("P", c.steps, c.strings, c.boolean);
        auto shown = createDisplay (parameter);

        // Both checks run for every case, so a control counted as two kinds at once would fail.
        EXPECT_EQ (dynamic_cast<SwitchDisplay*> (shown.get()) != nullptr, c.kind == switchKind);
        EXPECT_EQ (dynamic_cast<ChoiceDisplay*> (shown.get()) != nullptr, c.kind == choiceKind);

        if (auto* slider = dynamic_cast<SliderDisplay*> (shown.get()))
        {
            EXPECT_EQ (c.kind, sliderKind);
            EXPECT_DOUBLE_EQ (slider->slider.getInterval(), c.interval);
            // Every slider works in the normalised range 0 to 1, whatever the parameter's own
            // range.
            EXPECT_DOUBLE_EQ (slider->slider.getMinimum(), 0.0);
            EXPECT_DOUBLE_EQ (slider->slider.getMaximum(), 1.0);
        }
    }
}

TEST_F (GenericEditorTest, OneCellPerAutomatableParameterInProcessorOrder)
{
    // Six parameters but five rows, because Hidden is not automatable.
    ASSERT_EQ (panel().rows.size(), 5u);

    const juce::StringArray names { "Gain", "Power", "Mode", "Octave", "Lonely" };
    for (int i = 0; i < names.size(); ++i)
        EXPECT_EQ (cell (i).nameLabel.getText(), names[i]) << i;

    EXPECT_NE (display<SliderDisplay> (0), nullptr);
    EXPECT_NE (display<SwitchDisplay> (1), nullptr);
    EXPECT_NE (display<ChoiceDisplay> (2), nullptr);
    EXPECT_NE (display<SliderDisplay> (3), nullptr);
    EXPECT_NE (display<SliderDisplay> (4), nullptr);
    // Octave is cell 3 but processor index 4. The cell holds the processor's own parameter object,
    // not a copy.
    EXPECT_EQ (&cell (3).parameter, processor.octave);
}

TEST_F (GenericEditorTest, OpensAt400By300ResizableWithoutCornerAndFillsItself)
{
    EXPECT_EQ (editor.getWidth(), 400);
    EXPECT_EQ (editor.getHeight(), 300);
    EXPECT_TRUE (editor.isResizable());
    EXPECT_EQ (editor.resizableCorner, nullptr);
    EXPECT_EQ (editor.parameters.getBounds(), editor.getLocalBounds());
    EXPECT_EQ (editor.parameters.viewport.getBounds(), editor.getLocalBounds());
    // At 400 wide the five cells fill four columns and take 200 of the 300 pixels, yet the
    // vertical bar is still expected.
    EXPECT_TRUE (editor.parameters.viewport.isVerticalScrollBarShown());
    EXPECT_FALSE (editor.parameters.viewport.isHorizontalScrollBarShown());

    std::unique_ptr<juce::AudioProcessorEditor> made (create (processor));
    EXPECT_NE (dynamic_cast<Editor*> (made.get()), nullptr);
}

// The frame's processors ask a factory for their editor; once the toolkit installs itself there,
// every processor without an editor of its own opens this one instead of JUCE's.
TEST_F (GenericEditorTest, InstalledAsDefaultEveryFrameProcessorOpensIt)
{
    // Clears the factory even when an assertion returns early, so later tests do not inherit it.
    struct Restore
    {
        ~Restore() { Audio::ProcessorBase::setEditorFactory (nullptr); }
    } restore;

    installAsDefault();
    std::unique_ptr<juce::AudioProcessorEditor> made (processor.createEditor());
    EXPECT_NE (dynamic_cast<Editor*> (made.get()), nullptr);
    made.reset();

    // Without the factory the processor still makes an editor, just not this kind.
    Audio::ProcessorBase::setEditorFactory (nullptr);
    made.reset (processor.createEditor());
    EXPECT_EQ (dynamic_cast<Editor*> (made.get()), nullptr);
    EXPECT_NE (made, nullptr);
}

TEST_F (GenericEditorTest, ProcessorWithoutAutomatableParametersGetsAnEmptyPanel)
{
    Audio::ProcessorBase bare;
    auto* only = new ShapeParam ("Hidden", continuous);
    only->automatable = false;
    bare.addParameter (only);
    Editor empty (bare);

    EXPECT_TRUE (empty.parameters.getPanel().rows.empty());
    // No rows give a panel of zero height.
    EXPECT_EQ (empty.parameters.getPanel().getHeight(), 0);
}

// Five cells; columns = width div 100 (at least 1), panel height = ceil(5 / columns) * 100.
TEST_F (GenericEditorTest, CellsFlowIntoWholeColumnsOfTheWidth)
{
    struct Case
    {
        int width;
        int columns;
        int panelHeight;
        juce::Rectangle<int> lastCell;
    };
    // Worked example at 320 wide: 3 columns and ceil(5 / 3) = 2 rows give a height of 200, and
    // cell 4 sits in column 4 % 3 = 1 of row 1, at (100, 100). At 60 wide, 60 / 100 = 0 is raised
    // to 1 column.
    const Case cases[] = {
        { 150, 1, 500, { 0, 400, 100, 100 } },
        { 250, 2, 300, { 0, 200, 100, 100 } },
        { 400, 4, 200, { 0, 100, 100, 100 } },
        { 320, 3, 200, { 100, 100, 100, 100 } },
        { 60, 1, 500, { 0, 400, 100, 100 } },
        { 600, 6, 100, { 400, 0, 100, 100 } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.width);
        editor.setSize (c.width, 300);

        EXPECT_EQ (ParametersPanel::getColumns (c.width), c.columns);
        EXPECT_EQ (panel().getWidth(), c.width);
        EXPECT_EQ (panel().getHeight(), c.panelHeight);
        EXPECT_EQ (cell (4).getBounds(), c.lastCell);
        // Cell 1 sits beside cell 0 when there is room for two columns, and below it otherwise.
        EXPECT_EQ (cell (1).getBounds().getTopLeft(), c.columns > 1 ? juce::Point<int> (100, 0) : juce::Point<int> (0, 100));
    }
}

TEST_F (GenericEditorTest, CellShowsControlOverItsName)
{
    auto& c = cell (0);
    // Each 100 by 100 cell gives its top 80 pixels to the control and its bottom 20 to the name.
    EXPECT_EQ (c.displayHolder.getBounds(), juce::Rectangle<int> (0, 0, 100, 80));
    EXPECT_EQ (c.nameLabel.getBounds(), juce::Rectangle<int> (0, 80, 100, 20));
    EXPECT_EQ (c.nameLabel.getJustificationType(), juce::Justification::centred);
    EXPECT_EQ (c.displayHolder.comp->getBounds(), c.displayHolder.getLocalBounds());
}

TEST_F (GenericEditorTest, LongNamesAreCutAt128Characters)
{
    Audio::ProcessorBase bare;
    // ShapeParam::getName cuts the name to whatever length it is asked for, so the 128 comes from
    // the editor.
    bare.addParameter (new ShapeParam (juce::String::repeatedString ("n", 200), continuous));
    Editor e (bare);
    EXPECT_EQ (e.parameters.getPanel().rows.at (0)->nameLabel.getText().length(), 128);
}

TEST_F (GenericEditorTest, SwitchButtonsSetOnAndOffInOneGestureEach)
{
    auto* s = display<SwitchDisplay> (1);
    ASSERT_NE (s, nullptr);
    // getText is called through the base class, where it is public. The buttons show the
    // parameter's own text for on (1) and off (0).
    EXPECT_EQ (s->onButton.getButtonText(), static_cast<juce::AudioProcessorParameter*> (processor.power)->getText (1.0f, 30));
    EXPECT_EQ (s->offButton.getButtonText(), static_cast<juce::AudioProcessorParameter*> (processor.power)->getText (0.0f, 30));
    EXPECT_TRUE (s->onButton.getToggleState());
    EXPECT_FALSE (s->offButton.getToggleState());

    // triggerClick delivers the click through the message loop, so the test runs the loop until
    // the value changes.
    s->offButton.triggerClick();
    ASSERT_TRUE (TK::runMessageLoopUntil ([this] { return ! processor.power->get(); }));
    EXPECT_EQ (processor.log.begins[powerIndex], 1);
    EXPECT_EQ (processor.log.ends[powerIndex], 1);
    EXPECT_EQ (processor.log.changes[powerIndex], std::vector<float> { 0.0f });

    // The toggles follow the parameter only after a poll, not straight after the click.
    poll();
    EXPECT_FALSE (s->onButton.getToggleState());
    EXPECT_TRUE (s->offButton.getToggleState());

    s->onButton.triggerClick();
    ASSERT_TRUE (TK::runMessageLoopUntil ([this] { return processor.power->get(); }));
    EXPECT_EQ (processor.log.begins[powerIndex], 2);
    EXPECT_EQ (processor.log.ends[powerIndex], 2);
}

TEST_F (GenericEditorTest, SwitchFollowsChangesFromTheHost)
{
    auto* s = display<SwitchDisplay> (1);
    ASSERT_NE (s, nullptr);
    processor.power->setValueNotifyingHost (0.0f);
    poll();
    EXPECT_FALSE (s->onButton.getToggleState());
    EXPECT_TRUE (s->offButton.getToggleState());
}

// Items 1..3 stand for the normalised values 0, 0.5 and 1 of the three-way choice.
TEST_F (GenericEditorTest, ComboPickSetsTheStepInOneGesture)
{
    auto* c = display<ChoiceDisplay> (2);
    ASSERT_NE (c, nullptr);
    // getItemText counts from 0 while item IDs count from 1, so the third item has index 2 and ID
    // 3.
    ASSERT_EQ (c->comboBox.getNumItems(), 3);
    EXPECT_EQ (c->comboBox.getItemText (2), "Random");
    EXPECT_EQ (c->comboBox.getSelectedId(), 1);

    // A synchronous notification sets the parameter before the next line runs. ID 3 maps to
    // normalised 1.0, which is index 2.
    c->comboBox.setSelectedId (3, juce::sendNotificationSync);
    EXPECT_EQ (processor.mode->getIndex(), 2);
    EXPECT_EQ (processor.log.begins[modeIndex], 1);
    EXPECT_EQ (processor.log.ends[modeIndex], 1);
    EXPECT_EQ (processor.log.changes[modeIndex], std::vector<float> { 1.0f });

    // Each pick is a separate begin-and-end gesture.
    c->comboBox.setSelectedId (2, juce::sendNotificationSync);
    EXPECT_EQ (processor.mode->getIndex(), 1);
    EXPECT_EQ (processor.log.begins[modeIndex], 2);
}

TEST_F (GenericEditorTest, ComboShowsTheStepOfEveryChoiceValue)
{
    // 0.7f times 10 is just below 7: the eighth of eleven choices must not show as the seventh.
    Audio::ProcessorBase bare;
    juce::StringArray names;
    for (int i = 0; i < 11; ++i)
        names.add ("Choice " + juce::String (i));
    auto* choice = new juce::AudioParameterChoice ({ "Many", 1 }, "Many", names, 0);
    bare.addParameter (choice);
    Editor e (bare);
    auto* c = dynamic_cast<ChoiceDisplay*> (e.parameters.getPanel().rows.at (0)->displayHolder.comp.get());
    ASSERT_NE (c, nullptr);

    // Assigning an index to the choice parameter notifies the host just as a host change would;
    // the poll then moves the combo.
    for (int i = 0; i < 11; ++i)
    {
        *choice = i;
        poll();
        EXPECT_EQ (c->comboBox.getSelectedId(), i + 1) << "choice " << i;
    }
}

TEST_F (GenericEditorTest, DragIsOneGestureAndStepsSnap)
{
    auto* s = display<SliderDisplay> (3); // Octave, -2..2: five steps of 0.25
    ASSERT_NE (s, nullptr);
    EXPECT_FLOAT_EQ ((float) s->slider.getValue(), 0.5f);

    // 250 pixels are the whole range; 30 up and 10 right is +0.16, snapping to +0.25.
    s->mouseDown (mouse (*s, 50, 40));
    EXPECT_TRUE (s->isDragging);
    // This drag is 5 right and 10 up, so +15 / 250 = 0.06. The value 0.56 snaps back to 0.5, so
    // the host hears no change.
    s->mouseDrag (mouse (*s, 55, 30));
    s->mouseDrag (mouse (*s, 60, 10));
    EXPECT_EQ (processor.octave->get(), 1);
    // 60 right and 80 up make 140 / 250 = 0.56, and 0.5 + 0.56 is clamped to 1.0, which is octave
    // 2.
    s->mouseDrag (mouse (*s, 110, -40)); // +0.56 -> 1.0
    s->mouseUp (mouse (*s, 110, -40));

    EXPECT_FALSE (s->isDragging);
    EXPECT_EQ (processor.octave->get(), 2);
    EXPECT_EQ (processor.log.begins[octaveIndex], 1);
    EXPECT_EQ (processor.log.ends[octaveIndex], 1);
    // Only the snapped values that differ reach the host: 0.75 (octave 1), then 1.0.
    EXPECT_EQ (processor.log.changes[octaveIndex], (std::vector<float> { 0.75f, 1.0f }));
}

TEST_F (GenericEditorTest, AltClickResetsToTheDefaultInItsOwnGesture)
{
    auto* s = display<SliderDisplay> (0);
    ASSERT_NE (s, nullptr);
    processor.gain->setValueNotifyingHost (0.2f);
    poll();
    // Only the changes are cleared. begins is still 0, because setValueNotifyingHost opens no
    // gesture, so the counts that follow belong to the reset alone.
    processor.log.changes.clear();

    const auto alt = juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier | juce::ModifierKeys::altModifier);
    s->mouseDown (mouse (*s, 50, 40, alt));
    s->mouseUp (mouse (*s, 50, 40, alt));

    EXPECT_FLOAT_EQ (processor.gain->getValue(), 0.75f);
    EXPECT_EQ (processor.log.begins[gainIndex], 1);
    EXPECT_EQ (processor.log.ends[gainIndex], 1);
    EXPECT_EQ (processor.log.changes[gainIndex].size(), 1u);
}

TEST_F (GenericEditorTest, HostChangesMoveTheSliderExceptWhileDragged)
{
    auto* s = display<SliderDisplay> (0);
    ASSERT_NE (s, nullptr);

    // Pressing the mouse alone counts as dragging, so the poll below must leave the slider at 0.75
    // even though gain is now 0.1.
    s->mouseDown (mouse (*s, 50, 40));
    processor.gain->setValueNotifyingHost (0.1f);
    poll();
    EXPECT_FLOAT_EQ ((float) s->slider.getValue(), 0.75f);
    s->mouseUp (mouse (*s, 50, 40));

    processor.gain->setValueNotifyingHost (0.3f);
    poll();
    EXPECT_FLOAT_EQ ((float) s->slider.getValue(), 0.3f);
}

TEST_F (GenericEditorTest, DisabledSliderIgnoresTheDrag)
{
    auto* s = display<SliderDisplay> (0);
    ASSERT_NE (s, nullptr);
    // The cell is disabled, not the display, and the mouse calls go straight to the display. open
    // staying 0 shows that no gesture was begun.
    cell (0).setEnabled (false);

    s->mouseDown (mouse (*s, 50, 40));
    s->mouseDrag (mouse (*s, 100, 0));
    s->mouseUp (mouse (*s, 100, 0));

    EXPECT_FLOAT_EQ (processor.gain->getValue(), 0.75f);
    EXPECT_EQ (processor.log.open[gainIndex], 0);
}

TEST_F (GenericEditorTest, ClosingTheEditorMidDragEndsTheHostGesture)
{
    {
        // A second editor on the same processor. Its destructor has to end the gesture the drag
        // left open.
        Editor closing (processor);
        auto* s = dynamic_cast<SliderDisplay*> (closing.parameters.getPanel().rows.at (0)->displayHolder.comp.get());
        ASSERT_NE (s, nullptr);
        s->mouseDown (mouse (*s, 50, 40));
        s->mouseDrag (mouse (*s, 60, 40));
        EXPECT_EQ (processor.log.open[gainIndex], 1);
    }
    // The count stays at 1: closing ended the gesture without starting another.
    EXPECT_EQ (processor.log.begins[gainIndex], 1);
    EXPECT_EQ (processor.log.open[gainIndex], 0);

    // A later gesture reaches the host again.
    auto* s = display<SliderDisplay> (0);
    s->mouseDown (mouse (*s, 50, 40));
    s->mouseUp (mouse (*s, 50, 40));
    EXPECT_EQ (processor.log.begins[gainIndex], 2);
    EXPECT_EQ (processor.log.open[gainIndex], 0);
}

TEST_F (GenericEditorTest, ValueLabelShowsTextAndTypedValuesSetTheParameter)
{
    auto* s = display<SliderDisplay> (0);
    ASSERT_NE (s, nullptr);
    auto& label = s->label;
    EXPECT_EQ (label.getText(), "75 %");
    EXPECT_FALSE (label.isEditableOnSingleClick());
    EXPECT_TRUE (label.isEditableOnDoubleClick());
    // Losing focus keeps the typed text rather than throwing it away.
    EXPECT_FALSE (label.doesLossOfFocusDiscardChanges());

    // A double-click on the display, not on the label, opens the label's text editor.
    s->mouseDoubleClick (mouse (*s, 50, 40, {}, 2));
    auto* entry = label.getCurrentTextEditor();
    ASSERT_NE (entry, nullptr);
    EXPECT_EQ (entry->getJustificationType(), juce::Justification::centred);

    // A host change while typing does not throw the typed text away.
    processor.gain->setValueNotifyingHost (0.5f);
    entry->setText ("25", false); // as typed; no change message, which would commit off-screen
    poll();
    ASSERT_EQ (label.getCurrentTextEditor(), entry);

    // Committing reads "25" through getValueForText as 0.25 and writes it in exactly one gesture.
    label.hideEditor (false);
    EXPECT_FLOAT_EQ (processor.gain->getValue(), 0.25f);
    EXPECT_EQ (label.getText(), "25 %");
    EXPECT_EQ (processor.log.begins[gainIndex], 1);
    EXPECT_EQ (processor.log.ends[gainIndex], 1);
}

TEST_F (GenericEditorTest, CancelledEntryShowsTheCurrentValue)
{
    auto* s = display<SliderDisplay> (0);
    ASSERT_NE (s, nullptr);
    s->label.showEditor();
    processor.gain->setValueNotifyingHost (0.5f);
    poll();
    // A cancelled entry writes nothing, and the label shows the polled value, 0.5, as "50 %".
    s->label.hideEditor (true);
    EXPECT_EQ (s->label.getText(), "50 %");
    EXPECT_EQ (processor.log.begins[gainIndex], 0);
}

// One step and two strings once asked for a combo whose picks divided by zero steps; such a
// parameter is a continuous slider, and dragging it writes finite values.
TEST_F (GenericEditorTest, SingleStepParameterIsAContinuousSlider)
{
    auto* s = display<SliderDisplay> (4);
    ASSERT_NE (s, nullptr);
    EXPECT_DOUBLE_EQ (s->slider.getInterval(), 0.0);

    s->mouseDown (mouse (*s, 50, 40));
    // 25 pixels to the right is 25 / 250 = 0.1, starting from Lonely's default of 0, with no
    // snapping because the interval is 0.
    s->mouseDrag (mouse (*s, 75, 40));
    s->mouseUp (mouse (*s, 75, 40));

    EXPECT_NEAR (processor.lonely->getValue(), 0.1f, 1e-6);
    for (auto v : processor.log.changes[lonelyIndex])
        EXPECT_TRUE (std::isfinite (v));
}

TEST_F (GenericEditorTest, ChangedKindRebuildsOnlyThatCell)
{
    // Octave's control is kept, so the test can show that it survives the rebuild.
    auto* oldOctave = cell (3).displayHolder.comp.get();

    processor.gain->steps = 2;
    processor.gain->strings = { "Off", "On" };
    // Reported on the test's own thread, so the rebuild happens before the next line without
    // running the loop.
    processor.updateHostDisplay (juce::AudioProcessorListener::ChangeDetails().withParameterInfoChanged (true));

    EXPECT_NE (display<SwitchDisplay> (0), nullptr);
    EXPECT_EQ (display<SwitchDisplay> (0)->onButton.getButtonText(), "On");
    EXPECT_EQ (cell (3).displayHolder.comp.get(), oldOctave);
    EXPECT_EQ (cell (0).displayHolder.comp->getBounds(), cell (0).displayHolder.getLocalBounds());
    EXPECT_TRUE (cell (0).displayHolder.comp->isVisible());
}

TEST_F (GenericEditorTest, OtherChangeDetailsKeepTheDisplays)
{
    auto* before = cell (0).displayHolder.comp.get();
    processor.gain->steps = 2;
    // Gain's steps did change, but only a parameter-info change triggers a rebuild.
    processor.updateHostDisplay (juce::AudioProcessorListener::ChangeDetails().withProgramChanged (true).withLatencyChanged (true));
    EXPECT_EQ (cell (0).displayHolder.comp.get(), before);
}

TEST_F (GenericEditorTest, ChangeReportedFromAnotherThreadRebuildsOnTheMessageThread)
{
    // Mode's value changes while its kind stays a choice, so its cell must keep its control.
    processor.mode->setValueNotifyingHost (1.0f); // no change of kind: nothing to rebuild
    processor.gain->isBool = true;

    std::thread host ([this] {
        processor.updateHostDisplay (juce::AudioProcessorListener::ChangeDetails().withParameterInfoChanged (true));
    });
    host.join();

    // A report from another thread is only posted, so right after join the old slider is still
    // there.
    EXPECT_NE (display<SliderDisplay> (0), nullptr);
    EXPECT_TRUE (TK::runMessageLoopUntil ([this] { return display<SwitchDisplay> (0) != nullptr; }));
    EXPECT_NE (display<ChoiceDisplay> (2), nullptr);
}

TEST_F (GenericEditorTest, ChangeReportPostedBeforeTheEditorClosesIsDropped)
{
    // This editor receives the posted report, then closes before the message loop runs it.
    auto closing = std::make_unique<Editor> (processor);
    processor.gain->isBool = true;
    std::thread host ([this] {
        processor.updateHostDisplay (juce::AudioProcessorListener::ChangeDetails().withParameterInfoChanged (true));
    });
    host.join();
    closing.reset();
    ASSERT_TRUE (TK::dispatchPendingMessages()); // the posted call finds no cell and does nothing
    EXPECT_TRUE (TK::runMessageLoopUntil ([this] { return display<SwitchDisplay> (0) != nullptr; }));
}

TEST_F (GenericEditorTest, SnapshotForALook)
{
    processor.gain->setValueNotifyingHost (0.4f);
    poll();
    TK::saveSnapshot (editor, "GenericEditor");
    editor.setSize (250, 300);
    TK::saveSnapshot (editor, "GenericEditorNarrow");
    // At 250 wide there are 2 columns and ceil(5 / 2) = 3 rows. Point (199, 299) lies in the
    // bottom row's second column, which has no cell, so it shows the background.
    EXPECT_EQ (TK::pixelAt (editor, 399 - 200, 299), editor.getLookAndFeel().findColour (juce::ResizableWindow::backgroundColourId));
}
