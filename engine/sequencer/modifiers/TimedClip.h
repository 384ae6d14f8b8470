#pragma once

#include "core/ranges/Span.h"
#include "engine/sequencer/modifiers/Clip.h"

namespace Kelo::Sequencer::Modifiers
{
/** One clip placed inside a Pattern. */
class TimedClip : public Cloneable<Base, TimedClip>
{
public:
    TimedClip() = default;
    TimedClip (const TimedClip&) = default;
    TimedClip (TimedClip&&) noexcept = default;
    TimedClip& operator= (const TimedClip&) = default;
    TimedClip& operator= (TimedClip&&) noexcept = default;
    ~TimedClip() override = default;

    /** Appends the clip's output, trimmed to {0, time.length} (not when that is 0 or less)
        and moved by time.start; out's start and length are not touched. */
    void render (RenderOutput& out) const override;

    /** "Time", "Clip". */
    void reflectFields (Reflector& r) override;

    Clip clip;
    /** time.start: the offset in the parent; time.length: how much of the clip survives. */
    Ranges::Span<double> time;
};

} // namespace Kelo::Sequencer::Modifiers
