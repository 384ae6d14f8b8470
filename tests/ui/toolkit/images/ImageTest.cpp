/*
 * Checks the image components that draw pictures stored as resources under testGroup. DynamicImage
 * picks an SVGImage or an ImageComponent by the name's suffix, and the suffix check is
 * case-sensitive. Missing pictures warn through the sink, which the fixture collects. Decoded
 * pixels are shared between components that load the same file. DecodeAhead decodes pictures ahead
 * of time through a launcher that tests can replace; when launching or decoding fails, the
 * component decodes the picture itself without throwing.
 */
#include "tests/ui/toolkit/ToolkitTestSupport.h"

#include "ui/toolkit/images/Images.h"

#include <gtest/gtest.h>

#include <future>
#include <new>
#include <system_error>

using namespace Kelo;
using namespace Kelo::GUI;
using Kelo::Test::testGroup;

namespace
{
class Images : public testing::Test
{
protected:
    juce::StringArray warnings;
    // Collects every warning raised while a test runs.
    Helpers::ScopedWarningSink sink { [this] (const juce::String& m) { warnings.add (m); } };
};
} // namespace

TEST_F (Images, PicturesAreChosenByTheNameAndMissingOnesWarnOnce)
{
    struct Case
    {
        const char* name;
        bool isSvg;
        bool hasPicture;
        const char* warning;
    };
    // Made through DynamicImage, a drawing that does not parse warns as a missing resource does;
    // made directly it stays silent.
    const Case cases[] = {
        { "Wide.svg", true, true, nullptr },
        { "Dot.png", false, true, nullptr },
        // Not an SVG name: decoded as a raster image, which fails quietly.
        { "Upper.SVG", false, false, nullptr },
        { "Broken.svg", true, false, "Missing Resource: Broken.svg" },
        { "Gone.svg", true, false, "Missing Resource: Gone.svg" },
        { "Gone.png", false, false, "Missing image Gone.png" },
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // Cleared for each case, so exactly one entry means the picture warned once.
        warnings.clear();
        DynamicImage image ({ c.name, testGroup });
        ASSERT_NE (image.getChild(), nullptr);

        if (c.isSvg)
        {
            auto* svg = dynamic_cast<SVGImage*> (image.getChild());
            ASSERT_NE (svg, nullptr);
            EXPECT_EQ (svg->hasDrawing(), c.hasPicture);
        }
        else
        {
            auto* raster = dynamic_cast<ImageComponent*> (image.getChild());
            ASSERT_NE (raster, nullptr);
            EXPECT_EQ (raster->image.isValid(), c.hasPicture);
        }

        if (c.warning == nullptr)
            EXPECT_TRUE (warnings.isEmpty());
        else
            EXPECT_EQ (warnings, juce::StringArray (c.warning));
    }
}

TEST_F (Images, AnEmptyNameMakesNoChildAndNoWarning)
{
    DynamicImage image ({ "", testGroup });
    EXPECT_EQ (image.getChild(), nullptr);
    EXPECT_TRUE (warnings.isEmpty());
}

TEST_F (Images, DirectConstructorsWarnWithTheirOwnWords)
{
    ImageComponent missing ("Gone.png", testGroup);
    SVGImage missingSvg ("Gone.svg", testGroup);
    // A drawing that does not parse, made by name, stays empty without a warning and,
    // never told otherwise, keeps taking clicks.
    SVGImage broken ("Broken.svg", testGroup);
    // The raster and SVG constructors each word their warning differently.
    EXPECT_EQ (warnings, juce::StringArray ({ "Missing image Gone.png", "Missing Resource: Gone.svg" }));
    EXPECT_FALSE (broken.hasDrawing());
    bool self = false, children = false;
    broken.getInterceptsMouseClicks (self, children);
    // Unlike DynamicImage, which takes no clicks.
    EXPECT_TRUE (self);
}

TEST_F (Images, SharedDecodedPixelsForTheSameFile)
{
    ImageComponent a ("Dot.png", testGroup), b ("Dot.png", testGroup);
    ASSERT_TRUE (a.image.isValid());
    // The same pixel-data pointer means both components share one decode.
    EXPECT_EQ (a.image.getPixelData(), b.image.getPixelData());
}

TEST_F (Images, PicturesDecodedAheadAreTheFilesPixelsAndMissingOnesWarnOnlyWithTheirComponent)
{
    DecodeAhead ahead ({ "Dot.png", "Gone.png" }, testGroup);
    // A missing file makes no warning here; it warns only when a component asks for it.
    EXPECT_TRUE (warnings.isEmpty());

    ImageComponent a ("Dot.png", testGroup), b ("Dot.png", testGroup);
    ASSERT_TRUE (a.image.isValid());
    EXPECT_EQ (a.image.getPixelData(), b.image.getPixelData());

    const auto info = Binaries::getResource ("Dot.png", testGroup);
    // Decoding the resource here gives the reference the ahead-of-time pixels must match exactly.
    const auto inPlace = juce::ImageFileFormat::loadFrom (info.data, (size_t) info.size);
    ASSERT_EQ (a.image.getBounds(), inPlace.getBounds());
    ASSERT_EQ (a.image.getFormat(), inPlace.getFormat());
    for (int y = 0; y < inPlace.getHeight(); ++y)
        for (int x = 0; x < inPlace.getWidth(); ++x)
            ASSERT_EQ (a.image.getPixelAt (x, y).getARGB(), inPlace.getPixelAt (x, y).getARGB()) << x << "," << y;

    ImageComponent missing ("Gone.png", testGroup);
    EXPECT_EQ (warnings, juce::StringArray ("Missing image Gone.png"));
}

