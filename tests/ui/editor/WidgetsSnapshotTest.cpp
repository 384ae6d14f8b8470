// Every product widget in its states over the real pictures, drawn onto one contact sheet
// (saved when ORVEX_SNAPSHOT_DIR is set) so the look can be judged by eye.
#include "ui/editor/widgets/ArpLabel.h"
#include "ui/editor/widgets/Buttons.h"
#include "ui/editor/widgets/Knobs.h"
#include "ui/editor/widgets/Pads.h"
#include "ui/editor/widgets/Toggles.h"

#include "tests/support/MessageLoop.h"
#include "tests/ui/editor/EditorTestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

using namespace Kelo;
using namespace Kelo::GUI;
using namespace Kelo::GUI::Plugins::OrvexArp;
using Kelo::Test::Mouse;

namespace
{
// Snapshots are taken at twice the widget's size, so each shot is 2 px per unit of its bounds. The
// sheet is laid out from the image sizes, so this scale sets the sheet's size as well.
constexpr float scale = 2.0f;

// One snapshot and the caption drawn under it on the sheet.
struct Shot
{
    juce::String caption;
    juce::Image image;
};

// One line of the sheet: a name at the left and shots to its right. The test also checks each
// row's shots against one another.
struct Row
{
    juce::String name;
    std::vector<Shot> shots;
};

/** How many pixels of the picture anything was drawn on. */
int drawnPixels (const juce::Image& image)
{
    // Counts pixels with any alpha. Snapshots start cleared, so zero means the widget drew
    // nothing.
    int n = 0;
    const juce::Image::BitmapData data (image, juce::Image::BitmapData::readOnly);
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            n += data.getPixelColour (x, y).getAlpha() > 0 ? 1 : 0;
    return n;
}

// An exact per-pixel comparison. Images of different size count as different without reading any
// pixel.
bool samePixels (const juce::Image& a, const juce::Image& b)
{
    if (a.getBounds() != b.getBounds())
        return false;
    const juce::Image::BitmapData da (a, juce::Image::BitmapData::readOnly), db (b, juce::Image::BitmapData::readOnly);
    for (int y = 0; y < a.getHeight(); ++y)
        for (int x = 0; x < a.getWidth(); ++x)
            if (da.getPixelColour (x, y) != db.getPixelColour (x, y))
                return false;
    return true;
}

juce::Image snap (juce::Component& widget)
{
    // The parameter polls lay the pictures out for the current values first.
    Kelo::Test::pollListenersNow();
    // The snapshot clears its image first, so pixels the widget leaves alone stay fully
    // transparent for `drawnPixels`.
    return widget.createComponentSnapshot (widget.getLocalBounds(), true, scale);
}

// How far the mouse goes. Each state includes the one before: hover enters, and held enters and
// then presses.
enum class State
{
    rest,
    hover,
    held
};

// At rest the mouse is left alone. Held never releases, so the widget is still pressed when it is
// snapped.
void setMouse (Buttons::TransparentToggle& area, State state)
{
    Mouse mouse (area);
    const auto centre = area.getLocalBounds().toFloat().getCentre();
    if (state != State::rest)
        mouse.enter (centre);
    if (state == State::held)
        mouse.down (centre);
}

/** A widget per state: value off and on, each at rest, under the mouse and held. */
template <typename W>
Row toggleRow (Kelo::Test::ProductEditorStandIn& editor, const juce::String& name, juce::Rectangle<int> bounds,
               std::function<Buttons::TransparentToggle& (W&)> area)
{
    // Six shots in order: off at rest, hover and held, then on at rest, hover and held.
    Row row { name, {} };
    for (bool value : { false, true })
        for (auto [state, text] : { std::pair { State::rest, "" }, std::pair { State::hover, " hover" }, std::pair { State::held, " held" } })
        {
            // Declared before the widget, so the widget bound to it is destroyed first at the end
            // of each pass.
            bool flag = value;
            // A fresh widget per shot, so no hover or press from an earlier shot carries over.
            W widget { Parameters::Connector (flag) };
            editor.addAndMakeVisible (widget);
            widget.setBounds (bounds);
            setMouse (area (widget), state);
            // The caption joins the value with the state, as in "off hover" or "on".
            row.shots.push_back ({ juce::String (value ? "on" : "off") + text, snap (widget) });
        }
    return row;
}

// Three shots, at rest, hover and held, for widgets with no value of their own. The same `args`
// build a new widget for each shot.
template <typename W, typename... Args>
Row buttonRow (Kelo::Test::ProductEditorStandIn& editor, const juce::String& name, juce::Rectangle<int> bounds,
               std::function<Buttons::TransparentToggle& (W&)> area, Args... args)
{
    Row row { name, {} };
    for (auto [state, text] : { std::pair { State::rest, "rest" }, std::pair { State::hover, "hover" }, std::pair { State::held, "held" } })
    {
        W widget { args... };
        editor.addAndMakeVisible (widget);
        widget.setBounds (bounds);
        setMouse (area (widget), state);
        row.shots.push_back ({ text, snap (widget) });
    }
    return row;
}

/** One widget at three values of the parameter. */
Row valueRow (const juce::String& name, juce::Component& widget, const std::function<void (float)>& setValue)
{
    // One widget is reused: `setValue` takes a normalised value, and the widget is snapped after
    // 0, 0.5 and 1. Captions read "0", "0.5" and "1".
    Row row { name, {} };
    for (float v : { 0.0f, 0.5f, 1.0f })
    {
        setValue (v);
        row.shots.push_back ({ juce::String (v), snap (widget) });
    }
    return row;
}

juce::Image makeSheet (const std::vector<Row>& rows)
{
    // Sheet width is the widest row: `nameWidth` plus each image's width plus `gap`. Three 50-px
    // images give 150 + 3 x 60 = 330. Height is `gap` plus, per row, its tallest image, the
    // caption and a gap.
    constexpr int gap = 10, captionHeight = 14, nameWidth = 150;
    int width = 0, height = gap;
    for (auto& r : rows)
    {
        int w = nameWidth, h = 0;
        for (auto& s : r.shots)
        {
            w += s.image.getWidth() + gap;
            h = juce::jmax (h, s.image.getHeight());
        }
        width = juce::jmax (width, w);
        height += h + captionHeight + gap;
    }

    // Created cleared, then filled with a dark background so the white and grey text reads.
    juce::Image sheet (juce::Image::ARGB, width, height, true);
    juce::Graphics g (sheet);
    g.fillAll (juce::Colour (30, 8, 30));
    g.setFont (12.0f);
    int y = gap;
    for (auto& r : rows)
    {
        int x = nameWidth, h = 0;
        g.setColour (juce::Colours::white);
        // The row name sits in the left column, 4 px in and 8 px narrower than `nameWidth`.
        g.drawText (r.name, 4, y, nameWidth - 8, 20, juce::Justification::centredLeft);
        for (auto& s : r.shots)
        {
            g.drawImageAt (s.image, x, y);
            g.setColour (juce::Colours::lightgrey);
            g.drawText (s.caption, x, y + s.image.getHeight(), s.image.getWidth() + gap, captionHeight,
                        juce::Justification::centredLeft);
            x += s.image.getWidth() + gap;
            h = juce::jmax (h, s.image.getHeight());
        }
        // Advances exactly as the sizing pass above added, so both passes must change together or
        // rows run off the sheet.
        y += h + captionHeight + gap;
    }
    return sheet;
}
} // namespace

