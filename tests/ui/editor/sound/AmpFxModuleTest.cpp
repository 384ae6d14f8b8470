/*
 * Tests the amp/FX sound page on a SoundPage, which is a product state and its editor with every
 * parameter indexed by path. Each knob and the delay's sync/free switch, pressed where its picture
 * is drawn, must change only its own parameter, in one host gesture and one named undo step. The
 * delay time control is rebuilt whenever the mode changes, whether from the switch or from the
 * state. Other tests check the switch picture against mode and mouse, where value tooltips open,
 * that snapshots follow the parameters, the stacking order of the panels, and that the delay
 * readout fits at three editor sizes.
 */
#include "tests/ui/editor/sound/SoundPagesTestSupport.h"
#include "ui/editor/bottom/BottomModuleHolder.h"
#include "ui/editor/bottom/SoundModule.h"

using namespace Kelo;
using namespace Kelo::Test;
using Kelo::GUI::Plugins::OrvexArp::Modules::AmpFxModule;
using Kelo::GUI::Plugins::OrvexArp::Modules::DelayTime;

namespace
{
/** The picture of a knob that the user aims at. */
juce::Component& pictureOf (GUI::Plugins::OrvexArp::ArpKnobNoLabel& k) { return k.face; }
// The visible part of each knob kind, kept apart from the slider surface that actually takes the
// mouse.
juce::Component& pictureOf (GUI::Plugins::OrvexArp::MiniArpKnob& k) { return k.knob; }

/** The picture a display shows (its opaque image). */
juce::String shownPicture (const GUI::Buttons::ImageToggleDisplay& display)
{
    const auto& i = display.getImages();
    // The array must follow the display's own numbering of getIndex. The index picks the image
    // resource, and its name is compared with the file names in the cases.
    const Binaries::Resource* order[] = { &i.on, &i.off, &i.pressedOn, &i.pressedOff, &i.hoverOn, &i.hoverOff };
    return order[display.getIndex()]->name;
}

void setMode (Audio::AnalogDelay::Params& delay, int index)
{
    // The choice index is turned into the parameter's normalised value and set notifying the host.
    // Listeners therefore see it like any outside change, and no undo entry is made.
    delay.mode.get().setValueNotifyingHost (delay.mode.get().convertTo0to1 ((float) index));
}
} // namespace

