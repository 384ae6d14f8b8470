#include "ui/toolkit/images/Images.h"

#include "ui/toolkit/popups/EditorWindows.h"
#include "ui/toolkit/widgets/Widget.h"

#include "core/Singleton.h"

#include <future>
#include <map>
#include <utility>

namespace Kelo::GUI
{
namespace Helpers
{
namespace
{
WarningSink& currentSink()
{
    static WarningSink sink;
    return sink;
}

DecodeLauncher& currentLauncher()
{
    static DecodeLauncher launcher;
    return launcher;
}

/** JUCE's alert box for one message with one "OK" button, as the look-and-feel makes it for
    AlertWindow::showAsync, that closes itself through closeWindow instead of ending a modal
    state. */
class WarningBox final : public juce::AlertWindow
{
public:
    explicit WarningBox (const juce::String& message)
        : juce::AlertWindow ("Warning", message, juce::MessageBoxIconType::WarningIcon, nullptr)
    {
        // Escape and Return press the one button, as in JUCE's own box.
        addButton ("OK", 0, juce::KeyPress (juce::KeyPress::escapeKey), juce::KeyPress (juce::KeyPress::returnKey));
        for (auto* child : getChildren())
            if (auto* button = dynamic_cast<juce::Button*> (child))
                button->onClick = [this] { closeWindow (*this); };

        takeLayoutOfOwnBox (message);
    }

    void userTriedToCloseWindow() override { closeWindow (*this); }

private:
    /** The look-and-feel may lay its own box out beyond AlertWindow's layout (JUCE's look makes
        it larger and moves the buttons): the box the look makes for the same message, never
        shown, gives the size, the place and its children's places. */
    void takeLayoutOfOwnBox (const juce::String& message)
    {
        const std::unique_ptr<juce::AlertWindow> own (getLookAndFeel().createAlertWindow (
            getName(), message, "OK", {}, {}, juce::MessageBoxIconType::WarningIcon, 1, nullptr));
        if (own == nullptr || own->getNumChildComponents() != getNumChildComponents())
            return;

        setBounds (own->getBounds());
        for (int i = 0; i < getNumChildComponents(); ++i)
            getChildComponent (i)->setBounds (own->getChildComponent (i)->getBounds());
    }
};
} // namespace

void showWarning (const juce::String& message, juce::Component* over)
{
    if (auto& sink = currentSink())
    {
        sink (message);
        return;
    }

    showWindowOver (std::make_unique<WarningBox> (message), over);
}

void showWarning (const juce::String& message)
{
    showWarning (message, nullptr);
}

ScopedWarningSink::ScopedWarningSink (WarningSink sink) : previous (std::move (currentSink()))
{
    currentSink() = std::move (sink);
}

ScopedWarningSink::~ScopedWarningSink()
{
    currentSink() = std::move (previous);
}

ScopedDecodeLauncher::ScopedDecodeLauncher (DecodeLauncher launcher) : previous (std::move (currentLauncher()))
{
    currentLauncher() = std::move (launcher);
}

ScopedDecodeLauncher::~ScopedDecodeLauncher()
{
    currentLauncher() = std::move (previous);
}
} // namespace Helpers

namespace
{
/** The embedded pictures, decoded or parsed once per process and kept: every editor of every
    instance shows the same ones, and an editor opened again finds them ready (JUCE's own image
    cache lets go of a picture a few seconds after nobody shows it). Keyed by the bytes'
    address: embedded files live as long as the module. Message thread. */
class PictureCache
{
public:
    static PictureCache& get() { return *Singleton::get<PictureCache>(); }

    juce::Image decoded (const Binaries::BinaryInfo& info)
    {
        const auto key = keyOf (info);
        auto& slot = images[key];

        if (const auto started = pending.find (key); started != pending.end())
        {
            auto result = std::move (started->second);
            pending.erase (started);

            // A decode that failed on its thread (out of memory) is tried again below: its
            // exception must not leave a component's constructor, or the host's createEditor.
            try
            {
                if (result.valid())
                    slot = result.get();
            }
            catch (const std::exception&)
            {
            }
        }

        if (! slot.isValid())
            slot = juce::ImageCache::getFromMemory (info.data, info.size);
        return slot;
    }

    /** Decodes on a thread of its own what no one decoded or started yet. The thread only
        reads the embedded bytes and makes a new image; the result is taken on this thread. */
    void decodeAhead (const Binaries::BinaryInfo& info)
    {
        const auto key = keyOf (info);
        if (pending.count (key) != 0)
            return;
        if (const auto found = images.find (key); found != images.end() && found->second.isValid())
            return;

        std::function<juce::Image()> decode = [data = info.data, size = info.size] {
            return juce::ImageFileFormat::loadFrom (data, (size_t) size);
        };

        // No thread to be had (std::system_error) or no memory: the component decodes it.
        try
        {
            auto& launch = Helpers::currentLauncher();
            pending[key] = launch ? launch (std::move (decode)) : std::async (std::launch::async, std::move (decode));
        }
        catch (const std::exception&)
        {
            pending.erase (key);
        }
    }

    /** Null for bytes that hold no drawing. A drawing is only ever drawn, never changed or
        shown as a component, so the editors share it. */
    std::shared_ptr<juce::Drawable> drawing (const Binaries::BinaryInfo& info)
    {
        const auto key = keyOf (info);
        if (const auto found = drawings.find (key); found != drawings.end())
            return found->second;

        std::shared_ptr<juce::Drawable> parsed;
        if (auto xml = juce::parseXML (juce::String::createStringFromData (info.data, info.size)))
            parsed = juce::Drawable::createFromSVG (*xml);

        return drawings[key] = parsed;
    }

private:
    using Key = std::pair<const char*, int>;
    static Key keyOf (const Binaries::BinaryInfo& info) { return { info.data, info.size }; }