TEST (ProductWidgetsLook, EveryKindDrawsInEveryStateAndStatesLookDifferent)
{
    Kelo::Test::ProductEditorStandIn editor;
    juce::AudioParameterFloat* bpm = nullptr;
    // The processor takes ownership of the tempo parameter. The raw pointer is kept only for
    // setting values. Its range is 20 to 300 in steps of 1, starting at 120.
    editor.processor.addParameter (bpm = new juce::AudioParameterFloat ({ "BPM", 1 }, "BPM", juce::NormalisableRange<float> (20.0f, 300.0f, 1.0f), 120.0f));
    std::vector<Row> rows;

    // For widgets whose click area lies at `toggle.toggle`. Each call converts it to the
    // `std::function` of that widget type.
    const auto paramArea = [] (auto& w) -> Buttons::TransparentToggle& { return w.toggle.toggle; };
    rows.push_back (toggleRow<Toggle> (editor, "Toggle", { 0, 0, 25, 25 }, paramArea));
    rows.push_back (toggleRow<ToggleParam> (editor, "ToggleParam", { 0, 0, 25, 25 }, [] (ToggleParam& w) -> Buttons::TransparentToggle& { return w.toggle; }));
    rows.push_back (toggleRow<InputToggle> (editor, "InputToggle", { 0, 0, 95, 28 }, paramArea));
    rows.push_back (toggleRow<RetriggerButton> (editor, "RetriggerButton", { 0, 0, 96, 28 }, paramArea));
    rows.push_back (toggleRow<PlayButton> (editor, "PlayButton", { 0, 0, 55, 30 }, paramArea));
    rows.push_back (toggleRow<UndoButton> (editor, "UndoButton", { 0, 0, 22, 21 }, paramArea));
    rows.push_back (toggleRow<RedoButton> (editor, "RedoButton", { 0, 0, 22, 21 }, paramArea));

    // An empty callback: these rows only snapshot, so clicks have nothing to run.
    const CallbackFunc none;
    rows.push_back (buttonRow<RectangleButton> (editor, "RectangleButton", { 0, 0, 250, 70 },
                                                [] (RectangleButton& w) -> Buttons::TransparentToggle& { return w.button.toggle; }, none,
                                                juce::String ("Download")));
    const auto ownArea = [] (auto& w) -> Buttons::TransparentToggle& { return w.toggle; };
    rows.push_back (buttonRow<LoadButton> (editor, "LoadButton", { 0, 0, 25, 23 }, std::function<Buttons::TransparentToggle& (LoadButton&)> (ownArea), none));
    rows.push_back (buttonRow<DeleteButton> (editor, "DeleteButton", { 0, 0, 45, 59 }, std::function<Buttons::TransparentToggle& (DeleteButton&)> (ownArea), none));
    // One connector on the mode parameter, shared by the arrows and both pad selectors below.
    const Parameters::Connector mode (*editor.mode);
    rows.push_back (buttonRow<NextArrowGeneric> (editor, "NextArrowGeneric", { 0, 0, 30, 40 }, std::function<Buttons::TransparentToggle& (NextArrowGeneric&)> (ownArea), mode));
    rows.push_back (buttonRow<PreviousArrowGeneric> (editor, "PreviousArrowGeneric", { 0, 0, 30, 40 }, std::function<Buttons::TransparentToggle& (PreviousArrowGeneric&)> (ownArea), mode));

    {
        // Lit while a step is possible.
        UndoRedoWidget history (editor.getUndoInterface());
        editor.addAndMakeVisible (history);
        history.setBounds (0, 0, 110, 21);
        Row row { "UndoRedoWidget", {} };
        row.shots.push_back ({ "no history", snap (history) });
        // One transaction with a change, named "Power", gives one undo step. Undoing it leaves one
        // redo step for the third shot.
        editor.manager->beginTransaction();
        editor.manager->setChanged();
        editor.manager->endTransaction ("Power");
        row.shots.push_back ({ "undo possible", snap (history) });
        editor.manager->undo();
        row.shots.push_back ({ "redo possible", snap (history) });
        rows.push_back (row);
    }

    // Sets the level parameter by normalised value; every widget bound to `level` below uses it.
    const auto setLevel = [&] (float v) { editor.level->setValueNotifyingHost (v); };
    const Parameters::Connector level (*editor.level);
    {
        ArpKnobNoLabel knob (level);
        editor.addAndMakeVisible (knob);
        knob.setBounds (0, 0, 114, 114);
        rows.push_back (valueRow ("ArpKnobNoLabel", knob, setLevel));
    }
    {
        // As the envelope panel places it: its knob picture takes a fifth of the width.
        MiniArpKnob knob (level);
        editor.addAndMakeVisible (knob);
        knob.setBounds (0, 0, 380, 180);
        rows.push_back (valueRow ("MiniArpKnob", knob, setLevel));
    }
    {
        ArpHorizontalSlider fader (level);
        editor.addAndMakeVisible (fader);
        fader.setBounds (0, 0, 235, 38);
        rows.push_back (valueRow ("ArpHorizontalSlider", fader, setLevel));
    }
    {
        // The level source for the fader's meter. The meter is held at 0.7 while only the
        // parameter moves.
        std::atomic<int32_t> readers { 0 };
        std::atomic<float> meterLevel { 0.7f };
        ArpSlider fader (level, { readers, meterLevel });
        editor.addAndMakeVisible (fader);
        fader.setBounds (0, 0, 30, 241);
        rows.push_back (valueRow ("ArpSlider (meter 0.7)", fader, setLevel));
    }
    {
        PadSelector pad (mode);
        editor.addAndMakeVisible (pad);
        pad.setBounds (0, 0, 150, 80);
        // The mode parameter takes the same 0, 0.5 and 1 normalised values as the other rows.
        rows.push_back (valueRow ("PadSelector", pad, [&] (float v) { editor.mode->setValueNotifyingHost (v); }));
    }
    {
        PadSelectorNoArrows pad (mode);
        editor.addAndMakeVisible (pad);
        pad.setBounds (0, 0, 150, 80);
        rows.push_back (valueRow ("PadSelectorNoArrows", pad, [&] (float v) { editor.mode->setValueNotifyingHost (v); }));
    }
    {
        PadSlider pad (Parameters::Connector (*editor.steps));
        editor.addAndMakeVisible (pad);
        pad.setBounds (0, 0, 60, 56);
        rows.push_back (valueRow ("PadSlider", pad, [&] (float v) { editor.steps->setValueNotifyingHost (v); }));
    }
    {
        // Normalised 0, 0.5 and 1 on the 20-to-300 range give 20, 160 and 300 BPM (0.5 x 280 + 20
        // = 160).
        TempoSlider tempo { Parameters::Connector (*bpm) };
        editor.addAndMakeVisible (tempo);
        tempo.setBounds (0, 0, 200, 28);
        rows.push_back (valueRow ("TempoSlider", tempo, [&] (float v) { bpm->setValueNotifyingHost (v); }));
    }
    {
        ArpLabel label ("SWING");
        editor.addAndMakeVisible (label);
        label.setBounds (0, 0, 100, 20);
        // A single shot, so this row is only checked for drawing something.
        rows.push_back ({ "ArpLabel", { { "", snap (label) } } });
    }

    for (auto& r : rows)
    {
        for (auto& s : r.shots)
            EXPECT_GT (drawnPixels (s.image), 0) << r.name << " " << s.caption;
        // Every row shows at least two different looks.
        bool differs = false;
        // Each shot is compared with the row's first; the first always matches itself.
        for (auto& s : r.shots)
            differs = differs || ! samePixels (s.image, r.shots.front().image);
        // Rows with one shot have nothing to differ from and skip the check.
        if (r.shots.size() > 1)
        {
            EXPECT_TRUE (differs) << r.name;
        }
    }

    // Runs after every check, so the sheet is written even when some expectations failed.
    Kelo::Test::saveSnapshot (makeSheet (rows), "product-widgets.png");
}
