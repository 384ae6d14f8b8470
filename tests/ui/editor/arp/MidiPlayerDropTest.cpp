// Files dragged from the desktop onto the MIDI-file player inside the whole editor, delivered
// as JUCE's window peer delivers them (ComponentPeer::handleDragMove and handleDragDrop): the
// target is found from the component under the pointer, walking up its parents to the first
// file drop target that is interested.
#include "tests/ui/editor/arp/ArpTestSupport.h"
#include "tests/ui/editor/pianoroll/EditorTestSupport.h"

#include "ui/editor/arp/MidiPlayerArea.h"

#include <vector>

using namespace Kelo;
using Kelo::Test::pollListenersNow;

namespace
{
struct PlayerDrop : Kelo::Test::EditorFixture
{
    PlayerDrop()
    {
        folder = juce::File::getSpecialLocation (juce::File::userHomeDirectory).getChildFile ("DropFiles");
        folder.createDirectory();
        song = folder.getChildFile ("Dropped Song.mid");
        Kelo::Test::writeMidiFile (song);
        files.add (song.getFullPathName());
    }

    ~PlayerDrop() override { folder.deleteRecursively(); }

    GUI::Plugins::OrvexArp::Modules::ArpParamModule& module() { return main().bottom.arpSettings; }
    GUI::Plugins::OrvexArp::MidiPlayer::Area& area() { return module().playerArea; }

    /** The area in the window's coordinates. */
    juce::Rectangle<int> areaInWindow() { return frame->getLocalArea (&area(), area().getLocalBounds()); }

    /** A window point at fractions of the area. */
    juce::Point<int> at (float fx, float fy)
    {
        const auto bounds = areaInWindow();
        return { bounds.getX() + juce::roundToInt (fx * (float) bounds.getWidth()),
                 bounds.getY() + juce::roundToInt (fy * (float) bounds.getHeight()) };
    }

    /** The drop target of a drag at a window point, found as the peer finds it. */
    juce::Component* targetAt (juce::Point<int> position)
    {
        for (auto* c = frame->getComponentAt (position); c != nullptr; c = c->getParentComponent())
            if (auto* candidate = dynamic_cast<juce::FileDragAndDropTarget*> (c))
                if (candidate->isInterestedInFileDrag (files))
                    return c;
        return nullptr;
    }

    /** Enters the drag at a window point, as the peer does; false when nothing takes it. */
    bool enter (juce::Point<int> position)
    {
        target = targetAt (position);
        if (target == nullptr)
            return false;
        const auto local = target->getLocalPoint (frame.get(), position);
        dynamic_cast<juce::FileDragAndDropTarget*> (target)->fileDragEnter (files, local.x, local.y);
        return true;
    }

    void leave()
    {
        if (auto* t = dynamic_cast<juce::FileDragAndDropTarget*> (target))
            t->fileDragExit (files);
        target = nullptr;
    }

    void drop (juce::Point<int> position)
    {
        const auto local = target->getLocalPoint (frame.get(), position);
        dynamic_cast<juce::FileDragAndDropTarget*> (target)->filesDropped (files, local.x, local.y);
        target = nullptr;
    }

    /** The brightness of the area's picture under a window point. */
    float brightnessAt (juce::Point<int> position)
    {
        const auto image = area().createComponentSnapshot (area().getLocalBounds());
        const auto local = area().getLocalPoint (frame.get(), position);
        return image.getPixelAt (local.x, local.y).getBrightness();
    }

    juce::File folder, song;
    juce::StringArray files;
    juce::Component* target = nullptr;
};
} // namespace

TEST_F (PlayerDrop, AFileDraggedAnywhereOverTheAreaFindsItAsTarget)
{
    // Points over all of the area that shows (its layout rectangle reaches past the module,
    // which clips it), its screen's top and bottom bands included, where no child takes clicks;
    // with the player off (its overlay over the screen) and on (the screen bare).
    const auto shown = areaInWindow().getIntersection (frame->getLocalArea (&module(), module().getLocalBounds()));
    ASSERT_GT (shown.getHeight(), 20);

    for (const bool active : { false, true })
    {
        SCOPED_TRACE (active ? "player on" : "player off");
        state.midiPlayer.active = active;
        pollListenersNow(); // the overlay follows the switch on the shared poll
        ASSERT_EQ (area().overlaySlot.comp == nullptr, active);

        int checked = 0;
        for (int y = shown.getY() + 1; y < shown.getBottom(); y += 3)
            for (int x = shown.getX() + 1; x < shown.getRight(); x += 7, ++checked)
                EXPECT_EQ (targetAt ({ x, y }), &area())
                    << "no drop at " << (float) (y - shown.getY()) / (float) shown.getHeight() << " of the height";
        EXPECT_GT (checked, 300);
    }
}

TEST_F (PlayerDrop, DraggingOverTheScreensBandsWhitensTheAreaAndDroppingLoadsTheFile)
{
    // Over the bare screen of a playing player, beside the file row and the buttons, in its
    // top and bottom bands.
    state.midiPlayer.active = true;
    for (const float fy : { 0.12f, 0.20f, 0.78f, 0.84f })
    {
        SCOPED_TRACE (fy);
        state.midiPlayer.chooseLibraryFile ("Basics - 2Chord - Bridge.mid");
        pollListenersNow(); // the area shows the chosen file before its idle picture is taken
        const auto position = at (0.05f, fy);
        const auto idle = brightnessAt (position);

        ASSERT_TRUE (enter (position));
        EXPECT_TRUE (area().isDragging);
        EXPECT_GT (brightnessAt (position), idle + 0.2f) << "not whitened";

        drop (position);
        EXPECT_EQ (state.midiPlayer.resource.name, song.getFullPathName());
        EXPECT_EQ (state.midiPlayer.resource.type, Resources::Type::SharedBinary);
        EXPECT_FALSE (area().isDragging);
        EXPECT_NEAR (brightnessAt (position), idle, 0.02f) << "still whitened";
    }

    // Leaving without a drop takes the white away and loads nothing.
    state.midiPlayer.chooseLibraryFile ("Basics - 2Chord - Bridge.mid");
    ASSERT_TRUE (enter (at (0.05f, 0.80f)));
    leave();
    EXPECT_FALSE (area().isDragging);
    EXPECT_EQ (state.midiPlayer.resource.name, "Basics - 2Chord - Bridge.mid");
}
