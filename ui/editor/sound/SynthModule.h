#pragma once

#include "sound/preset/SynthParams.h"
#include "ui/editor/sound/OSCModule.h"
#include "ui/editor/sound/UnisonSubOct.h"
#include "ui/toolkit/widgets/Widget.h"

// Message thread only.

namespace Kelo::GUI::Plugins::OrvexArp::Modules
{
/** The synth page of the sound section: panels for the first two oscillators over the unison
    and sub-oscillator strip. Built anew each time the page is shown; the third and fourth
    oscillators, tuning and sync are left to presets and automation. The parameters must
    outlive the page. */
class SynthModule : public Widget
{
public:
    SynthModule (Audio::Plugins::OrvexArp::SynthParams& sound, Audio::WavetableSynth::OscillatorParams& oscillators);
    /** On the sound's own oscillators. */
    explicit SynthModule (Audio::Plugins::OrvexArp::SynthParams& sound);
    ~SynthModule() override;

    void resized() override;

    OSCModule first;
    OSCModule second;
    UnisonSubOct unisonSub;
};

} // namespace Kelo::GUI::Plugins::OrvexArp::Modules
