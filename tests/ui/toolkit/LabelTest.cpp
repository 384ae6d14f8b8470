/*
 * Tests the label components. drawRelativeText sizes its font from a reference height, CustomLabel
 * clips text instead of shortening it, DynamicLabel polls a watched string, and Labels::ParamValue
 * shows a parameter's text, edits it through a text editor and can shrink its font to fit. Drawing
 * is checked by painting a component into a cleared image and measuring the box of its inked
 * pixels. ParamValueTest connects an AudioParameterFloat to the label through a Connector and
 * counts change gestures with a listener. A last test lets the parameter delete its own label in
 * the middle of a commit.
 */
#include "ToolkitTestSupport.h"

#include "frame/parameters/Connector.h"
#include "ui/toolkit/labels/Labels.h"

#include <gtest/gtest.h>

using namespace Kelo;
using namespace Kelo::GUI;

namespace
{
/** The box of every pixel with ink, or an empty rectangle. */
juce::Rectangle<int> inkBounds (const juce::Image& image)
{
    // box stays empty until the first inked pixel and then grows by union, so an image with no ink
    // returns an empty rectangle.
    juce::Rectangle<int> box;
    bool any = false;
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            if (image.getPixelAt (x, y).getAlpha() > 0)
            {
                const juce::Rectangle<int> p (x, y, 1, 1);
                box = any ? box.getUnion (p) : p;
                any = true;
            }
    return box;
}

juce::Image paintOf (juce::Component& c)
{
    juce::Image image (juce::Image::ARGB, c.getWidth(), c.getHeight(), true);
    juce::Graphics g (image);
    // Only the component's own paint runs, not its children's, so an open text editor inside the
    // label leaves no ink here.
    c.paint (g);
    return image;
}

/** Counts change gestures of a host parameter. */
struct GestureProbe : juce::AudioProcessorParameter::Listener
{
    void parameterValueChanged (int, float) override {}
    // Counts gesture starts only; gesture ends are ignored.
    void parameterGestureChanged (int, bool starting) override { gestures += starting ? 1 : 0; }
    int gestures = 0;
};
} // namespace

TEST (RelativeText, TheFontHeightIsAFractionOfTheReferenceHeight)
{
    struct Case
    {
        const char* name;
        bool inEditor;
        int referenceHeight;
        float relative;
        float expectedHeight;
    };
    // The expected height is the reference height times the fraction: 500 × 0.03 = 15, 1000 × 0.03
    // = 30, and with no editor the top-level component gives 400 × 0.05 = 20. The label's own
    // height of 40 plays no part.
    const Case cases[] = {
        { "editor 500 high, 0.03", true, 500, 0.03f, 15.0f },
        { "editor 1000 high, 0.03", true, 1000, 0.03f, 30.0f },
        { "no reference: the top-level component", false, 400, 0.05f, 20.0f },
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        TK::FakeEditor editor (300, c.referenceHeight);
        juce::Component plainTop;
        plainTop.setSize (300, c.referenceHeight);
        juce::Component middle, label;
        middle.setSize (100, 50);
        middle.addAndMakeVisible (label);
        label.setSize (100, 40);
        (c.inEditor ? static_cast<juce::Component&> (editor) : plainTop).addAndMakeVisible (middle);

        juce::Image image (juce::Image::ARGB, 100, 40, true);
        juce::Graphics g (image);
        // drawRelativeText leaves its font set on the Graphics context, which is how the height is
        // read back.
        drawRelativeText (g, "Hx", label, juce::Justification::centred, c.relative);
        EXPECT_FLOAT_EQ (g.getCurrentFont().getHeight(), c.expectedHeight);
    }
}

TEST (CustomLabelPaint, TextWiderThanTheLabelIsClippedNotShortened)
{
    TK::FakeEditor editor (500, 500);
    CustomLabel label ("MMMMMMMMMMMMMMMMMMMM");
    label.relativeHeight = 0.06f;
    editor.addAndMakeVisible (label);
    label.setBounds (0, 0, 60, 40);

    const auto ink = inkBounds (paintOf (label));
    // Centred and clipped: ink reaches both edges; an ellipsis would leave a gap at one end.
    EXPECT_EQ (ink.getX(), 0);
    // getRight is x plus width, so 60 means ink in the last column of the 60-wide label.
    EXPECT_EQ (ink.getRight(), 60);
    // Vertically centred.
    EXPECT_NEAR (ink.getCentreY(), 20, 3);
}

TEST (DynamicLabel, FollowsTheWatchedStringAtTheNextPoll)
{
    juce::String watched = "first";
    DynamicLabel label (watched);
    // Read when the label is constructed, before any textFunc is set.
    EXPECT_EQ (label.displayText, "first");

    label.textFunc = [] (const juce::String& s) { return s.toUpperCase(); };
    watched = "second";
    watched = "third"; // two changes within one poll: only the later one shows
    // The label reads the string only when it polls from the message loop, so both assignments
    // happen before the next poll and only "third" is seen; displayText is that text passed
    // through textFunc.
    ASSERT_TRUE (TK::runMessageLoopUntil ([&] { return label.text == "third"; }));
    EXPECT_EQ (label.displayText, "THIRD");
}

