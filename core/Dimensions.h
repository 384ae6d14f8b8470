#pragma once

namespace Kelo
{
/** A width and a height, compared as a pair. */
template <typename T>
struct Dimensions
{
    T width {};
    T height {};

    bool operator== (const Dimensions& o) const { return width == o.width && height == o.height; }
    bool operator!= (const Dimensions& o) const { return ! (*this == o); }
};

} // namespace Kelo