    std::map<Key, juce::Image> images;
    // Started by decodeAhead and not taken yet; a future still running when the cache goes is
    // waited for by its destructor, so no thread outlives the cache.
    std::map<Key, std::future<juce::Image>> pending;
    std::map<Key, std::shared_ptr<juce::Drawable>> drawings;
};

juce::Image decode (const Binaries::BinaryInfo& info)
{
    if (info.data == nullptr || info.size <= 0)
        return {};
    return PictureCache::get().decoded (info);
}
} // namespace

//==============================================================================
DecodeAhead::DecodeAhead (std::initializer_list<const char*> names, const juce::String& group)
{
    for (const auto* name : names)
    {
        const auto info = Binaries::getResource (name, group);
        if (info.data != nullptr && info.size > 0)
            PictureCache::get().decodeAhead (info);
    }
}

//==============================================================================
ImageComponent::ImageComponent (const juce::String& resourceName, const juce::String& group)
{
    setInterceptsMouseClicks (false, false);
    image = decode (Binaries::getResource (resourceName, group));

    if (! image.isValid())
        Helpers::showWarning ("Missing image " + resourceName);

    repaint();
}

ImageComponent::ImageComponent (const juce::Image& decoded) : image (decoded)
{
    setInterceptsMouseClicks (false, false);
    repaint();
}

void ImageComponent::setPlacement (int newPlacement)
{
    placement = newPlacement;
    repaint();
}

void ImageComponent::paint (juce::Graphics& g)
{
    if (getAlpha() <= 0.0f || ! image.isValid())
        return;

    g.setOpacity (1.0f);
    g.drawImage (image, getLocalBounds().toFloat(), juce::RectanglePlacement (placement));
}

void ImageComponent::resized()
{
    repaint();
}

//==============================================================================
SVGPainter::SVGPainter (juce::Drawable& d, int p) : drawable (d), placement (p)
{
    setInterceptsMouseClicks (false, false);
}

void SVGPainter::setPlacement (int newPlacement)
{
    placement = newPlacement;
    resized();
    repaint();
}

void SVGPainter::resized()
{
    juce::Rectangle<float> source;
    if (auto* composite = dynamic_cast<juce::DrawableComposite*> (&drawable))
        source = composite->getContentArea();
    else
        source = drawable.getDrawableBounds();

    transform = source.isEmpty() ? juce::AffineTransform()
                                 : juce::RectanglePlacement (placement).getTransformToFit (source, getLocalBounds().toFloat());
}

void SVGPainter::paint (juce::Graphics& g)
{
    drawable.draw (g, 1.0f, transform);
}

//==============================================================================
SVGImage::SVGImage()
{
    // Until a drawing arrives the image takes clicks like any component.
}

SVGImage::SVGImage (const juce::String& resourceName, const juce::String& group)
{
    const auto info = Binaries::getResource (resourceName, group);
    if (info.data == nullptr)
    {
        Helpers::showWarning ("Missing Resource: " + resourceName);
        return;
    }
    loadFromResource (info);
}

SVGImage::~SVGImage()
{
    painterHolder.comp.reset();
}

bool SVGImage::loadFromResource (const Binaries::BinaryInfo& info)
{
    if (info.data == nullptr || info.size <= 0)
        return false;

    auto parsed = PictureCache::get().drawing (info);
    if (parsed == nullptr)
        return false;

    setPaintingIsUnclipped (true);
    addAndMakeVisible (painterHolder);
    setInterceptsMouseClicks (false, false);
    setBufferedToImage (true);
    drawable = std::move (parsed);
    makePainter();
    return true;
}

void SVGImage::makePainter()
{
    painterHolder.comp.reset();
    painterHolder.compChanged();
    painterHolder.comp = std::make_unique<SVGPainter> (*drawable, placement);
    painterHolder.compChanged();
}

void SVGImage::setPlacement (int newPlacement)
{
    placement = newPlacement;
    if (auto* p = getPainter())
        p->setPlacement (newPlacement);
    repaint();
}

void SVGImage::resized()
{
    if (painterHolder.getParentComponent() != nullptr)
        fillArea (painterHolder, getLocalBounds().toFloat());
}

//==============================================================================
DynamicImage::DynamicImage (const Binaries::Resource& resource, int newPlacement)
{
    setInterceptsMouseClicks (false, false);

    const auto& name = resource.name;
    if (name.isEmpty())
        return;

    if (name.endsWith (".svg"))
    {
        auto svg = std::make_unique<SVGImage>();
        if (! Binaries::hasResource (resource) || ! svg->loadFromResource (Binaries::getResource (resource)))
            Helpers::showWarning ("Missing Resource: " + name);
        svg->setPlacement (newPlacement);
        child = std::move (svg);
    }
    else
    {
        juce::Image decoded;
        if (Binaries::hasResource (resource))
            decoded = decode (Binaries::getResource (resource)); // undecodable: empty, no warning
        else
            Helpers::showWarning ("Missing image " + name);

        auto image = std::make_unique<ImageComponent> (decoded);
        image->setPlacement (newPlacement);
        child = std::move (image);
    }

    placement = newPlacement;
    child->repaint();
    addAndMakeVisible (*child);
}

void DynamicImage::resized()
{
    if (child != nullptr)
        fillArea (*child, getLocalBounds().toFloat());
}

} // namespace Kelo::GUI
