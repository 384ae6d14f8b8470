#pragma once

// The sound pages inside a real product editor (scheme, popup container, value-tooltip holder)
// held by a stand-in host frame with the state's undo history. Message thread.

#include "tests/frame/HostProbe.h"
#include "tests/support/MessageLoop.h"
#include "tests/ui/editor/pianoroll/EditorTestSupport.h"
#include "tests/ui/toolkit/ControlsTestSupport.h"
#include "ui/editor/sound/AmpFxModule.h"
#include "ui/editor/sound/SynthModule.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Kelo::Test
{
namespace Sound = GUI::Plugins::OrvexArp::Modules;

/** Every JUCE parameter of a parameter tree by its path ("Synth/OSC 1/Volume"). */
inline void collectParameters (Audio::ParamList& list, const std::string& prefix,
                               std::map<std::string, juce::RangedAudioParameter*>& out)
{
    for (const auto& e : list.getEntries())
        if (e.present && e.holder != nullptr)
            if (auto* p = dynamic_cast<juce::RangedAudioParameter*> (e.holder->getParameter()))
                out[prefix + e.id.toStdString()] = p;

    for (const auto& c : list.getChildren())
        if (c.present && c.child != nullptr)
            collectParameters (*c.child, prefix + c.name.toStdString() + "/", out);
}

/** The normalised value of every parameter, by path. */
inline std::map<std::string, float> valuesOf (const std::map<std::string, juce::RangedAudioParameter*>& parameters)
{
    std::map<std::string, float> values;
    for (const auto& [path, p] : parameters)
        values[path] = p->getValue();
    return values;
}

/** The bounds of a component in another's coordinates (scales included). */
inline juce::Rectangle<float> areaIn (juce::Component& reference, juce::Component& c)
{
    return reference.getLocalArea (&c, c.getLocalBounds().toFloat());
}

/** A product state and its editor, 1000 x 1000 unless told, showing one page where the sound
    section puts it. */
struct SoundPage
{
    /** setup prepares the sound before the editor opens, so the undo history starts from it. */
    explicit SoundPage (const std::function<void (SoundPage&)>& setup = {}, int side = 1000)
    {
        juce::ModifierKeys::currentModifiers = {};
        collectParameters (sound(), "", parameters);
        if (setup)
            setup (*this);
        frame = std::make_unique<HostFrame> (state, side);
    }

    ~SoundPage()
    {
        juce::ModifierKeys::currentModifiers = {};
        shown.reset();
        frame.reset();
    }

    Audio::Plugins::OrvexArp::SynthParams& sound() { return state.synthPreset.params; }
    Audio::WavetableSynth::Params& synth() { return sound().synth; }
    GUI::Plugins::OrvexArp::Editor& editor() { return frame->editor; }
    juce::StringArray history() const { return frame->manager.getEntryNames(); }

    /** The rectangle of the editor that the named chain of layout entries gives. */
    juce::Rectangle<float> areaOf (std::initializer_list<const char*> chain)
    {
        auto area = editor().getLocalBounds().toFloat();
        for (auto* name : chain)
        {
            const auto& e = editor().getScheme().getDims (name);
            area = { area.getX() + e.relX.getFraction() * area.getWidth(), area.getY() + e.relY.getFraction() * area.getHeight(),
                     e.relWidth.getFraction() * area.getWidth(), e.relHeight.getFraction() * area.getHeight() };
        }
        return area;
    }

    /** Shows the page in the editor at the sound section's page entry. */
    template <typename Page>
    Page& show (std::unique_ptr<Page> newPage, const char* pageEntry)
    {
        // The page it replaces goes first, as the sound section's slot deletes it.
        shown.reset();
        auto& p = *newPage;
        shown = std::move (newPage);
        editor().addAndMakeVisible (p);
        GUI::setBoundsPrecise (p, areaOf ({ "BottomModuleHolder", "SoundModule", pageEntry }));
        return p;
    }

    Sound::SynthModule& showSynthPage() { return show (std::make_unique<Sound::SynthModule> (sound()), "SynthModule"); }
    Sound::AmpFxModule& showAmpFxPage() { return show (std::make_unique<Sound::AmpFxModule> (synth()), "AmpFxModule"); }

    /** The picture of the sound section's area of the editor, twice the size. */
    juce::Image picture() { return editor().createComponentSnapshot (shown->getBoundsInParent(), true, 2.0f); }

    State state;
    std::unique_ptr<HostFrame> frame;
    std::unique_ptr<juce::Component> shown;
    std::map<std::string, juce::RangedAudioParameter*> parameters;
};

/** The paths whose values differ by more than stored texts round them. */
inline std::vector<std::string> differingPaths (const std::map<std::string, float>& a, const std::map<std::string, float>& b)
{
    std::vector<std::string> paths;
    for (const auto& [path, value] : a)
        if (std::abs (value - b.at (path)) > 1.0e-3f)
            paths.push_back (path);
    return paths;
}

/** What one control's edit must leave: its parameter at `expected`, every other one where it
    was, one host gesture, one undo step named `undoName` that brings every value back. */
inline void expectOneEdit (SoundPage& s, const std::map<std::string, float>& before, const std::string& path, float expected,
                           const ParameterProbe& probe, const char* undoName, const char* what)
{
    auto after = valuesOf (s.parameters);
    EXPECT_NEAR (after.at (path), expected, 0.01f) << what;
    after.erase (path);
    auto others = before;
    others.erase (path);
    EXPECT_EQ (after, others) << what << ": another parameter moved";

    EXPECT_EQ (probe.begins.load(), 1) << what;
    EXPECT_EQ (probe.ends.load(), 1) << what;
    EXPECT_EQ (s.history(), juce::StringArray ({ "Init", undoName })) << what;

    s.frame->manager.undo();
    EXPECT_EQ (differingPaths (valuesOf (s.parameters), before), std::vector<std::string>()) << what << ": undo";
}

/** Presses a control at `at` (its own coordinates), handing the press to its value tooltip too
    as JUCE does (the tooltip listens to the control's mouse), and checks that the tooltip opens
    in the editor at the layout entry `entry` and shows the control's own parameter. Returns the
    pressing mouse, for the caller to release; the shown area through `shown`. */
inline Mouse pressAndExpectToolTip (SoundPage& s, juce::Component& surface, GUI::ToolTips::Label& tip, juce::Point<float> at,
                                    const char* entry, const char* what, juce::Rectangle<float>& shown)
{
    Mouse mouse (surface);
    mouse.down (at);
    tip.mouseDown (mouse.event (at, Mouse::left).getEventRelativeTo (&tip.target));
    EXPECT_TRUE (runMessageLoopUntil ([&] { return tip.popup.getParentComponent() == &s.editor(); })) << what;

    const auto& e = s.editor().getScheme().getDims (entry);
    const juce::Rectangle<float> expected (e.relX.getFraction() * 1000.0f, e.relY.getFraction() * 1000.0f,
                                           e.relWidth.getFraction() * 1000.0f, e.relHeight.getFraction() * 1000.0f);
    shown = areaIn (s.editor(), tip.popup);
    EXPECT_LT (shown.getTopLeft().getDistanceFrom (expected.getTopLeft()), 1.0f) << what << " " << shown.toString();
    EXPECT_LT (shown.getBottomRight().getDistanceFrom (expected.getBottomRight()), 1.0f) << what << " " << shown.toString();
    EXPECT_NE (tip.getValueLabel(), nullptr) << what;
    if (tip.getValueLabel() != nullptr)
    {
        EXPECT_EQ (&tip.getValueLabel()->label.connector.getTarget(),
                   &dynamic_cast<GUI::Utils::ParamComp&> (surface).getConnector().getTarget())
            << what << ": the tooltip shows another parameter";
    }
    return mouse;
}

struct SoundPageFixture : ::testing::Test, SoundPage
{
};

/** Clicks a component at a point of its own (its centre by default), as the mouse does. */
inline void clickAt (juce::Component& target, juce::Point<float> at)
{
    Mouse mouse (target);
    mouse.enter (at);
    mouse.down (at);
    mouse.up (at);
}

inline void clickCentre (juce::Component& target) { clickAt (target, target.getLocalBounds().toFloat().getCentre()); }

/** Drags a slider surface from a point of its own by the given offset in one gesture. */
inline void dragFrom (juce::Component& surface, juce::Point<float> at, juce::Point<float> offset)
{
    Mouse mouse (surface);
    mouse.down (at);
    mouse.drag (at + offset * 0.5f);
    mouse.drag (at + offset);
    mouse.up (at + offset);
}

/** Where the user presses a control: the middle of its visible picture, in the editor. */
inline juce::Point<float> pressPoint (juce::Component& editor, juce::Component& picture)
{
    return areaIn (editor, picture).getCentre();
}

/** Whether two pictures have the same size and pixels. */
inline bool samePicture (const juce::Image& a, const juce::Image& b)
{
    if (a.getBounds() != b.getBounds())
        return false;
    const juce::Image::BitmapData da (a, juce::Image::BitmapData::readOnly), db (b, juce::Image::BitmapData::readOnly);
    for (int y = 0; y < a.getHeight(); ++y)
        if (std::memcmp (da.getLinePointer (y), db.getLinePointer (y), (size_t) (a.getWidth() * da.pixelStride)) != 0)
            return false;
    return true;
}

/** Whether the pictures differ inside the area (in the pictures' pixels). */
inline bool differsIn (const juce::Image& a, const juce::Image& b, juce::Rectangle<int> area)
{
    area = area.getIntersection (a.getBounds());
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            if (a.getPixelAt (x, y) != b.getPixelAt (x, y))
                return true;
    return false;
}

} // namespace Kelo::Test
