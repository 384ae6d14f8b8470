/*
 * Tests the helpers that turn fractional or floating-point layout areas into component placement.
 * Most results are checked with placedArea, which combines a component's integer bounds with its
 * transform to give the area it really covers. That makes one check work both for
 * setBoundsPrecise's rounded bounds plus a correcting transform and for the callers built on it,
 * setRelativeBounds and Widget::placeChild. Other tests cover finding the nearest ancestor that
 * provides the update and bounds-reference interfaces, applying flexbox results to nested boxes,
 * and painting solid fills in a scheme colour.
 */
#include "ToolkitTestSupport.h"

#include "ui/toolkit/widgets/Widget.h"

#include <gtest/gtest.h>

#include <limits>

using namespace Kelo;
using namespace Kelo::GUI;
using Kelo::Test::testGroup;

namespace
{
/** Where the component really lies in its parent: its bounds through its transform. */
juce::Rectangle<float> placedArea (const juce::Component& c)
{
    // The transform is applied in parent space after the bounds: for example, bounds (3, 4, 10,
    // 20) under a translation of (1, 1) would cover (4, 5, 10, 20).
    return c.getBounds().toFloat().transformedBy (c.getTransform());
}

// The 1e-3 tolerance absorbs float rounding in the transform's scale and offset.
void expectArea (const juce::Rectangle<float>& actual, const juce::Rectangle<float>& expected)
{
    EXPECT_NEAR (actual.getX(), expected.getX(), 1.0e-3f);
    EXPECT_NEAR (actual.getY(), expected.getY(), 1.0e-3f);
    EXPECT_NEAR (actual.getWidth(), expected.getWidth(), 1.0e-3f);
    EXPECT_NEAR (actual.getHeight(), expected.getHeight(), 1.0e-3f);
}
} // namespace

TEST (PlacementWords, EachWordGivesItsRectanglePlacementFlags)
{
    // The numbers are juce::RectanglePlacement flags: for example, centre is xMid 4 plus yMid 32,
    // giving 36, and topLeft is xLeft 1 plus yTop 8, giving 9. Matching is exact in case and
    // spacing, so any other word, including the empty one, gives stretchToFit, 64.
    const std::pair<const char*, int> cases[] = {
        { "centre", 36 },      { "topMid", 12 },    { "topLeft", 9 },     { "midLeft", 33 },
        { "topRight", 10 },    { "midRight", 34 },  { "bottomMid", 20 },  { "bottomLeft", 17 },
        { "bottomRight", 18 }, { "stretch", 64 },   { "", 64 },           { "Centre", 64 },
        { "center", 64 },      { "centre ", 64 },
    };
    for (auto& [word, flags] : cases)
    {
        SCOPED_TRACE (word);
        EXPECT_EQ (getPlacementFlags (word), flags);
    }
}

