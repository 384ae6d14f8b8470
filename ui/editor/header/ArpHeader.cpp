/*
 * Builds the editor's header: the preset selector with its arrows, the two logo toggles, the tempo
 * and swing controls, and the about panel slot. The maker logo's toggle and the header share the
 * about flag. A listener on the flag creates the logo popup when the flag is set and destroys it
 * when cleared, and the popup clears the flag itself when it goes. The swing knob's value popup is
 * sized in the popup container's coordinates rather than the header's.
 */
#include "ui/editor/header/ArpHeader.h"

#include "ui/editor/widgets/FullArea.h"
#include "ui/editor/widgets/Pictures.h"
#include "ui/toolkit/fonts/StaticFontMap.h"

namespace Kelo::GUI::Plugins::OrvexArp
{
namespace
{
/** The same picture in every state: records on and off set, the rest filled from them. */
Buttons::ToggleImages logoImages (const juce::String& name)
{
    Buttons::ToggleImages images;
    images.on = { name, "BinaryData" };
    images.off = { name, "BinaryData" };
    return images;
}
} // namespace

// The name button and both arrows all act on the same preset.
NextPrevPreset::NextPrevPreset (Presets::Base& preset) : button (preset), prev (preset), next (preset)
{
    // The caption's look, then the header's larger, heavier face.
    auto& label = button.name.label;
    // The caption lets clicks through to the name button beneath it.
    label.setInterceptsMouseClicks (false, false);
    label.colour = juce::Colours::white;
    label.font = Binaries::StaticFontMap::getTypeface ("Orbitron-ExtraBold.ttf", "BinaryData");
    label.relativeHeight = 0.025f;

    prev.display.setImages (prevArrowImages());
    next.display.setImages (nextArrowImages());

    addAndMakeVisible (button);
    addAndMakeVisible (next);
    addAndMakeVisible (prev);
}

NextPrevPreset::~NextPrevPreset() = default;

void NextPrevPreset::resized()
{
    placeChild (next, "NextPreset");
    // The name button takes the middle half in each direction, and the arrows are placed by the
    // header's layout entries.
    setRelativeBounds (button, getLocalBounds().toFloat(), { 0.25f, 0.25f }, { 0.5f, 0.5f },
                       juce::RectanglePlacement::stretchToFit, 1.0);
    placeChild (prev, "PrevPreset");
}

//==============================================================================
OrvexLogoButton::OrvexLogoButton() : toggle (Parameters::Connector (value))
{
    // The same picture on and off, so a click on the product logo changes nothing visible.
    toggle.display.setImages (logoImages ("OrvexLogo.png"));
    addAndMakeVisible (toggle);
}

OrvexLogoButton::~OrvexLogoButton() = default;

void OrvexLogoButton::resized()
{
    giveFullArea (*this, toggle);
}

BrinlodeLogoButton::BrinlodeLogoButton (bool& aboutFlag) : toggle (Parameters::Connector (aboutFlag))
{
    // Bound to the about flag: a click flips the flag, which the header's listener turns into the
    // popup or its removal.
    toggle.display.setImages (logoImages ("BrinlodeLogo.svg"));
    addAndMakeVisible (toggle);
}

BrinlodeLogoButton::~BrinlodeLogoButton() = default;

void BrinlodeLogoButton::resized()
{
    giveFullArea (*this, toggle);
}

//==============================================================================
namespace Modules
{
ArpHeader::ArpHeader (State& s)
    : state (s),
      preset (s),
      tempo (Parameters::Connector::unowned (s.livePatterns.live.transport.bpm)),
      makerLogo (s.about),
      swingKnob (Parameters::Connector (s.livePatterns.live.transport.swing)),
      swingTooltip (swingKnob, Parameters::Connector (s.livePatterns.live.transport.swing)),
      swingRef (Parameters::Connector (s.livePatterns.live.transport.swingRef.get()))
{
    // The back and the divider are only decoration and let clicks through.
    back.setInterceptsMouseClicks (false, false);
    divider.setInterceptsMouseClicks (false, false);
    swingText.relativeHeight = 0.02f;
    // The header places the swing value popup itself, in placeSwingValue.
    swingTooltip.placedByOwner = true;

    addAndMakeVisible (back);
    addAndMakeVisible (productLogo);
    addAndMakeVisible (makerLogo);
    addAndMakeVisible (aboutSlot);
    addAndMakeVisible (preset);
    addAndMakeVisible (tempo);
    addAndMakeVisible (divider);
    addAndMakeVisible (swingKnob);
    addAndMakeVisible (swingRef);
    addAndMakeVisible (swingText);

    // The listener is made only after every child has been added, because its call may fill the
    // about slot.
    aboutFlagListener = std::make_unique<Parameters::Listener> (Parameters::Connector (state.about),
                                                                CallbackFunc ([this] { aboutListener(); }), true);
}

ArpHeader::~ArpHeader()
{
    aboutFlagListener.reset();
}

void ArpHeader::aboutListener()
{
    // Flag cleared: the popup goes if there is one, and compChanged tells the slot that its
    // content changed after the direct reset.
    if (! state.about)
    {
        if (aboutSlot.comp != nullptr)
        {
            aboutSlot.comp.reset();
            aboutSlot.compChanged();
        }
        return;
    }

    // The popup gets the flag so that its destructor can clear it.
    auto popup = std::make_unique<Popups::LogoPopup> (state.about);
    aboutSlot.comp = std::move (popup);
    aboutSlot.compChanged();
}

void ArpHeader::resized()
{
    fillArea (back, getLocalBounds().toFloat());
    placeChild (productLogo, "OrvexLogo");
    placeChild (preset, "Preset");
    placeChild (makerLogo, "BrinlodeLogo");
    placeChild (tempo, "TempoWidget");
    placeChild (aboutSlot, "BrinlodeLogoPopup");
    placeChild (swingText, "SwingText");
    placeChild (swingKnob, "SwingKnob");
    placeChild (swingRef, "SwingRef");
    placeChild (divider, "ConnectorLine");
    // Runs on every layout, so the swing value popup follows size changes.
    placeSwingValue();
}

void ArpHeader::placeSwingValue()
{
    // With no popup container yet, the popup keeps its current bounds.
    auto* container = findPopupContainer (*this);
    if (container == nullptr)
        return;

    // The popup waits hidden inside the knob until it moves into the container: its bounds
    // are the container's coordinates from the start.
    const auto entry = scheme.get().getDims ("SwingValue");
    // The entry's fractions scale by the container's size; for example, relX 0.5 on a container
    // 800 wide puts the popup's x at 400.
    const auto w = (float) container->getWidth(), h = (float) container->getHeight();
    setBoundsPrecise (swingTooltip.popup, { entry.relX.getFraction() * w, entry.relY.getFraction() * h,
                                            entry.relWidth.getFraction() * w, entry.relHeight.getFraction() * h });
}
} // namespace Modules

} // namespace Kelo::GUI::Plugins::OrvexArp
