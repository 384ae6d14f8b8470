// The pictures of the group "BinaryData": the group holds exactly the listed files, every picture
// decodes through JUCE the way the image widgets load it, each has the shape of the layout entry
// that shows it, raster pictures are sharp at the largest editor size, and every state of a
// control can be told apart from its other states.
#include "BinaryDataNames.h"

#include "core/resources/BinaryRegistry.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <vector>

namespace
{
using Orvex::Test::BinaryDataNames::pngImages;
using Orvex::Test::BinaryDataNames::svgImages;

Kelo::Binaries::BinaryInfo fileOf (const juce::String& name)
{
    return Kelo::Binaries::getResource (name, "BinaryData");
}

std::unique_ptr<juce::Drawable> loadSvg (const juce::String& name)
{
    const auto info = fileOf (name);
    if (info.data == nullptr)
        return nullptr;
    return juce::Drawable::createFromImageData (info.data, (size_t) info.size);
}

/** The view box of a drawing: the area the image widgets fit into their bounds. */
juce::Rectangle<float> viewBoxOf (const juce::Drawable& drawable)
{
    if (auto* composite = dynamic_cast<const juce::DrawableComposite*> (&drawable))
        return composite->getContentArea();
    return drawable.getDrawableBounds();
}

juce::Image loadPng (const juce::String& name)
{
    const auto info = fileOf (name);
    if (info.data == nullptr)
        return {};
    return juce::ImageFileFormat::loadFrom (info.data, (size_t) info.size);
}

/** Where a picture is shown: its width and height in units of the 1000 x 1000 editor root,
    followed through the chain of layout entries down to the component that draws it. The
    relative tolerance covers pictures that more than one entry stretches. */
struct Shown
{
    const char* name;
    double width, height;
    double tolerance = 0.05;
};

// Widths and heights below are products of fractions along the component chain: a child's
// entry divided by its parent entry, times the actual size of the component that places it.
const std::vector<Shown> shownPictures {
    // Editor (1000 x 1000): background, resizer, pattern-strip back, hidden keyswitch row.
    { "GalaxyBack3.png", 1000, 1000 },
    { "Resizer.svg", 50, 50 },
    { "PreviewBack.png", 1000, 120 },        // "PreviewBackground"
    { "PatternKeyswitch.svg", 900, 35 },
    // Editing area (1000 x 427): the piano roll's back, "PianoRoll" 953 of 1000 wide.
    { "GalaxyBack2.png", 953, 427 },
    // Header (1000 x 70).
    { "HeaderBackStroke.png", 1000, 70, 0.10 }, // also "BrushBack1" (1000 x 76), "BottomHeader" (1000 x 70)
    { "OrvexLogo.png", 90, 52.5 },              // "OrvexLogo": 90 x 53 of the header
    { "BrinlodeLogo.svg", 160, 34.3 },          // "BrinlodeLogo"; the about popup's 500 x 110 is within 3 %
    // Preset arrows: "NextPreset" 87 x 115 of the 500 x 50 selector "Preset".
    { "ArpNextArrowOff.svg", 86.7, 115 },
    { "ArpNextArrowHover.svg", 86.7, 115 },
    { "ArpNextArrowPressed.svg", 86.7, 115 },
    { "ArpPrevArrowOff.svg", 86.7, 115 },
    { "ArpPrevArrowHover.svg", 86.7, 115 },
    { "ArpPrevArrowPressed.svg", 86.7, 115 },
    // Large knob (swing: 80 x 80; synth and effect knobs within 7 % of square): housing, face,
    // shadow and handle share square entries.
    { "KnobHousing.svg", 80, 80, 0.08 },
    { "ArpKnobBack2.svg", 80, 80, 0.08 },
    { "ArpKnobHandle.svg", 80, 80, 0.08 },
    { "KnobBackShadow.png", 80, 80, 0.08 },
    // Small knob: "MiniKnobSize" 210 x 257 thousandths of a 178.6 x 134.6 knob.
    { "MiniKnobBack.svg", 37.5, 34.7 },
    { "MiniKnobHandle.svg", 34.7, 34.7, 0.10 }, // drawn centred, so only squareness matters
    // Number pad: length pads 40 x 35, swing reference 40 x 35, synth pads 30 x 29 to 37 x 37.
    { "SynthNumPad.png", 40, 37.4, 0.10 },
    // Value tooltip back: stretched over entries from 74 x 45.5 to 94 x 45.5 (and 86 x 36.5).
    { "ArpToolTipBack.svg", 85, 45.5, 0.30 },
    // Tool bar (1000 x 75).
    { "CursorOn.svg", 35, 35 },
    { "CursorOff.svg", 35, 35 },
    { "CursorHover.svg", 35, 35 },
    { "PencilOn.svg", 35, 35 },
    { "PencilOff.svg", 35, 35 },
    { "PencilHover.svg", 35, 35 },
    { "VelocityBrushOn.svg", 35, 35 },
    { "VelocityBrushOff.svg", 35, 35 },
    { "VelocityBrushHover.svg", 35, 35 },
    { "ClearAllOff.svg", 75, 36 },
    { "ClearAllHover.svg", 75, 36 },
    { "ClearAllPressed.svg", 75, 36 },
    { "ToolbarShine.png", 1000, 75.75 },        // "BrushBack1", 76 of the tool bar's 75 high
    // Undo slot "UndoRedo" (110 x 21 in the tool bar), each button "Undo"/"Redo" 22 x 21 of it.
    { "ArpUndoOn.svg", 22, 21 },
    { "ArpUndoOff.svg", 22, 21 },
    { "ArpUndoPressed.svg", 22, 21 },
    { "ArpRedoOn.svg", 22, 21 },
    { "ArpRedoOff.svg", 22, 21 },
    { "ArpRedoPressed.svg", 22, 21 },
    // Length module (550 x 100): "DivisionButton", "AutoQToggle", "SnapToggle".
    { "DivisionOn.svg", 33, 33.3 },
    { "DivisionOff.svg", 33, 33.3 },
    { "DivisionOnHover.svg", 33, 33.3 },
    { "DivisionOffHover.svg", 33, 33.3 },
    { "QuantizeOff.svg", 25, 25 },
    { "QuantizeHover.svg", 25, 25 },
    { "QuantizePressed.svg", 25, 25 },
    { "ToggleOn.svg", 25, 25 },                 // also synth, oscillator and unison switches (1.0 to 1.04)
    { "ToggleOff.svg", 25, 25 },
    { "ToggleHover.svg", 25, 25 },
    // Bottom module holder (1000 x 330).
    { "ArpParamModuleBack.png", 1000, 330 },
    { "ModuleBack.png", 1000, 330 },
    { "BottomBack2.png", 1000, 330 },
    { "Shine.png", 1000, 330 },
    { "SynthSwitchOn.svg", 38, 36.3 },
    { "SynthSwitchOff.svg", 38, 36.3 },
    { "SynthSwitchOnHover.svg", 38, 36.3 },
    { "SynthSwitchOffHover.svg", 38, 36.3 },
    // Master volume "MasterVolume" 30 x 240.9: track 600 of 1000 wide, handle a tenth high.
    { "ArpSliderBack.svg", 18, 240.9 },
    { "ArpSliderHandle.svg", 24, 24.09 },
    // Arpeggiator settings (470 x 247.5).
    { "InputOn.svg", 95, 28.5 },               // "InputToggle", 95 x 29 of the module
    { "InputOff.svg", 95, 28.5 },
    { "InputOnHover.svg", 95, 28.5 },
    { "InputOffHover.svg", 95, 28.5 },
    { "RetriggerOn.svg", 95.7, 28.5 },          // inside "RetriggerWidget" (300 x 79)
    { "RetriggerOff.svg", 95.7, 28.5 },
    { "RetriggerOnHover.svg", 95.7, 28.5 },
    { "RetriggerOffHover.svg", 95.7, 28.5 },
    { "ModuleHeaderBack.svg", 230, 88.5, 0.10 }, // transpose, octave range, unison and sub panels
    // Screens: the oscillators' "OscScreen" (128 x 23.4); the quantize screen stretches it to 3:1.
    { "OSCSelectorScreen.png", 128.4, 23.4 },
    // MIDI-file player area (950 x 66).
    { "MidiPlayerScreen.png", 410, 49.5 },
    { "PlayOn.svg", 55, 29.7 },
    { "PlayOff.svg", 55, 29.7 },
    { "PlayHover.svg", 55, 29.7 },
    { "FolderButtonOn.svg", 24.7, 23.1 },
    { "FolderButtonOff.svg", 24.7, 23.1 },
    { "FolderButtonHover.svg", 24.7, 23.1 },
    { "DeleteButtonOff.svg", 13.5, 17.8 },      // the middle 30 % of "FlushFile" (45 x 59)
    { "DeleteButtonHover.svg", 13.5, 17.8 },
    // Synth page: oscillator level slider (235 x 37.5): "SliderBack" and a tenth of "SliderHandle".
    { "HorizSliderBack.svg", 105.75, 15 },
    { "HorizSliderHandle.svg", 11.75, 26.25 },
    // Delay panel (194 x 246.8): "DelaySync", 61 x 91 of its 194 x 748 units.
    { "DelayTimeModeFree.svg", 60.7, 29.9 },
    { "DelayTimeModeSync.svg", 60.7, 29.9 },
    { "DelayTimeModeHoverFree.svg", 60.7, 29.9 },
    { "DelayTimeModeHoverSync.svg", 60.7, 29.9 },
    // About popup (700 x 700); the banner's button (250 x 50) and logo (450 x 200) stretch these.
    { "AboutText.svg", 600, 260 },
    { "OpacityOrvex.png", 1500, 500 },
    { "RectangleButtonOff.svg", 250, 70 },
    { "RectangleButtonHover.svg", 250, 70 },
    { "RectangleButtonPressed.svg", 250, 70 },
    // Social links: "AboutSocials" (800 x 300) with its 40 x 40, 60 x 40 and 50 x 50 entries.
    { "Facebook.svg", 40, 40 },
    { "Instagram.svg", 40, 40 },
    { "LinkedIn.svg", 40, 40 },
    { "Youtube.svg", 60, 40 },
    { "discord.svg", 50, 50 },
};

/** Pictures that stand for the states of one control. */
const std::vector<std::vector<const char*>> stateSets {
    { "CursorOn.svg", "CursorOff.svg", "CursorHover.svg" },
    { "PencilOn.svg", "PencilOff.svg", "PencilHover.svg" },
    { "VelocityBrushOn.svg", "VelocityBrushOff.svg", "VelocityBrushHover.svg" },
    { "LegatoBrushOn.svg", "LegatoBrushOff.svg", "LegatoBrushHover.svg" },
    { "StaccatoBrushOn.svg", "StaccatoBrushOff.svg", "StaccatoBrushHover.svg" },
    { "DeleteOverlapsOn.svg", "DeleteOverlapsOff.svg", "DeleteOverlapsHover.svg" },
    { "ClearAllOff.svg", "ClearAllHover.svg", "ClearAllPressed.svg" },
    { "ArpUndoOn.svg", "ArpUndoOff.svg", "ArpUndoPressed.svg" },
    { "ArpRedoOn.svg", "ArpRedoOff.svg", "ArpRedoPressed.svg" },
    { "DivisionOn.svg", "DivisionOff.svg", "DivisionOnHover.svg", "DivisionOffHover.svg" },
    { "QuantizeOff.svg", "QuantizeHover.svg", "QuantizePressed.svg" },
    { "ToggleOn.svg", "ToggleOff.svg", "ToggleHover.svg" },
    { "InputOn.svg", "InputOff.svg", "InputOnHover.svg", "InputOffHover.svg" },
    { "RetriggerOn.svg", "RetriggerOff.svg", "RetriggerOnHover.svg", "RetriggerOffHover.svg" },
    { "PlayOn.svg", "PlayOff.svg", "PlayHover.svg" },
    { "FolderButtonOn.svg", "FolderButtonOff.svg", "FolderButtonHover.svg" },
    { "DeleteButtonOff.svg", "DeleteButtonHover.svg" },
    { "RectangleButtonOff.svg", "RectangleButtonHover.svg", "RectangleButtonPressed.svg" },
    { "ArpNextArrowOff.svg", "ArpNextArrowHover.svg", "ArpNextArrowPressed.svg" },
    { "ArpPrevArrowOff.svg", "ArpPrevArrowHover.svg", "ArpPrevArrowPressed.svg" },
    { "SynthSwitchOn.svg", "SynthSwitchOff.svg", "SynthSwitchOnHover.svg", "SynthSwitchOffHover.svg" },
    { "DelayTimeModeFree.svg", "DelayTimeModeSync.svg", "DelayTimeModeHoverFree.svg", "DelayTimeModeHoverSync.svg" },
    { "LinkOn.svg", "LinkOff.svg", "LinkHover.svg" },
    { "LockOn.svg", "LockOff.svg", "LockOnHover.svg", "LockOffHover.svg" },
    { "OscBypassOn.svg", "OscBypassOff.svg", "OscBypassHover.svg" },
    { "SettingsButtonOn.svg", "SettingsButtonOff.svg", "SettingsButtonHover.svg" },
    { "NextArrow.svg", "NextArrowOff.svg", "NextArrowHover.svg" },
    { "PreviousArrowClicked.svg", "PreviousArrowOff.svg", "PreviousArrowHover.svg" },
    { "ArpNextArrrowOff.png", "ArpNextArrowHover.png", "ArpNextArrowPressed.png" },
    { "ArpPrevArrowOff.png", "ArpPrevArrowHover.png", "ArpPrevArrowPressed.png" },
    { "ManualButtonOff.png", "ManualButtonHoverOff.png" },
    { "WebsiteButtonOff.png", "WebsiteButtonHoverOff.png" },
};

bool isSvg (const juce::String& name)
{
    return name.endsWith (".svg");
}

/** Draws a picture stretched over a fixed square, as the widgets stretch it over its entry. */
juce::Image render (const juce::String& name)
{
    constexpr int side = 96;
    juce::Image image (juce::Image::ARGB, side, side, true);
    juce::Graphics g (image);
    const juce::Rectangle<float> area (0.0f, 0.0f, (float) side, (float) side);
    if (isSvg (name))
    {
        if (auto drawable = loadSvg (name))
            drawable->draw (g, 1.0f, juce::RectanglePlacement (juce::RectanglePlacement::stretchToFit)
                                         .getTransformToFit (viewBoxOf (*drawable), area));
    }
    else
    {
        g.drawImage (loadPng (name), area, juce::RectanglePlacement::stretchToFit);
    }
    return image;
}

/** Mean absolute difference of two same-sized images over all channels, from 0 to 1. */
double difference (const juce::Image& a, const juce::Image& b)
{
    double sum = 0.0;
    for (int y = 0; y < a.getHeight(); ++y)
        for (int x = 0; x < a.getWidth(); ++x)
        {
            const auto p = a.getPixelAt (x, y), q = b.getPixelAt (x, y);
            sum += std::abs ((int) p.getRed() - (int) q.getRed()) + std::abs ((int) p.getGreen() - (int) q.getGreen())
                 + std::abs ((int) p.getBlue() - (int) q.getBlue()) + std::abs ((int) p.getAlpha() - (int) q.getAlpha());
        }
    return sum / (4.0 * 255.0 * a.getWidth() * a.getHeight());
}
} // namespace

