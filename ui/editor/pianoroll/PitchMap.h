#pragma once

#include "core/events/Broadcaster.h"
#include "engine/arp/GUIMapping.h"
#include "ui/toolkit/labels/Labels.h"
#include "ui/toolkit/popups/Popups.h"
#include "ui/toolkit/widgets/Widget.h"

#include <memory>
#include <vector>

// Message thread only: the mapping's broadcaster is notified there after the editor's copy of
// the audio thread's pitch map was refreshed.

namespace Kelo::GUI::Plugins::OrvexArp
{
/** The name of a MIDI note with its octave, note 60 being C3 ("Db-1", "B4"). */
juce::String getNoteName (int note);

/** The label of a row: the first note it plays, or its offset from row 64 when it plays none;
    empty for a note beyond 127. */
juce::String getRowLabel (const Audio::Plugins::OrvexArp::PitchMap& map, int row);

/** One row's label, outlined. */
class PitchBox : public Widget
{
public:
    explicit PitchBox (const juce::String& text);

    void paint (juce::Graphics& g) override;
    void resized() override;

    CustomLabel label;
};

/** The eleven row labels, row 69 at the top. */
class PitchMap : public Widget
{
public:
    void resized() override;

    std::vector<std::unique_ptr<PitchBox>> boxes;
};

/** The pitch column beside the piano roll, rebuilt on every new mapping. */
class PitchMapHolder : public Widget
{
public:
    explicit PitchMapHolder (Audio::Plugins::OrvexArp::GUIMapping& mapping);
    ~PitchMapHolder() override;

    void listener();
    void resized() override;

    PitchMap* getMap() const { return dynamic_cast<PitchMap*> (holder.comp.get()); }

    Audio::Plugins::OrvexArp::GUIMapping& mapping;
    OptionalComp holder;

private:
    Events::Listener registration;
};

} // namespace Kelo::GUI::Plugins::OrvexArp
