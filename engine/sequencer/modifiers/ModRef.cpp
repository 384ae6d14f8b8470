/*
 * Forwards rendering and storing to a borrowed target; an unset target renders and stores nothing.
 */
#include "engine/sequencer/modifiers/ModRef.h"

namespace Kelo::Sequencer::Modifiers
{
OwningPointer<Base> ModRef::clone() const
{
    return std::make_unique<ModRef> (target);
}

void ModRef::render (RenderOutput& out) const
{
    if (target != nullptr)
        target->render (out);
}

void ModRef::reflectFields (Reflector& r)
{
    if (target != nullptr)
        target->reflect (r);
}

} // namespace Kelo::Sequencer::Modifiers
