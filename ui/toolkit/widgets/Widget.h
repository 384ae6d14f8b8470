#pragma once

#include "ui/toolkit/scheme/AssetScheme.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <string>

// Message thread only: layout, painting and the ancestor searches run inside JUCE's
// component callbacks.

namespace Kelo::GUI
{
/** The ancestor that an edit asks to update (the product editor, which re-renders the
    playback slots). */
class UpdateContainer
{
public:
    virtual ~UpdateContainer() = default;
    virtual void update() = 0;
};

namespace Utils
{
/** The ancestor whose size relative text heights and stroke widths scale with. */
class BoundsReference
{
public:
    virtual ~BoundsReference() = default;
    virtual juce::Rectangle<int> getReferenceBounds() = 0;
};

/** From the component's parent upward, the first BoundsReference's bounds; with none, the
    size of the outermost ancestor (or of the component itself when it has no parent). */
juce::Rectangle<int> getReferenceBounds (const juce::Component& component);
} // namespace Utils

/** Calls update on the nearest UpdateContainer among the component's ancestors (not the
    component itself); nothing without one. */
void requestUpdate (const juce::Component& component);

/** juce::RectanglePlacement flags of a layout entry's placement word; anything that is not
    one of the nine words (exact case) stretches. */
int getPlacementFlags (const std::string& word);

/** Gives the component the integer bounds nearest to area and a scale transform that maps
    them exactly onto area. With a rounded width or height of 0 only the bounds are set.
    Non-finite coordinates count as 0. */
void setBoundsPrecise (juce::Component& component, juce::Rectangle<float> area);

/** Places the component at fractions of area (in its parent's coordinates), fitted with the
    placement flags at the aspect ratio (width / height) unless the flags stretch. An area or
    relative size that is not positive (or not finite) leaves the component untouched. */
void setRelativeBounds (juce::Component& component, juce::Rectangle<float> area,
                        juce::Point<float> relativePosition, juce::Point<float> relativeSize,
                        int placementFlags, double aspectRatio);

/** The whole of area, stretched: the usual way to make a child fill its parent. */
void fillArea (juce::Component& component, juce::Rectangle<float> area);

/** Applies every item's computed bounds with setBoundsPrecise, nested boxes included; call it
    after juce::FlexBox::performLayout. */
void applyFlexBoxBounds (juce::FlexBox& box);

/** Base of the toolkit's and editor's components: knows its scheme and places children by
    layout-entry name. Takes no clicks itself while its children do. */
class Widget : public juce::Component
{
public:
    Widget();
    ~Widget() override;

    /** Places child (which must have a parent) from this widget's layout entry of that name. */
    void placeChild (juce::Component& child, const std::string& entryName);

    void parentHierarchyChanged() override;

    AssetScheme::Scheme scheme { *this };
};

namespace Generic
{
/** Fills itself with a scheme colour (or a fixed colour when the name is empty). */
class SolidFill : public juce::Component
{
public:
    explicit SolidFill (std::string colourName);
    ~SolidFill() override;

    void paint (juce::Graphics& g) override;

    juce::Colour colour;
    std::string name;
    AssetScheme::Scheme scheme { *this };
};

/** Fills itself with a scheme colour and draws a 2-pixel outline in 0xff323262. */
class SolidFillStroke : public juce::Component
{
public:
    explicit SolidFillStroke (std::string colourName);
    ~SolidFillStroke() override;

    void paint (juce::Graphics& g) override;

    std::string name;
    AssetScheme::Scheme scheme { *this };
};
} // namespace Generic

} // namespace Kelo::GUI
