/*
 * Layout helpers, ancestor searches and the Widget base with two fill components. Every placement
 * is computed in floating point and ends in setBoundsPrecise, which sets the nearest integer
 * bounds plus a scale-and-translate transform that lands the component exactly on the float area.
 * setRelativeBounds turns fractions of an area into that area, fitting an aspect ratio with
 * RectanglePlacement unless the flags stretch; fillArea, applyFlexBoxBounds and Widget::placeChild
 * build on it. placeChild takes its fractions, placement word and aspect ratio from the scheme's
 * layout entry of the given name.
 */
#include "ui/toolkit/widgets/Widget.h"

#include <cmath>
#include <utility>

namespace Kelo::GUI
{
namespace
{
template <typename T>
T finiteOrZero (T v)
{
    // NaN and infinities become 0 so rounding and the size checks below see plain numbers.
    return std::isfinite (v) ? v : T (0);
}
} // namespace

namespace Utils
{
juce::Rectangle<int> getReferenceBounds (const juce::Component& component)
{
    for (auto* p = component.getParentComponent(); p != nullptr; p = p->getParentComponent())
        if (auto* ref = dynamic_cast<BoundsReference*> (p))
            return ref->getReferenceBounds();

    // With no BoundsReference the climb goes to the root, which is the component itself when it
    // has no parent.
    auto* top = &component;
    while (top->getParentComponent() != nullptr)
        top = top->getParentComponent();

    return { 0, 0, top->getWidth(), top->getHeight() };
}
} // namespace Utils

void requestUpdate (const juce::Component& component)
{
    for (auto* p = component.getParentComponent(); p != nullptr; p = p->getParentComponent())
    {
        if (auto* container = dynamic_cast<UpdateContainer*> (p))
        {
            container->update();
            return;
        }
    }
}

int getPlacementFlags (const std::string& word)
{
    using P = juce::RectanglePlacement;
    static const std::pair<const char*, int> words[] = {
        { "centre", P::xMid | P::yMid },       { "topMid", P::xMid | P::yTop },
        { "topLeft", P::xLeft | P::yTop },     { "midLeft", P::xLeft | P::yMid },
        { "topRight", P::xRight | P::yTop },   { "midRight", P::xRight | P::yMid },
        { "bottomMid", P::xMid | P::yBottom }, { "bottomLeft", P::xLeft | P::yBottom },
        { "bottomRight", P::xRight | P::yBottom }, { "stretch", P::stretchToFit },
    };

    // Exact, case-sensitive string compare over the table in order.
    for (auto& [w, flags] : words)
        if (word == w)
            return flags;

    return P::stretchToFit;
}

void setBoundsPrecise (juce::Component& component, juce::Rectangle<float> area)
{
    const float x = finiteOrZero (area.getX()), y = finiteOrZero (area.getY());
    const float w = finiteOrZero (area.getWidth()), h = finiteOrZero (area.getHeight());

    const int ix = juce::roundToInt (x), iy = juce::roundToInt (y);
    // Example: area (10.4, 20.6, 99.6, 50.2) gives bounds (10, 21, 100, 50), scale (0.996, 1.004)
    // and translation (0.44, -0.484), which maps the bounds' corners back to (10.4, 20.6) and
    // (110, 70.8).
    const int iw = juce::roundToInt (w), ih = juce::roundToInt (h);

    // A zero rounded size would divide by zero in the scale, so only the bounds change and the
    // existing transform is kept.
    if (iw <= 0 || ih <= 0)
    {
        component.setBounds (ix, iy, iw, ih);
        return;
    }

    // Identity first, so the integer bounds are taken in the parent's plain coordinates.
    component.setTransform ({});
    component.setBounds (ix, iy, iw, ih);

    const float sx = w / (float) iw, sy = h / (float) ih;
    component.setTransform (juce::AffineTransform::scale (sx, sy)
                                .translated (x - (float) ix * sx, y - (float) iy * sy));
}

void setRelativeBounds (juce::Component& component, juce::Rectangle<float> area,
                        juce::Point<float> pos, juce::Point<float> size, int flags, double aspect)
{
    const double ax = finiteOrZero (area.getX()), ay = finiteOrZero (area.getY());
    const double aw = finiteOrZero (area.getWidth()), ah = finiteOrZero (area.getHeight());
    const double fx = finiteOrZero (pos.x), fy = finiteOrZero (pos.y);
    const double fw = finiteOrZero (size.x), fh = finiteOrZero (size.y);

    if (! (aw > 0.0) || ! (ah > 0.0) || ! (fw > 0.0) || ! (fh > 0.0))
        return;

    // Example: area (0, 0, 400, 200), position (0.25, 0.5) and size (0.5, 0.25) give dest (100,
    // 100, 200, 50).
    const juce::Rectangle<double> dest (ax + aw * fx, ay + ah * fy, aw * fw, ah * fh);

    if ((flags & juce::RectanglePlacement::stretchToFit) != 0)
    {
        setBoundsPrecise (component, dest.toFloat());
        return;
    }

    const double destRatio = dest.getWidth() / dest.getHeight();
    // One side of dest is enlarged so source has the wanted aspect ratio; RectanglePlacement then
    // scales it into dest. With dest 200x50 and aspect 1, source becomes 200x200 and centred flags
    // give 50x50 at (175, 100).
    double sw = dest.getWidth(), sh = dest.getHeight();

    // An aspect from a zero layout height arrives here as infinite or NaN.
    if (! std::isfinite (aspect) || aspect <= 0.0)
        sw = sh = 0.0; // no shape to fit: nothing sensible to show
    else if (aspect < destRatio)
        sh = dest.getWidth() / aspect;
    else if (aspect > destRatio)
        sw = dest.getHeight() * aspect;

    const juce::Rectangle<double> source (dest.getX(), dest.getY(), juce::jmax (0.0, sw), juce::jmax (0.0, sh));

    // An empty source would give appliedTo nothing to scale, so the component takes empty bounds
    // at dest's top-left.
    if (source.getWidth() <= 0.0 || source.getHeight() <= 0.0)
    {
        setBoundsPrecise (component, source.toFloat());
        return;
    }

    setBoundsPrecise (component, juce::RectanglePlacement (flags).appliedTo (source, dest).toFloat());
}

void fillArea (juce::Component& component, juce::Rectangle<float> area)
{
    setRelativeBounds (component, area, { 0.0f, 0.0f }, { 1.0f, 1.0f }, juce::RectanglePlacement::stretchToFit, 1.0);
}

void applyFlexBoxBounds (juce::FlexBox& box)
{
    for (auto& item : box.items)
    {
        // Items holding neither a component nor a nested box are skipped.
        if (item.associatedComponent != nullptr)
            setBoundsPrecise (*item.associatedComponent, item.currentBounds.toFloat());
        else if (item.associatedFlexBox != nullptr)
            applyFlexBoxBounds (*item.associatedFlexBox);
    }
}

//==============================================================================
Widget::Widget()
{
    setInterceptsMouseClicks (false, true);
}

Widget::~Widget()
{
    setLookAndFeel (nullptr);
    scheme.dropSubscription();
}

void Widget::parentHierarchyChanged()
{
    // Only the first lookup is kept: later moves in the hierarchy reuse the cached scheme.
    if (! scheme.isCached())
        scheme.findAndCache();
}

void Widget::placeChild (juce::Component& child, const std::string& entryName)
{
    const auto entry = scheme.get().getDims (entryName);
    const int placementFlags = getPlacementFlags (entry.placement);
    const float fx = entry.relX.getFraction(), fy = entry.relY.getFraction();
    const float fw = entry.relWidth.getFraction(), fh = entry.relHeight.getFraction();
    // A zero entry height makes this ratio infinite or NaN, which setRelativeBounds answers with
    // empty bounds.
    const double aspect = (double) entry.width / (double) entry.height;

    auto* parent = child.getParentComponent();
    if (parent == nullptr)
        return;

    // The fractions are of the parent's whole local area, whatever this widget's own bounds are.
    setRelativeBounds (child, { 0.0f, 0.0f, (float) parent->getWidth(), (float) parent->getHeight() },
                       { fx, fy }, { fw, fh }, placementFlags, aspect);
}

//==============================================================================
namespace Generic
{
SolidFill::SolidFill (std::string colourName) : name (std::move (colourName)) {}

SolidFill::~SolidFill()
{
    scheme.dropSubscription();
}

void SolidFill::paint (juce::Graphics& g)
{
    // An empty name paints the fixed colour member instead of asking the scheme.
    g.setColour (name.empty() ? colour : scheme.get().getColour (name));
    g.fillRect (getLocalBounds().toFloat());
}

SolidFillStroke::SolidFillStroke (std::string colourName) : name (std::move (colourName)) {}

SolidFillStroke::~SolidFillStroke()
{
    scheme.dropSubscription();
}

void SolidFillStroke::paint (juce::Graphics& g)
{
    const auto bounds = getLocalBounds().toFloat();
    g.setColour (scheme.get().getColour (name));
    g.fillRect (bounds);
    g.setColour (juce::Colour (0xff323262));
    // The outline lies inside the bounds, over the fill's edge.
    g.drawRect (bounds, 2.0f);
}
} // namespace Generic

} // namespace Kelo::GUI