namespace
{
class ParamValueTest : public testing::Test
{
protected:
    ParamValueTest()
    {
        // The probe listens from construction to destruction, so gestures from every step of a
        // test are counted.
        level.addListener (&probe);
        editor.addAndMakeVisible (label);
        label.setBounds (20, 30, 80, 20);
    }
    ~ParamValueTest() override { level.removeListener (&probe); }

    juce::TextEditor* openEditor()
    {
        label.showTextEditor();
        return label.getEditor();
    }

    // The range is 0 to 10 with a default of 5. Members are built in declaration order, so the
    // connector wraps level and the label wraps the connector.
    juce::AudioParameterFloat level { { "Level", 1 }, "Level", 0.0f, 10.0f, 5.0f };
    GestureProbe probe;
    Parameters::Connector connector { level };
    TK::FakeEditor editor { 400, 400 };
    Labels::ParamValue label { connector };
};
} // namespace

TEST_F (ParamValueTest, ShowsTheParameterTextAndFollowsChanges)
{
    EXPECT_EQ (label.text, connector.getCurrentText());
    EXPECT_FLOAT_EQ (label.relativeHeight, 0.019f);
    EXPECT_EQ (label.colour, juce::Colour (215, 219, 246));
    bool self = true, children = true;
    label.getInterceptsMouseClicks (self, children);
    // With self false, clicks on the label are not taken by the label itself.
    EXPECT_FALSE (self);

    level.setValueNotifyingHost (0.9f);
    // The label catches up with the new value on a later poll, not during setValueNotifyingHost.
    ASSERT_TRUE (TK::runMessageLoopUntil ([&] { return label.text == level.getCurrentValueAsText(); }));
}

TEST_F (ParamValueTest, ReturnEscapeAndFocusLossAllApplyTheTypedValueAndClose)
{
    struct Case
    {
        const char* name;
        std::function<void (juce::TextEditor&)> finish;
        const char* typed;
        float expectedPlain;
    };
    // Each case opens the editor, types a value, finishes through one route, and checks that the
    // label closed once and the parameter holds the plain value. "25" lies beyond 0 to 10 and
    // lands on 10.
    const Case cases[] = {
        { "return", [] (juce::TextEditor& e) { e.onReturnKey(); }, "2", 2.0f },
        // Escape does not cancel: it applies the typed value, as Return does.
        { "escape applies", [] (juce::TextEditor& e) { e.onEscapeKey(); }, "3", 3.0f },
        { "focus loss", [] (juce::TextEditor& e) { e.onFocusLost(); }, "4", 4.0f },
        // Beyond the range: the parameter clamps, and the label shows its text for 10.
        { "clamped", [] (juce::TextEditor& e) { e.onReturnKey(); }, "25", 10.0f },
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        int closed = 0, shown = 0;
        label.onEditorClosed = [&] { ++closed; };
        label.onEditorShown = [&] { ++shown; };

        auto* editorPtr = openEditor();
        ASSERT_NE (editorPtr, nullptr);
        EXPECT_EQ (shown, 1);
        EXPECT_EQ (editorPtr->getText(), connector.getCurrentText());
        // The editor covers the label exactly, and the label paints nothing beneath it.
        EXPECT_EQ (editorPtr->getBounds(), label.getLocalBounds());
        // paintOf runs only the label's own paint, so an empty ink box means the label draws no
        // text of its own while the editor is open.
        EXPECT_TRUE (inkBounds (paintOf (label)).isEmpty());

        editorPtr->setText (c.typed);
        c.finish (*editorPtr);
        // The editor's own focus-loss after it was taken out commits nothing more.
        editorPtr->onFocusLost();

        EXPECT_FALSE (label.isEditorOpen());
        EXPECT_EQ (closed, 1);
        // get returns the plain value on the 0 to 10 range, not the normalised one.
        EXPECT_FLOAT_EQ (level.get(), c.expectedPlain);
        ASSERT_TRUE (TK::runMessageLoopUntil ([&] { return label.text == level.getCurrentValueAsText(); }));
        // Once the editor is closed, the label paints its text again.
        EXPECT_FALSE (inkBounds (paintOf (label)).isEmpty());
    }
    EXPECT_EQ (probe.gestures, 0); // the label opens no change gesture
}

TEST_F (ParamValueTest, TheEditorUsesTheSharedLookAndTheLabelFont)
{
    auto* e = openEditor();
    ASSERT_NE (e, nullptr);
    EXPECT_EQ (&e->getLookAndFeel(), &StringEditorLnF::get());
    EXPECT_EQ (e->getFont().getTypefaceName(), label.font.getTypefaceName());
    EXPECT_EQ (e->findColour (juce::TextEditor::textColourId), juce::Colours::white);

    // Opening again replaces the open editor.
    auto* second = openEditor();
    EXPECT_NE (second, nullptr);
    // The second open replaced the first editor, so the holder has one child, not two.
    EXPECT_EQ (label.editorHolder.getNumChildComponents(), 1);
    second->onReturnKey();
    EXPECT_FALSE (label.isEditorOpen());
}