TEST (AmpFxPage, EachControlEditsOnlyItsOwnParameterInOneGestureAndOneNamedUndoStep)
{
    struct Case
    {
        const char* what;
        int mode; // of the delay while the control is used: 0 "Sync", 1 "Free"
        // The surface that takes the press, and the picture the user aims at.
        std::function<std::pair<juce::Component*, juce::Component*> (AmpFxModule&)> control;
        const char* path;
        float change; // normalised; drags go up a fifth of the travel
        const char* undoName;
    };
// Builds a control lambda for a labelled knob member: its slider takes the press and pictureOf
// gives the face the user aims at.
#define ORVEX_KNOB(member) [] (AmpFxModule& p) { return std::pair<juce::Component*, juce::Component*> { &p.member.slider, &pictureOf (p.member) }; }
    // The delay time control is looked up at call time because the page rebuilds it with the mode.
    const auto timeKnob = [] (AmpFxModule& p) {
        auto& knob = p.delay.getDelayTime()->knob;
        return std::pair<juce::Component*, juce::Component*> { &knob.slider, &knob.face };
    };
    const auto modeSwitch = [] (AmpFxModule& p) {
        return std::pair<juce::Component*, juce::Component*> { &p.delay.sync.toggle.toggle, &p.delay.sync.toggle.display };
    };
    // The switch cases use +1 and -1. After clamping to 0..1, sync (0) goes to 1 and free (1) goes
    // to 0, so each switch case checks one flip.
    const Case cases[] = {
        { "attack", 0, ORVEX_KNOB (adsr.attack), "Synth/ADSR/Attack", 0.2f, "Attack" },
        { "decay", 0, ORVEX_KNOB (adsr.decay), "Synth/ADSR/Decay", 0.2f, "Decay" },
        { "sustain", 0, ORVEX_KNOB (adsr.sustain), "Synth/ADSR/Sustain", 0.2f, "Sustain" },
        { "release", 0, ORVEX_KNOB (adsr.release), "Synth/ADSR/Release", 0.2f, "Release" },
        { "cutoff", 0, ORVEX_KNOB (filter.cutoff), "Synth/Filter/Cutoff", 0.2f, "Cutoff" },
        { "resonance", 0, ORVEX_KNOB (filter.resonance), "Synth/Filter/Resonance", 0.2f, "Resonance" },
        { "key tracking", 0, ORVEX_KNOB (filter.keyTracking), "Synth/Filter/KeyTracking", 0.2f, "Key Tracking" },
        { "delay mix", 0, ORVEX_KNOB (delay.mix), "Synth/Delay/Mix", 0.2f, "Mix" },
        { "delay feedback", 0, ORVEX_KNOB (delay.feedback), "Synth/Delay/Feedback", 0.2f, "Feedback" },
        { "time knob in sync mode turns the note value", 0, timeKnob, "Synth/Delay/TimeSync", 0.2f, "TimeSync" },
        { "time knob in free mode turns the seconds", 1, timeKnob, "Synth/Delay/Time", 0.2f, "Time" },
        { "sync/free switch from sync", 0, modeSwitch, "Synth/Delay/Mode", 1.0f, "Mode" },
        { "sync/free switch from free", 1, modeSwitch, "Synth/Delay/Mode", -1.0f, "Mode" },
    };
#undef ORVEX_KNOB

    for (const auto& c : cases)
    {
        // Every setting starts mid-way, so a drag up always changes it.
        SoundPage s ([&] (SoundPage& p) {
            // The Mode parameter is left out of the 0.3 preset because setMode sets it straight
            // after.
            if (std::string (c.path) != "Synth/Delay/Mode")
                p.parameters.at (c.path)->setValueNotifyingHost (0.3f);
            setMode (p.synth().delay, c.mode);
        });
        auto& page = s.showAmpFxPage();
        pollListenersNow(); // every control has taken its parameter's value
        ASSERT_NE (page.delay.getDelayTime(), nullptr) << c.what;

        // Each case gets a fresh page and parameter map, so the probe and the history see only
        // this case's gesture.
        auto [surfacePtr, picture] = c.control (page);
        auto& surface = *surfacePtr;
        auto* parameter = s.parameters.at (c.path);
        ParameterProbe probe (*parameter);
        const auto before = valuesOf (s.parameters);

        const auto at = pressPoint (s.editor(), *picture);
        // The centre of the picture must hit the surface. If another component sat over it, a real
        // user's press would go there instead.
        ASSERT_EQ (s.editor().getComponentAt (at.roundToInt()), &surface) << c.what << ": the press lands elsewhere";
        const auto local = surface.getLocalPoint (&s.editor(), at);
        // Sliders are dragged 50 pixels upward in two moves. Anything else, which here is only the
        // switch toggle, is clicked.
        if (dynamic_cast<GUI::TransparentSlider*> (&surface) != nullptr)
            dragFrom (surface, local, { 0.0f, -50.0f });
        else
            clickAt (surface, local);

        // A choice lands on its nearest item.
        const float expected = parameter->convertTo0to1 (parameter->convertFrom0to1 (juce::jlimit (0.0f, 1.0f, before.at (c.path) + c.change)));
        // Worked example: a knob at 0.3 plus 0.2 expects 0.5. The switch from sync gives 0 + 1 =
        // 1, which the round trip through the choice keeps at 1. The helper then undoes and
        // expects every value back.
        expectOneEdit (s, before, c.path, expected, probe, c.undoName, c.what);
    }
}

