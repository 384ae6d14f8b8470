#pragma once

#include "engine/sequencer/modifiers/Base.h"

namespace Kelo::Sequencer::Modifiers
{
/** Renders nothing: the child of a Clip that has no source yet. */
class Empty : public Cloneable<Base, Empty>
{
public:
    void render (RenderOutput&) const override {}
};

} // namespace Kelo::Sequencer::Modifiers
