#pragma once

#include "core/reflection/Reflector.h"

namespace Kelo::Ranges
{
/** One stretch of a line: a start and a length. A length of zero or less (or not a number)
    makes the span empty, its end equal to its start. */
template <typename T>
struct Span
{
    T start {};
    T length {};

    /** The larger of start + length and start. */
    T getEnd() const noexcept
    {
        const T end = start + length;
        return end > start ? end : start;
    }

    bool isEmpty() const noexcept { return ! (getEnd() > start); }

    bool contains (T value) const noexcept { return start <= value && value < getEnd(); }

    /** Stored as an object with "start" and "length". */
    void reflect (Reflector& r)
    {
        r.addProperty ("start", start);
        r.addProperty ("length", length);
    }

    bool operator== (const Span& other) const noexcept { return start == other.start && length == other.length; }
    bool operator!= (const Span& other) const noexcept { return ! operator== (other); }
};

} // namespace Kelo::Ranges
