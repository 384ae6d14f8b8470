#pragma once

#include "core/Dimensions.h"
#include "core/events/Broadcaster.h"
#include "core/reflection/Reflector.h"

namespace Kelo::Presets
{
/** The editor's screen state: the size the user gave the editor, and how the editor may be
    resized. Stored only in the host state and undo snapshots, never in preset files.
    Message thread: the editor reads and writes it, host-state and undo loads read into it. */
class Screen
{
public:
    Screen() = default;
    virtual ~Screen() = default;

    Screen (const Screen&) = delete;
    Screen& operator= (const Screen&) = delete;

    virtual bool isResizable() const { return true; }
    virtual bool keepsAspectRatio() const { return true; }
    virtual bool hasResizeLimits() const { return true; }
    virtual bool usesDefaultCorner() const { return true; }
    virtual Dimensions<int> getDefaultSize() const { return { 800, 600 }; }
    /** Half the default size, truncated. */
    virtual Dimensions<int> getMinimumSize() const;
    /** 0 x 0: no maximum. */
    virtual Dimensions<int> getMaximumSize() const { return { 0, 0 }; }

    /** Reads or writes "Dimensions" {"width", "height"}. A stored pair is taken only when each
        side is -1 (never set) or a size from 1 to maxSide; anything else leaves the size. */
    void reflect (Reflector& r);

    /** Notifies the broadcaster when the scale differs from the last one. */
    void setPixelScale (float scale);
    float getPixelScale() const noexcept { return pixelScale; }

    /** The editor size; -1 x -1 until the editor first sets it. */
    Dimensions<int> dimensions { -1, -1 };

    /** Notified when the pixel scale changes. */
    Events::Broadcaster broadcaster;

    /** Larger than any screen; a stored size beyond it is not a size the editor was given. */
    static constexpr int maxSide = 16384;

private:
    float pixelScale = 1.0f;
};

} // namespace Kelo::Presets
