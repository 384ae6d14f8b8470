/*
 * Builds the editor's component tree and the look of its pop-up menus. Editor loads the asset
 * scheme, subscribes to the update check and owns Main inside a slot. Main holds the modules and
 * the connector whose key handling and pattern controller they share. PopupLnf is one shared look
 * for every menu. Teardown runs in a fixed order: windows opened over the editor, then the update
 * subscription, the banner overlay and Main last.
 */
#include "ui/editor/frame/Editor.h"

#include "core/Singleton.h"
#include "core/links/LinksManager.h"
#include "core/net/VersionServers.h"
#include "core/resources/DevMode.h"
#include "ui/toolkit/fonts/StaticFontMap.h"
#include "ui/toolkit/popups/EditorWindows.h"

namespace Kelo::GUI::Plugins::OrvexArp
{
PopupLnf::PopupLnf()
{
    // Sets the menu's purple background and a text colour for highlighted items, while the
    // highlight fill itself comes from the override below.
    setColour (juce::PopupMenu::backgroundColourId, juce::Colour (80, 30, 80));
    setColour (juce::PopupMenu::highlightedTextColourId, juce::Colour (120, 30, 120));
}

void PopupLnf::drawPopupMenuItem (juce::Graphics& g, const juce::Rectangle<int>& area, bool isSeparator, bool isActive,
                                  bool isHighlighted, bool isTicked, bool hasSubMenu, const juce::String& text,
                                  const juce::String& shortcutKeyText, const juce::Drawable* icon,
                                  const juce::Colour* textColour)
{
    // Only an active, highlighted item that is not a separator gets the dark fill.
    if (isActive && isHighlighted && ! isSeparator)
    {
        g.setColour (juce::Colour (40, 20, 40));
        g.fillRect (area);
    }

    // isHighlighted is passed as false, so the base class draws only the text over the fill and
    // adds no highlight of its own.
    LookAndFeel_V4::drawPopupMenuItem (g, area, isSeparator, isActive, false, isTicked, hasSubMenu, text,
                                       shortcutKeyText, icon, textColour);
}

juce::Font PopupLnf::getPopupMenuFont()
{
    // Mobile devices get the larger text, 18 instead of 15.
    return Binaries::StaticFontMap::getTypeface ("Orbitron-Medium.ttf", "BinaryData")
        .withHeight (DevMode::isMobile() ? 18.0f : 15.0f);
}

PopupLnf& PopupLnf::get()
{
    // One instance shared through the process-wide singleton store.
    return *Singleton::get<PopupLnf>();
}

//==============================================================================
StateGUIConnector::StateGUIConnector (juce::Component& panel, State& s)
    : component (panel),
      state (s),
      handler (panel, s.keyboardMap),
      bindings (s.keyboardMap),
      seqControllerOwner (s, panel)
{
}

//==============================================================================
Main::Main (State& s)
    : state (s),
      connector (*this, s),
      bottom (s),
      header (s),
      patternStrip (s.livePatterns, s.keyboardMap),
      brushes (s, connector.seqControllerOwner),
      editingArea (s, connector.seqControllerOwner)
{
    // Without the focus, the bindings below and the piano roll's keys would receive no presses.
    setWantsKeyboardFocus (true);

    connector.bindings.add (juce::KeyPress::F1Key, CallbackFunc ([] { LinksManager::get().openManual(); }));
    // F2 resets the window to its default size and does nothing when no screen is attached.
    connector.bindings.add (juce::KeyPress::F2Key, CallbackFunc ([this] {
        if (state.screen != nullptr)
            state.screen->dimensions = state.screen->getDefaultSize();
    }));

    // Added back to front: the strip background lies under every module, and the keyswitch picture
    // ends on top.
    addAndMakeVisible (stripBackground);
    addAndMakeVisible (header);
    addAndMakeVisible (editingArea);
    addAndMakeVisible (patternStrip);
    addAndMakeVisible (brushes);
    addAndMakeVisible (bottom);
    addAndMakeVisible (keyswitchImage);
}

Main::~Main() = default;

void Main::resized()
{
    placeChild (stripBackground, "PreviewBackground");
    placeChild (header, "ArpHeader");
    placeChild (editingArea, "ArpEditing");
    placeChild (patternStrip, "PatternPreview");
    placeChild (brushes, "BrushModule");
    placeChild (bottom, "BottomModuleHolder");
    placeChild (keyswitchImage, "PatternKeyswitch");
}

//==============================================================================
Editor::Editor (State& s) : state (s)
{
    auto& server = Versions::Servers::get (productName);
    auto subscription = std::make_unique<Events::Listener>();
    subscription->callback = CallbackFunc ([this] { versionListener(); });
    // Subscribing before the direct call below leaves no gap in which a reply could go unseen.
    server.broadcaster.add (*subscription);
    versionListener(); // a reply that came before this editor opened shows at once
    versionSubscription = std::move (subscription);

    // Colours, layout rectangles and constants are all loaded into the scheme before Main is built
    // below.
    auto& scheme = getScheme();
    scheme.colors.addFile ("Colors.json");
    for (auto* layout : { "ArpParamModule.json", "BrushModule.json", "ArpHeader.json", "Main.json", "Popups.json", "SoundModule.json" })
        scheme.dims.addFile (layout);
    scheme.constants.addFile ("Constants.json");

    // The pattern strip reads whether c or v is held from the first key press on.
    state.keyboardMap.getEntry (juce::KeyPress ('c'));
    state.keyboardMap.getEntry (juce::KeyPress ('v'));

    // Main lives in a slot so the destructor can delete it at a chosen point.
    mainSlot.setComp (std::make_unique<Main> (state));

    // The resizer picture lets clicks through to the components under it.
    resizer.setInterceptsMouseClicks (false, false);
    addAndMakeVisible (background);
    addAndMakeVisible (mainSlot);
    addAndMakeVisible (resizer);
    // The overlay slot is added last, so the update banner lies above everything else.
    addAndMakeVisible (overlaySlot);
}

Editor::~Editor()
{
    // First: a window the editor opened (a warning) goes before anything it was shown over.
    Helpers::closeWindowsOver (*this);
    // The subscription goes before the banner slot, so no version callback can refill the slot
    // during teardown.
    versionSubscription.reset();
    overlaySlot.setComp (nullptr);
    // Main goes while this editor is whole: a gesture it ends still updates and stores.
    mainSlot.setComp (nullptr);
}

void Editor::resized()
{
    // The background and Main cover the whole editor, and the banner takes the middle half in each
    // direction.
    const auto area = getLocalBounds().toFloat();
    fillArea (background, area);
    fillArea (mainSlot, area);
    setRelativeBounds (overlaySlot, area, { 0.25f, 0.25f }, { 0.5f, 0.5f }, juce::RectanglePlacement::stretchToFit, 1.0);
    placeChild (resizer, "Resizer");
}

void Editor::update()
{
    // Every edit rebuilds the live patterns' playback slots.
    state.livePatterns.rebuildSlots();
}

std::unique_ptr<juce::Component> Editor::createValueLabel (const Parameters::Connector& connector)
{
    auto label = std::make_unique<ToolTips::ValueLabelWithBackground> (connector, Binaries::Resource { "ArpToolTipBack.svg", "BinaryData" });
    label->label.font = Binaries::StaticFontMap::getTypeface ("Orbitron-Bold.ttf", "BinaryData");
    label->label.relativeHeight = 0.017f;
    // The picture's frame, a stroke 1.2 of its 76 units wide, ends 1.6 units in from either side;
    // the text keeps twice the stroke's width clear of it (wide values such as "-100.00 dB" or
    // "-200%" ran over it and were cut).
    label->label.fitMargin = (1.6f + 2.0f * 1.2f) / 76.0f;
    // The tooltip's background lets clicks through, so the label never blocks the control under
    // it.
    label->background.setInterceptsMouseClicks (false, false);
    return label;
}

void Editor::versionListener()
{
    // The banner code itself decides, from the overlay slot, whether a banner shows.
    OutOfDate::refresh (overlaySlot);
}

} // namespace Kelo::GUI::Plugins::OrvexArp