TEST_F (ParamValueTest, AFittedLabelShrinksItsTextOnlyAsMuchAsTheWidestValueOfItsRangeNeeds)
{
    struct Case
    {
        const char* what;
        int width;
        float margin;
        bool shrinks;
    };
    // A negative margin means not fitted; the room below clamps it with jmax, so -1 gives the full
    // width. For example, width 16 with margin 0.1 gives a room of 16 × 0.8 = 12.8, and margin 0
    // gives 16.
    const Case cases[] = {
        { "wide, not fitted", 200, -1.0f, false },
        { "wide, fitted", 200, 0.1f, false },
        { "narrow, not fitted", 16, -1.0f, false },
        { "narrow, fitted", 16, 0.1f, true },
        { "narrow, fitted to the edges", 16, 0.0f, true },
    };

    // own is the height that relativeHeight alone gives, and getTextHeight never goes above it in
    // these cases.
    const float own = getRelativeTextHeight (label, label.relativeHeight);
    // The texts the parameter's range can show; the widest of them decides whether shrinking is
    // needed.
    const auto texts = label.getEntryTexts();
    ASSERT_GT (texts.size(), 2);
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        label.setBounds (20, 30, c.width, 20);
        label.fitMargin = c.margin;
        const float room = (float) c.width * (1.0f - 2.0f * juce::jmax (0.0f, c.margin));

        const float height = label.getTextHeight();
        const auto font = label.font.withHeight (height);
        float widest = 0.0f;
        juce::String widestText;
        // Keeps the widest text at the label's chosen height; the assignment inside the call
        // records which text it was.
        for (const auto& t : texts)
            if (font.getStringWidthFloat (t) > widest)
                widest = font.getStringWidthFloat (widestText = t);

        if (! c.shrinks)
        {
            // Without shrinking, the label keeps its own height, either because it is not fitted
            // or because 200 pixels leave room.
            EXPECT_FLOAT_EQ (height, own);
            continue;
        }
        // Shrinking is expected only when the widest text at the label's own height overflows the
        // room. The label then shrinks until that text is exactly the room wide, within 0.01.
        EXPECT_GT (label.font.withHeight (own).getStringWidthFloat (widestText), room) << "\"" << widestText << "\" fits";
        EXPECT_LT (height, own);
        EXPECT_NEAR (widest, room, 0.01f);

        // Drawn whole, clear of the margins.
        label.setText (widestText);
        const auto ink = inkBounds (paintOf (label));
        // The pixel margin is the fraction of the width, floored: 16 × 0.1 = 1.6 becomes 1, so ink
        // must stay within columns 1 to 15; with margin 0 it may use all 16.
        const int margin = (int) std::floor ((float) c.width * c.margin);
        EXPECT_GE (ink.getX(), margin) << ink.toString();
        EXPECT_LE (ink.getRight(), c.width - margin) << ink.toString();
    }
}

namespace
{
/** A parameter whose text entry deletes the label showing it, as a rebuilt panel does. */
struct SelfDestructing : Parameters::Parameter
{
    float getValue() override { return value; }
    void setValueNotifyingHost (float v) override { value = v; }
    void setFromText (const juce::String& t) override
    {
        // The value is stored before the label is deleted, so the commit's effect survives the
        // label's deletion.
        value = t.getFloatValue();
        // Deletes the label while it is still inside its own commit.
        victim.reset();
    }
    float value = 0.0f;
    std::unique_ptr<Labels::ParamValue> victim;
};
} // namespace

TEST (ParamValueLifetime, ALabelDeletedByItsOwnCommitIsNotTouchedAgain)
{
    auto* param = new SelfDestructing();
    Parameters::Connector connector (param);
    TK::FakeEditor editor;
    param->victim = std::make_unique<Labels::ParamValue> (connector);
    editor.addAndMakeVisible (*param->victim);
    param->victim->setBounds (0, 0, 50, 20);

    bool closed = false;
    param->victim->onEditorClosed = [&] { closed = true; };
    param->victim->showTextEditor();
    auto* e = param->victim->getEditor();
    e->setText ("0.5");
    e->onReturnKey();

    EXPECT_EQ (param->victim, nullptr);
    EXPECT_FLOAT_EQ (param->value, 0.5f);
    // closed stays false: the closed callback does not run after the label that owns it was
    // deleted.
    EXPECT_FALSE (closed);
    // Runs the loop briefly, so any work queued for the deleted label would run now.
    TK::runMessageLoopFor (20);
}

TEST (StringEditorLook, TheCaretIsWhite)
{
    // A caret made with no owner is enough to read the colour that the shared look gives it.
    std::unique_ptr<juce::CaretComponent> caret (StringEditorLnF::get().createCaretComponent (nullptr));
    EXPECT_EQ (caret->findColour (juce::CaretComponent::caretColourId), juce::Colours::white);
}
