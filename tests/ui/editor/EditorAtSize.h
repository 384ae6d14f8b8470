#pragma once

// The whole product editor at one size, and the texts a control shows over its range: for the
// tests that check a value's text against the box it shows in. Message thread.

#include "tests/support/MessageLoop.h"
#include "tests/ui/editor/pianoroll/EditorTestSupport.h"
#include "ui/editor/bottom/BottomModuleHolder.h"
#include "ui/editor/bottom/SoundModule.h"
#include "ui/editor/header/ArpHeader.h"
#include "ui/editor/sound/AmpFxModule.h"
#include "ui/editor/sound/SynthModule.h"
#include "ui/editor/toolbar/BrushModule.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

namespace Kelo::Test
{
/** The texts a control shows over its range, taken at many points of it. */
inline juce::StringArray textsOverTheRange (Parameters::Connector connector)
{
    juce::StringArray texts;
    constexpr int points = 20000;
    for (int i = 0; i <= points; ++i)
        texts.addIfNotAlreadyThere (connector.getTextForValue ((float) i / (float) points));
    return texts;
}

inline juce::String widestIn (const juce::StringArray& texts, const juce::Font& font)
{
    juce::String widest;
    for (const auto& t : texts)
        if (font.getStringWidthFloat (t) > font.getStringWidthFloat (widest))
            widest = t;
    return widest;
}

/** The whole product editor at one size, with the page of the sound section it asks for. */
struct EditorAt
{
    EditorAt (int side, bool synthPage)
    {
        juce::ModifierKeys::currentModifiers = {};
        state.params.showSynth = synthPage;
        frame = std::make_unique<HostFrame> (state, side);
        auto& sound = soundModule();
        EXPECT_TRUE (runMessageLoopUntil ([&] { return (synthPage ? sound.synthPage.comp : sound.ampFxPage.comp) != nullptr; }));
    }

    ~EditorAt()
    {
        frame.reset();
        juce::ModifierKeys::currentModifiers = {};
    }

    GUI::Plugins::OrvexArp::Editor& editor() { return frame->editor; }
    GUI::Plugins::OrvexArp::Main& main() { return *editor().getMain(); }
    GUI::Plugins::OrvexArp::Modules::SoundModule& soundModule()
    {
        return *dynamic_cast<GUI::Plugins::OrvexArp::Modules::SoundModule*> (main().bottom.soundSlot.comp.get());
    }
    GUI::Plugins::OrvexArp::Modules::SynthModule& synthPage()
    {
        return *dynamic_cast<GUI::Plugins::OrvexArp::Modules::SynthModule*> (soundModule().synthPage.comp.get());
    }
    GUI::Plugins::OrvexArp::Modules::AmpFxModule& ampFxPage()
    {
        return *dynamic_cast<GUI::Plugins::OrvexArp::Modules::AmpFxModule*> (soundModule().ampFxPage.comp.get());
    }
    GUI::Plugins::OrvexArp::Modules::LengthModule& lengthModule() { return *main().brushes.getLengthModule(); }

    Audio::Plugins::OrvexArp::State state;
    std::unique_ptr<HostFrame> frame;
};

/** A value tooltip of the editor, and which page of the sound section shows its control. */
struct ValueToolTipOf
{
    const char* what;
    bool synthPage;
    std::function<GUI::ToolTips::Label& (EditorAt&)> tip;
};

/** Every value tooltip of the editor: the header's and the sound pages'. */
inline std::vector<ValueToolTipOf> everyValueToolTip()
{
#define ORVEX_TIP(name, synth, page, member) \
    { name, synth, [] (EditorAt& e) -> GUI::ToolTips::Label& { return e.page().member; } }
    return {
        ORVEX_TIP ("attack", false, ampFxPage, adsr.attackToolTip),
        ORVEX_TIP ("decay", false, ampFxPage, adsr.decayToolTip),
        ORVEX_TIP ("sustain", false, ampFxPage, adsr.sustainToolTip),
        ORVEX_TIP ("release", false, ampFxPage, adsr.releaseToolTip),
        ORVEX_TIP ("cutoff", false, ampFxPage, filter.cutoffToolTip),
        ORVEX_TIP ("resonance", false, ampFxPage, filter.resonanceToolTip),
        ORVEX_TIP ("key tracking", false, ampFxPage, filter.keyTrackingToolTip),
        ORVEX_TIP ("delay mix", false, ampFxPage, delay.mixToolTip),
        ORVEX_TIP ("delay feedback", false, ampFxPage, delay.feedbackToolTip),
        ORVEX_TIP ("oscillator 1 level", true, synthPage, first.levelToolTip),
        ORVEX_TIP ("oscillator 2 level", true, synthPage, second.levelToolTip),
        ORVEX_TIP ("unison amount", true, synthPage, unisonSub.amountToolTip),
        ORVEX_TIP ("sub level", true, synthPage, unisonSub.subLevelToolTip),
        ORVEX_TIP ("swing", true, main, header.swingTooltip),
    };
#undef ORVEX_TIP
}

} // namespace Kelo::Test