TEST (ResourceGroup, HoldsEveryListedFileAndNothingElse)
{
    std::set<juce::String> expected;
    for (const auto& name : Orvex::Test::BinaryDataNames::all())
        expected.insert (name);
    // The factory archives belong to the preset content and may arrive later.
    const std::set<juce::String> allowedLater { "FactoryPresets.zip", "FactorySounds.zip" };

    std::set<juce::String> present;
    for (const auto& [name, info] : Kelo::Binaries::getGroup ("BinaryData"))
        if (info.data != nullptr && info.size > 0)
            present.insert (name);

    for (const auto& name : expected)
        EXPECT_EQ (present.count (name), 1u) << "missing: " << name;
    for (const auto& name : present)
        EXPECT_TRUE (expected.count (name) == 1 || allowedLater.count (name) == 1) << "unexpected: " << name;
}

TEST (ResourcePictures, EverySvgDecodesAsADrawableWithAnArea)
{
    for (auto* name : svgImages)
    {
        SCOPED_TRACE (name);
        const auto drawable = loadSvg (name);
        ASSERT_NE (drawable, nullptr);
        const auto bounds = viewBoxOf (*drawable);
        EXPECT_GT (bounds.getWidth(), 0.0f);
        EXPECT_GT (bounds.getHeight(), 0.0f);

        // A drawing that decodes but paints nothing would leave its control invisible.
        const auto image = render (name);
        EXPECT_GT (difference (image, juce::Image (juce::Image::ARGB, image.getWidth(), image.getHeight(), true)), 0.0)
            << "paints nothing";
    }
}

