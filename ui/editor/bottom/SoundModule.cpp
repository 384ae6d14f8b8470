/*
 * Shows one of two pages of the preview synth's section, chosen by the page flag. A listener on
 * the flag rebuilds the wanted page through the page factories and deletes the other, so each
 * switch starts from the current parameter values.
 */
#include "ui/editor/bottom/SoundModule.h"

#include "ui/editor/bottom/SoundPages.h"

namespace Kelo::GUI::Plugins::OrvexArp::Modules
{
SoundModule::SoundModule (Audio::Plugins::OrvexArp::Params& p, Audio::Plugins::OrvexArp::SynthParams& s)
    : params (p), sound (s)
{
    addAndMakeVisible (synthPage);
    addAndMakeVisible (ampFxPage);
    switchListener = std::make_unique<Parameters::Listener> (Parameters::Connector (params.showSynth),
                                                             CallbackFunc ([this] { synthSwitchListener(); }), true);
}

SoundModule::~SoundModule()
{
    switchListener.reset();
}

void SoundModule::resized()
{
    placeChild (synthPage, "SynthModule");
    placeChild (ampFxPage, "AmpFxModule");
}

void SoundModule::synthSwitchListener()
{
    // Flag true selects the synth page, and it is built anew even when one already exists.
    if (params.showSynth)
    {
        synthPage.setComp (createSynthPage (sound));
        if (ampFxPage.comp != nullptr)
            ampFxPage.setComp (nullptr);
    }
    else
    {
        if (synthPage.comp != nullptr)
            synthPage.setComp (nullptr);
        // The amp and effects page needs only the synthesizer part of the sound parameters.
        ampFxPage.setComp (createAmpFxPage (sound.synth));
    }
}

} // namespace Kelo::GUI::Plugins::OrvexArp::Modules