TEST_F (SoundPageFixture, TheDelayTimeControlSwapsWithTheModeFromAnySource)
{
    auto& delay = synth().delay;
    auto& page = showAmpFxPage();
    // The control is fetched again on each call, because the one shown is replaced when the mode
    // changes.
    const auto timeText = [&] { return page.delay.getDelayTime()->value.displayText; };

    // A new sound opens in sync mode on the note value.
    ASSERT_NE (page.delay.getDelayTime(), nullptr);
    EXPECT_EQ (page.delay.getDelayTime()->connector.getName(), "TimeSync");
    ASSERT_TRUE (runMessageLoopUntil ([&] { return timeText() == "1/4"; })) << timeText();
    // Written directly on the parameter, so no undo entry is made, as the final history check
    // shows.
    delay.timeSync.get() = 4; // "1/8"
    ASSERT_TRUE (runMessageLoopUntil ([&] { return timeText() == "1/8"; })) << timeText();

    // The switch: the knob and text are replaced by ones on the seconds.
    juce::Component::SafePointer<DelayTime> syncControl (page.delay.getDelayTime());
    // Clicking the switch is the only edit here that goes through the undo history, as "Mode".
    clickCentre (page.delay.sync.toggle.toggle);
    EXPECT_EQ (delay.mode.get().getIndex(), 1);
    // The old control is deleted on a later message-loop pass, so the test waits until the
    // SafePointer clears.
    ASSERT_TRUE (runMessageLoopUntil ([&] { return syncControl == nullptr; }));
    ASSERT_NE (page.delay.getDelayTime(), nullptr);
    EXPECT_EQ (page.delay.getDelayTime()->connector.getName(), "Time");
    // The new knob and the new readout must both be bound to the same parameter.
    EXPECT_EQ (&page.delay.getDelayTime()->knob.connector.getTarget(), &page.delay.getDelayTime()->connector.getTarget());
    ASSERT_TRUE (runMessageLoopUntil ([&] { return timeText() == "0.10"; })) << timeText();

    // A sound loaded in sync mode brings the note back, which kept its value meanwhile.
    juce::Component::SafePointer<DelayTime> freeControl (page.delay.getDelayTime());
    // Changing the mode on the state, as a loaded sound does, must rebuild the control just as the
    // switch did.
    setMode (delay, 0);
    ASSERT_TRUE (runMessageLoopUntil ([&] { return freeControl == nullptr; }));
    EXPECT_EQ (page.delay.getDelayTime()->connector.getName(), "TimeSync");
    ASSERT_TRUE (runMessageLoopUntil ([&] { return timeText() == "1/8"; })) << timeText();
    // The free-mode time stays at 0.1 while the sync control is shown.
    EXPECT_FLOAT_EQ (delay.time.get().get(), 0.1f);

    EXPECT_EQ (history(), juce::StringArray ({ "Init", "Mode" }));
}

TEST_F (SoundPageFixture, TheSyncFreeSwitchShowsTheModeAndTheMouse)
{
    enum class At
    {
        away,
        over,
        held
    };
    struct Case
    {
        int mode;
        At mouse;
        const char* shown;
    };
    const Case cases[] = {
        { 1, At::away, "DelayTimeModeFree.svg" },      { 0, At::away, "DelayTimeModeSync.svg" },
        { 1, At::over, "DelayTimeModeHoverFree.svg" }, { 0, At::over, "DelayTimeModeHoverSync.svg" },
        { 1, At::held, "DelayTimeModeFree.svg" },      { 0, At::held, "DelayTimeModeSync.svg" },
    };

    for (const auto& c : cases)
    {
        SoundPage s;
        setMode (s.synth().delay, c.mode);
        auto& page = s.showAmpFxPage();
        auto& area = page.delay.sync.toggle.toggle;
        // The toggle takes its value from the mode asynchronously, so the test waits until it
        // reflects the case's mode.
        ASSERT_TRUE (runMessageLoopUntil ([&] { return area.getValue() == (c.mode == 1); })) << c.mode;

        Mouse mouse (area);
        const auto centre = area.getLocalBounds().toFloat().getCentre();
        // Away sends no mouse event at all. Over enters at the centre. Held enters and then
        // presses, and the cases expect it to show the same picture as away.
        if (c.mouse != At::away)
            mouse.enter (centre);
        if (c.mouse == At::held)
            mouse.down (centre);
        pollListenersNow(); // and whatever the poll brings reaches the display before it is looked at
        EXPECT_EQ (shownPicture (page.delay.sync.toggle.display), c.shown) << c.mode << " " << (int) c.mouse;
    }
}

