#include "ui/editor/banner/OutOfDate.h"

#include "core/links/CurrentBrowserInfo.h"
#include "ui/editor/widgets/FullArea.h"

#include <utility>

namespace Kelo::GUI::Plugins::OrvexArp
{
namespace
{
/** Takes the slot's child out of sight at once and deletes it from the message loop: the
    caller may be running inside that child's own mouse handler, which JUCE still walks after
    the handler returns. */
void retire (OptionalComp& slot)
{
    std::shared_ptr<juce::Component> old (slot.comp.release());
    slot.compChanged();

    if (old == nullptr)
        return;

    old->setVisible (false);
    if (auto* parent = old->getParentComponent())
        parent->removeChildComponent (old.get());

    // Owned by the posted call: deleted when it runs, or with the queue at shutdown.
    juce::MessageManager::callAsync ([old] {});
}
} // namespace

OutOfDate::OutOfDate (Versions::Server& s, LinksManager& l)
    : server (s), links (l), download (CallbackFunc ([this] { updateButton(); }), "Download Update")
{
    // Clicks anywhere dismiss: the picture and the fill let them through to the banner; the
    // labels already do; the download button keeps its own.
    setInterceptsMouseClicks (true, true);
    back.setInterceptsMouseClicks (false, false);
    logo.setInterceptsMouseClicks (false, false);
    title.relativeHeight = 0.03f;

    addAndMakeVisible (back);
    addAndMakeVisible (logo);
    addAndMakeVisible (title);
    addAndMakeVisible (download);
    addAndMakeVisible (hint);
}

OutOfDate::~OutOfDate() = default;

void OutOfDate::mouseDown (const juce::MouseEvent&)
{
    // Writes the settings file and notifies every editor, this one included, whose refresh
    // takes this banner out. Nothing of the banner is touched afterwards.
    server.dismissLatest();
}

void OutOfDate::resized()
{
    giveFullArea (*this, back);
    placeChild (logo, "UpdateOrvexLogo");
    placeChild (title, "UpdateVersionText");
    placeChild (hint, "UpdateCloseText");
    placeChild (download, "UpdateButton");
}

void OutOfDate::updateButton()
{
    // openURL refuses anything but an http or https address.
    GeneralUtils::CurrentBrowserInfo::get().openURL (juce::URL (links.getDownloadURL()), true);
}

bool OutOfDate::shouldShow (const Versions::Server& s)
{
    return s.isUpdateAvailable (Version::fromString (runningVersion));
}

void OutOfDate::refresh (OptionalComp& overlaySlot, Versions::Server& s)
{
    if (overlaySlot.comp != nullptr)
        retire (overlaySlot);

    if (shouldShow (s))
        overlaySlot.setComp (std::make_unique<OutOfDate> (s));
}

void OutOfDate::refresh (OptionalComp& overlaySlot)
{
    refresh (overlaySlot, Versions::Servers::get (productName));
}

} // namespace Kelo::GUI::Plugins::OrvexArp
