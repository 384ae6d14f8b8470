#pragma once

// Fixtures shared by the toolkit tests: a stand-in editor that provides every interface the
// toolkit looks for among a component's ancestors, a private desktop for the developer folder,
// and mouse events made without a window.

#include "core/files/Files.h"
#include "frame/undo/Undo.h"
#include "tests/support/MessageLoop.h"
#include "tests/support/Printers.h"
#include "ui/toolkit/popups/Popups.h"
#include "ui/toolkit/scheme/AssetScheme.h"
#include "ui/toolkit/tooltips/ValueToolTips.h"
#include "ui/toolkit/widgets/Widget.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace Kelo::Test
{
inline const juce::String testGroup = "ToolkitTest";

/** Every ancestor interface of the product editor, with counters instead of a product. */
class FakeEditor : public juce::Component,
                   public GUI::AssetScheme::Holder,
                   public GUI::UpdateContainer,
                   public GUI::Utils::BoundsReference,
                   public GUI::PopupContainer,
                   public GUI::ToolTips::Holder,
                   public Undo::Holder
{
public:
    FakeEditor (int w = 500, int h = 500)
    {
        setSize (w, h);
        setVisible (true); // hit tests need it; no window is opened
    }

    void update() override { ++updates; }
    juce::Rectangle<int> getReferenceBounds() override { return { 0, 0, getWidth(), getHeight() }; }
    juce::LookAndFeel& getPopupLookAndFeel() override { return popupLook; }
    Undo::Interface& getUndoInterface() override { return undo; }

    std::unique_ptr<juce::Component> createValueLabel (const Parameters::Connector& c) override
    {
        ++valueLabelsMade;
        return std::make_unique<GUI::ToolTips::ValueLabel> (c);
    }
    juce::Rectangle<float> getValueLabelArea() override { return { 0.0f, -0.08f, 0.06f, 0.06f }; }

    /** Records transactions instead of snapshotting a state. */
    struct RecordingUndo : Undo::Interface
    {
        void beginTransaction() override { ++depth; }
        void setChanged() override { changed = true; }
        void endTransaction (const juce::String& name) override
        {
            if (--depth == 0 && changed)
                steps.add (name);
            changed = false;
        }
        int depth = 0;
        bool changed = false;
        juce::StringArray steps;
    };

    int updates = 0;
    int valueLabelsMade = 0;
    juce::LookAndFeel_V4 popupLook;
    RecordingUndo undo;
};

/** Points the desktop at a private folder for the test's life; dev() is the developer folder
    inside it (not created). */
class PrivateDesktop
{
public:
    PrivateDesktop()
        : desktop (juce::File::getSpecialLocation (juce::File::tempDirectory).getNonexistentChildFile ("desk", "", false))
    {
        desktop.createDirectory();
        location = std::make_unique<Files::ScopedLocationOverride> (juce::File::userDesktopDirectory, desktop);
    }
    ~PrivateDesktop()
    {
        location.reset();
        desktop.deleteRecursively();
    }

    juce::File dev() const { return desktop.getChildFile ("BrinlodeDev"); }

    /** Writes a file into the developer folder with a last-write time of its own, so a watcher
        sees a change even within the file system's time resolution. */
    void writeDevFile (const juce::String& name, const juce::String& text, juce::int64 stamp)
    {
        dev().createDirectory();
        auto f = dev().getChildFile (name);
        f.replaceWithText (text);
        f.setLastModificationTime (juce::Time (stamp));
    }

    juce::File desktop;
    std::unique_ptr<Files::ScopedLocationOverride> location;
};

/** A mouse event on component at pos (the press at pressPos), from the main mouse source. */
inline juce::MouseEvent makeMouseEvent (juce::Component& component, juce::Point<float> pos,
                                        juce::ModifierKeys mods = juce::ModifierKeys::leftButtonModifier,
                                        juce::Point<float> pressPos = { -1.0f, -1.0f }, int clicks = 1)
{
    if (pressPos.x < 0.0f)
        pressPos = pos;
    const auto now = juce::Time::getCurrentTime();
    return juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), pos, mods,
                             juce::MouseInputSource::defaultPressure, 0.0f, 0.0f, 0.0f, 0.0f,
                             &component, &component, now, pressPos, now, clicks, false);
}

/** The colour of one pixel of a component's snapshot. */
inline juce::Colour pixelAt (juce::Component& c, int x, int y)
{
    auto image = c.createComponentSnapshot (c.getLocalBounds(), true, 1.0f);
    return image.getPixelAt (x, y);
}

/** Saves a snapshot under the build folder for a person to look at. */
inline void saveSnapshot (juce::Component& c, const juce::String& name)
{
    auto image = c.createComponentSnapshot (c.getLocalBounds(), true, 1.0f);
    auto file = juce::File::getCurrentWorkingDirectory().getChildFile ("snapshots").getChildFile (name + ".png");
    file.getParentDirectory().createDirectory();
    file.deleteFile();
    juce::FileOutputStream out (file);
    juce::PNGImageFormat().writeImageToStream (image, out);
}

} // namespace Kelo::Test

// Inside a test body "Test" names the fixture's base class: the tests use this alias.
namespace TK = Kelo::Test;