TEST (AmpFxPage, ValueTooltipsOpenAtTheirEntriesOfTheEditorWhereverThePress)
{
    struct Case
    {
        const char* what;
        std::function<juce::Component& (AmpFxModule&)> surface;
        std::function<GUI::ToolTips::Label& (AmpFxModule&)> toolTip;
        const char* entry;
    };
#define ORVEX_TIP(name, control, tip, entry)                                                   \
    { name, [] (AmpFxModule& p) -> juce::Component& { return p.control.slider; },             \
      [] (AmpFxModule& p) -> GUI::ToolTips::Label& { return p.tip; }, entry }
    const Case cases[] = {
        ORVEX_TIP ("attack", adsr.attack, adsr.attackToolTip, "AttackValue"),
        ORVEX_TIP ("decay", adsr.decay, adsr.decayToolTip, "DecayValue"),
        ORVEX_TIP ("sustain", adsr.sustain, adsr.sustainToolTip, "SustainValue"),
        ORVEX_TIP ("release", adsr.release, adsr.releaseToolTip, "ReleaseValue"),
        ORVEX_TIP ("cutoff", filter.cutoff, filter.cutoffToolTip, "CutoffValue"),
        ORVEX_TIP ("resonance", filter.resonance, filter.resonanceToolTip, "ResoValue"),
        ORVEX_TIP ("key tracking", filter.keyTracking, filter.keyTrackingToolTip, "KeyTrackValue"),
        ORVEX_TIP ("delay mix", delay.mix, delay.mixToolTip, "DelayMixValue"),
        ORVEX_TIP ("delay feedback", delay.feedback, delay.feedbackToolTip, "DelayFBValue"),
    };
#undef ORVEX_TIP

    for (const auto& c : cases)
    {
        SoundPage s;
        auto& page = s.showAmpFxPage();
        auto& surface = c.surface (page);
        auto& tip = c.toolTip (page);

        // The press sits at 20% across and 70% down, off the centre. This shows that where the
        // tooltip opens does not depend on where the control is pressed.
        const juce::Point<float> at (surface.getWidth() * 0.2f, surface.getHeight() * 0.7f);
        juce::Rectangle<float> shown;
        auto mouse = pressAndExpectToolTip (s, surface, tip, at, c.entry, c.what, shown);
        ASSERT_NE (tip.getValueLabel(), nullptr) << c.what;
        // Float settings show two decimals.
        ASSERT_TRUE (runMessageLoopUntil ([&] { return tip.getValueLabel()->label.displayText.isNotEmpty(); })) << c.what;
        const auto text = tip.getValueLabel()->label.displayText;
        // Takes the text after the first '.' and expects two characters, as in "0.35". A text with
        // no '.' gives an empty tail and fails.
        EXPECT_EQ (text.fromFirstOccurrenceOf (".", false, false).length(), 2) << c.what << ": " << text;

        // A snapshot of the page together with the tooltip's area is saved for the cutoff case
        // only.
        if (std::string (c.entry) == "CutoffValue")
        {
            const auto area = areaIn (s.editor(), page).getUnion (shown).getSmallestIntegerContainer();
            saveSnapshot (s.editor().createComponentSnapshot (area, true, 2.0f), "AmpFxPage-cutoff-tooltip.png");
        }
        // The helper returns the mouse still pressed, so each case releases it here.
        mouse.up (at);
    }
}

TEST_F (SoundPageFixture, ThePictureFollowsTheSoundAndTheModeAndARebuiltPageLooksTheSame)
{
    auto* page = &showAmpFxPage();
    pollListenersNow();
    const auto sync = picture();
    saveSnapshot (sync, "AmpFxPage-sync.png");

    setMode (synth().delay, 1);
    // Switching to free mode rebuilds the time control, which is checked by its connector name
    // below.
    pollListenersNow(); // the delay rebuilds its time control, the switch shows the mode
    ASSERT_EQ (page->delay.getDelayTime()->connector.getName(), "Time");
    const auto free = picture();
    saveSnapshot (free, "AmpFxPage-free.png");

    // Maps a component's area in editor coordinates into the picture's pixels. It subtracts the
    // page's position, which is the picture's origin, then doubles it to match the 2x snapshot.
    const auto scaled = [&] (juce::Component& c) {
        return (areaIn (editor(), c) - shown->getBoundsInParent().getPosition().toFloat()).transformedBy (juce::AffineTransform::scale (2.0f)).getSmallestIntegerContainer();
    };
    // Only the switch and the time control change with the mode.
    EXPECT_TRUE (differsIn (sync, free, scaled (page->delay.sync)));
    EXPECT_TRUE (differsIn (sync, free, scaled (page->delay.getDelayTime()->value)));
    // The filter and envelope panels must draw identically in both modes.
    EXPECT_FALSE (differsIn (sync, free, scaled (page->filter)));
    EXPECT_FALSE (differsIn (sync, free, scaled (page->adsr)));

    auto& adsr = synth().adsr;
    // Four parameters change. Their pictures must differ afterwards, while untouched knobs such as
    // release and resonance stay the same.
    adsr.attack.get().setValueNotifyingHost (0.8f);
    synth().filter.cutoff.get().setValueNotifyingHost (0.1f);
    synth().delay.mix.get().setValueNotifyingHost (0.6f);
    synth().delay.time.get().setValueNotifyingHost (0.5f);
    pollListenersNow();
    const auto edited = picture();
    saveSnapshot (edited, "AmpFxPage-edited.png");
    EXPECT_TRUE (differsIn (free, edited, scaled (pictureOf (page->adsr.attack))));
    EXPECT_TRUE (differsIn (free, edited, scaled (pictureOf (page->filter.cutoff))));
    EXPECT_TRUE (differsIn (free, edited, scaled (pictureOf (page->delay.mix))));
    EXPECT_TRUE (differsIn (free, edited, scaled (page->delay.getDelayTime()->value)));
    EXPECT_FALSE (differsIn (free, edited, scaled (pictureOf (page->adsr.release))));
    EXPECT_FALSE (differsIn (free, edited, scaled (pictureOf (page->filter.resonance))));

    // show discards the old page and builds a new one on the same state. The picture of the new
    // page must match the edited one pixel for pixel.
    page = &showAmpFxPage();
    pollListenersNow();
    EXPECT_TRUE (samePicture (picture(), edited));
}

