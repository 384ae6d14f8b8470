// The header and its about popup in a real editor: placement, the controls' parameters and undo
// steps, opening and closing the popup through the about flag, and the links it opens.
#include "core/links/Addresses.h"
#include "core/links/Launcher.h"
#include "tests/ui/editor/pianoroll/EditorTestSupport.h"
#include "tests/ui/toolkit/ControlsTestSupport.h"
#include "ui/editor/header/ArpHeader.h"

#include <vector>

using namespace Kelo;
using namespace Kelo::Test;
using Kelo::GUI::Plugins::OrvexArp::Modules::ArpHeader;
using Kelo::GUI::Plugins::OrvexArp::Popups::LogoPopup;
using Kelo::GUI::Plugins::OrvexArp::Socials;

namespace
{
/** The header in a real editor (1000 x 1000: one root layout unit is one pixel), placed where
    the main panel places it, inside the host frame that holds the undo history. */
struct HeaderFixture : EditorFixture
{
    HeaderFixture()
    {
        frame = std::make_unique<HostFrame> (state, 1000);
        makeHeader();
    }

    ~HeaderFixture() override { header.reset(); }

    void makeHeader()
    {
        header = std::make_unique<ArpHeader> (state);
        main().addAndMakeVisible (*header);
        main().placeChild (*header, "ArpHeader");
    }

    GUI::Plugins::OrvexArp::Editor& editor() { return frame->editor; }

    /** The bounds of c in the editor's coordinates. */
    juce::Rectangle<float> inEditor (juce::Component& c)
    {
        return editor().getLocalArea (&c, c.getLocalBounds().toFloat());
    }

    void click (juce::Component& c, int button = Mouse::left)
    {
        Mouse mouse (c);
        const auto at = c.getLocalBounds().getCentre().toFloat();
        mouse.down (at, button);
        mouse.up (at, button);
    }

    /** Clicks the maker logo and waits until the popup has moved into the editor. */
    LogoPopup& openAbout()
    {
        click (header->makerLogo.toggle.toggle);
        EXPECT_TRUE (state.about);
        EXPECT_TRUE (runMessageLoopUntil ([&] { return header->aboutSlot.getCatcher() != nullptr; }, 10000));
        return *header->getAboutPopup();
    }

    /** What a press at p (editor coordinates) would land on. */
    juce::Component* hit (juce::Point<float> p) { return editor().getComponentAt (p.roundToInt()); }

    std::unique_ptr<ArpHeader> header;
};

void expectNear (juce::Rectangle<float> actual, juce::Rectangle<float> expected, const char* what)
{
    EXPECT_NEAR (actual.getX(), expected.getX(), 1.0f) << what;
    EXPECT_NEAR (actual.getY(), expected.getY(), 1.0f) << what;
    EXPECT_NEAR (actual.getWidth(), expected.getWidth(), 1.0f) << what;
    EXPECT_NEAR (actual.getHeight(), expected.getHeight(), 1.0f) << what;
}

/** Records every link handed to the system browser instead of starting one. */
struct LinkRecorder
{
    std::vector<juce::String> opened;
    Links::ScopedLauncher scope { [this] (const juce::URL& u) {
        opened.push_back (u.toString (true));
        return true;
    } };
};

Links::Addresses testAddresses()
{
    Links::Addresses a;
    a.versionServer = {};
    a.homePage = "https://home.example.test/";
    a.shop = "https://home.example.test/shop";
    a.downloadFolder = "https://files.example.test/get/";
    a.facebook = "https://facebook.example.test/maker";
    a.instagram = "https://instagram.example.test/maker";
    a.linkedIn = "https://linkedin.example.test/maker";
    a.youtube = "http://youtube.example.test/maker";
    a.discord = "https://discord.example.test/invite";
    return a;
}
} // namespace

