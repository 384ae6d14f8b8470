// Every typed entry that opens over a value, in the product editor at its smallest, default and
// largest size: the box shows the widest text its control can show whole, with the caret.
#include "tests/ui/editor/EditorAtSize.h"
#include "tests/ui/toolkit/ControlsTestSupport.h"
#include "ui/editor/pianoroll/BarParams.h"

#include <functional>

using namespace Kelo;
using namespace Kelo::Test;

namespace
{
/** The tempo shows whole beats from 1 to 999. */
juce::StringArray tempoTexts()
{
    juce::StringArray texts;
    for (int bpm = 1; bpm <= 999; ++bpm)
        texts.add (juce::String (bpm));
    return texts;
}

juce::StringArray denominatorTexts()
{
    juce::StringArray texts;
    for (auto d : Audio::Plugins::OrvexArp::DenumParam::values)
        texts.add (juce::String (d));
    return texts;
}

/** Double-clicks a value tooltip's control as the mouse does; the entry opens in the popup once
    it has moved into the editor. Returns the label whose entry is open. */
GUI::Labels::ParamValue* doubleClick (EditorAt& e, GUI::ToolTips::Label& tip)
{
    Mouse mouse (tip.target);
    const auto centre = tip.target.getLocalBounds().toFloat().getCentre();
    tip.mouseDoubleClick (mouse.event (centre, Mouse::left, 2));
    if (! runMessageLoopUntil ([&] { return tip.popup.getParentComponent() == &e.editor() && tip.getValueLabel() != nullptr; }))
        return nullptr;
    return &tip.getValueLabel()->label;
}

void showCaretOf (juce::Component& c)
{
    for (auto* child : c.getChildren())
    {
        if (dynamic_cast<juce::CaretComponent*> (child) != nullptr)
            child->setVisible (true);
        showCaretOf (*child);
    }
}

/** Where the box draws its caret, in the box's coordinates. */
juce::Rectangle<int> caretArea (juce::TextEditor& box)
{
    std::function<juce::Component*(juce::Component&)> find = [&] (juce::Component& c) -> juce::Component* {
        for (auto* child : c.getChildren())
        {
            if (dynamic_cast<juce::CaretComponent*> (child) != nullptr)
                return child;
            if (auto* inner = find (*child))
                return inner;
        }
        return nullptr;
    };
    auto* caret = find (box);
    return caret != nullptr ? box.getLocalArea (caret, caret->getLocalBounds()) : juce::Rectangle<int>();
}

GUI::Labels::ParamValue* doubleClick (GUI::Sliders::BpmSlider& pad)
{
    Mouse mouse (pad.slider);
    pad.mouseDoubleClick (mouse.event (pad.slider.getLocalBounds().toFloat().getCentre(), Mouse::left, 2));
    return &pad.label;
}
} // namespace

TEST (TypedEntry, EveryBoxHoldsTheWidestValueOfItsControlWholeWithTheCaretAtEverySize)
{
    struct Case
    {
        const char* what;
        bool synthPage; // which page of the sound section the control is on
        std::function<GUI::Labels::ParamValue*(EditorAt&)> open;
        std::function<juce::StringArray (EditorAt&)> texts;
    };
    std::vector<Case> cases;
    for (const auto& t : everyValueToolTip())
        cases.push_back ({ t.what, t.synthPage, [tip = t.tip] (EditorAt& e) { return doubleClick (e, tip (e)); },
                           [tip = t.tip] (EditorAt& e) { return textsOverTheRange (tip (e).connector); } });
    const Case pads[] = {
        { "tempo", true, [] (EditorAt& e) { return doubleClick (e.main().header.tempo.slider); },
          [] (EditorAt&) { return tempoTexts(); } },
        { "steps", true, [] (EditorAt& e) { return doubleClick (e.lengthModule().stepsPad.slider); },
          [] (EditorAt& e) { return textsOverTheRange (e.lengthModule().stepsPad.slider.label.connector); } },
        { "bar numerator", true, [] (EditorAt& e) { return doubleClick (e.lengthModule().numeratorPad.slider); },
          [] (EditorAt& e) { return textsOverTheRange (e.lengthModule().numeratorPad.slider.label.connector); } },
        { "bar denominator", true, [] (EditorAt& e) { return doubleClick (e.lengthModule().denominatorPad.slider); },
          [] (EditorAt&) { return denominatorTexts(); } },
    };
    cases.insert (cases.end(), std::begin (pads), std::end (pads));

    for (const int side : { 250, 500, 1000 })
    {
        for (const auto& c : cases)
        {
            const auto what = juce::String (c.what) + " at " + juce::String (side);
            SCOPED_TRACE (what);
            EditorAt e (side, c.synthPage);
            const auto texts = c.texts (e);
            ASSERT_GT (texts.size(), 1);

            auto* label = c.open (e);
            ASSERT_NE (label, nullptr);
            auto* box = label->getEditor();
            ASSERT_NE (box, nullptr);
            ASSERT_GT (box->getWidth(), 0);

            // What is typed replaces the value the entry opens with, as the keys do.
            const auto opened = box->getFont();
            const auto widest = widestIn (texts, opened);
            box->insertTextAtCaret (widest);
            ASSERT_EQ (box->getText(), widest) << "the entry refused part of a value it shows";

            // The text does not shrink visibly while a value the control shows is typed.
            const auto font = box->getFont();
            EXPECT_GE (font.getHeight(), opened.getHeight() * 0.97f) << "\"" << widest << "\"";

            // The text in the box's font, and the caret beside it.
            const int caretWidth = box->getCaretRectangleForCharIndex (0).getWidth();
            EXPECT_LE (font.getStringWidthFloat (widest) + (float) caretWidth, (float) box->getWidth())
                << "\"" << widest << "\" at " << font.getHeight() << " px in a box " << box->getWidth() << " px wide";

            // And as the box lays it out and draws its caret: the whole text, unscrolled, with the
            // caret before the first character and after the last, clear of both.
            const auto shown = box->getTextBounds ({ 0, widest.length() }).getBounds();
            EXPECT_TRUE (box->getLocalBounds().contains (shown)) << shown.toString() << " outside " << box->getLocalBounds().toString();
            for (const int index : { 0, widest.length() })
            {
                box->setCaretPosition (index);
                const auto caret = caretArea (*box);
                EXPECT_TRUE (box->getLocalBounds().contains (caret)) << "caret at " << index << ": " << caret.toString() << " outside " << box->getLocalBounds().toString();
                EXPECT_FALSE (caret.intersects (shown)) << "caret at " << index << ": " << caret.toString() << " over the text " << shown.toString();
            }

            // A few as a person sees them, the caret after what was typed. Off the screen the box
            // never has the focus that shows the caret: it is shown anyway.
            if (juce::StringArray { "cutoff", "attack", "oscillator 1 level", "swing", "tempo", "steps" }.contains (c.what))
            {
                showCaretOf (*box);
                const auto at = e.editor().getLocalArea (box, box->getLocalBounds());
                const auto area = at.expanded (at.getWidth() / 2 + 4, at.getHeight() + 4).getIntersection (e.editor().getLocalBounds());
                saveSnapshot (e.editor().createComponentSnapshot (area, true, 2000.0f / (float) side),
                              "typed-entry/" + juce::String (c.what).replaceCharacter (' ', '-') + "-" + juce::String (side) + ".png");
            }
            box->onReturnKey();
        }
    }
}

