#pragma once

#include "frame/parameters/Connector.h"
#include "frame/parameters/ParameterListener.h"
#include "ui/editor/frame/ProductState.h"
#include "ui/editor/header/AboutPopup.h"
#include "ui/editor/widgets/ArpLabel.h"
#include "ui/editor/widgets/Knobs.h"
#include "ui/editor/widgets/Pads.h"
#include "ui/toolkit/buttons/ImageToggle.h"
#include "ui/toolkit/images/Images.h"
#include "ui/toolkit/popups/Popups.h"
#include "ui/toolkit/presets/PresetControls.h"
#include "ui/toolkit/tooltips/ValueToolTips.h"
#include "ui/toolkit/widgets/Widget.h"

#include <memory>

// Message thread only. The controls edit their parameters through connectors; the pictures
// follow the parameters through their 10 ms polls.

namespace Kelo::GUI::Plugins::OrvexArp
{
/** The arpeggiator preset's name (a click opens the preset menu) between its previous and
    next arrows ("Prev Preset", "Next Preset"). */
class NextPrevPreset : public Widget
{
public:
    explicit NextPrevPreset (Presets::Base& preset);
    ~NextPrevPreset() override;

    void resized() override;

    PresetControls::Button button;
    PresetControls::PrevButton prev;
    PresetControls::NextButton next;
};

/** The product logo: one picture whatever the state of its toggle. */
class OrvexLogoButton : public Widget
{
public:
    OrvexLogoButton();
    ~OrvexLogoButton() override;

    void resized() override;

    /** The toggle's own value, which nothing reads: the picture is the same either way. */
    bool value = false;
    Buttons::ImageToggle toggle;
};

/** The maker logo: a click flips the about flag, which opens the about popup. */
class BrinlodeLogoButton : public Widget
{
public:
    explicit BrinlodeLogoButton (bool& aboutFlag);
    ~BrinlodeLogoButton() override;

    void resized() override;

    Buttons::ImageToggle toggle;
};

namespace Modules
{
/** The bar across the top of the editor: logos, the preset selector, the internal tempo and
    the swing amount with its note reference. The about popup lives in its about slot while
    the state's about flag is set. */
class ArpHeader : public Widget
{
public:
    explicit ArpHeader (State& state);
    ~ArpHeader() override;

    void resized() override;

    /** Opens the about popup when the flag is set and closes it when it is cleared. */
    void aboutListener();

    Popups::LogoPopup* getAboutPopup() const { return dynamic_cast<Popups::LogoPopup*> (aboutSlot.comp.get()); }

    State& state;
    NextPrevPreset preset;
    Generic::SolidFill divider { "LengthDivider" };
    ImageComponent back { "HeaderBackStroke.png" };
    TempoSlider tempo;
    PopupComp aboutSlot { *this };
    OrvexLogoButton productLogo;
    BrinlodeLogoButton makerLogo;
    ArpLabel swingText { "Swing" };
    ArpKnobNoLabel swingKnob;
    ToolTips::Label swingTooltip;
    PadSelectorNoArrows swingRef;

private:
    /** The swing value popup at "SwingValue", in the popup container's area. */
    void placeSwingValue();

    std::unique_ptr<Parameters::Listener> aboutFlagListener;
};
} // namespace Modules

} // namespace Kelo::GUI::Plugins::OrvexArp
