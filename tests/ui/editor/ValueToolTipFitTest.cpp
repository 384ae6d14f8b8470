// Every value tooltip's readout, as it shows while its control is pressed, in the product editor
// at its smallest, default and largest size: the widest text the control shows over its range
// stands whole inside the popup's frame, and nothing is drawn over it.
#include "tests/ui/editor/EditorAtSize.h"
#include "tests/ui/toolkit/ControlsTestSupport.h"

#include <cstdio>
#include <iostream>

using namespace Kelo;
using namespace Kelo::Test;

namespace
{
// The popup's picture (ArpToolTipBack.svg, 76 x 40, stretched over the popup) draws its frame
// with the inner edge of its stroke 1.6 units in from each side: text must stay inside that.
constexpr float frameInsetX = 1.6f / 76.0f;
constexpr float frameInsetY = 1.6f / 40.0f;

juce::Rectangle<float> areaInEditor (EditorAt& e, juce::Component& c)
{
    return e.editor().getLocalArea (&c, c.getLocalBounds().toFloat());
}

/** Presses the control as the mouse does (the tooltip listens to its presses); the readout
    shows once the popup has moved into the editor. */
bool press (EditorAt& e, GUI::ToolTips::Label& tip)
{
    Mouse mouse (tip.target);
    tip.mouseDown (mouse.event (tip.target.getLocalBounds().toFloat().getCentre(), Mouse::left));
    return runMessageLoopUntil ([&] { return tip.popup.getParentComponent() == &e.editor() && tip.getValueLabel() != nullptr; });
}

/** The normalised value at which the control shows text. */
float valueShowing (Parameters::Connector connector, const juce::String& text)
{
    constexpr int points = 20000;
    for (int i = 0; i <= points; ++i)
        if (connector.getTextForValue ((float) i / (float) points) == text)
            return (float) i / (float) points;
    return connector.getValue();
}
} // namespace

TEST (ValueToolTips, EveryReadoutShowsTheWidestValueOfItsControlWholeInsideItsPopupAtEverySize)
{
    const juce::StringArray pictured { "oscillator 1 level", "sub level", "cutoff", "attack", "swing" };
    std::vector<std::string> table;

    for (const int side : { 250, 500, 1000 })
    {
        for (const auto& t : everyValueToolTip())
        {
            SCOPED_TRACE (juce::String (t.what) + " at " + juce::String (side));
            EditorAt e (side, t.synthPage);
            auto& tip = t.tip (e);
            const auto texts = textsOverTheRange (tip.connector);
            ASSERT_GT (texts.size(), 1);
            ASSERT_TRUE (press (e, tip));

            auto& value = *tip.getValueLabel();
            auto& label = value.label;
            const auto popup = areaInEditor (e, tip.popup);
            const auto labelArea = areaInEditor (e, label);
            ASSERT_GT (popup.getWidth(), 0.0f);

            // The widest text in the font the readout draws with.
            const float height = label.getTextHeight();
            const auto font = label.font.withHeight (height);
            const auto widest = widestIn (texts, font);
            const float width = font.getStringWidthFloat (widest);
            const auto inside = popup.reduced (popup.getWidth() * frameInsetX, popup.getHeight() * frameInsetY);

            char row[200];
            std::snprintf (row, sizeof (row), "%-20s %5d  %-12s %7.2f px high %7.2f px wide, popup %7.2f, inside its frame %7.2f: %s",
                           t.what, side, ("\"" + widest + "\"").toRawUTF8(), (double) height, (double) width, (double) popup.getWidth(),
                           (double) inside.getWidth(), width <= inside.getWidth() ? "whole" : "cut");
            table.emplace_back (row);

            // Drawn centred in the label, which clips it at its sides.
            const juce::Rectangle<float> text (labelArea.getCentreX() - width * 0.5f, labelArea.getCentreY() - height * 0.5f, width, height);
            EXPECT_LE (width, inside.getWidth()) << "\"" << widest << "\" at " << height << " px in a popup " << popup.getWidth() << " px wide";
            EXPECT_TRUE (inside.contains (text)) << text.toString() << " outside the frame " << inside.toString();
            EXPECT_TRUE (labelArea.contains (text)) << text.toString() << " cut by the label " << labelArea.toString();
            EXPECT_TRUE (e.editor().getLocalBounds().toFloat().contains (popup)) << popup.toString();

            // Shrunk only as much as it must: at the label's own height, or nearly filling the frame.
            const float own = getRelativeTextHeight (label, label.relativeHeight);
            EXPECT_TRUE (height >= own - 0.001f || width >= inside.getWidth() * 0.9f)
                << height << " px of " << own << " px, " << width << " px of " << inside.getWidth();

            // Nothing in front of the readout: the popup is the editor's front-most child where it
            // lies, and the label the front-most thing in the popup that draws.
            const int index = e.editor().getIndexOfChildComponent (&tip.popup);
            for (int i = index + 1; i < e.editor().getNumChildComponents(); ++i)
            {
                auto* over = e.editor().getChildComponent (i);
                EXPECT_FALSE (over->isVisible() && over->getBounds().toFloat().intersects (popup))
                    << over->getName() << " " << typeid (*over).name() << " over the popup";
            }
            EXPECT_EQ (value.getIndexOfChildComponent (&label), value.getNumChildComponents() - 1);

            // As the musician sees it, turned to that value.
            if (pictured.contains (t.what))
            {
                tip.connector.setValueNotifyingHost (valueShowing (tip.connector, widest));
                EXPECT_TRUE (runMessageLoopUntil ([&] { return label.displayText == widest; })) << label.displayText;
                const auto area = popup.expanded (popup.getWidth() * 0.5f, popup.getHeight()).getSmallestIntegerContainer().getIntersection (e.editor().getLocalBounds());
                saveSnapshot (e.editor().createComponentSnapshot (area, true, 2000.0f / (float) side),
                              "value-tooltip/" + juce::String (t.what).replaceCharacter (' ', '-') + "-" + juce::String (side) + ".png");
            }

            Mouse mouse (tip.target);
            tip.mouseUp (mouse.event (tip.target.getLocalBounds().toFloat().getCentre(), Mouse::left));
        }
    }

    for (const auto& row : table)
        std::cout << row << "\n";
}