TEST_F (HeaderFixture, ChildrenSitAtTheirLayoutEntries)
{
    EXPECT_EQ (header->getBounds(), juce::Rectangle<int> (0, 0, 1000, 70));

    // Rows of the header's entries are in its units: 70 pixels for 70 units of height.
    expectNear (inEditor (header->back), { 0, 0, 1000, 70 }, "back");
    expectNear (inEditor (header->preset), { 250, 10, 500, 50 }, "preset");
    expectNear (inEditor (header->swingKnob), { 210, 0, 80, 80 }, "swing knob");
    expectNear (inEditor (header->swingText), { 120, -3, 80, 80 }, "swing text");
    expectNear (inEditor (header->swingRef), { 272, 13, 100, 50 }, "swing reference");
    expectNear (inEditor (header->divider), { 185, 38, 150, 2 }, "divider");
    // Entries in the header's units of 1000 x 70, one pixel each at this size.
    expectNear (inEditor (header->tempo), { 670, 23.1f, 200, 28 }, "tempo");
    expectNear (inEditor (header->productLogo), { 15, 10.15f, 90, 52.5f }, "product logo");
    expectNear (inEditor (header->makerLogo), { 810, 19.6f, 160, 34.3f }, "maker logo");

    // The preset's own children: the button in its middle half, the arrows in the selector's
    // units of 500 x 50, reaching above and below it.
    auto& p = header->preset;
    expectNear (inEditor (p.button), { 375, 22.5f, 250, 25 }, "preset button");
    expectNear (inEditor (p.next), { 583.3f, -20, 86.7f, 115 }, "next");
    expectNear (inEditor (p.prev), { 333.3f, -20, 86.7f, 115 }, "prev");

    EXPECT_EQ (p.next.display.getImages().off.name, "ArpNextArrowOff.svg");
    EXPECT_EQ (p.next.display.getImages().pressedOff.name, "ArpNextArrowPressed.svg");
    EXPECT_EQ (p.prev.display.getImages().hoverOff.name, "ArpPrevArrowHover.svg");
    EXPECT_EQ (p.button.name.label.relativeHeight, 0.025f);

    // Both logos show one picture whatever their state.
    for (int i = 0; i < 6; ++i)
    {
        EXPECT_NE (header->productLogo.toggle.display.getImage (i), nullptr);
        EXPECT_NE (header->makerLogo.toggle.display.getImage (i), nullptr);
    }
    for (auto* images : { &header->productLogo.toggle.display.getImages(), &header->makerLogo.toggle.display.getImages() })
        for (auto* r : { &images->on, &images->off, &images->hoverOn, &images->hoverOff, &images->pressedOn, &images->pressedOff })
            EXPECT_EQ (r->name, images->on.name);
    EXPECT_EQ (header->productLogo.toggle.display.getImages().on.name, "OrvexLogo.png");
    EXPECT_EQ (header->makerLogo.toggle.display.getImages().on.name, "BrinlodeLogo.svg");

    saveSnapshot (*header, "header-1000");
    EXPECT_TRUE (warnings.isEmpty()) << warnings.joinIntoString ("\n");
}

TEST_F (HeaderFixture, SwingIsOneUndoStepPerDragAndItsValueShowsAtTheSwingValueEntry)
{
    auto& swing = state.livePatterns.live.transport.swing.get();
    ASSERT_EQ (swing.get(), 0);
    storeSetup();

    auto& slider = header->swingKnob.slider;
    Mouse mouse (slider);
    const auto at = slider.getLocalBounds().getCentre().toFloat();
    auto e = makeMouseEvent (slider, at);
    header->swingTooltip.mouseDown (e); // the tooltip listens to the knob's presses
    mouse.down (at);
    mouse.drag (at + juce::Point<float> (0.0f, -40.0f));
    mouse.drag (at + juce::Point<float> (0.0f, -80.0f));
    mouse.up (at + juce::Point<float> (0.0f, -80.0f));

    const auto dragged = swing.get();
    EXPECT_GT (dragged, 0);
    EXPECT_EQ (undoSteps(), juce::StringArray ({ "Init", "Setup", "Swing" }));
    frame->manager.undo();
    EXPECT_EQ (swing.get(), 0) << "undo brings the swing back";
    frame->manager.redo();
    EXPECT_EQ (swing.get(), dragged);

    // Placed by the header: "SwingValue" as fractions of its parent entry over the editor,
    // in the editor's coordinates from the start, not centred over the knob.
    const juce::Rectangle<float> expected (1000 * 105 / 470.0f, 1000 * 50 / 750.0f, 1000 * 23 / 470.0f, 1000 * 30 / 750.0f);
    ASSERT_NE (header->swingTooltip.getValueLabel(), nullptr);
    EXPECT_TRUE (header->swingTooltip.placedByOwner);
    auto& popup = header->swingTooltip.popup;
    expectNear (popup.getBounds().toFloat().transformedBy (popup.getTransform()), expected, "swing value");
    ASSERT_TRUE (runMessageLoopUntil ([&] { return header->swingTooltip.popup.getParentComponent() == &editor(); }, 10000));
    expectNear (inEditor (header->swingTooltip.popup), expected, "swing value shown");
    saveSnapshot (editor(), "header-swing-value-1000");
}