TEST_F (SoundPageFixture, EachPanelDrawsItsBackgroundFirstAndItsControlsOverIt)
{
    // The backs are dark gradients laid over the whole panel: anything added before one is
    // drawn under it, dimmed. Children as each panel stacks them, lowest first.
    auto& page = showAmpFxPage();
    pollListenersNow(); // the delay builds its time control from the mode
    ASSERT_NE (page.delay.getDelayTime(), nullptr);
    auto& adsr = page.adsr;
    auto& filter = page.filter;
    auto& delay = page.delay;

    struct Case
    {
        const char* panel;
        juce::Component& parent;
        std::vector<juce::Component*> lowestFirst;
    };
    const Case cases[] = {
        { "envelope", adsr,
          { &adsr.back, &adsr.attack, &adsr.decay, &adsr.sustain, &adsr.release, &adsr.attackCaption, &adsr.decayCaption,
            &adsr.sustainCaption, &adsr.releaseCaption } },
        { "filter", filter,
          { &filter.back, &filter.cutoffCaption, &filter.resonanceCaption, &filter.keyTrackingCaption, &filter.cutoff,
            &filter.resonance, &filter.keyTracking } },
        { "delay", delay,
          { &delay.back, &delay.timeSlot, &delay.mix, &delay.feedback, &delay.sync, &delay.feedbackCaption,
            &delay.mixCaption } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.panel);
        std::vector<juce::Component*> children;
        // JUCE keeps children in z-order with the lowest first, so this list is the drawing order.
        for (auto* child : c.parent.getChildren())
            children.push_back (child);
        EXPECT_EQ (children, c.lowestFirst);
    }

    // A new time control after a change of mode goes into the same slot, still over the back.
    juce::Component::SafePointer<DelayTime> before (delay.getDelayTime());
    setMode (synth().delay, 1);
    ASSERT_TRUE (runMessageLoopUntil ([&] { return before == nullptr && delay.getDelayTime() != nullptr; }));
    // The slot keeps its place above the back, and the new time control is placed inside that
    // slot.
    EXPECT_GT (delay.getIndexOfChildComponent (&delay.timeSlot), delay.getIndexOfChildComponent (&delay.back));
    EXPECT_EQ (delay.getDelayTime()->getParentComponent(), &delay.timeSlot);
}

namespace
{
/** The box of every pixel of the picture with any ink, in the picture's pixels. */
juce::Rectangle<int> inkIn (const juce::Image& image)
{
    // The box starts empty. The first pixel with any alpha becomes a 1 x 1 box, and each later one
    // is unioned in. A fully transparent image gives an empty box, which callers assert against.
    juce::Rectangle<int> box;
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            if (image.getPixelAt (x, y).getAlpha() > 0)
                box = box.isEmpty() ? juce::Rectangle<int> (x, y, 1, 1) : box.getUnion ({ x, y, 1, 1 });
    return box;
}
} // namespace

