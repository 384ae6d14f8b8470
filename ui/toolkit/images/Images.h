#pragma once

#include "core/resources/BinaryRegistry.h"
#include "ui/toolkit/popups/Popups.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <future>
#include <initializer_list>
#include <memory>

// Message thread only. The pictures load in the constructors and never again; each embedded
// file is decoded or parsed once per process and shared.

namespace Kelo::GUI
{
namespace Helpers
{
/** Reports a missing picture. By default an asynchronous warning box ("Warning", the message,
    one "OK" button) in a window of its own, centred on the screen; returns at once. The box
    belongs to no editor and closes when an editor does (see showWindowOver). */
void showWarning (const juce::String& message);

/** The same box for the editor `over` lies in: that editor takes no input while it shows, and
    it closes when that editor goes. */
void showWarning (const juce::String& message, juce::Component* over);

using WarningSink = std::function<void (const juce::String&)>;

/** Sends every warning to sink instead of a box, until the object dies (tests, headless
    tools). Not nestable across threads: message thread only. */
class ScopedWarningSink
{
public:
    explicit ScopedWarningSink (WarningSink sink);
    ~ScopedWarningSink();

    ScopedWarningSink (const ScopedWarningSink&) = delete;
    ScopedWarningSink& operator= (const ScopedWarningSink&) = delete;

private:
    WarningSink previous;
};

/** Starts a decode ahead on a thread of its own and returns its result to come; std::async by
    default. It may throw (no thread to be had), and the result may hold the decode's exception
    (no memory): the picture is then decoded on the message thread when its component is made. */
using DecodeLauncher = std::function<std::future<juce::Image> (std::function<juce::Image()> decode)>;

/** Starts every decode ahead through launcher until the object dies (tests). Message thread. */
class ScopedDecodeLauncher
{
public:
    explicit ScopedDecodeLauncher (DecodeLauncher launcher);
    ~ScopedDecodeLauncher();

    ScopedDecodeLauncher (const ScopedDecodeLauncher&) = delete;
    ScopedDecodeLauncher& operator= (const ScopedDecodeLauncher&) = delete;

private:
    DecodeLauncher previous;
};
} // namespace Helpers

/** Starts decoding the named raster pictures on threads of their own, for components about to
    be made: an ImageComponent of the same file then takes that result (waiting for it if need
    be) instead of decoding the file itself, so large pictures decode side by side. Pictures
    already decoded, or not in the registry, are left alone; a missing one still warns when its
    component is made. A decode that cannot start or fails on its thread is done again by its
    component, on the message thread: nothing of it reaches the caller. Name only pictures that
    are shown: each one stays decoded for the process. Message thread. */
struct DecodeAhead
{
    explicit DecodeAhead (std::initializer_list<const char*> names, const juce::String& group = "BinaryData");
};

/** A raster picture of the registry, drawn into the component with its placement. */
class ImageComponent : public juce::Component, public juce::SettableTooltipClient
{
public:
    /** Warns "Missing image " and the name when the file is missing or does not decode. */
    explicit ImageComponent (const juce::String& resourceName, const juce::String& group = "BinaryData");
    /** An already decoded picture (possibly invalid), without a warning. */
    explicit ImageComponent (const juce::Image& decoded);

    void setPlacement (int newPlacement);
    void paint (juce::Graphics& g) override;
    void resized() override;

    int placement = juce::RectanglePlacement::stretchToFit;
    juce::Image image;
};

/** Paints a drawing it does not own, fitted with its placement. */
class SVGPainter : public juce::Component
{
public:
    SVGPainter (juce::Drawable& drawable, int placement);

    void setPlacement (int newPlacement);
    void resized() override;
    void paint (juce::Graphics& g) override;

    juce::Drawable& drawable;
    int placement;
    juce::AffineTransform transform;
};

/** A vector picture of the registry, buffered to an image so repaints copy pixels. The drawing
    is parsed once per process (see the picture cache in Images.cpp). */
class SVGImage : public juce::Component
{
public:
    SVGImage (const juce::String& resourceName, const juce::String& group);
    /** Empty: for DynamicImage, which loads through loadFromResource. */
    SVGImage();
    ~SVGImage() override;

    /** Parses the resource's bytes; false (and the image stays empty) when they hold no SVG. */
    bool loadFromResource (const Binaries::BinaryInfo& info);

    void setPlacement (int newPlacement);
    void resized() override;

    bool hasDrawing() const { return drawable != nullptr; }
    SVGPainter* getPainter() const { return dynamic_cast<SVGPainter*> (painterHolder.comp.get()); }

    int placement = juce::RectanglePlacement::stretchToFit;
    /** Shared with every other picture of the same file in the process; only drawn. */
    std::shared_ptr<juce::Drawable> drawable;
    // After the drawable: destroyed first, as the painter only points at the drawable.
    OptionalComp painterHolder;

private:
    void makePainter();
};

/** An SVG or raster picture chosen by the name's ending (".svg", exact case). */
class DynamicImage : public juce::Component
{
public:
    DynamicImage (const Binaries::Resource& resource, int placement = juce::RectanglePlacement::stretchToFit);

    void resized() override;

    juce::Component* getChild() const { return child.get(); }

    int placement = juce::RectanglePlacement::stretchToFit;
    std::unique_ptr<juce::Component> child;
};

} // namespace Kelo::GUI