TEST (ResourcePictures, EveryPngDecodesAsAnImage)
{
    for (auto* name : pngImages)
    {
        SCOPED_TRACE (name);
        const auto image = loadPng (name);
        ASSERT_TRUE (image.isValid());
        EXPECT_GT (image.getWidth(), 0);
        EXPECT_GT (image.getHeight(), 0);
    }
}

TEST (ResourcePictures, EachShownPictureHasTheAspectOfItsLayoutEntry)
{
    std::set<juce::String> known;
    for (auto* n : svgImages) known.insert (n);
    for (auto* n : pngImages) known.insert (n);

    for (const auto& shown : shownPictures)
    {
        SCOPED_TRACE (shown.name);
        ASSERT_EQ (known.count (shown.name), 1u) << "not a picture of the group";

        double width = 0.0, height = 0.0;
        if (isSvg (shown.name))
        {
            const auto drawable = loadSvg (shown.name);
            ASSERT_NE (drawable, nullptr);
            width = viewBoxOf (*drawable).getWidth();
            height = viewBoxOf (*drawable).getHeight();
        }
        else
        {
            const auto image = loadPng (shown.name);
            ASSERT_TRUE (image.isValid());
            width = image.getWidth();
            height = image.getHeight();
        }
        ASSERT_GT (height, 0.0);

        const auto expected = shown.width / shown.height;
        const auto actual = width / height;
        EXPECT_NEAR (actual / expected, 1.0, shown.tolerance) << "aspect " << actual << ", entry " << expected;
    }
}