TEST (SetBoundsPrecise, IntegerBoundsPlusATransformCoverTheFloatRectangle)
{
    struct Case
    {
        const char* name;
        juce::Rectangle<float> area;
        juce::Rectangle<int> bounds;
        bool transformed;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    // Cases marked transformed expect the float area to be covered through a new transform; the
    // others expect only integer bounds, with the earlier transform left as it was.
    const Case cases[] = {
        // 150.5 rounds to the even 150; the transform stretches it back.
        { "half pixel width", { 75.25f, 0.0f, 150.5f, 200.0f }, { 75, 0, 150, 200 }, true },
        // The height rounds to 0: bounds only, transform untouched.
        { "height rounds to zero", { 10.5f, 2.5f, 99.5f, 0.4f }, { 10, 2, 100, 0 }, false },
        { "whole pixels", { 3.0f, 4.0f, 10.0f, 20.0f }, { 3, 4, 10, 20 }, true },
        // Non-finite values reaching the layout count as 0.
        { "NaN width", { 5.0f, 5.0f, nan, 10.0f }, { 5, 5, 0, 10 }, false },
        { "infinite x", { inf, 5.0f, 10.0f, 10.0f }, { 0, 5, 10, 10 }, true },
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        juce::Component parent, child;
        parent.setSize (400, 400);
        parent.addAndMakeVisible (child);
        // A transform that is not the identity is set first, so the test can tell whether
        // setBoundsPrecise replaced it or left it alone.
        const auto before = juce::AffineTransform::translation (1.0f, 1.0f);
        child.setTransform (before);

        setBoundsPrecise (child, c.area);

        EXPECT_EQ (child.getBounds(), c.bounds);
        if (c.transformed)
        {
            auto expected = c.area;
            // With an infinite x the bounds start at 0, so the expected area is moved to x 0
            // before it is compared.
            if (! std::isfinite (expected.getX()))
                expected.setX (0.0f);
            expectArea (placedArea (child), expected);
        }
        else
        {
            // Unchanged means the exact translation set before the call, not the identity.
            EXPECT_TRUE (child.getTransform() == before);
        }
    }
}

TEST (SetRelativeBounds, FractionsOfTheAreaFittedByPlacement)
{
    using P = juce::RectanglePlacement;
    struct Case
    {
        const char* name;
        juce::Rectangle<float> area;
        juce::Point<float> pos, size;
        int flags;
        double aspect;
        juce::Rectangle<float> expected;
    };
    // Aspect is width over height: at 2.0 in a 300 square the fit is 300 x 150, and centring gives
    // y = (300 - 150) / 2 = 75. At 0.5 the fit is 150 x 300, and bottomRight puts it at x = 300 -
    // 150 = 150. In the offset area, x = 10 + 0.5 * 100 = 60 and the size is 0.5 * 100 = 50.
    const Case cases[] = {
        // 0.25 * 301 = 75.25, 0.5 * 301 = 150.5
        { "stretch", { 0, 0, 301, 200 }, { 0.25f, 0.0f }, { 0.5f, 1.0f }, P::stretchToFit, 0.5, { 75.25f, 0, 150.5f, 200 } },
        // 2:1 in a square of 300: 300 x 150, centred vertically.
        { "centre", { 0, 0, 300, 300 }, { 0, 0 }, { 1, 1 }, 36, 2.0, { 0, 75, 300, 150 } },
        { "topLeft", { 0, 0, 300, 300 }, { 0, 0 }, { 1, 1 }, 9, 2.0, { 0, 0, 300, 150 } },
        { "bottomRight tall", { 0, 0, 300, 300 }, { 0, 0 }, { 1, 1 }, 18, 0.5, { 150, 0, 150, 300 } },
        { "midLeft tall", { 0, 0, 300, 300 }, { 0, 0 }, { 1, 1 }, 33, 0.5, { 0, 0, 150, 300 } },
        { "area offset", { 10, 20, 100, 100 }, { 0.5f, 0.5f }, { 0.5f, 0.5f }, 64, 1.0, { 60, 70, 50, 50 } },
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        juce::Component parent, child;
        parent.addAndMakeVisible (child);
        setRelativeBounds (child, c.area, c.pos, c.size, c.flags, c.aspect);
        expectArea (placedArea (child), c.expected);
    }
}

TEST (SetRelativeBounds, EmptyOrNonFiniteInputsLeaveTheComponentAlone)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case
    {
        const char* name;
        juce::Rectangle<float> area;
        juce::Point<float> size;
    };
    // In each case the area or the relative size is empty, negative or NaN, so the earlier bounds
    // (1, 2, 3, 4) must survive unchanged.
    const Case cases[] = {
        { "zero-width area", { 0, 0, 0, 100 }, { 1, 1 } },
        { "zero-height area", { 0, 0, 100, 0 }, { 1, 1 } },
        { "zero relative width", { 0, 0, 100, 100 }, { 0, 1 } },
        { "negative relative height", { 0, 0, 100, 100 }, { 1, -1 } },
        { "NaN relative width", { 0, 0, 100, 100 }, { nan, 1 } },
        { "NaN area", { 0, 0, nan, 100 }, { 1, 1 } },
    };
    for (auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        juce::Component child;
        child.setBounds (1, 2, 3, 4);
        setRelativeBounds (child, c.area, { 0, 0 }, c.size, 64, 1.0);
        EXPECT_EQ (child.getBounds(), juce::Rectangle<int> (1, 2, 3, 4));
    }
}

TEST (PlaceChild, EntriesOfTheSchemePlaceChildrenInTheirParent)
{
    TK::FakeEditor editor (301, 200);
    editor.getScheme().dims.addFile ("Layout.json", testGroup);
    Widget panel;
    editor.addAndMakeVisible (panel);
    panel.setBounds (editor.getLocalBounds());

    juce::Component child;
    panel.addAndMakeVisible (child);

    panel.placeChild (child, "HalfColumn");
    // As in setBoundsPrecise, the integer bounds are rounded and a transform stretches them over
    // the exact 75.25-wide offset and 150.5 width.
    EXPECT_EQ (child.getBounds(), juce::Rectangle<int> (75, 0, 150, 200));
    expectArea (placedArea (child), { 75.25f, 0.0f, 150.5f, 200.0f });

    // "centre" on a 100 x 50 entry (of 1000 x 1000) in a 300 x 600 parent: the destination is
    // 30 x 30, and the 2:1 rectangle inside it is 30 x 15, centred vertically.
    panel.setSize (300, 600);
    // The destination is 100 / 1000 * 300 = 30 wide and 50 / 1000 * 600 = 30 high; the 2:1 fit is
    // 30 x 15, so centring gives y = (30 - 15) / 2 = 7.5.
    panel.placeChild (child, "Centred");
    expectArea (placedArea (child), { 0.0f, 7.5f, 30.0f, 15.0f });
    // A capital C is no placement word: it stretches over the same destination.
    panel.placeChild (child, "WrongCase");
    expectArea (placedArea (child), { 0.0f, 0.0f, 30.0f, 30.0f });

    // An entry of zero height is skipped; so is a child without a parent.
    child.setBounds (1, 1, 1, 1);
    child.setTransform ({});
    // Bounds and transform were reset just before, so the unchanged 1 x 1 bounds show the
    // zero-height entry had no effect.
    panel.placeChild (child, "Flat");
    EXPECT_EQ (child.getBounds(), juce::Rectangle<int> (1, 1, 1, 1));
    juce::Component loose;
    panel.placeChild (loose, "HalfColumn");
    // The loose component keeps its default empty bounds.
    EXPECT_TRUE (loose.getBounds().isEmpty());
}

