#pragma once

#include "engine/sequencer/PlayHead.h"
#include "engine/sequencer/modifiers/Base.h"
#include "engine/sequencer/modifiers/EventsContainer.h"

#include <memory>

namespace Kelo::Sequencer::Modifiers
{
/** An events container with a play head of its own. A copy shares the play head. */
class LoopFitter : public Cloneable<Base, LoopFitter>
{
public:
    LoopFitter();

    /** The container's render, a play-head segment over the loop, sorted by start. */
    void render (RenderOutput& out) const override;

    /** "Events". */
    void reflectFields (Reflector& r) override;

    EventsContainer events;
    std::shared_ptr<PlayHead> playHead;
};

} // namespace Kelo::Sequencer::Modifiers
