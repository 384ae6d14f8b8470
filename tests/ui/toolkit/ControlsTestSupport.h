#pragma once

#include "frame/processor/ProcessorBase.h"
#include "frame/undo/Undo.h"
#include "tests/frame/HostProbe.h"
#include "ui/toolkit/files/FileBrowser.h"
#include "ui/toolkit/widgets/Widget.h"

#include <juce_gui_basics/juce_gui_basics.h>
#include <nlohmann/json.hpp>

#include <utility>

// Shared by the tests of the toolkit's controls. Message thread.

namespace Kelo::Test
{
/** Mouse events as JUCE delivers them to one component: positions in its own coordinates, the
    press position and time carried on to the drags and the release. */
struct Mouse
{
    explicit Mouse (juce::Component& c) : target (c) {}

    static constexpr int left = juce::ModifierKeys::leftButtonModifier;
    static constexpr int right = juce::ModifierKeys::rightButtonModifier;

    juce::MouseEvent event (juce::Point<float> at, int mods, int clicks = 1, bool dragged = false) const
    {
        return juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), at, juce::ModifierKeys (mods),
                                 1.0f, 0.0f, 0.0f, 0.0f, 0.0f, &target, &target, time, downAt, downTime, clicks, dragged);
    }

    void down (juce::Point<float> at, int button = left)
    {
        time = time + juce::RelativeTime::milliseconds (20);
        downAt = at;
        downTime = time;
        target.mouseDown (event (at, button));
    }

    void drag (juce::Point<float> at, int button = left)
    {
        time = time + juce::RelativeTime::milliseconds (20);
        target.mouseDrag (event (at, button, 1, true));
    }

    void up (juce::Point<float> at, int button = left)
    {
        time = time + juce::RelativeTime::milliseconds (20);
        target.mouseUp (event (at, button, 1, at != downAt));
    }

    void enter (juce::Point<float> at) { target.mouseEnter (event (at, 0)); }
    void exit (juce::Point<float> at) { target.mouseExit (event (at, 0)); }

    void wheel (juce::Point<float> at, float deltaY)
    {
        time = time + juce::RelativeTime::milliseconds (20);
        juce::MouseWheelDetails w { 0.0f, deltaY, false, false, false };
        target.mouseWheelMove (event (at, 0, 0), w);
    }

    juce::Component& target;
    juce::Time time { juce::Time::getCurrentTime() };
    juce::Point<float> downAt;
    juce::Time downTime;
};

/** A whole click in the middle of a click area: the pointer comes in, presses, releases and
    leaves again. */
inline void clickThrough (juce::Component& area)
{
    Mouse mouse (area);
    const auto centre = area.getLocalBounds().toFloat().getCentre();
    mouse.enter (centre);
    mouse.down (centre);
    mouse.up (centre);
    mouse.exit (centre);
}

/** Stands in for the system file dialog while it lives: keeps the last request and answers
    when told. */
struct FakeDialog
{
    GUI::Helpers::ScopedChooserLauncher scope { [this] (const GUI::Helpers::ChooserRequest& r, GUI::Helpers::ChooserAnswer a) {
        request = r;
        answer = std::move (a);
        ++launches;
    } };

    void respond (const juce::Array<juce::URL>& urls)
    {
        auto a = std::move (answer);
        answer = nullptr;
        a (urls);
    }

    GUI::Helpers::ChooserRequest request;
    GUI::Helpers::ChooserAnswer answer;
    int launches = 0;
};

/** Writes a picture of a control as a PNG into the folder named by ORVEX_SNAPSHOT_DIR, when that
    variable is set, so the look can be checked by eye. */
inline void saveSnapshot (const juce::Image& image, const juce::String& fileName)
{
    const auto folder = juce::SystemStats::getEnvironmentVariable ("ORVEX_SNAPSHOT_DIR", {});
    if (folder.isEmpty())
        return;

    const auto file = juce::File (folder).getChildFile (fileName);
    file.getParentDirectory().createDirectory();
    file.deleteFile();
    juce::FileOutputStream out (file);
    juce::PNGImageFormat().writeImageToStream (image, out);
}

/** Holds the keyboard modifiers that the controls read (Shift, Alt) while it lives. */
struct ScopedKeys
{
    explicit ScopedKeys (int flags) : previous (juce::ModifierKeys::currentModifiers)
    {
        juce::ModifierKeys::currentModifiers = juce::ModifierKeys (flags);
    }
    ~ScopedKeys() { juce::ModifierKeys::currentModifiers = previous; }

    void set (int flags) { juce::ModifierKeys::currentModifiers = juce::ModifierKeys (flags); }

    juce::ModifierKeys previous;
};

/** The editor as the controls see it: a processor with two host parameters ("Level", a float
    with default 0.25, and "Power", a switch; also "Steps", 0 to 4), an undo holder whose manager snapshots both, and
    an update container that counts its updates. Controls are added as its children. */
struct EditorStandIn : juce::Component, Undo::Holder, Undo::State, GUI::UpdateContainer
{
    EditorStandIn()
    {
        processor.addParameter (level = new juce::AudioParameterFloat ({ "Level", 1 }, "Level", juce::NormalisableRange<float> (0.0f, 1.0f), 0.25f));
        processor.addParameter (power = new juce::AudioParameterBool ({ "Power", 1 }, "Power", false));
        processor.addParameter (steps = new juce::AudioParameterInt ({ "Steps", 1 }, "Steps", 0, 4, 2));
        manager = std::make_unique<Undo::Manager> (*this);
        setSize (400, 400);
    }

    Undo::Interface& getUndoInterface() override { return *manager; }
    void update() override { ++updates; }

    nlohmann::json toJson (ReflectorContext) override
    {
        return { { "level", level->get() }, { "power", power->get() } };
    }

    void loadFromJson (const nlohmann::json& j, ReflectorContext) override
    {
        level->setValueNotifyingHost (j.at ("level").get<float>());
        power->setValueNotifyingHost (j.at ("power").get<bool>() ? 1.0f : 0.0f);
    }

    juce::StringArray history() const { return manager->getEntryNames(); }

    Audio::ProcessorBase processor;
    juce::AudioParameterFloat* level = nullptr;
    juce::AudioParameterBool* power = nullptr;
    juce::AudioParameterInt* steps = nullptr; // not part of the snapshots
    HostProbe host { processor };
    std::unique_ptr<Undo::Manager> manager;
    int updates = 0;
};

} // namespace Kelo::Test
