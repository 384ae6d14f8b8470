#pragma once

#include "engine/sequencer/PlayHead.h"
#include "engine/sequencer/modifiers/Base.h"
#include "engine/sequencer/modifiers/MusicalTime.h"
#include "engine/sequencer/modifiers/TimedClip.h"

#include <memory>
#include <vector>

namespace Kelo::Sequencer::Modifiers
{
/** An arrangement of placed clips on a timeline of its own length. A copy shares the play
    head and deep-copies the clips. */
class Pattern : public Cloneable<Base, Pattern>
{
public:
    Pattern();

    /** Appends every clip's output, sets out to the pattern's length, adds the play-head
        segment, sorts by start and trims to the length. */
    void render (RenderOutput& out) const override;

    /** "Clips", "Time". */
    void reflectFields (Reflector& r) override;

    std::vector<TimedClip> clips;
    MusicalTime time;
    std::shared_ptr<PlayHead> playHead;
};

} // namespace Kelo::Sequencer::Modifiers