TEST (ResourcePictures, RasterPicturesAreSharpAtTheLargestEditorSize)
{
    // The largest editor is the 1000 x 1000 root at one pixel per unit: a picture with fewer
    // pixels than units would be enlarged and blur.
    for (const auto& shown : shownPictures)
    {
        if (isSvg (shown.name))
            continue;
        SCOPED_TRACE (shown.name);
        const auto image = loadPng (shown.name);
        EXPECT_GE (image.getWidth() + 1, (int) std::floor (shown.width));
        EXPECT_GE (image.getHeight() + 1, (int) std::floor (shown.height));
    }
}

TEST (ResourcePictures, BrushCursorsAreSmallWithTheirTipAtTheHotSpot)
{
    // The piano roll uses these unscaled as mouse cursors with the hot spot at (5, 5).
    for (auto* name : { "PencilBrush.png", "VelocityBrush.png" })
    {
        SCOPED_TRACE (name);
        const auto image = loadPng (name);
        ASSERT_TRUE (image.isValid());
        EXPECT_LE (image.getWidth(), 64);
        EXPECT_LE (image.getHeight(), 64);
        EXPECT_TRUE (image.hasAlphaChannel());
        EXPECT_GT (image.getPixelAt (5, 5).getAlpha(), 0) << "nothing drawn at the hot spot";
        // The tip is the upper-left end: nothing sticks out above or left of it.
        for (int i = 0; i < image.getWidth(); ++i)
            EXPECT_EQ (image.getPixelAt (i, 0).getAlpha(), 0) << "top row, x " << i;
        for (int i = 0; i < image.getHeight(); ++i)
            EXPECT_EQ (image.getPixelAt (0, i).getAlpha(), 0) << "left column, y " << i;
    }
}

TEST (ResourcePictures, EveryStateOfAControlLooksDifferentFromItsOtherStates)
{
    // A person, and a pixel probe, must tell on, off, hover and pressed apart.
    constexpr double minimumDifference = 0.01;
    for (const auto& set : stateSets)
    {
        std::vector<juce::Image> images;
        for (auto* name : set)
            images.push_back (render (name));

        for (size_t i = 0; i < set.size(); ++i)
            for (size_t j = i + 1; j < set.size(); ++j)
                EXPECT_GT (difference (images[i], images[j]), minimumDifference) << set[i] << " vs " << set[j];
    }
}
