// The module and its player pictured in the states that change their look: saved as PNGs when
// ORVEX_SNAPSHOT_DIR is set, so they can be judged by eye, and compared where a state must
// show.
#include "tests/ui/editor/arp/ArpTestSupport.h"
#include "tests/ui/editor/pianoroll/EditorTestSupport.h"

using namespace Kelo;
using namespace Kelo::GUI::Plugins::OrvexArp;
using Kelo::Test::saveSnapshot;
using Kelo::Test::tick;

namespace
{
struct SnapshotFixture : Kelo::Test::ArpModuleFixture
{
    SnapshotFixture() { host.setVisible (true); }

    juce::Image snap (juce::Component& c)
    {
        tick();
        // The host's dark backdrop under the module, as in the editor.
        juce::Image image (juce::Image::ARGB, c.getWidth(), c.getHeight(), true);
        juce::Graphics g (image);
        g.fillAll (juce::Colour (30, 8, 30));
        g.drawImageAt (c.createComponentSnapshot (c.getLocalBounds()), 0, 0);
        return image;
    }

    /** The mean brightness of a rectangle of the picture. */
    static float brightness (const juce::Image& image, juce::Rectangle<int> area)
    {
        float sum = 0.0f;
        int n = 0;
        for (int y = area.getY(); y < area.getBottom(); ++y)
            for (int x = area.getX(); x < area.getRight(); ++x, ++n)
                sum += image.getPixelAt (x, y).getBrightness();
        return n > 0 ? sum / (float) n : 0.0f;
    }

    juce::Rectangle<int> screenInModule()
    {
        auto& area = module->playerArea;
        return area.screen.getBoundsInParent().translated (area.getX(), area.getY()).reduced (4);
    }
};
} // namespace

TEST_F (SnapshotFixture, TheModuleInItsStates)
{
    // Live input, no file: the player's screen lies under the overlay.
    const auto liveInput = snap (*module);
    saveSnapshot (liveInput, "arp/module-live-input.png");

    // The player feeds the arpeggiator from a library file: arrows, menu name, key pad.
    state.midiPlayer.active = true;
    state.midiPlayer.chooseLibraryFile ("Basics - 2Chord - Bridge.mid");
    state.params.key.get() = 9;
    state.octaveRange.lowest = 1;
    state.octaveRange.highest = 4;
    state.params.retrigger.get() = true;
    state.params.quantize.get() = 4;
    const auto library = snap (*module);
    saveSnapshot (library, "arp/module-player-library.png");

    // A user's file: its name and the delete button instead of the arrows.
    const auto song = midiFile ("My Song.mid");
    ASSERT_TRUE (module->playerArea.loadFile (song).wasOk());
    const auto userFile = snap (*module);
    saveSnapshot (userFile, "arp/module-player-user-file.png");

    // A file dragged over the player.
    module->playerArea.fileDragEnter ({ song.getFullPathName() }, 10, 10);
    const auto dragging = snap (*module);
    saveSnapshot (dragging, "arp/module-player-dragging.png");
    module->playerArea.fileDragExit ({ song.getFullPathName() });

    const auto screen = screenInModule();
    EXPECT_LT (brightness (liveInput, screen), brightness (library, screen) - 0.05f); // the overlay darkens
    EXPECT_GT (brightness (dragging, screen), brightness (userFile, screen) + 0.2f);  // the drag whitens
    EXPECT_GT (brightness (library, screen), 0.05f); // the screen picture is drawn

    // The name row differs between the library file and the user file.
    const auto row = module->playerArea.fileRowSlot.getBoundsInParent().translated (module->playerArea.getX(),
                                                                                  module->playerArea.getY());
    EXPECT_NE (brightness (library, row), brightness (userFile, row));
}

TEST_F (SnapshotFixture, AtTheDefaultWindowSizeEverythingScalesDown)
{
    // The editor opens at 500 x 500: the module is then half as large, text included.
    host.setSize (500, 500);
    module->setBounds (8, 113, 235, 375);
    const auto small = snap (*module);
    saveSnapshot (small, "arp/module-default-size.png");

    EXPECT_NEAR (module->playerArea.getWidth(), 475, 1);
    EXPECT_GT (brightness (small, module->retrigger.getBoundsInParent()), 0.05f);
}

TEST_F (SnapshotFixture, ThePlayersSwitchAndArrowsReadAtAGlanceAtEverySize)
{
    // The INPUT switch is the player's: while the player feeds the arpeggiator it must read as
    // on (the accent, lit), and otherwise not. The library arrows must stand out of the dark
    // screen behind them. Checked in the whole editor at the largest, the default and the
    // smallest window.
    const auto accentShare = [] (const juce::Image& image, juce::Rectangle<int> area) {
        int accent = 0, n = 0;
        for (int y = area.getY(); y < area.getBottom(); ++y)
            for (int x = area.getX(); x < area.getRight(); ++x, ++n)
            {
                const auto c = image.getPixelAt (x, y);
                const float hue = c.getHue();
                if (hue > 0.76f && hue < 0.90f && c.getSaturation() > 0.45f && c.getBrightness() > 0.35f)
                    ++accent;
            }
        return n > 0 ? (float) accent / (float) n : 0.0f;
    };
    const auto brightest = [] (const juce::Image& image, juce::Rectangle<int> area) {
        float most = 0.0f;
        for (int y = area.getY(); y < area.getBottom(); ++y)
            for (int x = area.getX(); x < area.getRight(); ++x)
                most = juce::jmax (most, image.getPixelAt (x, y).getBrightness());
        return most;
    };

    state.midiPlayer.chooseLibraryFile ("Basics - 2Chord - Bridge.mid");
    for (const int side : { 1000, 500, 250 })
    {
        SCOPED_TRACE (side);
        Kelo::Test::HostFrame frame (state, side);
        auto& editor = frame.editor;
        auto& arp = editor.getMain()->bottom.arpSettings;
        const auto inEditor = [&] (juce::Component& c) { return editor.getLocalArea (&c, c.getLocalBounds()); };

        state.midiPlayer.active = true;
        tick();
        const auto on = editor.createComponentSnapshot (editor.getLocalBounds());
        state.midiPlayer.active = false;
        tick();
        const auto off = editor.createComponentSnapshot (editor.getLocalBounds());
        saveSnapshot (on, "arp/editor-player-on-" + juce::String (side) + ".png");

        const auto toggle = inEditor (arp.inputToggle);
        EXPECT_GT (accentShare (on, toggle), 0.2f) << "the switch does not look on while the player plays";
        EXPECT_LT (accentShare (off, toggle), 0.05f) << "the switch looks on while the live input plays";

        for (auto* slot : { &arp.playerArea.prevArrowSlot, &arp.playerArea.nextArrowSlot })
        {
            ASSERT_NE (slot->comp, nullptr);
            const auto arrow = inEditor (*slot);
            const auto ground = brightness (on, arrow);
            // At the smallest window the chevron is two pixels wide: its brightest pixel is
            // a blend, so the bounds are what a full-strength stroke still reaches there.
            EXPECT_GT (brightest (on, arrow), 0.55f) << "the arrow is too dim";
            EXPECT_GT (brightest (on, arrow) - ground, 0.4f) << "the arrow does not stand out of its ground";
        }
    }
}
