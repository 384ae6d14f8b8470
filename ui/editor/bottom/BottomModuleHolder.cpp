/*
 * Builds the editor's lower section over the shared state: the arpeggiator settings, the synth's
 * sound section inside a slot, and the controls bound to the synth's parameters. A listener on the
 * synth-enable parameter adds or removes a click-catching overlay over the sound section. The
 * constructor's add order sets the stacking, and resized places each child by a named layout
 * entry.
 */
#include "ui/editor/bottom/BottomModuleHolder.h"

#include "ui/editor/bottom/SoundModule.h"

namespace Kelo::GUI::Plugins::OrvexArp::Modules
{
namespace
{
// Hands the state's output-level readers and level together as the level source the master volume
// knob shows.
Visualizers::LevelSource levelSourceOf (State& state)
{
    return { state.outputLevel.readers, state.outputLevel.level };
}
} // namespace

BottomModuleHolder::BottomModuleHolder (State& s)
    : state (s),
      arpSettings (s),
      synthToggle (Parameters::Connector (s.synthPreset.params.synthEnable)),
      masterVolume (Parameters::Connector (s.synthPreset.params.master), levelSourceOf (s)),
      pageSwitch (s.params.showSynth),
      soundPresets (s.synthPreset)
{
    // The listener is made before the children are added, so its first call can already fill the
    // overlay slot, which then appears when that slot is added below.
    synthEnableListener = std::make_unique<Parameters::Listener> (Parameters::Connector (state.synthPreset.params.synthEnable),
                                                                  CallbackFunc ([this] { bypassSynthListener(); }), true);

    // Each child goes in front of those added before it. The overlay slot therefore lies above the
    // sound slot, and the volume, page switch and preset selector stay usable above the overlay.
    for (auto* child : std::initializer_list<juce::Component*> {
             &background, &moduleBack, &bottomBack, &headerStroke, &secondHeader, &arpSettings, &shine, &soundSlot,
             &arpHeading, &synthHeading, &synthToggle, &overlaySlot, &settingsSlot, &masterVolume, &pageSwitch,
             &volumeCaption, &soundPresets })
        addAndMakeVisible (child);

    arpHeading.relativeHeight = 0.025f;
    synthHeading.relativeHeight = 0.025f;

    // The sound section gets the page flag and the synth parameters, which it reads again on every
    // page switch.
    soundSlot.setComp (std::make_unique<SoundModule> (state.params, state.synthPreset.params));
}

BottomModuleHolder::~BottomModuleHolder()
{
    synthEnableListener.reset();
}

void BottomModuleHolder::resized()
{
    // The background fills the whole holder, and every other child takes its rectangle from the
    // layout entry it names.
    fillArea (background, getLocalBounds().toFloat());
    placeChild (synthToggle, "BypassSynth");
    placeChild (arpHeading, "ArpSettingsText");
    placeChild (synthHeading, "SynthText");
    placeChild (pageSwitch, "SynthSwitch");
    placeChild (arpSettings, "ArpParamModule");
    placeChild (moduleBack, "ArpSectionBack");
    // The shine reuses the section back's entry, so it lies exactly over it.
    placeChild (shine, "ArpSectionBack");
    placeChild (soundSlot, "SoundModule");
    placeChild (overlaySlot, "SynthOverlay");
    placeChild (settingsSlot, "Settings");
    placeChild (volumeCaption, "MasterVolText");
    placeChild (masterVolume, "MasterVolume");
    placeChild (soundPresets, "SoundPreset");
    placeChild (bottomBack, "BottomBack");
    placeChild (headerStroke, "BottomHeader");
    placeChild (secondHeader, "BottomHeader2");
}

void BottomModuleHolder::bypassSynthListener()
{
    // When the synth is on, the overlay is removed if present; checking first avoids a needless
    // slot change when there is none.
    if (state.synthPreset.params.synthEnable.get().get())
    {
        if (overlaySlot.comp != nullptr)
            overlaySlot.setComp (nullptr);
        return;
    }

    // A fresh overlay replaces any earlier one, so two offs in a row never stack.
    overlaySlot.setComp (std::make_unique<Generic::SolidFill> ("SynthOverlay"));
    // Both true: the overlay and any child of it take the clicks, so the sound section beneath
    // cannot be used while the synth is off.
    overlaySlot.comp->setInterceptsMouseClicks (true, true);
}

} // namespace Kelo::GUI::Plugins::OrvexArp::Modules
