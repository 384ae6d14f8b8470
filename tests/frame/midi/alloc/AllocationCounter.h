#pragma once

#include <cstdint>

namespace Kelo::Test::Allocations
{
/** Counts heap calls (operator new and delete in every form, and the C allocation functions
    JUCE's containers use) made on the calling thread while armed. Under the address or thread
    sanitizer nothing is counted and every test of a binary linking the counter skips itself. */
class Scope
{
public:
    Scope();
    ~Scope();

    Scope (const Scope&) = delete;
    Scope& operator= (const Scope&) = delete;

    int64_t allocations() const;
    int64_t deallocations() const;
};

} // namespace Kelo::Test::Allocations
