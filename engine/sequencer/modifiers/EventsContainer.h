#pragma once

#include "core/Ownership.h"
#include "engine/sequencer/modifiers/Base.h"
#include "engine/sequencer/modifiers/MusicalTime.h"
#include "engine/sequencer/modifiers/TimedSteps.h"

namespace Kelo::Sequencer::Modifiers
{
/** Timed-steps lists, each repeated until it fills a loop of loopTime's length. Editing a bar
    of the loop time rebuilds that bar's sequencers in every list, one per beat. */
class EventsContainer : public Cloneable<Base, EventsContainer>
{
public:
    /** Upper bounds of one fill, so that lists of tiny or zero length, or a huge loop, end. */
    static constexpr int maxFillPasses = 65536;
    static constexpr size_t maxFillEntries = 1u << 20;
    /** Bars with more beats than this are not rebuilt (one sequencer per beat). */
    static constexpr int32_t maxRebuiltBeats = 1024;

    /** One 4/4 bar; its onBarChange rebuilds this container. */
    EventsContainer();

    /** Copies every list; the copy's loop time rebuilds the copy. */
    EventsContainer (const EventsContainer& other);
    EventsContainer& operator= (const EventsContainer&) = delete;
    ~EventsContainer() override = default;

    /** Fills the loop with the soloed lists, or with all when none is soloed, and sets out's
        start to 0 and its length to the loop length. */
    void render (RenderOutput& out) const override;

    /** "Sequences", "LoopTime". */
    void reflectFields (Reflector& r) override;

    /** The bar-change rebuild: the sequencers of bar `index` in every list become one per
        beat of `next`, each 4 / next.denum beats long. */
    void rebuildBar (int32_t index, Bar previous, Bar next);

    OwnedVector<TimedSteps> sequences;
    MusicalTime loopTime;

private:
    void fill (const TimedSteps& steps, double loopLength, size_t index, RenderOutput& out) const;
    void bindLoopTime();
};

} // namespace Kelo::Sequencer::Modifiers
