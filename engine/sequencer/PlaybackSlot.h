#pragma once

#include "core/reflection/Reflector.h"
#include "engine/sequencer/Swing.h"
#include "engine/sequencer/modifiers/Clip.h"
#include "engine/sequencer/modifiers/RenderOutput.h"

#include <memory>
#include <vector>

namespace Kelo::Sequencer
{
struct LiveSlots;

/** A pattern source and the swing-warped render that the audio thread plays. Rendered on the
    message thread; the audio thread reads only published copies, never this object. */
struct PlaybackSlot
{
    PlaybackSlot() = default;
    /** Copies the cache (segments share their play heads) and clones the clip's child. */
    PlaybackSlot (const PlaybackSlot&) = default;
    PlaybackSlot (PlaybackSlot&&) noexcept = default;
    PlaybackSlot& operator= (const PlaybackSlot&) = default;
    PlaybackSlot& operator= (PlaybackSlot&&) noexcept = default;

    /** Renders the clip, warps it and caches it; the entries come out ordered by start, so a
        note that ends where the next one on its row starts is ended before that one begins.
        A timeline that is not finite and above 0 caches silence of length 0. A slot that
        does not play empties its lists and keeps its lengths. */
    void render (const SwingWarp& warp);

    /** "Clip", "playing", "looping"; the cache and length are never stored. */
    void reflect (Reflector& r);

    /** The last render, swing applied, in beats. */
    Modifiers::RenderOutput cache;
    Modifiers::Clip clip;
    bool playing = true;
    /** The player repeats the slot every `length` beats. */
    bool looping = true;
    double length = 4.0;
};

/** The ordered list of playback slots; for the live slots the index is the pattern index.
    Message thread; a copy of the whole list (slots copied deeply, the switching record
    shared) is what gets published to the audio thread. */
class PlaybackSlots
{
public:
    /** Appends a slot with the defaults (slots are moved, never copied, when storage grows). */
    void addSlot();

    /** Destroys every slot and releases the storage. */
    void clearSlots();

    size_t size() const noexcept { return slots.size(); }
    PlaybackSlot& operator[] (size_t index) { return slots[index]; }
    const PlaybackSlot& operator[] (size_t index) const { return slots[index]; }

    std::vector<PlaybackSlot> slots;
    /** Shared by every copy; null only in a list that no state made. */
    std::shared_ptr<LiveSlots> liveSlots;
};

} // namespace Kelo::Sequencer
