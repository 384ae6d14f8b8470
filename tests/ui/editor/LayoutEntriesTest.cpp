// Layout entries in the whole product editor: each is measured in the units of the component that
// places it, and the entries moved into those units show where they always did. Message thread.
#include "tests/ui/editor/sound/SoundPagesTestSupport.h"
#include "ui/editor/arp/MidiPlayerArea.h"
#include "ui/editor/bottom/BottomModuleHolder.h"
#include "ui/editor/bottom/SoundModule.h"

using namespace Kelo;
using namespace Kelo::Test;
using Kelo::GUI::Plugins::OrvexArp::Main;

namespace
{
namespace Player = GUI::Plugins::OrvexArp::MidiPlayer;

// Reaches the sound module through the bottom holder's slot, which holds it as a plain component.
// The cast result is dereferenced at once, so the slot must hold a SoundModule whenever a finder
// calls this.
Sound::SoundModule& soundModule (Main& m) { return *dynamic_cast<Sound::SoundModule*> (m.bottom.soundSlot.comp.get()); }

// Gives null while the player's file row slot holds anything other than the close row, so the test
// can poll it until the row for no file has been built.
Player::ChoiceLabelAndCloseButton* findCloseRow (Main& m)
{
    return dynamic_cast<Player::ChoiceLabelAndCloseButton*> (m.bottom.arpSettings.playerArea.fileRowSlot.comp.get());
}

// The dereferencing form used inside the finders. It is only valid once the wait in the test has
// seen findCloseRow return a row.
Player::ChoiceLabelAndCloseButton& closeRow (Main& m) { return *findCloseRow (m); }

/** Where a case's component is: in the editor's own panels or on one of the sound pages, which
    the fixture shows one at a time where the sound section puts them. */
enum class Page
{
    // Checked without showing any sound page; the finder gets null for both page pointers.
    editor,
    // Checked after the fixture's showSynthPage; the finder gets that SynthModule and a null
    // AmpFxModule.
    synth,
    // Checked after showAmpFxPage; the finder gets that AmpFxModule and a null SynthModule.
    ampFx
};

// Chooses which of the three comparisons in the test's loop checks a case, and so in which units
// its expected rectangle is read.
enum class Kind
{
    /** A component; shown in pixels of the 1000-pixel editor. */
    placed,
    /** A value tooltip, placed in the editor's popup layer while it shows: no component to find
        until then, so its rectangle is worked out from the entry; in pixels of the editor. */
    toolTip,
    /** The inside of a widget that shows under several names (all large knobs, all small ones):
        in thousandths of the widget itself. */
    inside
};

using Finder = std::function<juce::Component* (Main&, Sound::SynthModule*, Sound::AmpFxModule*)>;

// One row of the table: an entry name, its expected parent entry, and the rectangle it must land
// on.
struct Case
{
    // Name looked up in the editor scheme's layout table with getDims.
    const char* entry;
    // Compared exactly with the parent name the looked-up entry carries.
    const char* parent;
    // Selects the pass of the page loop that checks this case; other passes skip it.
    Page page;
    Kind kind;
    // Called only after its page is shown. For Kind::inside it returns the inner part, and that
    // part's parent component is taken as the widget.
    Finder placed; // empty for a tooltip
    // Editor pixels for placed components and tooltips, thousandths of the widget for
    // Kind::inside. For example, { 0, 0, 1600, 1600 } means starting at the widget's top-left and
    // reaching 1.6 times its width and height.
    juce::Rectangle<float> shown;
};

// Half a pixel of the 1000-pixel editor, with room for float rounding.
constexpr float halfPixel = 0.501f;

// Compares the four edges rather than position and size. Each edge gets its own half-pixel budget,
// so an x off by 0.4 and a width off by 0.4 in the same direction fails on the right edge (off by
// 0.8) even though the width alone would pass.
void expectWithinHalfAPixel (juce::Rectangle<float> actual, juce::Rectangle<float> expected)
{
    // Left edge.
    EXPECT_NEAR (actual.getX(), expected.getX(), halfPixel);
    // Top edge.
    EXPECT_NEAR (actual.getY(), expected.getY(), halfPixel);
    // Right edge, x plus width, so an error in x and one in width add up here.
    EXPECT_NEAR (actual.getRight(), expected.getRight(), halfPixel);
    // Bottom edge, y plus height.
    EXPECT_NEAR (actual.getBottom(), expected.getBottom(), halfPixel);
}
} // namespace

