#pragma once

#include "engine/sequencer/modifiers/Base.h"

namespace Kelo::Sequencer::Modifiers
{
/** Renders a node it does not own. The target must outlive the reference: the product points
    its references at its own patterns and builds them again with every slot rebuild. */
class ModRef : public Base
{
public:
    ModRef() = default;
    explicit ModRef (Base* targetToUse) : target (targetToUse) {}

    /** Another reference to the same target, with an empty name. */
    OwningPointer<Base> clone() const override;

    /** The target's render, unchanged. */
    void render (RenderOutput& out) const override;

    /** Stored in the target's place: the target's name and keys. */
    void reflectFields (Reflector& r) override;

    Base* target = nullptr;
};

} // namespace Kelo::Sequencer::Modifiers