TEST_F (HeaderFixture, TempoAndSwingReferenceEditTheTransport)
{
    auto& transport = state.livePatterns.live.transport;
    storeSetup();

    // The tempo is the editor's own: it changes, and makes no undo step.
    const float before = transport.bpm.getBpm();
    auto& pad = header->tempo.slider.slider;
    Mouse mouse (pad);
    const auto at = pad.getLocalBounds().getCentre().toFloat();
    mouse.down (at);
    mouse.drag (at + juce::Point<float> (0.0f, -30.0f));
    mouse.up (at + juce::Point<float> (0.0f, -30.0f));
    EXPECT_NE (transport.bpm.getBpm(), before);
    EXPECT_EQ (undoSteps(), juce::StringArray ({ "Init", "Setup" }));

    // The reference's pad lists the choices of the host parameter; one choice is one undo step.
    const auto choices = header->swingRef.connector.getMenuChoices().children;
    juce::StringArray texts;
    for (const auto& c : choices)
        texts.add (c.text);
    texts.sort (false);
    EXPECT_EQ (texts, juce::StringArray ({ "1/2", "1/4", "1/8" }));
    for (const auto& c : choices)
        if (c.text == "1/2")
            GUI::DropDownMenu::getFuncFor (c, Kelo::Ref (header->swingRef.button)) ();
    EXPECT_EQ (transport.swingRef.get().getIndex(), 2);
    EXPECT_EQ (undoSteps(), juce::StringArray ({ "Init", "Setup", "1/2" }));
    EXPECT_TRUE (runMessageLoopUntil ([&] { return header->swingRef.value.text == "1/2"; }, 10000));
}

TEST_F (HeaderFixture, TheMakerLogoOpensTheAboutPopupAndAClickOutsideClosesIt)
{
    EXPECT_EQ (header->getAboutPopup(), nullptr);
    const auto stepsBefore = undoSteps();

    auto& popup = openAbout();
    EXPECT_EQ (undoSteps(), stepsBefore) << "the about flag is no edit of the state";
    EXPECT_EQ (header->aboutSlot.getParentComponent(), &editor());
    expectNear (header->aboutSlot.getBoundsInParent().toFloat(), { 150, 100, 700, 700 }, "popup");
    EXPECT_EQ (popup.version.text, "Version 1.0.3");
    EXPECT_EQ (popup.version.text, juce::String ("Version ") + JucePlugin_VersionString);
    EXPECT_TRUE (header->makerLogo.toggle.toggle.getValue());

    // Inside the panel, gaps included, every press stays in the popup.
    for (auto p : { juce::Point<float> (160, 110), juce::Point<float> (500, 450), juce::Point<float> (380, 640),
                    juce::Point<float> (840, 790) })
    {
        auto* c = hit (p);
        ASSERT_NE (c, nullptr);
        EXPECT_TRUE (c == &popup || popup.isParentOf (c)) << p.toString();
    }

    // Outside it, the logo included, the press lands on the catcher.
    auto* catcher = header->aboutSlot.getCatcher();
    ASSERT_NE (catcher, nullptr);
    for (auto p : { juce::Point<float> (50, 50), juce::Point<float> (890, 36), juce::Point<float> (500, 900) })
        EXPECT_EQ (hit (p), catcher) << p.toString();

    // The press deletes the catcher: no release follows on it.
    catcher->mouseDown (makeMouseEvent (*catcher, { 10.0f, 10.0f }));
    EXPECT_EQ (header->getAboutPopup(), nullptr);
    EXPECT_FALSE (state.about);
    EXPECT_TRUE (runMessageLoopUntil ([&] { return ! header->makerLogo.toggle.toggle.getValue(); }, 10000));
    pollListenersNow();
    EXPECT_EQ (header->getAboutPopup(), nullptr);
    EXPECT_EQ (header->aboutSlot.getCatcher(), nullptr);

    // One click on the logo opens it again.
    openAbout();
    EXPECT_NE (header->getAboutPopup(), nullptr);
}

TEST_F (HeaderFixture, AnEditorClosedWithThePopupOpenLeavesTheNextOneClosed)
{
    openAbout();
    EXPECT_TRUE (state.about);

    header.reset();
    frame.reset();
    EXPECT_FALSE (state.about);

    frame = std::make_unique<HostFrame> (state, 1000);
    makeHeader();
    pollListenersNow();
    EXPECT_EQ (header->getAboutPopup(), nullptr);
    EXPECT_FALSE (header->makerLogo.toggle.toggle.getValue());
}