// Uses the fixture's editor(), its state, the page switches showSynthPage and showAmpFxPage,
// areaIn and runMessageLoopUntil. Every case is checked in one test so a single editor is built
// and each page is shown once.
TEST_F (SoundPageFixture, EntriesAreMeasuredInThePanelThatPlacesThemAndShowWhereTheyAlwaysDid)
{
    // A rectangle is given in its parent entry's units but applied to whatever component places
    // it: an entry whose parent is another component reads as if it were measured there. Each
    // case: the entry, the entry of the component that places it ("Plugin" for a tooltip, which
    // shows in the editor's popup layer, and for the inside of a widget that shows under several
    // names), and where it showed before it moved into those units, worked out from the layout
    // it had. ResoLabel, KeyTrackLabel, DelaySync, DelayMixValue and DelayFBValue: where they
    // showed before any of them moved.

    // The player's row for no file, whose name and delete button have entries of their own.
    state.midiPlayer.resource = {};
    // Clearing the player's resource makes it show its row for no file, but that row appears only
    // after the message loop runs. Waiting here keeps closeRow, used by the MidiPlayerImport and
    // FlushFile finders, from dereferencing null. The ASSERT ends the test if the row never
    // appears.
    ASSERT_TRUE (runMessageLoopUntil ([&] { return findCloseRow (*editor().getMain()) != nullptr; }));

// Builds a Finder from an expression written in terms of m, s and a. Each expression uses only one
// of the three, hence ignoreUnused. The expression is evaluated only when the finder is called,
// after its page is shown, so s or a is non-null by then. It yields the component's address.
#define ORVEX_AT(component)                                                                   \
    [] (Main& m, Sound::SynthModule* s, Sound::AmpFxModule* a) -> juce::Component* {        \
        juce::ignoreUnused (m, s, a);                                                         \
        return &(component);                                                                  \
    }
    // Cases are grouped by page; the order within a page does not matter. Some rectangles lie
    // partly or wholly outside the editor, such as BottomHeader2 and BrushBack2 at x 2000 or the
    // preset arrows at y -20. They are compared just as given.
    const Case cases[] = {
        // The editor's own panels.
        { "PianoBack", "ArpEditing", Page::editor, Kind::placed, ORVEX_AT (m.editingArea.backFill), { 0, 243, 1000, 427 } },
        { "MiddleRow", "ArpEditing", Page::editor, Kind::placed, ORVEX_AT (m.editingArea.middleRow), { 0, 439.42f, 45, 34.16f } },
        { "StepPitch", "ArpEditing", Page::editor, Kind::placed, ORVEX_AT (m.editingArea.pitchColumn), { 0, 243, 47.219f, 427 } },
        { "ArpSliderBack", "MasterVolume", Page::editor, Kind::placed, ORVEX_AT (m.bottom.masterVolume.track), { 966, 745.9f, 18, 240.9f } },
        { "ArpSliderHandle", "MasterVolume", Page::editor, Kind::placed, ORVEX_AT (m.bottom.masterVolume.handle), { 963.6f, 745.9f, 24, 240.9f } },
        { "ArpSliderMeter", "MasterVolume", Page::editor, Kind::placed, ORVEX_AT (m.bottom.masterVolume.meter), { 971.1f, 743.491f, 7.5f, 240.9f } },
        { "BottomBack", "BottomModuleHolder", Page::editor, Kind::placed, ORVEX_AT (m.bottom.bottomBack), { 0, 670, 1000, 330 } },
        { "BottomHeader", "BottomModuleHolder", Page::editor, Kind::placed, ORVEX_AT (m.bottom.headerStroke), { 0, 673.3f, 1000, 69.3f } },
        { "BottomHeader2", "BottomModuleHolder", Page::editor, Kind::placed, ORVEX_AT (m.bottom.secondHeader), { 2000, 670, 510, 69.3f } },
        { "ArpSettingsText", "BottomModuleHolder", Page::editor, Kind::placed, ORVEX_AT (m.bottom.arpHeading), { 160, 699.7f, 150, 16.5f } },
        { "SynthText", "BottomModuleHolder", Page::editor, Kind::placed, ORVEX_AT (m.bottom.synthHeading), { 515, 699.04f, 150, 16.5f } },
        { "Settings", "BottomModuleHolder", Page::editor, Kind::placed, ORVEX_AT (m.bottom.settingsSlot), { 15, 696.4f, 28, 26.4f } },
        { "MasterVolume", "BottomModuleHolder", Page::editor, Kind::placed, ORVEX_AT (m.bottom.masterVolume), { 960, 745.9f, 30, 240.9f } },
        { "SynthSwitch", "BottomModuleHolder", Page::editor, Kind::placed, ORVEX_AT (m.bottom.pageSwitch), { 905, 689.8f, 38, 36.3f } },
        { "MasterVolText", "BottomModuleHolder", Page::editor, Kind::placed, ORVEX_AT (m.bottom.volumeCaption), { 957, 697.39f, 35, 16.5f } },
        { "SoundPreset", "BottomModuleHolder", Page::editor, Kind::placed, ORVEX_AT (m.bottom.soundPresets), { 515, 683.2f, 500, 46.2f } },
        { "NextSound", "SoundPreset", Page::editor, Kind::placed, ORVEX_AT (m.bottom.soundPresets.next), { 828.765f, 666.356f, 80.972f, 84.219f } },
        { "PrevSound", "SoundPreset", Page::editor, Kind::placed, ORVEX_AT (m.bottom.soundPresets.prev), { 618.745f, 666.356f, 80.972f, 84.219f } },
        { "ArpParamModule", "BottomModuleHolder", Page::editor, Kind::placed, ORVEX_AT (m.bottom.arpSettings), { 15, 744.25f, 470, 247.5f } },
        { "RetriggerText", "RetriggerWidget", Page::editor, Kind::placed, ORVEX_AT (m.bottom.arpSettings.retrigger.title), { 155, 741.082f, 178.723f, 43.296f } },
        { "RetriggerButton", "RetriggerWidget", Page::editor, Kind::placed, ORVEX_AT (m.bottom.arpSettings.retrigger.retriggerButton), { 194.574f, 781.738f, 95.745f, 28.512f } },
        { "QuantizeScreen", "RetriggerWidget", Page::editor, Kind::placed, ORVEX_AT (m.bottom.arpSettings.retrigger.quantizeScreen), { 326.064f, 781.21f, 89.362f, 29.568f } },
        { "InputToggle", "ArpParamModule", Page::editor, Kind::placed, ORVEX_AT (m.bottom.arpSettings.inputToggle), { 64.474f, 781.375f, 94.989f, 28.463f } },
        { "InputText", "ArpParamModule", Page::editor, Kind::placed, ORVEX_AT (m.bottom.arpSettings.inputLabel), { 43.2f, 760.832f, 141, 2.475f } },
        { "MidiPlayerChoice", "MidiPlayer", Page::editor, Kind::placed, ORVEX_AT (m.bottom.arpSettings.playerArea.fileRowSlot), { 40, 849.85f, 237.5f, 19.8f } },
        { "MidiPlayerImport", "MidiPlayerChoice", Page::editor, Kind::placed, ORVEX_AT (closeRow (m).label), { 80.375f, 849.85f, 285, 17.82f } },
        { "NextFile", "MidiPlayer", Page::editor, Kind::placed, ORVEX_AT (m.bottom.arpSettings.playerArea.nextArrowSlot), { 301.25f, 849.85f, 23.75f, 23.1f } },
        { "PrevFile", "MidiPlayer", Page::editor, Kind::placed, ORVEX_AT (m.bottom.arpSettings.playerArea.prevArrowSlot), { 268, 849.85f, 23.75f, 23.1f } },
        { "FlushFile", "MidiPlayerChoice", Page::editor, Kind::placed, ORVEX_AT (closeRow (m).deleteButton), { 40, 835.99f, 45, 59.4f } },
        { "LoadMidi", "MidiPlayer", Page::editor, Kind::placed, ORVEX_AT (m.bottom.arpSettings.playerArea.loadButton), { 344, 847.87f, 24.7f, 23.1f } },
        { "TransposeText", "TransposeModule", Page::editor, Kind::placed, ORVEX_AT (m.bottom.arpSettings.transpose.title), { 83.936f, 905.95f, 93.617f, 8.58f } },
        { "Transpose", "TransposeModule", Page::editor, Kind::placed, ORVEX_AT (m.bottom.arpSettings.transpose.selectorSlot), { 28.617f, 938.95f, 91.489f, 52.8f } },
        { "TransposeOctave", "TransposeModule", Page::editor, Kind::placed, ORVEX_AT (m.bottom.arpSettings.transpose.octavePad), { 145.638f, 938.95f, 91.489f, 52.8f } },
        { "TransposeLabel", "TransposeModule", Page::editor, Kind::placed, ORVEX_AT (m.bottom.arpSettings.transpose.labelSlot), { 28.191f, 928.39f, 93.617f, 8.58f } },
        { "TransposeOctLabel", "TransposeModule", Page::editor, Kind::placed, ORVEX_AT (m.bottom.arpSettings.transpose.octLabel), { 156.277f, 928.39f, 72.34f, 8.58f } },
        { "OctRangeText", "OctaveRange", Page::editor, Kind::placed, ORVEX_AT (m.bottom.arpSettings.octaveRange.title), { 262.979f, 901.99f, 204.255f, 17.6f } },
        { "MinText", "OctaveRange", Page::editor, Kind::placed, ORVEX_AT (m.bottom.arpSettings.octaveRange.minLabel), { 256, 923.55f, 100, 22 } },
        { "MinOct", "OctaveRange", Page::editor, Kind::placed, ORVEX_AT (m.bottom.arpSettings.octaveRange.minPad), { 260, 938.95f, 90, 52.8f } },
        { "MaxText", "OctaveRange", Page::editor, Kind::placed, ORVEX_AT (m.bottom.arpSettings.octaveRange.maxLabel), { 382, 923.55f, 100, 22 } },
        { "MaxOct", "OctaveRange", Page::editor, Kind::placed, ORVEX_AT (m.bottom.arpSettings.octaveRange.maxPad), { 386, 938.95f, 90, 52.8f } },
        { "InputBack", "ArpParamModule", Page::editor, Kind::placed, ORVEX_AT (m.bottom.arpSettings.inputBack), { 17.82f, 746.725f, 464.36f, 74.25f } },
        { "MidiPlayerBack", "ArpParamModule", Page::editor, Kind::placed, ORVEX_AT (m.bottom.arpSettings.midiPlayerBack), { 17.82f, 823.45f, 464.36f, 74.25f } },
        { "TransposeBack", "ArpParamModule", Page::editor, Kind::placed, ORVEX_AT (m.bottom.arpSettings.transposeBack), { 17.82f, 900.175f, 225.6f, 87.862f } },
        { "OctRangeBack", "ArpParamModule", Page::editor, Kind::placed, ORVEX_AT (m.bottom.arpSettings.octaveRangeBack), { 245.3f, 900.175f, 237.35f, 87.862f } },
        { "ArpSectionBack", "BottomModuleHolder", Page::editor, Kind::placed, ORVEX_AT (m.bottom.moduleBack), { 0, 670, 1000, 330 } },
        { "NextPreset", "Preset", Page::editor, Kind::placed, ORVEX_AT (m.header.preset.next), { 583.333f, -20, 86.667f, 115 } },
        { "PrevPreset", "Preset", Page::editor, Kind::placed, ORVEX_AT (m.header.preset.prev), { 333.333f, -20, 86.667f, 115 } },
        { "TempoWidget", "ArpHeader", Page::editor, Kind::placed, ORVEX_AT (m.header.tempo), { 670, 23.1f, 200, 28 } },
        { "OrvexLogo", "ArpHeader", Page::editor, Kind::placed, ORVEX_AT (m.header.productLogo), { 15, 10.15f, 90, 52.5f } },
        { "BrinlodeLogo", "ArpHeader", Page::editor, Kind::placed, ORVEX_AT (m.header.makerLogo), { 810, 19.6f, 160, 34.3f } },
        { "SwingValue", "Plugin", Page::editor, Kind::toolTip, {}, { 223.404f, 66.667f, 48.936f, 40 } },
        { "Undo", "UndoRedo", Page::editor, Kind::placed, ORVEX_AT (m.brushes.undoSlot.getContent()->undoButton), { 825, 194.25f, 22, 21 } },
        { "Redo", "UndoRedo", Page::editor, Kind::placed, ORVEX_AT (m.brushes.undoSlot.getContent()->redoButton), { 869, 194.25f, 22, 21 } },
        { "BrushBack1", "BrushModule", Page::editor, Kind::placed, ORVEX_AT (m.brushes.back1Stroke), { 0, 165, 1000, 75.75f } },
        { "BrushBack2", "BrushModule", Page::editor, Kind::placed, ORVEX_AT (m.brushes.back2Stroke), { 2000, 165, 400, 75.75f } },
        { "ArpTextBack", "BrushModule", Page::editor, Kind::placed, ORVEX_AT (m.brushes.titleBack), { 399, 315, 202, 71.25f } },
        { "UndoRedo", "BrushModule", Page::editor, Kind::placed, ORVEX_AT (m.brushes.undoSlot), { 825, 194.25f, 110, 21 } },
        { "DivisionButton", "LengthModule", Page::editor, Kind::placed, ORVEX_AT (m.brushes.getLengthModule()->divisionButton), { 203.5f, 195.667f, 33, 33.333f } },
        { "PatternStepText", "LengthModule", Page::editor, Kind::placed, ORVEX_AT (m.brushes.getLengthModule()->textSlot), { 225.5f, 166.333f, 176, 29.333f } },
        { "BypassSynth", "BottomModuleHolder", Page::editor, Kind::placed, ORVEX_AT (m.bottom.synthToggle), { 496, 698.05f, 22, 21.12f } },
        { "SynthModule", "SoundModule", Page::editor, Kind::placed, ORVEX_AT (soundModule (m).synthPage), { 485, 743.92f, 470, 247.5f } },
        { "AmpFxModule", "SoundModule", Page::editor, Kind::placed, ORVEX_AT (soundModule (m).ampFxPage), { 487.35f, 743.92f, 470, 246.75f } },
        // The synth page.
        { "SliderBack", "OscVolume", Page::synth, Kind::placed, ORVEX_AT (s->first.level.track), { 737.86f, 785.17f, 105.75f, 15 } },
        { "SliderHandle", "OscVolume", Page::synth, Kind::placed, ORVEX_AT (s->first.level.handle), { 730.81f, 780.67f, 117.5f, 26.25f } },
        { "OSC1", "SynthModule", Page::synth, Kind::placed, ORVEX_AT (s->first), { 486.41f, 746.17f, 464.36f, 144 } },
        { "OSC2", "SynthModule", Page::synth, Kind::placed, ORVEX_AT (s->second), { 486.41f, 822.67f, 464.36f, 144 } },
        { "UnisonSubOctModule", "SynthModule", Page::synth, Kind::placed, ORVEX_AT (s->unisonSub), { 488.76f, 882.67f, 462.48f, 105 } },
        { "OscFill", "OSC1", Page::synth, Kind::placed, ORVEX_AT (s->first.back), { 490.125f, 746.606f, 460.645f, 74.182f } },
        { "Osc1VolumeValue", "Plugin", Page::synth, Kind::toolTip, {}, { 748.988f, 729.167f, 86.032f, 36.458f } },
        { "Osc2VolumeValue", "Plugin", Page::synth, Kind::toolTip, {}, { 748.988f, 807.292f, 86.032f, 36.458f } },
        { "OscScreen", "OscSelection", Page::synth, Kind::placed, ORVEX_AT (s->first.selector.screen), { 524.01f, 779.201f, 128.441f, 23.438f } },
        { "NextOsc", "OscSelection", Page::synth, Kind::placed, ORVEX_AT (s->first.selector.next), { 690.984f, 779.67f, 25.688f, 25 } },
        { "PrevOsc", "OscSelection", Page::synth, Kind::placed, ORVEX_AT (s->first.selector.previous), { 661.014f, 779.67f, 25.688f, 25 } },
        { "UnisonFill", "UnisonSubOctModule", Page::synth, Kind::placed, ORVEX_AT (s->unisonSub.unisonBack), { 490.147f, 899.534f, 221.99f, 89.091f } },
        { "UnisonFill2", "UnisonSubOctModule", Page::synth, Kind::placed, ORVEX_AT (s->unisonSub.subBack), { 715.375f, 899.534f, 235.402f, 89.091f } },
        { "UnisonAmount", "UnisonSubOctModule", Page::synth, Kind::placed, ORVEX_AT (s->unisonSub.amount), { 504.947f, 908.125f, 97.121f, 95.455f } },
        { "UnisonLabel", "UnisonSubOctModule", Page::synth, Kind::placed, ORVEX_AT (s->unisonSub.unisonCaption), { 631.204f, 908.125f, 55.498f, 9.545f } },
        { "UnisonVoices", "UnisonSubOctModule", Page::synth, Kind::placed, ORVEX_AT (s->unisonSub.unison), { 636.754f, 934.534f, 39.311f, 38.182f } },
        { "UnisonAmountLabel", "UnisonSubOctModule", Page::synth, Kind::placed, ORVEX_AT (s->unisonSub.amountCaption), { 518.821f, 908.125f, 69.372f, 9.545f } },
        { "SubOctSelect", "UnisonSubOctModule", Page::synth, Kind::placed, ORVEX_AT (s->unisonSub.subOctave), { 865.681f, 930.397f, 78.622f, 42.955f } },
        { "SubLabel", "UnisonSubOctModule", Page::synth, Kind::placed, ORVEX_AT (s->unisonSub.subCaption), { 745.436f, 901.761f, 92.496f, 22.273f } },
        { "SubOctLabel", "UnisonSubOctModule", Page::synth, Kind::placed, ORVEX_AT (s->unisonSub.subOctaveCaption), { 858.744f, 901.761f, 92.496f, 22.273f } },
        { "SubOscAmount", "UnisonSubOctModule", Page::synth, Kind::placed, ORVEX_AT (s->unisonSub.subLevel), { 745.436f, 908.125f, 97.121f, 95.455f } },
        { "UnisonAmountValue", "Plugin", Page::synth, Kind::toolTip, {}, { 512, 869.697f, 85, 45.455f } },
        { "subVolumeValue", "Plugin", Page::synth, Kind::toolTip, {}, { 750, 869.697f, 85, 45.455f } },
        // The amp and effects page.
        { "KnobHitbox", "Plugin", Page::ampFx, Kind::inside, ORVEX_AT (a->filter.cutoff.slider), { 0, 0, 1600, 1600 } },
        { "MiniKnobSize", "Plugin", Page::ampFx, Kind::inside, ORVEX_AT (a->adsr.attack.knob), { 150, 151.515f, 210, 257.576f } },
        { "MiniKnobHitbox", "Plugin", Page::ampFx, Kind::inside, ORVEX_AT (a->adsr.attack.slider), { 0, 0, 1000, 2470.588f } },
        { "ADSRModule", "AmpFxModule", Page::ampFx, Kind::placed, ORVEX_AT (a->adsr), { 638.22f, 743.92f, 126.9f, 246.75f } },
        { "FilterModule", "AmpFxModule", Page::ampFx, Kind::placed, ORVEX_AT (a->filter), { 487.35f, 743.92f, 150.4f, 246.75f } },
        { "DelayModule", "AmpFxModule", Page::ampFx, Kind::placed, ORVEX_AT (a->delay), { 764.65f, 743.92f, 194.11f, 246.75f } },
        { "ADSRText", "AmpFxModule", Page::ampFx, Kind::placed, ORVEX_AT (a->adsrHeading), { 665.95f, 753.79f, 70.5f, 12.338f } },
        { "FilterText", "AmpFxModule", Page::ampFx, Kind::placed, ORVEX_AT (a->filterHeading), { 534.35f, 753.79f, 70.5f, 12.338f } },
        { "DelayText", "AmpFxModule", Page::ampFx, Kind::placed, ORVEX_AT (a->delayHeading), { 825.75f, 753.79f, 70.5f, 12.338f } },
        { "ADSRFill", "ADSRModule", Page::ampFx, Kind::placed, ORVEX_AT (a->adsr.back), { 641.266f, 746.911f, 120.555f, 241.516f } },
        { "AttackValue", "Plugin", Page::ampFx, Kind::toolTip, {}, { 633.333f, 709.091f, 74.074f, 45.455f } },
        { "DecayValue", "Plugin", Page::ampFx, Kind::toolTip, {}, { 633.333f, 772.727f, 74.074f, 45.455f } },
        { "SustainValue", "Plugin", Page::ampFx, Kind::toolTip, {}, { 633.333f, 824.242f, 74.074f, 45.455f } },
        { "ReleaseValue", "Plugin", Page::ampFx, Kind::toolTip, {}, { 633.333f, 884.848f, 74.074f, 45.455f } },
        { "FilterFill", "FilterModule", Page::ampFx, Kind::placed, ORVEX_AT (a->filter.back), { 490.358f, 746.911f, 148.896f, 241.516f } },
        { "ResoLabel", "FilterModule", Page::ampFx, Kind::placed, ORVEX_AT (a->filter.resonanceCaption), { 532.15f, 867.295f, 96, 16.45f } },
        { "KeyTrackLabel", "FilterModule", Page::ampFx, Kind::placed, ORVEX_AT (a->filter.keyTrackingCaption), { 512.95f, 934.74f, 160, 16.45f } },
        { "CutoffValue", "Plugin", Page::ampFx, Kind::toolTip, {}, { 478.125f, 727.273f, 93.75f, 45.455f } },
        { "ResoValue", "Plugin", Page::ampFx, Kind::toolTip, {}, { 478.125f, 793.939f, 93.75f, 45.455f } },
        { "KeyTrackValue", "Plugin", Page::ampFx, Kind::toolTip, {}, { 478.125f, 863.636f, 93.75f, 45.455f } },
        { "DelayFill", "DelayModule", Page::ampFx, Kind::placed, ORVEX_AT (a->delay.back), { 764.65f, 746.911f, 186.346f, 241.516f } },
        { "DelaySync", "DelayModule", Page::ampFx, Kind::placed, ORVEX_AT (a->delay.sync), { 882.936f, 927.113f, 60.659f, 29.909f } },
        { "DelayMixValue", "Plugin", Page::ampFx, Kind::toolTip, {}, { 765.625f, 727.273f, 93.75f, 45.455f } },
        { "DelayFBValue", "Plugin", Page::ampFx, Kind::toolTip, {}, { 765.625f, 793.939f, 93.75f, 45.455f } },
        { "DelayTimeValue", "TimeWidget", Page::ampFx, Kind::placed, ORVEX_AT (a->delay.getDelayTime()->value), { 876.0f, 958.42f, 75.0f, 29.04f } },
        { "DelayTime", "TimeWidget", Page::ampFx, Kind::placed, ORVEX_AT (a->delay.getDelayTime()->knob), { 764.65f, 898.79f, 105.266f, 99.131f } },
    };
#undef ORVEX_AT

    // The editor's main component, passed to every finder.
    auto& m = *editor().getMain();
    // The editor's full area as floats; tooltip entries are scaled by its width and height.
    const auto whole = editor().getLocalBounds().toFloat();
    // Three passes, one per page. Each pass shows its page first, then checks only that page's
    // cases, so finders never see a page pointer that is still null.
    for (auto page : { Page::editor, Page::synth, Page::ampFx })
    {
        // Shown only on the synth pass; null otherwise, which is what the editor-page finders
        // receive.
        auto* synthPage = page == Page::synth ? &showSynthPage() : nullptr;
        // Shown only on the amp and effects pass; showing it also leaves the synth page hidden for
        // the cases that follow.
        auto* ampFxPage = page == Page::ampFx ? &showAmpFxPage() : nullptr;
        if (ampFxPage != nullptr)
        {
            // The DelayTimeValue and DelayTime finders dereference getDelayTime(). Asserting here
            // stops the test before a null widget is dereferenced.
            ASSERT_NE (ampFxPage->delay.getDelayTime(), nullptr);
        }

        for (const auto& c : cases)
        {
            // Skips cases that belong to another pass.
            if (c.page != page)
                continue;
            // Puts the entry name on any failure reported inside this iteration.
            SCOPED_TRACE (c.entry);
            // Reads the entry from the editor's own scheme, the one its components were laid out
            // with.
            const auto& e = editor().getScheme().getDims (c.entry);
            // Fails when the entry is measured in a different component's units than the table
            // expects.
            EXPECT_EQ (e.parent, c.parent);

            // Layout units are whole numbers, so a rectangle moved into other units lands within
            // half a unit: at most half a pixel at the largest window.
            if (c.kind == Kind::toolTip)
            {
                // A tooltip has no component until it shows, so its rectangle comes straight from
                // the entry's fractions times the editor's size. For SwingValue in a 1000-pixel
                // editor, relX.getFraction() must lie between 0.222903 and 0.223905 to land within
                // 0.501 of 223.404.
                expectWithinHalfAPixel ({ e.relX.getFraction() * whole.getWidth(), e.relY.getFraction() * whole.getHeight(),
                                          e.relWidth.getFraction() * whole.getWidth(), e.relHeight.getFraction() * whole.getHeight() },
                                        c.shown);
                // Skips the finder, which is empty for tooltips; calling an empty std::function
                // would throw.
                continue;
            }

            // Evaluated now, after the page for this pass is shown.
            auto* placed = c.placed (m, synthPage, ampFxPage);
            if (c.kind == Kind::placed)
            {
                // The component's area as areaIn gives it relative to the editor, compared in
                // editor pixels.
                expectWithinHalfAPixel (areaIn (editor(), *placed), c.shown);
                // A placed case needs nothing further.
                continue;
            }

            // For an inside part, the widget is its direct parent. That widget's size, not the
            // editor's, sets the scale.
            auto& widget = *placed->getParentComponent();
            // The widget's own size in its local coordinates, the basis for the thousandths.
            const auto size = widget.getLocalBounds().toFloat();
            // Expected thousandths become widget pixels. For MiniKnobHitbox { 0, 0, 1000, 2470.588
            // } on a 40 by 40 widget, that is { 0, 0, 40, 98.82 }. The half-pixel budget then
            // applies in the widget's pixels.
            expectWithinHalfAPixel (areaIn (widget, *placed),
                                    { c.shown.getX() / 1000.0f * size.getWidth(), c.shown.getY() / 1000.0f * size.getHeight(),
                                      c.shown.getWidth() / 1000.0f * size.getWidth(), c.shown.getHeight() / 1000.0f * size.getHeight() });
        }
    }
}
