#pragma once

// How failure messages show JUCE values that gtest cannot print on its own. Every test file of
// a binary that compares such values must see the same printers: include this through the
// shared test support headers.

#include <juce_core/juce_core.h>

#include <ostream>

namespace juce
{
/** A list of texts (undo steps, menu items) as {first, second, ...}. */
inline void PrintTo (const StringArray& a, std::ostream* os)
{
    *os << "{" << a.joinIntoString (", ").toStdString() << "}";
}
} // namespace juce