TEST_F (HeaderFixture, EveryLinkButtonOpensItsAddressOncePerClickAndThePopupStays)
{
    const Links::ScopedAddresses addresses (testAddresses());
    LinkRecorder links;
    auto& popup = openAbout();
    storeSetup();

    EXPECT_EQ (popup.website.label.text, "home.example.test");
    EXPECT_EQ (popup.manual.label.text, "View Manual");

    struct Case
    {
        juce::Component* button;
        const char* address;
    };
    const Case cases[] = {
        { &popup.website.button.toggle, "https://home.example.test/" },
        { &popup.manual.button.toggle, "https://files.example.test/get/OrvexArpManual.pdf" },
        { &popup.socials.toggles[Socials::facebook], "https://facebook.example.test/maker" },
        { &popup.socials.toggles[Socials::instagram], "https://instagram.example.test/maker" },
        { &popup.socials.toggles[Socials::linkedIn], "https://linkedin.example.test/maker" },
        { &popup.socials.toggles[Socials::youtube], "http://youtube.example.test/maker" },
        { &popup.socials.toggles[Socials::discord], "https://discord.example.test/invite" },
    };

    for (const auto& c : cases)
    {
        links.opened.clear();
        // The press reaches the button through the popup: nothing lies over it.
        const auto centre = editor().getLocalArea (c.button, c.button->getLocalBounds().toFloat()).getCentre();
        EXPECT_EQ (hit (centre), c.button) << c.address;

        click (*c.button);
        EXPECT_EQ (links.opened, std::vector<juce::String> { c.address });
        EXPECT_EQ (header->getAboutPopup(), &popup);
        EXPECT_TRUE (state.about);
    }

    EXPECT_EQ (undoSteps(), juce::StringArray ({ "Init", "Setup" })) << "opening a link is no edit";
    saveSnapshot (editor(), "about-popup-links-1000");
}

TEST_F (HeaderFixture, AddressesThatAreNotWebLinksAreNeverHandedOn)
{
    auto a = testAddresses();
    a.facebook = "file:///etc/passwd";
    a.instagram = "javascript:alert(1)";
    a.linkedIn = "ftp://files.example.test/x";
    a.youtube = "https://";
    a.discord = {};
    a.homePage = "smb://home.example.test/";
    a.downloadFolder = "/usr/share/doc/";
    const Links::ScopedAddresses addresses (a);
    LinkRecorder links;
    auto& popup = openAbout();

    for (auto& toggle : popup.socials.toggles)
        click (toggle);
    click (popup.website.button.toggle);
    click (popup.manual.button.toggle);

    EXPECT_TRUE (links.opened.empty()) << links.opened.front();
    EXPECT_EQ (header->getAboutPopup(), &popup);
}

TEST_F (HeaderFixture, SocialIconsLieUnderTheirClickAreasAtTheirEntries)
{
    auto& popup = openAbout();
    auto& socials = popup.socials;
    // Entries are in their parent entry's units: at 1000 x 1000 one unit is one pixel.
    expectNear (inEditor (socials), { 150 + 160, 100 + 620, 800, 300 }, "socials");

    const auto area = inEditor (socials);
    const float x[] = { 10, 80, 150, 220, 310 }, y[] = { 0, 0, 0, 0, -11 }, w[] = { 40, 40, 40, 60, 50 },
                h[] = { 40, 40, 40, 40, 50 };
    for (int i = 0; i < Socials::numServices; ++i)
    {
        const juce::Rectangle<float> expected (area.getX() + area.getWidth() * x[i] / 800.0f,
                                               area.getY() + area.getHeight() * y[i] / 300.0f,
                                               area.getWidth() * w[i] / 800.0f, area.getHeight() * h[i] / 300.0f);
        expectNear (inEditor (socials.icons[(size_t) i]), expected, Socials::getEntryName (i));
        expectNear (inEditor (socials.toggles[(size_t) i]), expected, Socials::getEntryName (i));
        EXPECT_GT (socials.getIndexOfChildComponent (&socials.toggles[(size_t) i]),
                   socials.getIndexOfChildComponent (&socials.icons[(size_t) i]));
    }

    saveSnapshot (popup, "about-popup-700");
    EXPECT_TRUE (warnings.isEmpty()) << warnings.joinIntoString ("\n");
}