TEST (AmpFxPage, TheDelayTimeReadoutShowsEveryValueWholeClearOfItsKnobAtEverySize)
{
    // Pictures are taken at 4 pixels for each of the editor's, so parts of a pixel count.
    constexpr float scale = 4.0f;

    // Each editor size is tried in both delay modes, giving six page setups.
    for (const int side : { 250, 500, 1000 })
    {
        for (const int mode : { 0, 1 })
        {
            const auto what = juce::String (mode == 0 ? "sync" : "free") + " at " + juce::String (side);
            SCOPED_TRACE (what);
            // The editor's own page, where its sound section shows it.
            SoundPage s ([&] (SoundPage& p) {
                // With showSynth off, the editor's sound module holds the amp/FX page, which the
                // casts below require.
                p.state.params.showSynth = false;
                setMode (p.synth().delay, mode);
            }, side);
            auto* sound = dynamic_cast<Sound::SoundModule*> (s.editor().getMain()->bottom.soundSlot.comp.get());
            ASSERT_NE (sound, nullptr);
            auto* shown = dynamic_cast<AmpFxModule*> (sound->ampFxPage.comp.get());
            ASSERT_NE (shown, nullptr);
            auto& page = *shown;
            auto* time = page.delay.getDelayTime();
            ASSERT_NE (time, nullptr);
            ASSERT_EQ (time->connector.getName(), mode == 0 ? "TimeSync" : "Time");
            auto& value = time->value;
            const auto area = time->getLocalBounds();

            // What the knob covers, and the sync/free switch beside it, in the time control's pixels.
            value.setVisible (false);
            // With the readout hidden, the ink of a 4x snapshot divided by 4 gives the knob's
            // extent in the time control's coordinates, down to quarter pixels.
            const auto knob = inkIn (time->createComponentSnapshot (area, true, scale)).toFloat() / scale;
            value.setVisible (true);
            ASSERT_FALSE (knob.isEmpty());
            // The switch lies in the delay panel. Its bounds are mapped into the time control's
            // coordinates so they can be compared with the readout's ink.
            const auto modeSwitch = time->getLocalArea (&page.delay, page.delay.sync.getBoundsInParent().toFloat());

            // Every note value of the list, or the seconds from 0.01 to 1.00.
            juce::StringArray texts;
            // 1001 normalised values from 0 to 1 in steps of 0.001 are turned into text, and only
            // distinct texts are kept.
            for (int i = 0; i <= 1000; ++i)
                texts.addIfNotAlreadyThere (time->connector.getTextForValue ((float) i / 1000.0f));
            EXPECT_EQ (texts.size(), mode == 0 ? 8 : 100);

            // The readout's text height follows the editor's.
            const auto font = value.font.withHeight (value.relativeHeight * (float) GUI::Utils::getReferenceBounds (value).getHeight());
            for (const auto& text : texts)
            {
                value.setText (text);
                EXPECT_LE (font.getStringWidthFloat (text), (float) value.getWidth())
                    << "\"" << text << "\" is cut at the sides of its area " << value.getBounds().toString();

                // The readout alone, as it is drawn.
                time->knob.setVisible (false);
                const auto ink = inkIn (time->createComponentSnapshot (area, true, scale)).toFloat() / scale;
                time->knob.setVisible (true);
                ASSERT_FALSE (ink.isEmpty()) << text;
                EXPECT_FALSE (ink.intersects (knob)) << "\"" << text << "\" " << ink.toString() << " under the knob " << knob.toString();
                EXPECT_FALSE (ink.intersects (modeSwitch)) << "\"" << text << "\" " << ink.toString() << " under the switch " << modeSwitch.toString();
            }

            value.setText (texts[mode == 0 ? 5 : 0]); // "1/16D", "0.01"
            // A snapshot scale of 2000 / side gives 8, 4 and 2 for sides 250, 500 and 1000, so
            // every saved picture comes out at the same pixel size.
            saveSnapshot (s.editor().createComponentSnapshot (areaIn (s.editor(), page.delay).getSmallestIntegerContainer(), true, 2000.0f / (float) side),
                          "AmpFxPage-delay-" + juce::String (mode == 0 ? "sync-" : "free-") + juce::String (side) + ".png");
        }
    }
}