TEST_F (Images, ADecodeAheadThatCannotStartOrFailsOnItsThreadIsDoneByTheComponent)
{
    struct Case
    {
        const char* picture;
        const char* failure;
        Helpers::DecodeLauncher launcher;
    };
    const Case cases[] = {
        { "NoThread.png", "no thread can be started",
          [] (std::function<juce::Image()>) -> std::future<juce::Image> {
              throw std::system_error (std::make_error_code (std::errc::resource_unavailable_try_again));
          } },
        { "DecodeFails.png", "the decode thread runs out of memory",
          [] (std::function<juce::Image()>) {
              return std::async (std::launch::async, []() -> juce::Image { throw std::bad_alloc(); });
          } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.failure);
        int launches = 0;
        // Wraps each case's launcher to count how many decodes are started.
        Helpers::ScopedDecodeLauncher failing ([&] (std::function<juce::Image()> decode) {
            ++launches;
            return c.launcher (std::move (decode));
        });

        // As the editor's constructor, run from the host's createEditor, makes them.
        std::unique_ptr<ImageComponent> image;
        EXPECT_NO_THROW ({
            DecodeAhead ahead ({ c.picture }, testGroup);
            image = std::make_unique<ImageComponent> (c.picture, testGroup);
        });
        // Each case has its own picture name so that no earlier decode is reused. A count of 0
        // means one was.
        EXPECT_EQ (launches, 1) << "the picture was decoded before";
        EXPECT_TRUE (warnings.isEmpty());
        // If construction threw, the failed EXPECT_NO_THROW has already reported it, so the rest
        // of the case is skipped.
        if (image == nullptr)
            continue;

        EXPECT_TRUE (image->image.isValid());
        EXPECT_EQ (image->image.getBounds(), ImageComponent ("Dot.png", testGroup).image.getBounds());
    }
}

// The drawing is a red 2:1 rectangle: centred (36) it keeps its shape in a square, stretched
// (64) it fills it.
TEST_F (Images, PlacementFitsOrStretchesTheDrawing)
{
    DynamicImage centred ({ "Wide.svg", testGroup }, 36), stretched ({ "Wide.svg", testGroup }, 64);
    centred.setSize (100, 100);
    stretched.setSize (100, 100);

    // Centred in a 100 square, the 2:1 drawing spans 100 by 50 from y 25 to 75, so rows 10 and 90
    // stay clear while the stretched drawing covers them.
    EXPECT_EQ (TK::pixelAt (centred, 50, 10).getAlpha(), 0);
    EXPECT_EQ (TK::pixelAt (centred, 50, 50).getARGB(), 0xffff0000u);
    EXPECT_EQ (TK::pixelAt (centred, 50, 90).getAlpha(), 0);
    EXPECT_EQ (TK::pixelAt (stretched, 50, 10).getARGB(), 0xffff0000u);
    EXPECT_EQ (TK::pixelAt (stretched, 50, 90).getARGB(), 0xffff0000u);
    TK::saveSnapshot (centred, "svg-centred");

    auto* painter = dynamic_cast<SVGImage*> (centred.getChild())->getPainter();
    ASSERT_NE (painter, nullptr);
    EXPECT_EQ (painter->placement, 36);
}

TEST_F (Images, ImagesTakeNoClicksAndAlphaZeroDrawsNothing)
{
    DynamicImage image ({ "Dot.png", testGroup });
    bool self = true, children = true;
    image.getInterceptsMouseClicks (self, children);
    EXPECT_FALSE (self);
    EXPECT_FALSE (children);

    ImageComponent dot ("Dot.png", testGroup);
    dot.setSize (8, 8);
    // This first check shows the dot does draw, so the clear pixel that follows comes only from
    // the zero alpha.
    EXPECT_EQ (TK::pixelAt (dot, 4, 4).getARGB(), 0xff0000ffu);

    juce::Image target (juce::Image::ARGB, 8, 8, true);
    {
        juce::Graphics g (target);
        dot.setAlpha (0.0f);
        // paint is called directly, so it must honour the alpha itself.
        dot.paint (g);
    }
    EXPECT_EQ (target.getPixelAt (4, 4).getAlpha(), 0);
}

TEST_F (Images, ADrawingWithoutExtentIsPaintedUntransformed)
{
    juce::DrawableComposite empty;
    empty.setContentArea ({});
    SVGPainter painter (empty, 36);
    painter.setSize (50, 50);
    // A zero-size content area leaves nothing to scale from, and the painter keeps the identity
    // transform.
    EXPECT_TRUE (painter.transform.isIdentity());
}
