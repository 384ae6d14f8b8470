#pragma once

#include "core/events/Broadcaster.h"
#include "engine/sequencer/modifiers/StepPulseSequencer.h"
#include "ui/editor/pianoroll/SeqController.h"
#include "ui/toolkit/gestures/Lasso.h"
#include "ui/toolkit/sequencer/NotePlayHeadListener.h"
#include "ui/toolkit/widgets/Widget.h"

#include <memory>
#include <vector>

// Message thread only. Boxes are bound to positions in the note list, not to notes: after a
// removal the box at position i shows whatever note then sits there.

namespace Kelo::GUI::Plugins::OrvexArp
{
namespace NoteColours
{
const juce::Colour fill { 180, 50, 140 };
const juce::Colour hoveredFill { 230, 130, 230 };
const juce::Colour playCentre { 255, 255, 255 };
const juce::Colour outline { 180, 180, 180 };
const juce::Colour selectedOutline { 255, 255, 255 };

/** The alpha of a note of that velocity: 0.2 at velocity 0, opaque at 1. */
juce::uint8 velocityAlpha (float velocity);
} // namespace NoteColours

/** Invisible handle at one end of a note box. */
class NoteSizeDragger : public Widget
{
public:
    void paint (juce::Graphics& g) override;
};

/** A note of the piano roll: velocity-tinted, outlined when selected, lit while played. */
class NoteBox : public Widget, public Lasso::Interface
{
public:
    static constexpr int handleWidth = 6;

    NoteBox (Kelo::Sequencer::Modifiers::StepPulseSequencer& sequencer, int position, SeqController& controller);
    ~NoteBox() override;

    void paint (juce::Graphics& g) override;
    void resized() override;

    /** 0 on the left handle, 1 on the right handle, 2 elsewhere. */
    virtual int getDragMode (const juce::MouseEvent& e);

    /** The lasso adds or removes this box's position in the selection. */
    void selectionChanged() override;

    /** Takes hovered and selected from the controller; repaints when either changed. */
    void controllerListener();

    Kelo::Sequencer::Modifiers::StepPulseSequencer& sequencer;
    const int position;
    SeqController& controller;
    NoteSizeDragger left, right;
    GUI::Sequencer::NotePlayHeadIndexListener playHead;
    bool hovered = false;
    bool selected = false;

private:
    Events::Listener listener;
};

/** A note of a pattern miniature: a plain velocity-tinted rectangle. */
class NoteBoxDisplay : public Widget
{
public:
    NoteBoxDisplay (Kelo::Sequencer::Modifiers::StepPulseSequencer& sequencer, int position);

    void paint (juce::Graphics& g) override;

    Kelo::Sequencer::Modifiers::StepPulseSequencer& sequencer;
    const int position;
};

/** The place of one note: holds its box, one pixel smaller than itself. */
class NoteDisplayArea : public Widget
{
public:
    NoteDisplayArea (std::unique_ptr<juce::Component> box, int position);

    void resized() override;

    /** The note position of the box inside. */
    int getPosition() const { return position; }
    juce::Component& getBox() const { return *box; }

    juce::Rectangle<float> lastRelative { -1.0f, -1.0f, -1.0f, -1.0f };

private:
    std::unique_ptr<juce::Component> box;
    int position;
};

/** One area per note of the sequencer, placed by start, length and row (rows 69 at the top
    to 59 at the bottom, one eleventh of the height each). With a controller the boxes are
    editable note boxes, without one (the pattern strip) plain miniatures. */
class NotesDisplay : public Widget
{
public:
    static constexpr int topRow = Audio::Plugins::OrvexArp::Pattern::highestRow;
    static constexpr int numRows = Audio::Plugins::OrvexArp::Pattern::numRows;

    NotesDisplay (Kelo::Sequencer::Modifiers::StepPulseSequencer& sequencer, SeqController* controller);
    ~NotesDisplay() override;

    void resized() override;

    /** Places area from its note; with skipIfUnchanged an unchanged note moves nothing. */
    void layoutNoteBox (NoteDisplayArea& area, bool skipIfUnchanged);

    /** Makes or drops areas to match the note count, then places them all. */
    void stepsListener();

    /** Repaints the areas of the selected notes after a velocity drag. */
    void velocityListener();

    const std::vector<std::unique_ptr<NoteDisplayArea>>& getAreas() const { return areas; }

    Kelo::Sequencer::Modifiers::StepPulseSequencer& sequencer;
    SeqController* controller;

private:
    std::vector<std::unique_ptr<NoteDisplayArea>> areas;
    Events::Listener stepsRegistration;
    Events::Listener velocityRegistration;
};

} // namespace Kelo::GUI::Plugins::OrvexArp
