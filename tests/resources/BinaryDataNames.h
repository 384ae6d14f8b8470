/*
 * Lists the embedded resource names in four fixed-size arrays grouped by kind, and all() joins
 * them into one vector of strings in the order fonts, PNG, SVG, then asset files. Each array's
 * element count is part of its type, so listing more names than the declared count fails to
 * compile. The static_assert pins the sum of the four declared counts. The font tests iterate
 * fonts directly, one typeface check per entry, and require their own case table to be exactly as
 * long as it. Everything here is inline or constexpr, so every test that includes the header sees
 * the same lists.
 */
#pragma once

// The files the group "BinaryData" must hold, by kind, exactly as the product looks them up
// (quirky spellings such as "ArpNextArrrowOff.png" included). The two factory archives are not
// listed: they arrive with the preset content.

#include <array>
#include <string>
#include <vector>

namespace Orvex::Test::BinaryDataNames
{
/** Font files, loaded as typefaces. */
inline constexpr std::array<const char*, 19> fonts {
    "AvenirNextLTPro-Bold.otf", "AvenirNextLTPro-It.otf", "AvenirNextLTPro-Regular.otf",
    "JosefinSans-VariableFont_wght.ttf", "Montserrat-Bold.ttf", "Montserrat-ExtraBold.ttf",
    "Montserrat-ExtraLight.ttf", "Montserrat-Medium.ttf", "Montserrat-Regular.ttf",
    "Montserrat-SemiBold.ttf", "Montserrat-Thin.ttf", "Montserrat-VariableFont_wght.ttf",
    "Orbitron-Black.ttf", "Orbitron-Bold.ttf", "Orbitron-ExtraBold.ttf", "Orbitron-Medium.ttf",
    "Orbitron-Regular.ttf", "Orbitron-SemiBold.ttf", "Orbitron-VariableFont_wght.ttf"
};

/** Raster pictures. */
inline constexpr std::array<const char*, 38> pngImages {
    "OrvexStandaloneIcon.png", "ARPBack.png", "ArpHeaderBack.png", "ArpNextArrowHover.png",
    "ArpNextArrowPressed.png", "ArpNextArrrowOff.png", "ArpParamModuleBack.png", "ArpPrevArrowHover.png",
    "ArpPrevArrowOff.png", "ArpPrevArrowPressed.png", "BottomBack2.png", "PencilBrush.png",
    "VelocityBrush.png", "DelayBack.png", "OrvexLogo.png", "FilterBack.png", "FilterBack2.png",
    "GalaxyBack.png", "GalaxyBack2.png", "GalaxyBack3.png", "HeaderBackStroke.png", "MIDISynthBack.png",
    "MIDISynthText.png", "ManualButtonHoverOff.png", "ManualButtonOff.png", "MidiPlayerScreen.png",
    "ModuleBack.png", "OSCBack.png", "OSCSelectorScreen.png", "PreviewBack.png", "Shine.png",
    "SynthBack.png", "SynthNumPad.png", "ToolbarShine.png", "WebsiteButtonHoverOff.png",
    "WebsiteButtonOff.png", "KnobBackShadow.png", "OpacityOrvex.png"
};

/** Vector pictures. */
inline constexpr std::array<const char*, 129> svgImages {
    "AboutText.svg", "ArpBack.svg", "ArpHeaderBack.svg", "ArpKnobBack.svg", "ArpKnobBack2.svg",
    "ArpKnobHandle.svg", "ArpMiniSliderBack.svg", "ArpMiniSliderHandle.svg", "ArpNextArrowHover.svg",
    "ArpNextArrowOff.svg", "ArpNextArrowPressed.svg", "ArpParamModuleBack.svg", "ArpPrevArrowHover.svg",
    "ArpPrevArrowOff.svg", "ArpPrevArrowPressed.svg", "ArpRedoOff.svg", "ArpRedoOn.svg",
    "ArpRedoPressed.svg", "ArpSliderBack.svg", "ArpSliderHandle.svg", "ArpToolTipBack.svg", "ArpUndoOff.svg",
    "ArpUndoOn.svg", "ArpUndoPressed.svg", "ClearAllHover.svg", "ClearAllOff.svg", "ClearAllPressed.svg",
    "CursorHover.svg", "CursorOff.svg", "CursorOn.svg", "DelayTimeModeFree.svg",
    "DelayTimeModeHoverFree.svg", "DelayTimeModeHoverSync.svg", "DelayTimeModeSync.svg",
    "DeleteButtonHover.svg", "DeleteButtonOff.svg", "DeleteOverlapsHover.svg", "DeleteOverlapsOff.svg",
    "DeleteOverlapsOn.svg", "DivisionOff.svg", "DivisionOffHover.svg", "DivisionOn.svg",
    "DivisionOnHover.svg", "OrvexLogo.svg", "OrvexLogoSmall.svg", "Facebook.svg", "FolderButtonHover.svg",
    "FolderButtonOff.svg", "FolderButtonOn.svg", "GalaxyBack.svg", "HorizSliderBack.svg",
    "HorizSliderHandle.svg", "InputOff.svg", "InputOffHover.svg", "InputOn.svg", "InputOnHover.svg",
    "Instagram.svg", "KnobBackShadow.svg", "KnobHousing.svg", "LegatoBrushHover.svg", "LegatoBrushOff.svg",
    "LegatoBrushOn.svg", "LengthPad.svg", "LinkHover.svg", "LinkOff.svg", "LinkOn.svg", "LinkedIn.svg",
    "LockOff.svg", "LockOffHover.svg", "LockOn.svg", "LockOnHover.svg", "MiniKnobBack.svg",
    "MiniKnobHandle.svg", "MiniSliderBack.svg", "MiniSliderBackHoriz.svg", "MiniSliderHandle.svg",
    "BrinlodeLogo.svg", "ModuleBack.svg", "ModuleHeaderBack.svg", "NextArrow.svg", "NextArrowHover.svg",
    "NextArrowOff.svg", "OscBypassHover.svg", "OscBypassOff.svg", "OscBypassOn.svg", "PatternKeyswitch.svg",
    "PencilHover.svg", "PencilOff.svg", "PencilOn.svg", "PlayHover.svg", "PlayOff.svg", "PlayOn.svg",
    "PreviousArrowClicked.svg", "PreviousArrowHover.svg", "PreviousArrowOff.svg", "QuantizeHover.svg",
    "QuantizeOff.svg", "QuantizePressed.svg", "RectangleButtonHover.svg", "RectangleButtonOff.svg",
    "RectangleButtonPressed.svg", "Resizer.svg", "RetriggerOff.svg", "RetriggerOffHover.svg",
    "RetriggerOn.svg", "RetriggerOnHover.svg", "SettingsButtonHover.svg", "SettingsButtonOff.svg",
    "SettingsButtonOn.svg", "StaccatoBrushHover.svg", "StaccatoBrushOff.svg", "StaccatoBrushOn.svg",
    "StepPitch.svg", "SwingRefText.svg", "SynthHeaderBack.svg", "SynthSwitchOff.svg",
    "SynthSwitchOffHover.svg", "SynthSwitchOn.svg", "SynthSwitchOnHover.svg", "ToggleHover.svg",
    "ToggleOff.svg", "ToggleOn.svg", "ToolTipBack.svg", "TuneFork.svg", "VelocityBrushHover.svg",
    "VelocityBrushOff.svg", "VelocityBrushOn.svg", "Youtube.svg", "discord.svg"
};

/** Layout, colour and constant files. */
inline constexpr std::array<const char*, 8> assetFiles {
    "ArpHeader.json", "ArpParamModule.json", "BrushModule.json", "Colors.json", "Constants.json",
    "Main.json", "Popups.json", "SoundModule.json"
};

/** Every expected name: fonts, PNG, SVG, then the asset files. */
inline std::vector<std::string> all()
{
    // Starts empty and grows one name at a time, holding 194 strings when returned, one per array
    // element.
    std::vector<std::string> names;
    // Each const char* is copied into a new std::string, and order within a kind follows the
    // array, so names[0] is "AvenirNextLTPro-Bold.otf" and names[19], the first PNG, is
    // "OrvexStandaloneIcon.png".
    for (auto* n : fonts)      names.emplace_back (n);
    for (auto* n : pngImages)  names.emplace_back (n);
    // SVG names begin at index 57 (19 fonts + 38 PNGs), so names[57] is "AboutText.svg".
    for (auto* n : svgImages)  names.emplace_back (n);
    // The asset files fill the last eight indices, 186 to 193, with "SoundModule.json" last.
    for (auto* n : assetFiles) names.emplace_back (n);
    // Returned by value, so each call builds a fresh vector that callers may sort or edit without
    // touching the arrays.
    return names;
}

// 19 + 38 + 129 + 8 = 194; changing any declared array size without changing this total stops the
// build, so both must be edited together.
static_assert (fonts.size() + pngImages.size() + svgImages.size() + assetFiles.size() == 194);

} // namespace Orvex::Test::BinaryDataNames
