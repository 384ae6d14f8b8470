/*
 * Stores a node's name before the keys of its own kind.
 */
#include "engine/sequencer/modifiers/Base.h"

namespace Kelo::Sequencer::Modifiers
{
void Base::reflect (Reflector& r)
{
    r.addProperty ("name", name);
    reflectFields (r);
}

} // namespace Kelo::Sequencer::Modifiers