TEST (PlaceChild, WithoutASchemeEveryChildGoesToTheBottomRightCorner)
{
    juce::Component top;
    top.setSize (120, 80);
    Widget widget;
    top.addAndMakeVisible (widget);
    widget.setBounds (top.getLocalBounds());
    juce::Component child;
    widget.addAndMakeVisible (child);

    // The top component is a plain juce::Component with no scheme holder, so the entry is not
    // found; the child is expected at the corner (120, 80) with the parent's full 120 x 80 size.
    widget.placeChild (child, "AnyName");
    expectArea (placedArea (child), { 120.0f, 80.0f, 120.0f, 80.0f });
}

TEST (AncestorInterfaces, UpdateAndReferenceBoundsComeFromTheNearestAncestor)
{
    TK::FakeEditor editor (400, 300);
    juce::Component middle, leaf;
    middle.setSize (50, 50);
    middle.addAndMakeVisible (leaf);

    // Outside the editor: nothing is updated and the top-level component sets the size.
    requestUpdate (leaf);
    EXPECT_EQ (editor.updates, 0);
    EXPECT_EQ (Utils::getReferenceBounds (leaf), juce::Rectangle<int> (0, 0, 50, 50));
    EXPECT_EQ (Utils::getReferenceBounds (middle), juce::Rectangle<int> (0, 0, 50, 50));

    editor.addAndMakeVisible (middle);
    requestUpdate (leaf);
    // Once middle is under the editor, the request reaches it and the reference bounds become the
    // editor's 400 x 300.
    EXPECT_EQ (editor.updates, 1);
    EXPECT_EQ (Utils::getReferenceBounds (leaf), juce::Rectangle<int> (0, 0, 400, 300));

    // The component asking is not its own container.
    requestUpdate (editor);
    // The count stays 1: the search for a container starts above the asking component.
    EXPECT_EQ (editor.updates, 1);
}

TEST (FlexBoxBounds, ItemsAndNestedBoxesGetTheirComputedBounds)
{
    juce::Component parent, a, b, c;
    for (auto* comp : { &a, &b, &c })
        parent.addAndMakeVisible (*comp);

    juce::FlexBox inner;
    inner.flexDirection = juce::FlexBox::Direction::column;
    inner.items.add (juce::FlexItem (b).withFlex (1.0f));
    inner.items.add (juce::FlexItem (c).withFlex (1.0f));

    juce::FlexBox outer;
    outer.items.add (juce::FlexItem (a).withFlex (1.0f));
    outer.items.add (juce::FlexItem (inner).withFlex (2.0f));
    outer.items.add (juce::FlexItem().withFlex (1.0f));
    // The outer row splits 100 in the ratio 1:2:1, giving 25, 50 and 25; the inner column splits
    // the 50 height into 25 and 25. The last item has no component, so nothing is placed for it.
    outer.performLayout (juce::Rectangle<float> (0.0f, 0.0f, 100.0f, 50.0f));
    // One call places both the outer items and the items of the nested box.
    applyFlexBoxBounds (outer);

    expectArea (placedArea (a), { 0.0f, 0.0f, 25.0f, 50.0f });
    expectArea (placedArea (b), { 25.0f, 0.0f, 50.0f, 25.0f });
    expectArea (placedArea (c), { 25.0f, 25.0f, 50.0f, 25.0f });
}

TEST (SolidFills, PaintTheSchemeColourOrTransparentOutsideAHolder)
{
    TK::FakeEditor editor (40, 40);
    editor.getScheme().colors.addFile ("Colors.json", testGroup);
    Generic::SolidFill fill ("GridColor");
    Generic::SolidFillStroke stroke ("GridColor");
    for (auto* c : std::initializer_list<juce::Component*> { &fill, &stroke })
    {
        editor.addAndMakeVisible (*c);
        c->setBounds (0, 0, 20, 20);
    }

    // Fill and stroke interiors use the scheme's GridColor; the stroke's edge pixel at x 0 has a
    // colour of its own.
    EXPECT_EQ (TK::pixelAt (fill, 10, 10).getARGB(), 0xff785078u);
    EXPECT_EQ (TK::pixelAt (stroke, 10, 10).getARGB(), 0xff785078u);
    EXPECT_EQ (TK::pixelAt (stroke, 0, 10).getARGB(), 0xff323262u);

    Generic::SolidFill loose ("GridColor");
    loose.setSize (10, 10);
    // Without a scheme holder above it, the fill paints nothing, so the pixel's alpha is 0.
    EXPECT_EQ (TK::pixelAt (loose, 5, 5).getAlpha(), 0);

    // With an empty name, the colour set directly on the fill is the one painted.
    Generic::SolidFill fixed ("");
    fixed.colour = juce::Colours::red;
    fixed.setSize (10, 10);
    EXPECT_EQ (TK::pixelAt (fixed, 5, 5).getARGB(), 0xffff0000u);
}
