/*
 * Renders a child node, cuts its output to the clip's window and moves the window's start to 0;
 * copies clone the child. Loading the child counts nested clips in a thread-local depth, so that a
 * stored tree stops being followed at a fixed depth.
 */
#include "engine/sequencer/modifiers/Clip.h"

#include "engine/sequencer/modifiers/Empty.h"
#include "engine/sequencer/modifiers/LoopFitter.h"
#include "engine/sequencer/modifiers/NoteList.h"
#include "engine/sequencer/modifiers/Pattern.h"
#include "engine/sequencer/modifiers/StepPulseSequencer.h"
#include "engine/sequencer/modifiers/TimedSteps.h"

namespace Kelo::Sequencer::Modifiers
{
namespace
{
/** Clips nest through patterns: a stored tree deeper than this is not followed further, so
    a hostile file cannot exhaust the stack while loading, rendering or freeing. */
constexpr int maxLoadedClipDepth = 16;

/** Message thread only (loading). */
thread_local int loadingClipDepth = 0;

// Raises the depth while one child is serialised and lowers it on every exit, exceptions included.
struct ScopedDepth
{
    ScopedDepth() { ++loadingClipDepth; }
    ~ScopedDepth() { --loadingClipDepth; }
};
} // namespace

Clip::Clip() : mod (std::make_unique<Empty>()) {}

Clip::Clip (const Clip& other)
    : Cloneable<Base, Clip> (other),
      enabled (other.enabled),
      mod (other.mod != nullptr ? other.mod->clone() : nullptr),
      time (other.time)
{
}

Clip& Clip::operator= (const Clip& other)
{
    if (this != &other)
    {
        Base::operator= (other);
        enabled = other.enabled;
        mod = other.mod != nullptr ? other.mod->clone() : nullptr;
        time = other.time;
    }

    return *this;
}

void Clip::render (RenderOutput& out) const
{
    if (! enabled)
        return;

    if (mod != nullptr)
        mod->render (out);

    trimAll (out, time);

    if (time.start > 0.0)
        shiftAll (out, -time.start);

    // A window that reports itself empty leaves out's length as the child set it.
    if (! time.isEmpty())
        out.length = time.length;
}

void Clip::reflectFields (Reflector& r)
{
    // Saving always writes the child. Loading past the depth limit skips "Mod" and leaves mod as
    // it was.
    if (! r.isLoading() || loadingClipDepth < maxLoadedClipDepth)
    {
        const ScopedDepth depth;
        Serializing::addPoly<StepPulseSequencer, LoopFitter, TimedSteps, Pattern, NoteList> (
            r, "Mod", mod, { "StepPulseSequencer", "LoopFitter", "TimedSteps", "Pattern", "NoteList" });
    }

    r.addChild ("Time", time);
}

} // namespace Kelo::Sequencer::Modifiers
