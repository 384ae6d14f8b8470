#pragma once

#include "tests/ui/toolkit/ControlsTestSupport.h"
#include "ui/toolkit/scheme/AssetScheme.h"

#include <juce_audio_processors/juce_audio_processors.h>

// Shared by the product editor's tests. Message thread.

namespace Kelo::Test
{
/** The product's colours, constants and the six layout files, embedded copies. */
inline void loadProductAssets (GUI::AssetScheme::Base& s)
{
    s.colors.addFile ("Colors.json");
    s.constants.addFile ("Constants.json");
    for (auto* file : { "Main.json", "Popups.json", "ArpHeader.json", "ArpParamModule.json", "BrushModule.json", "SoundModule.json" })
        s.dims.addFile (file);
}

/** The control stand-in with the product's real scheme (colours, constants and the layout
    files the modules read) and one choice parameter "Mode" ("Up", "Down", "Random"; default
    "Random", the last). 1000 x 1000, so one layout unit of the root is one pixel. */
struct ProductEditorStandIn : EditorStandIn, GUI::AssetScheme::Holder
{
    ProductEditorStandIn()
    {
        processor.addParameter (mode = new juce::AudioParameterChoice ({ "Mode", 1 }, "Mode",
                                                                       juce::StringArray { "Up", "Down", "Random" }, 2));
        loadProductAssets (getScheme());
        setSize (1000, 1000);
    }

    /** How many names the layout table knows; a lookup of a missing name adds one. */
    size_t numLayoutEntries() { return getScheme().dims.table.size(); }

    juce::AudioParameterChoice* mode = nullptr;
};

} // namespace Kelo::Test
