#pragma once

#include "core/Ownership.h"
#include "core/ranges/Span.h"
#include "engine/sequencer/modifiers/Base.h"

namespace Kelo::Sequencer::Modifiers
{
/** A window onto one child's timeline. */
class Clip : public Cloneable<Base, Clip>
{
public:
    /** Enabled, over a new Empty, with the window {0, 0}. */
    Clip();

    /** Copies name, enabled and the window, and clones the child. */
    Clip (const Clip& other);
    Clip (Clip&& other) noexcept = default;
    Clip& operator= (const Clip& other);
    Clip& operator= (Clip&& other) noexcept = default;
    ~Clip() override = default;

    /** The child's output trimmed to the window and moved to start at 0; a disabled clip
        leaves out as it was. */
    void render (RenderOutput& out) const override;

    /** "Mod" (the child under the name of its kind) and "Time" (the window). */
    void reflectFields (Reflector& r) override;

    /** Never stored. */
    bool enabled = true;
    OwningPointer<Base> mod;
    Ranges::Span<double> time;
};

} // namespace Kelo::Sequencer::Modifiers
