#pragma once

#include "core/events/Broadcaster.h"
#include "ui/editor/banner/OutOfDate.h"
#include "ui/editor/bottom/BottomModuleHolder.h"
#include "ui/editor/frame/ProductState.h"
#include "ui/editor/header/ArpHeader.h"
#include "ui/editor/pianoroll/ArpEditing.h"
#include "ui/editor/pianoroll/SeqController.h"
#include "ui/editor/strip/PatternPreview.h"
#include "ui/editor/toolbar/BrushModule.h"
#include "ui/toolkit/images/Images.h"
#include "ui/toolkit/keyboard/Keyboard.h"
#include "ui/toolkit/popups/Popups.h"
#include "ui/toolkit/scheme/AssetScheme.h"
#include "ui/toolkit/tooltips/ValueToolTips.h"
#include "ui/toolkit/widgets/Widget.h"
#include "ui/toolkit/windowing/QueuedInput.h"

#include <memory>

// Message thread only: built, laid out, notified and destroyed there.

namespace Kelo::GUI::Plugins::OrvexArp
{
/** The look of pop-up menus inside the editor: dark purple, the highlight shown only as a fill,
    in the editor's font. One per process. */
class PopupLnf : public juce::LookAndFeel_V4
{
public:
    PopupLnf();

    void drawPopupMenuItem (juce::Graphics& g, const juce::Rectangle<int>& area, bool isSeparator, bool isActive,
                            bool isHighlighted, bool isTicked, bool hasSubMenu, const juce::String& text,
                            const juce::String& shortcutKeyText, const juce::Drawable* icon,
                            const juce::Colour* textColour) override;
    juce::Font getPopupMenuFont() override;

    static PopupLnf& get();
};

/** What the panel's modules share: the key handler and bindings over the state's key map, and
    the controller of the current pattern. */
struct StateGUIConnector
{
    StateGUIConnector (juce::Component& panel, State& state);

    juce::Component& component;
    State& state;
    Keyboard::Handler handler;
    Keyboard::Bindings bindings;
    SeqControllerOwner seqControllerOwner;
};

/** The editor's content panel: the modules, placed by layout entry. Wants the keyboard focus,
    so the piano roll's keys and F1 and F2 work as soon as the window has it. */
class Main : public Widget
{
public:
    explicit Main (State& state);
    ~Main() override;

    void resized() override;

    State& state;
    // Declared first: the modules below go before the controller and key handler they use.
    StateGUIConnector connector;
    Modules::BottomModuleHolder bottom;
    Modules::ArpHeader header;
    SVGImage keyswitchImage { "PatternKeyswitch.svg", "BinaryData" };
    Modules::PatternPreview patternStrip;
    Modules::BrushModule brushes;
    Modules::ArpEditing editingArea;
    ImageComponent stripBackground { "PreviewBack.png" };
};

/** The root of the plug-in's window content: owns the asset scheme every descendant reads, and
    is the update container (an edit re-renders the playback slots), the popup container, the
    reference size of relative text and the value-tooltip holder of everything inside it. */
class Editor : public Widget,
               public UpdateContainer,
               public AssetScheme::Holder,
               public PopupContainer,
               public Utils::BoundsReference,
               public ToolTips::Holder
{
public:
    static constexpr const char* productName = OutOfDate::productName;

    explicit Editor (State& state);
    ~Editor() override;

    void resized() override;

    void update() override;
    juce::LookAndFeel& getPopupLookAndFeel() override { return PopupLnf::get(); }
    juce::Rectangle<int> getReferenceBounds() override { return getLocalBounds(); }
    std::unique_ptr<juce::Component> createValueLabel (const Parameters::Connector& connector) override;
    juce::Rectangle<float> getValueLabelArea() override { return { 0.0f, -0.08f, 0.06f, 0.06f }; }

    /** The update check answered or its settings changed: the update banner's business. */
    void versionListener();

    Main* getMain() const { return dynamic_cast<Main*> (mainSlot.comp.get()); }

    State& state;
    // Before every picture of the editor: the large ones shown at the first paint decode side
    // by side while the components are made.
    DecodeAhead decodeAhead { { "GalaxyBack3.png", "GalaxyBack2.png", "Shine.png", "ModuleBack.png", "BottomBack2.png",
                                "ArpParamModuleBack.png", "PreviewBack.png" } };
    ImageComponent background { "GalaxyBack3.png" };
    OptionalComp mainSlot;
    OptionalComp overlaySlot;
    SVGImage resizer { "Resizer.svg", "BinaryData" };

private:
    std::unique_ptr<Events::Listener> versionSubscription;
    // Input the windowing system sent reaches the editor and its dialogs however busy the
    // machine: JUCE may have read it and left it unhandled.
    QueuedInput queuedInput { *this };
};

} // namespace Kelo::GUI::Plugins::OrvexArp
