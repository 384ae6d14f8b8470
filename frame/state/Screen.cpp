/*
 * Derives the minimum editor size from the default, loads or saves the stored editor size with a
 * range check, and notifies listeners only on a real pixel-scale change.
 */
#include "frame/state/Screen.h"

namespace Kelo::Presets
{
Dimensions<int> Screen::getMinimumSize() const
{
    const auto d = getDefaultSize();
    return { d.width / 2, d.height / 2 };
}

void Screen::reflect (Reflector& r)
{
    auto* c = r.child ("Dimensions");
    if (c == nullptr)
        return;

    if (! r.isLoading())
    {
        c->addProperty ("width", dimensions.width);
        c->addProperty ("height", dimensions.height);
        return;
    }

    // Loading into a copy keeps the current size unless both stored sides pass, so 0 x 600 or
    // 20000 x 600 leaves dimensions as they were.
    auto stored = dimensions;
    c->addProperty ("width", stored.width);
    c->addProperty ("height", stored.height);

    auto usable = [] (int side) { return side == -1 || (side >= 1 && side <= maxSide); };
    if (usable (stored.width) && usable (stored.height))
        dimensions = stored;
}

void Screen::setPixelScale (float scale)
{
    if (scale == pixelScale)
        return;

    pixelScale = scale;
    broadcaster.notify();
}

} // namespace Kelo::Presets
